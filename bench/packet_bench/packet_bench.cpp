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
// five runs of each take turns; the best run counts, and the least, median and most of the
// five are shown beside it, as are those of each run's own ratios.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "data/Packet.h"
#include "data/PacketWriter.h"

namespace {

// A text as a query hands it over: in memory of its own, never shared with other rows.
QString fetched(const QString& text)
{
    return QString(text.constData(), text.size());
}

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
                         fetched(QStringLiteral("AQUISIÇÃO DE MATERIAL \"CONSUMO\" & EXPEDIENTE PARA A "
                                                "SECRETARIA DE EDUCAÇÃO <EXERCÍCIO 2019>")),
                         2019, fetched(QStringLiteral("15/03/2019")),
                         QString::number(i % 100000) + QStringLiteral(".25"),
                         fetched(QStringLiteral("0201001")), i % 5000 - 17, fetched(QStringLiteral("O"))});
    }
    return ds;
}

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

constexpr int kRuns = 5;
using Runs = std::array<double, kRuns>;

// Least, median and most of the runs.
std::array<double, 3> spread(Runs runs)
{
    std::sort(runs.begin(), runs.end());
    return {runs.front(), runs[kRuns / 2], runs.back()};
}

void printTimes(const char* label, const Runs& runs, double mb)
{
    const auto s = spread(runs);
    std::printf("%-34s best %.3f s  %5.0f MB/s   (min/median/max %.3f / %.3f / %.3f s)\n", label, s[0],
                mb / s[0], s[0], s[1], s[2]);
}

void printRatio(const char* label, const Runs& slower, const Runs& faster, const char* note)
{
    Runs each{};
    for (int i = 0; i < kRuns; ++i)
        each[i] = faster[i] / slower[i];
    const auto s = spread(each);
    std::printf("ratio %s speed: %.2f%s  (each run: min/median/max %.2f / %.2f / %.2f)\n", label,
                spread(faster)[0] / spread(slower)[0], note, s[0], s[1], s[2]);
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
    const auto built = std::chrono::steady_clock::now();
    const data::ClientDataSet ds = makeDataSet(rows);
    // Appending stores every text as the field holds it (code page, blanks, width).
    std::printf("built in %.3f s\n", seconds(std::chrono::steady_clock::now() - built));
    const QByteArray bytes = data::packetBytes(ds, data::PacketFormat::Utf8Xml);

    // The three measures take turns, so that load from other processes falls on all alike;
    // the best of five runs of each counts.
    Runs saved{};
    Runs plain{};
    Runs durable{};
    Runs encode{};
    for (int run = 0; run < kRuns; ++run) {
        auto t0 = std::chrono::steady_clock::now();
        data::savePacket(ds, packetPath, data::PacketFormat::Utf8Xml);
        saved[run] = seconds(std::chrono::steady_clock::now() - t0);

        t0 = std::chrono::steady_clock::now();
        std::FILE* f = std::fopen(QFile::encodeName(plainPath).constData(), "wb");
        if (f == nullptr)
            return 1;
        constexpr qsizetype kChunk = 64 * 1024;
        for (qsizetype at = 0; at < bytes.size(); at += kChunk)
            std::fwrite(bytes.constData() + at, 1, std::min(kChunk, bytes.size() - at), f);
        std::fclose(f);
        plain[run] = seconds(std::chrono::steady_clock::now() - t0);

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
        durable[run] = seconds(std::chrono::steady_clock::now() - t0);

        // C. the encoder alone, into a buffer that is thrown away: what the packet costs on
        // top of the file system.
        qsizetype total = 0;
        t0 = std::chrono::steady_clock::now();
        data::PacketSink sink([&](const char*, qsizetype n) { total += n; });
        data::writeXmlPacket(ds, sink, true);
        sink.flush();
        encode[run] = seconds(std::chrono::steady_clock::now() - t0);
        if (total != bytes.size())
            return 1;
    }
    QFile written(packetPath);
    const bool same = written.open(QIODevice::ReadOnly) && written.readAll() == bytes;
    const double mb = double(bytes.size()) / (1024.0 * 1024.0);
    std::printf("packet: %.1f MB, identical to the reference bytes: %s\n", mb, same ? "yes" : "NO");
    const double best = spread(saved)[0];
    printTimes("A savePacket (UTF-8 form):", saved, mb);
    std::printf("%-34s %.0f rows/s\n", "", rows / best);
    printTimes("B plain buffered writes:", plain, mb);
    printTimes("B2 the same, synced and renamed:", durable, mb);
    printTimes("C encoding alone:", encode, mb);
    printRatio("A/B", saved, plain, " (target >= 0.50)");
    printRatio("A/B2", saved, durable, "");
    QFile::remove(packetPath);
    QFile::remove(plainPath);
    return same ? 0 : 1;
}
