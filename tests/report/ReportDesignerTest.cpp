// The layout designer, offscreen, with scripted answers.

#include <QTreeWidget>

#include <gtest/gtest.h>

#include "port/Decimal.h"
#include "port/MessageService.h"
#include "report/Pipeline.h"
#include "report/Report.h"
#include "report/ReportDesigner.h"
#include "report/ReportPreview.h"
#include "report/ReportSerializer.h"

using namespace report;

namespace {

// Builds the layout under test: a title with two labels, a detail band with one field bound to
// VALOR, and a summary that holds a region with one label and a sub-report with one label. The
// fixture later reaches four of these names from code (lblPeriodo, ppDetailBand2, ppRegionESQ_1,
// ppSubReport1). lblTitulo is left untouched, and the tests rely on that difference.
ReportLayout convenios()
{
    // The sub-report's layout is held by shared pointer and passed to Element::sub below. Its
    // label lblAssina therefore appears in the tree under the sub-report node.
    auto assinaturas = std::make_shared<ReportLayout>();
    assinaturas->name = QStringLiteral("ppSubReport1");
    assinaturas->detail.height = 10;
    assinaturas->detail.elements = {
        Element::label(QStringLiteral("lblAssina"), {0, 0, 40, 5}, QStringLiteral("Assina"))};

    ReportLayout l;
    l.name = QStringLiteral("RelAnexoXX");
    l.pipeline = QStringLiteral("Convenios");
    l.title.height = 12;
    l.title.elements = {
        Element::label(QStringLiteral("lblTitulo"), {0, 0, 120, 6}, QStringLiteral("Convênios")),
        Element::label(QStringLiteral("lblPeriodo"), {130, 0, 60, 6}, QStringLiteral("Período"))};
    // The band gets a name so the fixture can register a before-print callback on it by that name.
    l.detail.name = QStringLiteral("ppDetailBand2");
    l.detail.height = 5;
    l.detail.elements = {
        Element::dataField(QStringLiteral("dbValor"), {0, 0, 40, 5}, {}, QStringLiteral("VALOR"))};
    // Tall enough for both summary elements: the region spans y 0 to 15 and the sub-report spans
    // 16 to 31.
    l.summary.height = 32;
    l.summary.elements = {Element::region(QStringLiteral("ppRegionESQ_1"), {0, 0, 90, 15},
                                          {Element::label(QStringLiteral("lblNomeEsq"), {0, 0, 80, 5},
                                                          QStringLiteral("Nome"))}),
                          Element::sub(QStringLiteral("ppSubReport1"), {0, 16, 90, 15}, assinaturas)};
    return l;
}

// The texts drawn on the first page, with their left edge in mm.
std::vector<std::pair<QString, double>> textos(const PreparedReport& r)
{
    // Only the first line of each text item is kept. A report with no pages gives an empty list.
    std::vector<std::pair<QString, double>> out;
    if (r.pages.empty())
        return out;
    for (const DrawItem& d : r.pages[0].items)
        if (d.kind == DrawItem::Kind::Text && !d.lines.empty())
            out.emplace_back(d.lines[0].text, d.rect.left());
    return out;
}

// Returns -1 when the text is not drawn on the first page, so the tests use "≥ 0" to mean "was
// drawn". If a text appears twice, the first match wins.
double esquerdaDe(const PreparedReport& r, const QString& texto)
{
    for (const auto& [t, x] : textos(r))
        if (t == texto)
            return x;
    return -1;
}

class ReportDesignerTest : public ::testing::Test {
protected:
    // The single row holds VALOR = 12345 unscaled at scale 1, that is 1234.5. With the format
    // "#,0.00" the test below expects it printed as "1.234,50".
    ReportDesignerTest() : m_rel(convenios()), m_pipe({QStringLiteral("VALOR")})
    {
        m_pipe.addRow({db::Value(port::Decimal::fromUnscaled(12345, 1))});
        // The layout asks for a pipeline called "Convenios", so the in-memory pipeline is bound
        // under that same name.
        m_rel.setPipeline(QStringLiteral("Convenios"), &m_pipe);
        // What the print code reaches, as an annex's print method would.
        m_rel.setText(QStringLiteral("lblPeriodo"), QStringLiteral("Período: 03/2019"));
        // The callbacks here are empty, so their effect comes only from registering the names.
        // These four names are exactly the ones the tree test expects marked with " *".
        m_rel.setVisible(QStringLiteral("ppRegionESQ_1"), true);
        m_rel.setSubReportBeforePrint(QStringLiteral("ppSubReport1"), [] {});
        m_rel.setBandBeforePrint(QStringLiteral("ppDetailBand2"), [] {});
    }

