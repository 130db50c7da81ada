// packet_dump FILE                          prints the fields (name, type, width) and the rows
// packet_dump --write utf8|ansi|binary IN OUT  rewrites a packet in the chosen form
//
// Both go through the same reader and writer as the program. Exit code 0 on success, 1 on a
// bad packet or file, 2 on bad arguments.
#include <cstdio>

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include "data/Packet.h"
#include "port/AtomicFile.h"

namespace {

// Prints both command forms to stderr and returns 2, the exit code for bad arguments.
int usage()
{
    std::fputs("usage: packet_dump FILE\n"
               "       packet_dump --write utf8|ansi|binary IN OUT\n",
               stderr);
    return 2;
}

// Formats one value: null first, then binary and nested kinds as their byte count, fixed-point
// values as decimals with '.', text in double quotes, and everything else as plain text.
QString shown(const data::FieldDef& field, const db::Value& value)
{
    if (value.isNull())
        return QStringLiteral("(null)");
    if (field.type == data::FieldType::Blob || field.type == data::FieldType::Bytes ||
        field.type == data::FieldType::Nested)
        return QStringLiteral("(%1 bytes)").arg(value.toBytes().size());
    if (field.type == data::FieldType::Fixed || field.type == data::FieldType::FixedFmt)
        return value.toDecimal().toString(u'.');
    if (data::isTextType(field.type))
        return u'"' + value.toString() + u'"';
    return value.toString();
}

// Prints each field's name, packet type, its width only when positive, and for fixed-point types
// its decimals.
void dump(const data::ClientDataSet& ds)
{
    QTextStream out(stdout);
    out << "fields: " << ds.fieldCount() << "\n";
    for (const auto& f : ds.fieldDefs()) {
        out << "  " << f.name << " " << data::packetTypeName(f.type);
        if (f.size > 0)
            out << " " << f.size;
        if (f.type == data::FieldType::Fixed || f.type == data::FieldType::FixedFmt)
            out << "," << f.decimals;
        out << "\n";
    }
    out << "rows: " << ds.physicalRowCount() << "\n";
    // Walks the physical rows and numbers them from 1.
    for (int r = 0; r < ds.physicalRowCount(); ++r) {
        const auto& row = ds.physicalRow(r);
        out << "  " << (r + 1) << ":";
        for (int i = 0; i < ds.fieldCount(); ++i)
            out << " " << ds.field(i).name << "=" << shown(ds.field(i), row.values[i]);
        out << "\n";
    }
    // The pending-change count is printed only when the dataset holds logged changes.
    if (ds.changeCount() > 0)
        out << "pending changes: " << ds.changeCount() << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Drops the program name, so args holds only the user's arguments.
    const QStringList args = app.arguments().mid(1);
    try {
        // A single argument that does not start with "--" is taken as a packet file to dump.
        if (args.size() == 1 && !args[0].startsWith(u"--")) {
            dump(data::loadPacket(args[0]));
            return 0;
        }
        // The write form needs exactly four arguments; an unknown format name falls back to usage.
        if (args.size() == 4 && args[0] == u"--write") {
            data::PacketFormat format;
            if (args[1] == u"utf8")
                format = data::PacketFormat::Utf8Xml;
            else if (args[1] == u"ansi")
                format = data::PacketFormat::AnsiXml;
            else if (args[1] == u"binary")
                format = data::PacketFormat::Binary;
            else
                return usage();
            // Loads IN and saves it as OUT in the chosen form.
            data::savePacket(data::loadPacket(args[2]), args[3], format);
            return 0;
        }
    } catch (const data::PacketError& e) {
        std::fprintf(stderr, "packet_dump: %s\n", qPrintable(e.message()));
        return 1;
    } catch (const port::IoError& e) {
        std::fprintf(stderr, "packet_dump: %s: %s\n", qPrintable(e.path()), qPrintable(e.reason()));
        return 1;
    }
    // Any other argument shape prints usage and returns 2.
    return usage();
}
