// Reports over client datasets: the dataset's cursor is the report's, a header row left in
// insert state prints, a closed dataset prints nothing.

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "PdfProbe.h"
#include "data/ClientDataSet.h"
#include "data/FieldDef.h"
#include "report/DataSetPipeline.h"
#include "report/Report.h"

using namespace report;

namespace {

// The field names are in mixed case ("Arquivo", "linha", "VALOR"), while layouts below refer to
// ARQUIVO, LINHA and arquivo, so lookups through the pipeline ignore case. The rows come already
// ordered by Arquivo: two EMPENHO rows, then one LIQUIDACAO row.
data::ClientDataSet logDataSet()
{
    data::ClientDataSet ds({data::typedField(QStringLiteral("Arquivo"), data::FieldType::String, 60),
                            data::typedField(QStringLiteral("linha"), data::FieldType::Integer),
                            data::typedField(QStringLiteral("VALOR"), data::FieldType::Float)});
    // Builds the storage from the field definitions; records can only be appended after this.
    ds.createDataSet();
    const struct {
        const char* arquivo;
        int linha;
        double valor;
    } rows[] = {{"EMPENHO", 1, 10.5}, {"EMPENHO", 7, 0.25}, {"LIQUIDACAO", 3, 100}};
    // Values are given in field order.
    for (const auto& r : rows)
        ds.appendRecord({QString::fromLatin1(r.arquivo), r.linha, r.valor});
    return ds;
}

TEST(DataSetPipelineTest, ReportWalksTheDataSetAndReadsAPendingHeaderRow)
{
    data::ClientDataSet log = logDataSet();
    data::ClientDataSet header(
        {data::typedField(QStringLiteral("NOME_ENTIDADE"), data::FieldType::String, 255)});
    header.createDataSet();
    header.append();
    // The row stays in insert state; printing has to read the pending value.
    header.setValue(QStringLiteral("NOME_ENTIDADE"), QStringLiteral("CÂMARA MUNICIPAL"));

    ReportLayout l;
    l.pipeline = QStringLiteral("ppLog");
    l.pageHeader.height = 8;
    l.pageHeader.elements = {
        Element::dataField({}, {0, 0, 100, 5}, QStringLiteral("Cabecalho"), QStringLiteral("NOME_ENTIDADE"))};
    Group g;
    g.name = QStringLiteral("grpArquivo");
    // The group breaks where ARQUIVO changes value, which only gives one group per file because
    // the rows are already ordered.
    g.field = QStringLiteral("ARQUIVO");
    g.header.height = 6;
    g.header.elements = {Element::dataField({}, {0, 0, 60, 5}, {}, QStringLiteral("arquivo"))};
    g.footer.height = 6;
    // Sums VALOR and resets at each group break, giving 10,75 for EMPENHO and 100,00 for
    // LIQUIDACAO.
    g.footer.elements = {Element::calc({}, {100, 0, 40, 5}, {}, QStringLiteral("VALOR"),
                                       QStringLiteral("#,0.00;-#,0.00"), CalcReset::Group)};
    l.groups = {g};
    l.detail.name = QStringLiteral("Detalhe");
    l.detail.height = 6;
    l.detail.elements = {
        Element::dataField({}, {10, 0, 20, 5}, {}, QStringLiteral("LINHA"), QStringLiteral("#000000")),
        Element::dataField({}, {40, 0, 20, 5}, {}, QStringLiteral("NAO_EXISTE"))};
    DataSetPipeline logPipe(log);
    DataSetPipeline headerPipe(header);
    Report report(l);
    report.setPipeline(QStringLiteral("ppLog"), &logPipe);
    report.setPipeline(QStringLiteral("Cabecalho"), &headerPipe);
    QStringList seenInEvent;
    // The event reads log itself, not the pipeline, so the recorded 1, 7 and 3 show the report
    // moving the dataset's own cursor row by row.
    report.setBandBeforePrint(QStringLiteral("Detalhe"),
                              [&] { seenInEvent << log.value(QStringLiteral("linha")).toString(); });

    QTemporaryDir dir;
    QString text =
        reporttest::PdfProbe(reporttest::renderToPdf(report, dir.path(), QStringLiteral("log"))).text();
    // Collapses the column spacing that pdftotext -layout produces, so the expected text can be
    // written as one line of single spaces.
    text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    EXPECT_TRUE(text.contains(
        QStringLiteral("CÂMARA MUNICIPAL EMPENHO 000001 000007 10,75 LIQUIDACAO 000003 100,00")))
        << text.toStdString();
    EXPECT_EQ(seenInEvent, QStringList({"1", "7", "3"}));
    EXPECT_EQ(header.state(), data::ClientDataSet::State::Insert)
        << "the header row is not posted by printing";

    // After closing, the pipeline must report eof, no records and null values instead of failing.
    log.close();
    EXPECT_TRUE(logPipe.eof());
    EXPECT_EQ(logPipe.recordCount(), 0);
    EXPECT_TRUE(logPipe.value(QStringLiteral("linha")).isNull());
}

// moveTo takes a zero-based row: 2 lands on LINHA 3, moving back to 0 works, and 3 (the record
// count) leaves the pipeline at eof. fieldNames keeps the declared case.
TEST(DataSetPipelineTest, MoveToStandsOnTheRowOrPastTheEnd)
{
    data::ClientDataSet log = logDataSet();
    DataSetPipeline p(log);
    p.moveTo(2);
    EXPECT_EQ(p.value(QStringLiteral("LINHA")).toInt(), 3);
    p.moveTo(0);
    EXPECT_EQ(p.value(QStringLiteral("LINHA")).toInt(), 1);
    p.moveTo(3);
    EXPECT_TRUE(p.eof());
    EXPECT_EQ(p.fieldNames(), QStringList({"Arquivo", "linha", "VALOR"}));
}

} // namespace