    Report m_rel;
    MemoryPipeline m_pipe;
    // Holds queued answers for questions and records each message shown. The tests read its texts
    // to check which questions were asked.
    port::RecordingMessageService m_msg;
};

TEST_F(ReportDesignerTest, TheTreeHoldsPageBandsElementsRegionChildrenAndSubReportsWithCodeNamesMarked)
{
    ReportDesigner d(m_rel);
    QStringList nos;
    // The iterator visits every node, nested ones included, in tree order. On failure the whole
    // tree is printed to help diagnosis.
    for (QTreeWidgetItemIterator it(d.tree()); *it; ++it)
        nos << (*it)->text(0) + QLatin1Char(':') + (*it)->text(1);
    for (const char* esperado : {"Página:RelAnexoXX", "Título:", "Label:lblTitulo", "Label:lblPeriodo *",
                                 "Detalhe:ppDetailBand2 *", "Field:dbValor", "Region:ppRegionESQ_1 *",
                                 "Label:lblNomeEsq", "SubReport:ppSubReport1 *", "Label:lblAssina"})
        EXPECT_TRUE(nos.contains(QString::fromUtf8(esperado))) << esperado << "\n"
                                                               << nos.join('\n').toStdString();
    // The check ignores case: "LBLPERIODO" matches the registered lblPeriodo.
    EXPECT_TRUE(d.isCodeName(QStringLiteral("LBLPERIODO")));
    EXPECT_FALSE(d.isCodeName(QStringLiteral("lblTitulo")));
}

TEST_F(ReportDesignerTest, MovingAnElementOrChangingAFormatUpdatesThePreview)
{
    ReportDesigner d(m_rel);
    // A label at x 0 starts at the left margin, so moving it to x 50 must shift it by exactly 50.
    const double margem = m_rel.layout().page.marginLeft;
    EXPECT_NEAR(esquerdaDe(d.preview()->report(), QStringLiteral("Convênios")), margem, 0.01);
    ASSERT_TRUE(d.select(QStringLiteral("lblTitulo")));
    EXPECT_TRUE(d.setProperty(QStringLiteral("x"), 50.0));
    EXPECT_NEAR(esquerdaDe(d.preview()->report(), QStringLiteral("Convênios")), margem + 50, 0.01);

    ASSERT_TRUE(d.select(QStringLiteral("dbValor")));
    EXPECT_TRUE(d.setProperty(QStringLiteral("displayFormat"), QStringLiteral("#,0.00")));
    EXPECT_GE(esquerdaDe(d.preview()->report(), QStringLiteral("1.234,50")), 0);

    // "Página" selects the page node rather than an element; page properties such as the margin
    // and orientation are set on it.
    ASSERT_TRUE(d.select(QStringLiteral("Página")));
    EXPECT_TRUE(d.setProperty(QStringLiteral("marginLeft"), 20.0));
    EXPECT_TRUE(d.setProperty(QStringLiteral("orientation"), QStringLiteral("Landscape")));
    // The title label is still at x 50, so with the new margin it starts at 20 + 50 = 70.
    EXPECT_NEAR(esquerdaDe(d.preview()->report(), QStringLiteral("Convênios")), 70, 0.01);
    EXPECT_EQ(d.preview()->report().page.orientation, Orientation::Landscape);
}

TEST_F(ReportDesignerTest, EveryPropertyIsKeptWhenTheLayoutIsStoredAndReadAgain)
{
    ReportDesigner d(m_rel);
    ASSERT_TRUE(d.select(QStringLiteral("lblTitulo")));
    const std::pair<const char*, QVariant> valores[] = {{"name", QStringLiteral("lblTituloNovo")},
                                                        {"y", 2.5},
                                                        {"width", 100.0},
                                                        {"height", 8.0},
                                                        {"fontFamily", QStringLiteral("DejaVu Serif")},
                                                        {"fontSize", 11.0},
                                                        {"bold", true},
                                                        {"italic", true},
                                                        {"underline", true},
                                                        {"align", QStringLiteral("Center")},
                                                        {"text", QStringLiteral("Novo título")},
                                                        {"pipeline", QStringLiteral("Cabecalho")},
                                                        {"field", QStringLiteral("NOME")},
                                                        {"displayFormat", QStringLiteral("dd/mm/yyyy")},
                                                        {"visible", false},
                                                        {"wordWrap", true},
                                                        {"stretch", true},
                                                        {"border", true},
                                                        {"reset", QStringLiteral("Page")},
                                                        {"kind", QStringLiteral("Memo")}};
    // Each property must be accepted and must read back equal to the value that was set.
    for (const auto& [p, v] : valores) {
        EXPECT_TRUE(d.setProperty(QString::fromLatin1(p), v)) << p;
        EXPECT_EQ(d.property(QString::fromLatin1(p)), v) << p;
    }
    const QByteArray guardado = ReportSerializer::save(m_rel.layout());
    const ReportLayout lido = ReportSerializer::load(guardado);
    // The round trip must be exact: saving the loaded layout again gives the same bytes.
    EXPECT_EQ(ReportSerializer::save(lido), guardado);
    const Element* e = lido.findElement(QStringLiteral("lblTituloNovo"));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, ElementKind::Memo);
    // x is not in the list above, so it keeps the 0 it had in the layout.
    EXPECT_EQ(e->rect, QRectF(0, 2.5, 100, 8));
    EXPECT_TRUE(e->font.bold && e->font.italic && e->font.underline && !e->visible && e->border);
    EXPECT_EQ(e->reset, CalcReset::Page);
}

