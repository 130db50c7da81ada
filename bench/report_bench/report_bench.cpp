// Renders a 10,000-row listing (about 200 pages) to PDF and prints the pages per second of
// each stage, once over an in-memory pipeline and once over a client dataset.
// Run by hand: report_bench [rows] [output.pdf]

#include <chrono>
#include <cstdio>

#include <QGuiApplication>

#include "data/ClientDataSet.h"
#include "data/FieldDef.h"
#include "report/DataSetPipeline.h"
#include "report/PdfExport.h"
#include "report/Pipeline.h"
#include "report/Report.h"

using namespace report;

// Builds one landscape listing layout grouped by CONTA, fills a memory pipeline with generated
// rows, copies those rows into a typed client dataset wrapped by a DataSetPipeline, and times the
// same layout over each source in turn. For each source, prepare() lays out the pages and
// renderPdf produces the PDF bytes in memory; only these two steps are timed. writePdf then writes
// the same prepared report to the output path, so the dataset pass's file replaces the memory
// pass's file. The exit status is 0 only when the last pass produced at least one page.
int main(int argc, char** argv)
{
    // Keeps any platform plugin already chosen and otherwise uses offscreen, so QGuiApplication
    // can start without a display.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 10000;
    const QString out = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("/tmp/report_bench.pdf");

    ReportLayout l;
    l.name = QStringLiteral("RelBench");
    l.page.orientation = Orientation::Landscape;
    // This name must match the name given to setPipeline below, or the layout is bound to no rows.
    l.pipeline = QStringLiteral("Itens");
    FontSpec bold;
    bold.bold = true;
    bold.pointSize = 12;
    l.pageHeader.height = 14;
    l.pageHeader.elements = {
        Element::label({}, {0, 0, 150, 7}, QStringLiteral("DEMONSTRATIVO DE TESTE DE DESEMPENHO"), bold),
        Element::system({}, {200, 0, 84, 5}, SystemVarKind::PageNOfM, {}, HAlign::Right),
        Element::system({}, {200, 5, 84, 5}, SystemVarKind::PrintDateTime, {}, HAlign::Right),
        Element::line({}, {0, 12, 284, 0}),
    };
    // The group breaks on CONTA, which i / 97 keeps in runs of 97 rows: rows 0–96 are "Conta 0"
    // and 97–193 are "Conta 1". With 10,000 rows that is 104 groups, the last (Conta 103, from row
    // 9991) with only 9 rows.
    Group g;
    g.name = QStringLiteral("grpConta");
    g.field = QStringLiteral("CONTA");
    g.header.height = 5;
    g.header.elements = {Element::dataField({}, {0, 0, 60, 4}, {}, QStringLiteral("CONTA"))};
    g.footer.height = 5;
    // Only this footer sum passes CalcReset::Group, so it restarts at each account; the detail,
    // page-footer and summary sums use Element::calc's default reset.
    g.footer.elements = {Element::label({}, {150, 0, 40, 4}, QStringLiteral("Soma:")),
                         Element::calc({}, {230, 0, 54, 4}, {}, QStringLiteral("VALOR"),
                                       QStringLiteral("#,0.00;-#,0.00"), CalcReset::Group)};
    l.groups = {g};
    l.detail.height = 3.5;
    l.detail.elements = {
        Element::dataField({}, {0, 0, 20, 3.5}, {}, QStringLiteral("NUM"), QStringLiteral("#000000")),
        Element::dataField({}, {22, 0, 120, 3.5}, {}, QStringLiteral("HIST")),
        Element::dataField({}, {145, 0, 25, 3.5}, {}, QStringLiteral("DATA")),
        Element::dataField({}, {175, 0, 50, 3.5}, {}, QStringLiteral("VALOR"),
                           QStringLiteral("#,0.00;-#,0.00"), HAlign::Right),
        Element::calc({}, {230, 0, 54, 3.5}, {}, QStringLiteral("VALOR"), QStringLiteral("#,0.00;-#,0.00")),
    };
    l.pageFooter.height = 8;
    l.pageFooter.elements = {
        Element::label({}, {0, 2, 40, 4}, QStringLiteral("Acumulado:")),
        Element::calc({}, {230, 2, 54, 4}, {}, QStringLiteral("VALOR"), QStringLiteral("#,0.00;-#,0.00"))};
    l.summary.height = 8;
    l.summary.elements = {
        Element::label({}, {0, 2, 40, 4}, QStringLiteral("TOTAL GERAL:")),
        Element::calc({}, {230, 2, 54, 4}, {}, QStringLiteral("VALOR"), QStringLiteral("#,0.00;-#,0.00"))};

    // The column order here must match the order of values in addRow and in appendRecord below.
    MemoryPipeline data({QStringLiteral("CONTA"), QStringLiteral("NUM"), QStringLiteral("HIST"),
                         QStringLiteral("DATA"), QStringLiteral("VALOR")});
    // VALOR is the unscaled integer 12345 + 7i at 2 decimals, so row 0 carries 123.45 and row 1
    // carries 123.52; dates cycle through 365 days from 2019-01-01.
    for (int i = 0; i < rows; ++i)
        data.addRow({QStringLiteral("Conta %1").arg(i / 97), i + 1,
                     QStringLiteral("Pagamento de fornecedor número %1 referente à nota fiscal").arg(i),
                     QDate(2019, 1, 1).addDays(i % 365), port::Decimal::fromUnscaled(12345 + i * 7, 2)});

    data::ClientDataSet dataSet({data::typedField(QStringLiteral("CONTA"), data::FieldType::String, 30),
                                 data::typedField(QStringLiteral("NUM"), data::FieldType::Integer),
                                 data::typedField(QStringLiteral("HIST"), data::FieldType::String, 120),
                                 data::typedField(QStringLiteral("DATA"), data::FieldType::Date),
                                 data::typedField(QStringLiteral("VALOR"), data::FieldType::Fixed, 18)});
    // The scale of the Fixed field is set before createDataSet, and only then are the two-decimal
    // values appended.
    dataSet.fieldDef(QStringLiteral("VALOR")).decimals = 2;
    dataSet.createDataSet();
    // Walks the memory pipeline with its own cursor, copying each row into the dataset in the same
    // column order.
    for (data.first(); !data.eof(); data.next())
        dataSet.appendRecord({data.value(QStringLiteral("CONTA")), data.value(QStringLiteral("NUM")),
                              data.value(QStringLiteral("HIST")), data.value(QStringLiteral("DATA")),
                              data.value(QStringLiteral("VALOR"))});
    DataSetPipeline dataSetPipeline(dataSet);

    int pages = 0;
    // Both pointers are cast to Pipeline* so the braced list has a single element type.
    for (Pipeline* pipeline : {static_cast<Pipeline*>(&data), static_cast<Pipeline*>(&dataSetPipeline)}) {
        // A fresh Report for each source, so no prepared state carries over from the first pass.
        Report report(l);
        report.setPipeline(QStringLiteral("Itens"), pipeline);
        using Clock = std::chrono::steady_clock;
        const auto t0 = Clock::now();
        const PreparedReport prepared = report.prepare();
        const auto t1 = Clock::now();
        const QByteArray pdf = renderPdf(prepared, l.name);
        const auto t2 = Clock::now();
        // Outside the timed span; both passes write to the same path.
        writePdf(prepared, out, l.name);
        const double layoutS = std::chrono::duration<double>(t1 - t0).count();
        const double pdfS = std::chrono::duration<double>(t2 - t1).count();
        // The exit status depends only on the pages of the last pass, the client dataset.
        pages = prepared.pageCount();
        std::printf("%s: rows %d, pages %d, PDF %lld bytes -> %s\n",
                    pipeline == &data ? "memory pipeline" : "client dataset", rows, pages,
                    static_cast<long long>(pdf.size()), qPrintable(out));
        std::printf("  layout: %.3f s (%.0f pages/s, %.0f rows/s)\n", layoutS, pages / layoutS,
                    rows / layoutS);
        std::printf("  pdf:    %.3f s (%.0f pages/s)\n", pdfS, pages / pdfS);
        std::printf("  total:  %.3f s (%.0f report pages/s)\n", layoutS + pdfS, pages / (layoutS + pdfS));
    }
    return pages > 0 ? 0 : 1;
}
