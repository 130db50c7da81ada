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

data::ClientDataSet logDataSet()
{
    data::ClientDataSet ds({data::typedField(QStringLiteral("Arquivo"), data::FieldType::String, 60),
                            data::typedField(QStringLiteral("linha"), data::FieldType::Integer),
                            data::typedField(QStringLiteral("VALOR"), data::FieldType::Float)});
    ds.createDataSet();
    const struct {
        const char* arquivo;
        int linha;
        double valor;
    } rows[] = {{"EMPENHO", 1, 10.5}, {"EMPENHO", 7, 0.25}, {"LIQUIDACAO", 3, 100}};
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
    header.setValue(QStringLiteral("NOME_ENTIDADE"), QStringLiteral("CÂMARA MUNICIPAL"));

    ReportLayout l;
    l.pipeline = QStringLiteral("ppLog");
    l.pageHeader.height = 8;
    l.pageHeader.elements = {
        Element::dataField({}, {0, 0, 100, 5}, QStringLiteral("Cabecalho"), QStringLiteral("NOME_ENTIDADE"))};
    Group g;
    g.name = QStringLiteral("grpArquivo");
    g.field = QStringLiteral("ARQUIVO");
    g.header.height = 6;
    g.header.elements = {Element::dataField({}, {0, 0, 60, 5}, {}, QStringLiteral("arquivo"))};
    g.footer.height = 6;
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
    report.setBandBeforePrint(QStringLiteral("Detalhe"),
                              [&] { seenInEvent << log.value(QStringLiteral("linha")).toString(); });

    QTemporaryDir dir;
    QString text =
        reporttest::PdfProbe(reporttest::renderToPdf(report, dir.path(), QStringLiteral("log"))).text();
    text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    EXPECT_TRUE(text.contains(
        QStringLiteral("CÂMARA MUNICIPAL EMPENHO 000001 000007 10,75 LIQUIDACAO 000003 100,00")))
        << text.toStdString();
    EXPECT_EQ(seenInEvent, QStringList({"1", "7", "3"}));
    EXPECT_EQ(header.state(), data::ClientDataSet::State::Insert)
        << "the header row is not posted by printing";

    log.close();
    EXPECT_TRUE(logPipe.eof());
    EXPECT_EQ(logPipe.recordCount(), 0);
    EXPECT_TRUE(logPipe.value(QStringLiteral("linha")).isNull());
}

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