TEST_F(ReportDesignerTest, BadValuesAreRefusedAndLeaveTheElement)
{
    ReportDesigner d(m_rel);
    ASSERT_TRUE(d.select(QStringLiteral("lblTitulo")));
    // Each case is invalid for a label. The cases are a non-numeric x, a negative width, a zero
    // font size, an unknown alignment, a kind the label cannot become, a blank name, a name
    // already taken and a page-only property.
    const std::pair<const char*, QVariant> casos[] = {{"x", QStringLiteral("abc")},
                                                      {"width", -3.0},
                                                      {"fontSize", 0.0},
                                                      {"align", QStringLiteral("Meio")},
                                                      {"kind", QStringLiteral("SubReport")},
                                                      {"name", QStringLiteral("  ")},
                                                      {"name", QStringLiteral("dbValor")},
                                                      {"orientation", QStringLiteral("Landscape")}};
    // A snapshot of the serialized layout. Comparing it afterwards proves the refusals changed
    // nothing.
    const QByteArray antes = ReportSerializer::save(m_rel.layout());
    for (const auto& [p, v] : casos)
        EXPECT_FALSE(d.setProperty(QString::fromLatin1(p), v)) << p;
    EXPECT_EQ(ReportSerializer::save(m_rel.layout()), antes);
    // Only the duplicate name produces a message; the other refusals stay silent.
    EXPECT_EQ(m_msg.texts(), QStringList({"Já existe um Elemento com o Nome \"dbValor\""}));
}

