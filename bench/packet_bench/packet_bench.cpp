// packet_bench [ROWS] [FOLDER]
//
// Builds an output dataset of ROWS records (default 1,000,000) and 10 fields as the layout
// writers make them (texts with accents and escaped characters, integers), then times:
//   A.  savePacket in the UTF-8 form: the program's path (encoder, buffer, atomic file, which
//       syncs the data before renaming it over the target);
//   B.  writing the very same bytes with plain buffered writes (fwrite, 64 KiB chunks);
//   B2. the same plain writes, synced and renamed as A is;
//   C.  the encoder alone into a discarded buffer.
// Prints each in MB/s (and rows/s) and the ratios A/B (target at least 0.5) and A/B2. The
// five runs of each take turns and the best run counts.
#include <chrono>
#include <cstdio>

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "data/Packet.h"
#include "data/PacketWriter.h"

namespace {

data::ClientDataSet makeDataSet(int rows)
{
    using namespace data;
    ClientDataSet ds({stringField("EMP_Numero", 20), integerField("EMP_Codigo"), stringField("CRE_Nome", 100),
                      stringField("EMP_Historico", 250), integerField("EMP_Ano"), stringField("EMP_Data", 10),
                      stringField("EMP_Valor", 16), stringField("UO_Codigo", 7), integerField("FOR_Codigo"),
                      stringField("EMP_Tipo", 1)});
    ds.createDataSet();
    ds.setLogChanges(false);
    for (int i = 0; i < rows; ++i) {
        ds.appendRecord({QString::number(i).rightJustified(8, u'0') + QStringLiteral("/2019"), i,
                         QStringLiteral("FORNECEDOR DE SERVIÇOS GERAIS Nº %1 LTDA").arg(i % 977),
                         QStringLiteral("AQUISIÇÃO DE MATERIAL \"CONSUMO\" & EXPEDIENTE PARA A SECRETARIA DE "
                                        "EDUCAÇÃO <EXERCÍCIO 2019>"),
                         2019, QStringLiteral("15/03/2019"),
                         QString::number(i % 100000) + QStringLiteral(".25"), QStringLiteral("0201001"),
                         i % 5000 - 17, QStringLiteral("O")});
    }
    return ds;
}

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath();
    const QString packetPath = folder + QStringLiteral("/packet_bench.XML");
    const QString plainPath = folder + QStringLiteral("/packet_bench_plain.XML");

    std::printf("building %d rows x 10 fields...\n", rows);
    const data::ClientDataSet ds = makeDataSet(rows);
    const QByteArray bytes = data::packetBytes(ds, data::PacketFormat::Utf8Xml);

    // The three measures take turns, so that load from other processes falls on all alike;
    // the best of five runs of each counts.
    double best = 1e9;
    double bestPlain = 1e9;
    double bestEncode = 1e9;
    double bestDurable = 1e9;
    for (int run = 0; run < 5; ++run) {
        auto t0 = std::chrono::steady_clock::now();
        data::savePacket(ds, packetPath, data::PacketFormat::Utf8Xml);
        best = std::min(best, seconds(std::chrono::steady_clock::now() - t0));

        t0 = std::chrono::steady_clock::now();
        std::FILE* f = std::fopen(QFile::encodeName(plainPath).constData(), "wb");
        if (f == nullptr)
            return 1;
        constexpr qsizetype kChunk = 64 * 1024;
        for (qsizetype at = 0; at < bytes.size(); at += kChunk)
            std::fwrite(bytes.constData() + at, 1, std::min(kChunk, bytes.size() - at), f);
        std::fclose(f);
        bestPlain = std::min(bestPlain, seconds(std::chrono::steady_clock::now() - t0));

        // B2. the same plain writes made as safe as A: data synced, then renamed over the target.
        t0 = std::chrono::steady_clock::now();
        {
            const QByteArray temp = QFile::encodeName(plainPath + QStringLiteral(".tmp"));
            std::FILE* g = std::fopen(temp.constData(), "wb");
            if (g == nullptr)
                return 1;
            constexpr qsizetype kChunk = 64 * 1024;
            for (qsizetype at = 0; at < bytes.size(); at += kChunk)
                std::fwrite(bytes.constData() + at, 1, std::min(kChunk, bytes.size() - at), g);
            std::fflush(g);
            ::fdatasync(::fileno(g));
            std::fclose(g);
            std::rename(temp.constData(), QFile::encodeName(plainPath).constData());
        }
        bestDurable = std::min(bestDurable, seconds(std::chrono::steady_clock::now() - t0));

        // C. the encoder alone, into a buffer that is thrown away: what the packet costs on
        // top of the file system.
        qsizetype total = 0;
        t0 = std::chrono::steady_clock::now();
        data::PacketSink sink([&](const char*, qsizetype n) { total += n; });
        data::writeXmlPacket(ds, sink, true);
        sink.flush();
        bestEncode = std::min(bestEncode, seconds(std::chrono::steady_clock::now() - t0));
        if (total != bytes.size())
            return 1;
    }
    QFile written(packetPath);
    const bool same = written.open(QIODevice::ReadOnly) && written.readAll() == bytes;
    const double mb = double(bytes.size()) / (1024.0 * 1024.0);
    std::printf("packet: %.1f MB, identical to the reference bytes: %s\n", mb, same ? "yes" : "NO");
    std::printf("A savePacket (UTF-8 form): %.3f s  %.0f MB/s  %.0f rows/s\n", best, mb / best, rows / best);
    std::printf("B plain buffered writes:   %.3f s  %.0f MB/s  %.0f rows/s\n", bestPlain, mb / bestPlain,
                rows / bestPlain);
    std::printf("B2 the same, synced and renamed as A is: %.3f s  %.0f MB/s\n", bestDurable,
                mb / bestDurable);
    std::printf("C encoding alone:          %.3f s  %.0f MB/s\n", bestEncode, mb / bestEncode);
    std::printf("ratio A/B speed: %.2f (target >= 0.50)\n", bestPlain / best);
    std::printf("ratio A/B2 speed: %.2f\n", bestDurable / best);
    QFile::remove(packetPath);
    QFile::remove(plainPath);
    return same ? 0 : 1;
}