namespace {

// The per-account breakdown of the bank-accounts annex: the sub-report's event filters the
// breakdown dataset on the account being printed, in the dataset's filter syntax.
TEST(DataSetPipelineTest, SubReportListsTheRowsTheFilterSetInItsEventLeaves)
{
    // 3003-1 has no breakdown rows, so its sub-report must print no detail.
    data::ClientDataSet contas({data::typedField(QStringLiteral("CONTA"), data::FieldType::String, 16)});
    contas.createDataSet();
    for (const char* c : {"1001-0", "2002-9", "3003-1"})
        contas.appendRecord({QString::fromLatin1(c)});
    // Breakdown rows for 1001-0 are not adjacent, so only the filter, not the row order, can
    // gather them.
    data::ClientDataSet fontes({data::typedField(QStringLiteral("CONTA"), data::FieldType::String, 12),
                                data::typedField(QStringLiteral("FONRO"), data::FieldType::Integer),
                                data::typedField(QStringLiteral("DISPONIVEL"), data::FieldType::Float)});
    fontes.createDataSet();
    fontes.appendRecord({QStringLiteral("1001-0"), 100, 10.0});
    fontes.appendRecord({QStringLiteral("2002-9"), 200, 2.5});
    fontes.appendRecord({QStringLiteral("1001-0"), 101, 0.5});

    auto sub = std::make_shared<ReportLayout>();
    sub->pipeline = QStringLiteral("ppFR");
    sub->detail.height = 5;
    sub->detail.elements = {
        Element::dataField({}, {5, 0, 20, 4}, {}, QStringLiteral("FONRO"), QStringLiteral("000000")),
        Element::dataField({}, {60, 0, 30, 4}, {}, QStringLiteral("DISPONIVEL"),
                           QStringLiteral("#,0.00;-#,0.00"), HAlign::Right)};
    ReportLayout l;
    l.pipeline = QStringLiteral("AnexoXXVIII");
    l.detail.height = 10;
    l.detail.elements = {Element::dataField({}, {0, 0, 30, 4}, {}, QStringLiteral("CONTA")),
                         Element::sub(QStringLiteral("ppSubReport1"), {0, 5, 120, 5}, sub)};

    DataSetPipeline pContas(contas);
    DataSetPipeline pFontes(fontes);
    Report report(l);
    report.setPipeline(QStringLiteral("AnexoXXVIII"), &pContas);
    report.setPipeline(QStringLiteral("ppFR"), &pFontes);
    // Runs before each print of the sub-report and filters the breakdown to the account on the
    // outer cursor. For 1001-0 this leaves FONRO 100 and 101 (10,00 and 0,50); for 2002-9 it
    // leaves only 200 (2,50).
    report.setSubReportBeforePrint(QStringLiteral("ppSubReport1"), [&] {
        fontes.setFilterText(QStringLiteral(" CONTA = '") + contas.value(QStringLiteral("CONTA")).toString() +
                             QStringLiteral("'"));
        fontes.setFiltered(true);
    });

    QTemporaryDir dir;
    QString text =
        reporttest::PdfProbe(reporttest::renderToPdf(report, dir.path(), QStringLiteral("fontes"))).text();
    text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    EXPECT_TRUE(text.contains(QStringLiteral("1001-0 000100 10,00 000101 0,50 2002-9 000200 2,50 3003-1")))
        << text.toStdString();
    // A detail printed after 3003-1 would start with a zero-padded FONRO; its absence shows that
    // an empty filtered set prints nothing and that no earlier filter carries over.
    EXPECT_FALSE(text.contains(QStringLiteral("3003-1 0")));
}

} // namespace