TEST_F(ReportDesignerTest, AddDuplicateAndDeleteElements)
{
    ReportDesigner d(m_rel);
    ASSERT_TRUE(d.select(QStringLiteral("lblTitulo")));
    // The copy takes the "_1" suffix and is offset by 2 in x and y, from (0,0) to (2,2). The title
    // then holds 3 elements instead of 2.
    EXPECT_TRUE(d.duplicateElement());
    ASSERT_NE(d.currentElement(), nullptr);
    EXPECT_EQ(d.currentElement()->name, QStringLiteral("lblTitulo_1"));
    EXPECT_EQ(d.currentElement()->rect, QRectF(2, 2, 120, 6));
    EXPECT_EQ(m_rel.layout().title.elements.size(), 3u);

    ASSERT_TRUE(d.select(QStringLiteral("ppRegionESQ_1")));
    // With a region selected, the new label becomes the region's child, so the region goes from 1
    // child to 2, and the new label becomes the current element.
    EXPECT_TRUE(d.addElement());
    EXPECT_EQ(d.currentElement()->name, QStringLiteral("ppLabel1"));
    EXPECT_EQ(m_rel.layout().findElement(QStringLiteral("ppRegionESQ_1"))->children.size(), 2u);
    EXPECT_TRUE(d.setProperty(QStringLiteral("text"), QStringLiteral("Novo rótulo")));
    EXPECT_GE(esquerdaDe(d.preview()->report(), QStringLiteral("Novo rótulo")), 0);
    EXPECT_TRUE(d.deleteElement());
    EXPECT_EQ(m_rel.layout().findElement(QStringLiteral("ppLabel1")), nullptr);
    EXPECT_TRUE(m_msg.texts().isEmpty()) << "unmarked names go without a question";
    // The page node can be neither deleted nor given a new element, so both calls return false.
    ASSERT_TRUE(d.select(QStringLiteral("Página")));
    EXPECT_FALSE(d.deleteElement());
    EXPECT_FALSE(d.addElement());
}

TEST_F(ReportDesignerTest, DeletingOrRenamingANameTheCodeSetsAsksFirst)
{
    ReportDesigner d(m_rel);
    ASSERT_TRUE(d.select(QStringLiteral("lblPeriodo")));
    // Each question consumes one queued answer. Answering No to the delete and then to the rename
    // leaves lblPeriodo in place.
    m_msg.queueAnswer(port::MsgButton::No);
    EXPECT_FALSE(d.deleteElement());
    m_msg.queueAnswer(port::MsgButton::No);
    EXPECT_FALSE(d.setProperty(QStringLiteral("name"), QStringLiteral("lblOutro")));
    EXPECT_NE(m_rel.layout().findElement(QStringLiteral("lblPeriodo")), nullptr);
    ASSERT_EQ(m_msg.messages().size(), 2);
    EXPECT_EQ(m_msg.messages()[0].text,
              QStringLiteral("O Elemento \"lblPeriodo\" é Usado pelo Programa.\rDeseja Excluí-lo?"));
    EXPECT_EQ(m_msg.messages()[0].defaultButton, port::MsgButton::No);
    EXPECT_EQ(m_msg.messages()[1].text,
              QStringLiteral("O Elemento \"lblPeriodo\" é Usado pelo Programa.\rDeseja Renomeá-lo?"));

    ASSERT_TRUE(d.select(QStringLiteral("ppSubReport1")));
    // Answering Yes lets the sub-report be deleted, even though its before-print callback is still
    // registered on the Report.
    m_msg.queueAnswer(port::MsgButton::Yes);
    EXPECT_TRUE(d.deleteElement());
    EXPECT_EQ(m_rel.layout().findSubReport(QStringLiteral("ppSubReport1")), nullptr);
    EXPECT_GT(m_rel.prepare().pageCount(), 0) << "the report still prints without it";
}

} // namespace
