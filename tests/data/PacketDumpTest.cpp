/*
 * Runs the packet_dump tool, whose path the build passes in ZUNDREL_PACKET_DUMP, as a child
 * process and checks what it prints, how it converts between forms and which exit code it returns.
 * A two-field dataset is saved as a UTF-8 packet and dumped. It is then rewritten to the binary
 * form and back, and the result must equal the first file byte for byte. A packet with a ROW ahead
 * of its METADATA must end with code 1, and an unknown --write form must end with code 2. When the
 * macro is not defined, a single test fails, so the suite cannot pass without the tool.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "data/Packet.h"

#ifdef ZUNDREL_PACKET_DUMP

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun packetDump(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(ZUNDREL_PACKET_DUMP), args);
    // Waits at most 30 seconds, so a tool that hangs cannot stall the suite.
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(PacketDump, PrintsFieldsAndRowsAndRewritesInEachForm)
{
    QTemporaryDir dir;
    data::ClientDataSet ds({data::stringField("AGN_Nome", 50), data::integerField("BEXE_Codigo")});
    ds.createDataSet();
    ds.appendRecord({QStringLiteral("Agência"), -5});
    // A null name, which the tool prints as (null).
    ds.appendRecord({db::Value(), 2});
    ds.mergeChangeLog();
    const QString utf8 = dir.filePath("A.XML");
    data::savePacket(ds, utf8);

    const ToolRun dump = packetDump({utf8});
    EXPECT_EQ(dump.exitCode, 0);
    EXPECT_EQ(dump.out, QStringLiteral("fields: 2\n  AGN_Nome string 50\n  BEXE_Codigo i4\nrows: 2\n"
                                       "  1: AGN_Nome=\"Agência\" BEXE_Codigo=-5\n"
                                       "  2: AGN_Nome=(null) BEXE_Codigo=2\n"));

    const QString binary = dir.filePath("B.XML");
    const QString back = dir.filePath("C.XML");
    EXPECT_EQ(packetDump({"--write", "binary", utf8, binary}).exitCode, 0);
    EXPECT_EQ(data::detectPacketFormat([&] {
                  QFile f(binary);
                  f.open(QIODevice::ReadOnly);
                  return f.readAll();
              }()),
              data::PacketFormat::Binary);
    EXPECT_EQ(packetDump({"--write", "utf8", binary, back}).exitCode, 0);
    QFile a(utf8);
    QFile c(back);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && c.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), c.readAll()); // through binary and back, byte for byte

    QFile bad(dir.filePath("BAD.XML"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // A packet whose ROW comes before any METADATA, which the tool must refuse.
    bad.write("<DATAPACKET><ROW/>");
    bad.close();
    const ToolRun refused = packetDump({bad.fileName()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("before METADATA")) << refused.err.toStdString();
    EXPECT_EQ(packetDump({"--write", "xml", utf8, back}).exitCode, 2);
}

#else

TEST(PacketDump, ToolIsBuiltWithTheSuite)
{
    FAIL() << "packet_dump was not configured before tests/data";
}

#endif
