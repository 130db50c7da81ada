// packet_fields_bench [FIELDS] [ROWS] [FOLDER]
//
// Builds a dataset of FIELDS text fields (default 50,000) and ROWS records (default 4),
// saves it in the UTF-8 form and in the binary form, and loads each back, as the packet
// viewer does with a wide court table. Prints the seconds of each step (best of three).
// Reading is the part that used to grow with the square of the field count.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "data/Packet.h"

namespace {

data::ClientDataSet makeDataSet(int fields, int rows)
{
    std::vector<data::FieldDef> defs;
    defs.reserve(size_t(fields));
    for (int i = 0; i < fields; ++i)
        defs.push_back(data::stringField(QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')), 8));
    data::ClientDataSet ds(std::move(defs));
    ds.createDataSet();
    ds.setLogChanges(false);
    std::vector<db::Value> values(static_cast<size_t>(fields));
    for (int r = 0; r < rows; ++r) {
        for (int i = 0; i < fields; ++i)
            values[size_t(i)] = db::Value(QString::number((r * 7 + i) % 1000));
        ds.appendRecord(values);
    }
    return ds;
}

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

template <typename Step> double best(Step&& step)
{
    double result = 1e9;
    for (int run = 0; run < 3; ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        step();
        result = std::min(result, seconds(std::chrono::steady_clock::now() - t0));
    }
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int fields = argc > 1 ? std::atoi(argv[1]) : 50000;
    const int rows = argc > 2 ? std::atoi(argv[2]) : 4;
    const QString folder = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QDir::tempPath();
    if (fields <= 0 || rows < 0) {
        std::fputs("usage: packet_fields_bench [FIELDS] [ROWS] [FOLDER]\n", stderr);
        return 2;
    }

    std::printf("building %d fields x %d rows...\n", fields, rows);
    const data::ClientDataSet ds = makeDataSet(fields, rows);
    bool ok = true;
    struct Form {
        const char* name;
        data::PacketFormat format;
        const char* file;
    };
    for (const Form& form : {Form{"UTF-8 XML", data::PacketFormat::Utf8Xml, "packet_fields_bench.XML"},
                             Form{"binary", data::PacketFormat::Binary, "packet_fields_bench.BIN"}}) {
        const QString path = folder + u'/' + QLatin1StringView(form.file);
        const double write = best([&] { data::savePacket(ds, path, form.format); });
        int readFields = 0;
        int readRows = 0;
        const double read = best([&] {
            const data::ClientDataSet back = data::loadPacket(path);
            readFields = back.fieldCount();
            readRows = back.physicalRowCount();
        });
        const bool same = readFields == fields && readRows == rows;
        ok = ok && same;
        std::printf("%-9s %.1f MB  write %.3f s  read %.3f s  %s\n", form.name,
                    double(QFileInfo(path).size()) / (1024.0 * 1024.0), write, read,
                    same ? "read back whole" : "READ BACK WRONG");
        QFile::remove(path);
    }
    return ok ? 0 : 1;
}
