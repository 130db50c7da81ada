// Reports rendered to PDF offscreen and read back: the text through pdftotext, the layout
// through pixel probes of the rendered pages.

#include <cstdio>

#include <unistd.h>

#include <QBuffer>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include "PdfProbe.h"
#include "report/PdfExport.h"
#include "report/Pipeline.h"
#include "report/Report.h"
#include "report/TextMetrics.h"

using namespace report;
using reporttest::PdfProbe;

namespace {

// Every pixel probe renders pages and measures rectangles at this one resolution, so rectangles
// given in millimetres on the page map onto the same pixel grid in each check.
constexpr int kDpi = 100;

// Builds the amount from an integer count of cents with two decimal places, so 125 gives 1,25 and
// the expected sums below stay exact integer arithmetic.
port::Decimal money(std::int64_t cents)
{
    return port::Decimal::fromUnscaled(cents, 2);
}

// Used here only with non-negative sums. Trace for 907500: units is "9075", i starts at 1 and
// inserts a dot there ("9.075"), then i becomes -2 and the loop ends; the cents part 0 is padded
// to "00".
QString brl(std::int64_t cents)
{
    // Independent of the formatter under test: 907500 -> "9.075,00".
    QString units = QString::number(cents / 100);
    // Dots go in from the right end leftwards, so each insertion leaves the positions still to
    // visit unchanged; i > 0 keeps a dot off the front, e.g. "100" gives i = 0 and no dot.
    for (int i = units.size() - 3; i > 0; i -= 3)
        units.insert(i, QLatin1Char('.'));
    // The remainder is padded to two digits, so 5 cents becomes "05" rather than "5".
    return units + QLatin1Char(',') + QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
}

// A default FontSpec with only weight and size changed; 8 points unless a size is given.
FontSpec bold(double size = 8)
{
    FontSpec f;
    f.bold = true;
    f.pointSize = size;
    return f;
}

// Margins of 10 mm on all four sides. The checks below take the printable area to start at (10,
// 10) mm, end at the 200 mm right margin and be 277 mm tall.
PageSetup portrait10()
{
    PageSetup p;
    p.marginLeft = p.marginTop = p.marginRight = p.marginBottom = 10;
    return p;
}

// Each test gets its own temporary directory; every PDF written through pdf() goes there and is
// removed with the fixture.
class RenderTest : public ::testing::Test {
protected:
    QTemporaryDir m_dir;
    // Renders the report into the fixture's directory under the given name and returns what
    // PdfProbe is opened from.
    QString pdf(Report& r, const QString& name) { return reporttest::renderToPdf(r, m_dir.path(), name); }
};

// 120 rows of 1,25 x row number: three pages with "Página N de 3" at the right of the
// header, the running total and the page total in each page footer, the grand total last.
ReportLayout listing()
{
    // Element rectangles are x, y, width, height in millimetres from the band's top-left inside
    // the margins; e.g. the page number at x 110 and width 80 ends at 190, which is 200 mm on the
    // page once the 10 mm left margin is added.
    ReportLayout l;
    l.name = QStringLiteral("RelListagem");
    l.page = portrait10();
    l.pipeline = QStringLiteral("Itens");
    l.pageHeader.name = QStringLiteral("Cabecalho");
    l.pageHeader.height = 15;
    // The page variable is right-aligned in a box whose right edge is the right margin, which is
    // what the pixel check at 200 mm relies on.
    l.pageHeader.elements = {
        Element::label(QStringLiteral("lblTitulo"), {0, 0, 100, 7}, QStringLiteral("RELATÓRIO DE TESTE"),
                       bold(12)),
        Element::system(QStringLiteral("sysPagina"), {110, 0, 80, 6}, SystemVarKind::PageNOfM, {},
                        HAlign::Right),
        Element::line(QStringLiteral("linCab"), {0, 13, 190, 0}),
    };
    l.detail.name = QStringLiteral("Detalhe");
    l.detail.height = 6;
    // VALOR uses a format with a positive and a negative section; the tests expect dots between
    // thousands and a comma before two decimals, as brl writes them.
    l.detail.elements = {
        Element::dataField(QStringLiteral("fldItem"), {0, 0, 40, 5}, {}, QStringLiteral("ITEM")),
        Element::dataField(QStringLiteral("fldValor"), {140, 0, 50, 5}, {}, QStringLiteral("VALOR"),
                           QStringLiteral("#,0.00;-#,0.00"), HAlign::Right),
    };
    l.pageFooter.name = QStringLiteral("Rodape");
    l.pageFooter.height = 12;
    // Two sums of VALOR side by side: calAcum resets only with the report, so it carries over page
    // breaks; calPag resets each page. The listing test rebuilds both from the rows it finds on
    // each page.
    l.pageFooter.elements = {
        Element::label(QStringLiteral("lblAcum"), {0, 2, 40, 5}, QStringLiteral("Acumulado:")),
        Element::calc(QStringLiteral("calAcum"), {40, 2, 40, 5}, {}, QStringLiteral("VALOR"),
                      QStringLiteral("#,0.00;-#,0.00"), CalcReset::Report),
        Element::label(QStringLiteral("lblPag"), {100, 2, 40, 5}, QStringLiteral("Soma da página:")),
        Element::calc(QStringLiteral("calPag"), {140, 2, 50, 5}, {}, QStringLiteral("VALOR"),
                      QStringLiteral("#,0.00;-#,0.00"), CalcReset::Page),
    };
    l.summary.name = QStringLiteral("Sumario");
    l.summary.height = 10;
    // This sum is given no reset kind; the test expects it to cover every row of the report.
    l.summary.elements = {
        Element::label(QStringLiteral("lblTotal"), {0, 2, 40, 5}, QStringLiteral("TOTAL GERAL:"), bold()),
        Element::calc(QStringLiteral("calTotal"), {140, 2, 50, 5}, {}, QStringLiteral("VALOR"),
                      QStringLiteral("#,0.00;-#,0.00")),
    };
    return l;
}

// Row i gets ITEM "Item 00i" padded to three digits and VALOR of 125 * i cents; a count of 0
// yields a pipeline with its columns and no rows.
MemoryPipeline listingRows(int count)
{
    MemoryPipeline p({QStringLiteral("ITEM"), QStringLiteral("VALOR")});
    for (int i = 1; i <= count; ++i)
        p.addRow({QStringLiteral("Item %1").arg(i, 3, 10, QLatin1Char('0')), money(125 * i)});
    return p;
}

TEST_F(RenderTest, ListingOfThreePagesCarriesPageNumbersRunningSumsAndGrandTotal)
{
    MemoryPipeline rows = listingRows(120);
    Report report(listing());
    report.setPipeline(QStringLiteral("Itens"), &rows);
    const PdfProbe probe(pdf(report, QStringLiteral("listagem")));
    ASSERT_EQ(probe.pageCount(), 3);

    // Cents of every row seen so far across pages, compared against the running total printed in
    // each page's footer.
    std::int64_t running = 0;
    int seen = 0;
    // Captures the three-digit row number; static, so the pattern is compiled once for every page.
    static const QRegularExpression item(QStringLiteral("Item (\\d{3})"));
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const QString text = probe.text(page);
        EXPECT_TRUE(text.contains(QStringLiteral("Página %1 de 3").arg(page))) << text.toStdString();
        std::int64_t pageSum = 0;
        // Each row number must follow the previous one, across pages too, so no row is skipped or
        // repeated at a page break.
        for (auto it = item.globalMatch(text); it.hasNext();) {
            const int n = it.next().captured(1).toInt();
            EXPECT_EQ(n, seen + 1) << "rows out of order";
            seen = n;
            // This page's sum is rebuilt from the rows found on it, independently of the report's
            // own sum.
            pageSum += 125 * n;
        }
        running += pageSum;
        // \s+ accepts whatever spacing pdftotext puts between the label and its value.
        const auto acc = QRegularExpression(QStringLiteral("Acumulado:\\s+([\\d.,]+)")).match(text);
        ASSERT_TRUE(acc.hasMatch());
        EXPECT_EQ(acc.captured(1), brl(running));
        const auto pag = QRegularExpression(QStringLiteral("Soma da página:\\s+([\\d.,]+)")).match(text);
        ASSERT_TRUE(pag.hasMatch());
        EXPECT_EQ(pag.captured(1), brl(pageSum));

        // The page number ends at the right margin (200 mm), on the title's line.
        const QImage img = probe.image(page, kDpi);
        // The strip runs from 150 to 205 mm, past the 200 mm margin, so text running over the
        // margin would move the measured edge.
        const double right = reporttest::rightmostDarkMm(img, {150, 10, 55, 6}, kDpi);
        EXPECT_NEAR(right, 200.0, 1.0);
        // Requires real ink in the last 20 mm before the margin, not a stray pixel near 200 mm.
        EXPECT_GT(reporttest::darkPixels(img, {180, 10, 20, 6}, kDpi), 20);
    }
    EXPECT_EQ(seen, 120);
    const QString last = probe.text(3);
    const auto total = QRegularExpression(QStringLiteral("TOTAL GERAL:\\s+([\\d.,]+)")).match(last);
    ASSERT_TRUE(total.hasMatch());
    // 120 * 121 / 2 = 7260, times 125 cents is 907500, i.e. 9.075,00; the next line pins the
    // literal so a mistake in brl cannot hide one in the report.
    EXPECT_EQ(total.captured(1), brl(125 * 120 * 121 / 2));
    EXPECT_EQ(total.captured(1), QStringLiteral("9.075,00"));
    // The summary prints only after the last row, so page 1 carries no grand total.
    EXPECT_FALSE(probe.text(1).contains(QStringLiteral("TOTAL GERAL")));
}

TEST_F(RenderTest, ProgressSeesEveryBandAndCanStopBetweenBands)
{
    MemoryPipeline rows = listingRows(120);
    Report report(listing());
    report.setPipeline(QStringLiteral("Itens"), &rows);
    int calls = 0;
    int lastPages = 0;
    // The callback gets the bands laid out so far and the pages so far; the test requires bands to
    // start at 0 and grow by one per call, pages never to go down, and returning true to go on.
    report.setProgress([&](int bands, int pages) {
        EXPECT_EQ(bands, calls);
        EXPECT_GE(pages, lastPages);
        lastPages = pages;
        ++calls;
        return true;
    });
    const PreparedReport full = report.prepare();
    // 120 detail bands plus headers, footers and the summary, so strictly more than 120 calls.
    EXPECT_GT(calls, 120); // every detail row, plus the other bands
    EXPECT_EQ(lastPages, full.pageCount());

    int seen = 0;
    // Returning false once 50 bands are done must stop preparation with PreparationCancelled; seen
    // stays 50, so the callback is not called again after it said no.
    report.setProgress([&](int bands, int) {
        seen = bands;
        return bands < 50;
    });
    EXPECT_THROW((void)report.prepare(), PreparationCancelled);
    EXPECT_EQ(seen, 50);
    // The pipeline and the report stay usable: a new run without the callback completes.
    report.setProgress({});
    EXPECT_EQ(report.prepare().pageCount(), full.pageCount());
}

TEST_F(RenderTest, EmptyPipelinePrintsOneBlankReportWithZeroTotal)
{
    MemoryPipeline rows = listingRows(0);
    Report report(listing());
    report.setPipeline(QStringLiteral("Itens"), &rows);
    const PdfProbe probe(pdf(report, QStringLiteral("vazio")));
    // With no rows, still exactly one page: header, footer and summary print, the detail never
    // does.
    ASSERT_EQ(probe.pageCount(), 1);
    const QString text = probe.text(1);
    EXPECT_TRUE(text.contains(QStringLiteral("Página 1 de 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("TOTAL GERAL:")));
    EXPECT_FALSE(text.contains(QStringLiteral("Item")));
}

// Two nested groups: the footers sum their own group, read the group's last row, and the
// grand total adds everything.
TEST_F(RenderTest, GroupFootersSumTheirGroups)
{
    ReportLayout l;
    l.page = portrait10();
    l.pipeline = QStringLiteral("Movto");
    Group outer;
    outer.name = QStringLiteral("grpConta");
    outer.field = QStringLiteral("CONTA");
    // Outer group on CONTA; its footer sum names grpConta explicitly as the group it resets with.
    outer.header.height = 6;
    outer.header.elements = {Element::label({}, {0, 0, 20, 5}, QStringLiteral("Conta:")),
                             Element::dataField({}, {20, 0, 30, 5}, {}, QStringLiteral("CONTA"))};
    outer.footer.height = 6;
    outer.footer.elements = {Element::label({}, {0, 0, 40, 5}, QStringLiteral("Soma da conta")),
                             Element::dataField({}, {40, 0, 20, 5}, {}, QStringLiteral("CONTA")),
                             Element::calc({}, {140, 0, 50, 5}, {}, QStringLiteral("VALOR"),
                                           QStringLiteral("#,0.00;-#,0.00"), CalcReset::Group,
                                           QStringLiteral("grpConta"))};
    Group inner;
    inner.name = QStringLiteral("grpFonte");
    inner.field = QStringLiteral("FONTE");
    // Height 0: the inner group prints nothing when it starts, only its footer when FONTE changes.
    inner.header.height = 0;
    inner.footer.height = 6;
    // This sum gives no group name; the expected sums show it resetting with the group whose
    // footer holds it, grpFonte.
    inner.footer.elements = {Element::label({}, {10, 0, 30, 5}, QStringLiteral("Soma da fonte")),
                             Element::dataField({}, {40, 0, 20, 5}, {}, QStringLiteral("FONTE")),
                             Element::calc({}, {140, 0, 50, 5}, {}, QStringLiteral("VALOR"),
                                           QStringLiteral("#,0.00;-#,0.00"), CalcReset::Group)};
    // Order is nesting: the first group is outermost, so a change of CONTA also closes the FONTE
    // group.
    l.groups = {outer, inner};
    l.detail.height = 6;
    l.detail.elements = {Element::dataField({}, {20, 0, 40, 5}, {}, QStringLiteral("HIST")),
                         Element::dataField({}, {140, 0, 50, 5}, {}, QStringLiteral("VALOR"),
                                            QStringLiteral("#,0.00;-#,0.00"), HAlign::Right)};
    l.summary.height = 8;
    l.summary.elements = {
        Element::label({}, {0, 0, 40, 5}, QStringLiteral("TOTAL GERAL")),
        Element::calc({}, {140, 0, 50, 5}, {}, QStringLiteral("VALOR"), QStringLiteral("#,0.00;-#,0.00"))};

    // Expected sums in cents: account 111 is 100 + 250 + 1000 = 1350, with source 01 at 350 and 02
    // at 1000; 222 is 5 - 105 = -100; 333 is 123456; the grand total is 1350 - 100 + 123456 =
    // 124706, i.e. 1.247,06.
    MemoryPipeline rows(
        {QStringLiteral("CONTA"), QStringLiteral("FONTE"), QStringLiteral("HIST"), QStringLiteral("VALOR")});
    const struct {
        const char* conta;
        const char* fonte;
        std::int64_t cents;
    } data[] = {{"111", "01", 100}, {"111", "01", 250},  {"111", "02", 1000},
                {"222", "01", 5},   {"222", "01", -105}, {"333", "09", 123456}};
    int n = 0;
    for (const auto& d : data)
        rows.addRow({QString::fromLatin1(d.conta), QString::fromLatin1(d.fonte),
                     QStringLiteral("H%1").arg(++n), money(d.cents)});
    Report report(l);
    // Registered as "movto" while the layout names "Movto"; the expected output requires the
    // pipeline to be found regardless of case.
    report.setPipeline(QStringLiteral("movto"), &rows);
    const QString text = PdfProbe(pdf(report, QStringLiteral("grupos"))).text();

    // Collects each "field=value" pair following the label; the footer's field shows the group's
    // last row, e.g. 222 and not 333, the row that closed it.
    auto sums = [&](const QString& label) {
        QStringList found;
        const QRegularExpression re(label + QStringLiteral("\\s+(\\S+)\\s+(-?[\\d.,]+)"));
        for (auto it = re.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            found << m.captured(1) + QLatin1Char('=') + m.captured(2);
        }
        return found;
    };
    EXPECT_EQ(sums(QStringLiteral("Soma da conta")), QStringList({"111=13,50", "222=-1,00", "333=1.234,56"}));
    EXPECT_EQ(sums(QStringLiteral("Soma da fonte")),
              QStringList({"01=3,50", "02=10,00", "01=-1,00", "09=1.234,56"}));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("TOTAL GERAL\\s+1.247,06"))));
    // Order: the inner footer closes before the outer one, before the next group's header.
    const int fonte02 = text.indexOf(QStringLiteral("Soma da fonte"), text.indexOf(QStringLiteral("H3")));
    const int conta111 = text.indexOf(QStringLiteral("Soma da conta"));
    const int conta222 = text.indexOf(QStringLiteral("Conta:"), text.indexOf(QStringLiteral("Conta:")) + 1);
    EXPECT_LT(fonte02, conta111);
    EXPECT_LT(conta111, conta222);
}

// A detail band of a label, a stretching memo and a label below it.
ReportLayout memoLayout()
{
    ReportLayout l;
    l.page = portrait10();
    l.pipeline = QStringLiteral("Notas");
    l.detail.name = QStringLiteral("Detalhe");
    // Designed height 10 mm: the memo occupies the first 5 mm and the label "Depois" sits below it
    // at 5 mm.
    l.detail.height = 10;
    l.detail.elements = {
        Element::dataField({}, {0, 0, 30, 5}, {}, QStringLiteral("ITEM")),
        Element::memo(QStringLiteral("mmoTexto"), {35, 0, 100, 5}, {}, QStringLiteral("TEXTO")),
        Element::label(QStringLiteral("lblDepois"), {35, 5, 40, 4}, QStringLiteral("Depois")),
    };
    return l;
}

// Distinct numbered words, so order and completeness can be checked word by word after wrapping.
QString longText(int words)
{
    QStringList w;
    for (int i = 1; i <= words; ++i)
        w << QStringLiteral("palavra%1").arg(i);
    return w.join(QLatin1Char(' '));
}

TEST_F(RenderTest, StretchingMemoGrowsItsBandAndMovesToTheNextPageWhenItDoesNotFit)
{
    MemoryPipeline rows({QStringLiteral("ITEM"), QStringLiteral("TEXTO")});
    // 22 rows of 10 mm take 220 mm of the 277 mm page; the test expects the grown band of the
    // 150-word memo not to fit under them, so the whole row moves to page 2.
    for (int i = 1; i <= 22; ++i)
        rows.addRow({QStringLiteral("Item %1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("curto")});
    const QString memo = longText(150);
    rows.addRow({QStringLiteral("Item 023"), memo});
    rows.addRow({QStringLiteral("Item 024"), QStringLiteral("final")});

    Report report(memoLayout());
    report.setPipeline(QStringLiteral("Notas"), &rows);
    const PdfProbe probe(pdf(report, QStringLiteral("memo")));
    ASSERT_EQ(probe.pageCount(), 2);
    const QString page1 = probe.text(1);
    const QString page2 = probe.text(2);
    EXPECT_TRUE(page1.contains(QStringLiteral("Item 022")));
    EXPECT_FALSE(page1.contains(QStringLiteral("palavra")));
    EXPECT_TRUE(page2.contains(QStringLiteral("palavra1 ")));
    EXPECT_TRUE(page2.contains(QStringLiteral("palavra150")));
    // The label below the memo and the next row come after the memo's last line.
    EXPECT_LT(page2.indexOf(QStringLiteral("palavra150")), page2.indexOf(QStringLiteral("Depois")));
    EXPECT_LT(page2.indexOf(QStringLiteral("Depois")), page2.indexOf(QStringLiteral("Item 024")));

    // Pixels: the memo fills its grown height, the label sits right below it.
    const TextMetrics m(FontSpec{});
    // The memo's grown height is derived from wrapping the same text at the memo's 100 mm width
    // with the default font: line count times line height.
    const double memoHeight = double(m.wrap(memo, 100).size()) * m.lineHeight();
    // Guards that the band really grew well past its designed 10 mm; otherwise the pixel checks
    // below would prove nothing.
    ASSERT_GT(memoHeight, 40.0);
    const QImage img = probe.image(2, kDpi);
    // The top margin; the moved row is the first band on page 2.
    const double top = 10; // the band starts the page
    // The last 4 mm of the memo's computed height must carry ink, so the memo fills the height the
    // test derived.
    EXPECT_GT(reporttest::darkPixels(img, {35, top + memoHeight - 4, 100, 4}, kDpi), 10) << "last memo line";
    EXPECT_GT(reporttest::darkPixels(img, {35, top + memoHeight, 40, 4}, kDpi), 10) << "label moved down";
    EXPECT_EQ(reporttest::darkPixels(img, {35, top + memoHeight + 4.5, 100, 1}, kDpi), 0);
    // Designed label position (5 mm below the band top) is memo text now, not "Depois".
    EXPECT_EQ(reporttest::darkPixels(img, {0, top + 10, 30, memoHeight - 12}, kDpi), 0)
        << "nothing of the row's own fields beside the grown memo";
}

TEST_F(RenderTest, BandTallerThanAPageContinuesOnTheNextPagesBetweenLines)
{
    MemoryPipeline rows({QStringLiteral("ITEM"), QStringLiteral("TEXTO")});
    rows.addRow({QStringLiteral("Item 001"), QStringLiteral("curto")});
    // 2500 words make one memo taller than a whole page, so the band must continue on following
    // pages.
    rows.addRow({QStringLiteral("Item 002"), longText(2500)});
    rows.addRow({QStringLiteral("Item 003"), QStringLiteral("fim")});
    Report report(memoLayout());
    report.setPipeline(QStringLiteral("Notas"), &rows);
    const PdfProbe probe(pdf(report, QStringLiteral("longo")));
    const int pages = probe.pageCount();
    ASSERT_GE(pages, 3);
    QString all;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        all += probe.text(page);
        // Nothing runs into the bottom margin, and each page is used down to near it.
        const QImage img = probe.image(page, kDpi);
        // From just below the bottom margin at 287 mm down to the paper's edge at 297 mm, nothing
        // may be drawn on any page.
        EXPECT_EQ(reporttest::darkPixels(img, {0, 287.2, 210, 9.8}, kDpi), 0);
        // The long row starts page 2 (it does not fit under the first row) and fills the
        // pages it crosses down to the bottom margin.
        if (page >= 2 && page < pages) {
            // On each page the long memo crosses, its text must reach the last 9 mm above the
            // bottom margin, so the page is filled before breaking.
            EXPECT_GT(reporttest::darkPixels(img, {35, 278, 100, 9}, kDpi), 10);
        }
    }
    // Collapses line and page breaks to single spaces, so the words can be compared as one string.
    all.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    QStringList expected;
    for (int i = 1; i <= 2500; ++i)
        expected << QStringLiteral("palavra%1").arg(i);
    const int start = all.indexOf(QStringLiteral("palavra1 "));
    ASSERT_GE(start, 0);
    // All 2500 words must appear consecutively from the first one, so no line is lost or repeated
    // where the band breaks between pages.
    EXPECT_TRUE(all.mid(start).startsWith(expected.join(QLatin1Char(' ')))) << "every word once, in order";
    EXPECT_LT(all.indexOf(QStringLiteral("palavra2500")), all.indexOf(QStringLiteral("Depois"), start));
    EXPECT_LT(all.indexOf(QStringLiteral("palavra2500")), all.indexOf(QStringLiteral("Item 003")));
}

// Summary with two signature regions; code hides one before the band prints.
ReportLayout signatures()
{
    ReportLayout l;
    l.page = portrait10();
    l.summary.name = QStringLiteral("Sumario");
    l.summary.height = 40;
    // The regions' labels are placed relative to their region: {2, 2} inside a region at {0, 10}
    // of the band.
    l.summary.elements = {
        Element::region(
            QStringLiteral("rgnESQ"), {0, 10, 80, 20},
            {Element::label({}, {2, 2, 76, 5}, QStringLiteral("ASSINATURA ESQUERDA"), {}, HAlign::Center)},
            true, true),
        Element::region(
            QStringLiteral("rgnDIR"), {100, 10, 80, 20},
            {Element::label({}, {2, 2, 76, 5}, QStringLiteral("ASSINATURA DIREITA"), {}, HAlign::Center)},
            true, true),
    };
    return l;
}

TEST_F(RenderTest, RegionHiddenByCodeLeavesNoTrace)
{
    for (const bool show : {true, false}) {
        SCOPED_TRACE(show);
        Report report(signatures());
        // The summary's before-print event runs before that band is laid out, so hiding a region
        // there removes it from the output; setVisible returns true because the layout has rgnESQ.
        report.setBandBeforePrint(QStringLiteral("Sumario"),
                                  [&] { EXPECT_TRUE(report.setVisible(QStringLiteral("rgnESQ"), show)); });
        const PdfProbe probe(pdf(report, show ? QStringLiteral("reg1") : QStringLiteral("reg0")));
        const QString text = probe.text();
        EXPECT_EQ(text.contains(QStringLiteral("ASSINATURA ESQUERDA")), show);
        EXPECT_TRUE(text.contains(QStringLiteral("ASSINATURA DIREITA")));
        const QImage img = probe.image(1, kDpi);
        // Page position of the left region: x 10 + 0, y 10 + 10 for the summary at the top of the
        // page, widened by 1 mm each side to include its border.
        const QRectF left(10 - 1, 10 + 10 - 1, 80 + 2, 20 + 2); // region on the page, border included
        if (show)
            EXPECT_GT(reporttest::darkPixels(img, left, kDpi), 200);
        else
            EXPECT_EQ(reporttest::darkPixels(img, left, kDpi, 250), 0);
        // The right region stays at 10 + 100 mm on the page in both runs.
        EXPECT_GT(reporttest::darkPixels(img, {110 - 1, 19, 82, 22}, kDpi), 200);
    }
}

TEST_F(RenderTest, CodeThatNamesWhatTheLayoutLacksChangesNothing)
{
    Report report(signatures());
    // Names absent from the layout make setVisible and setText return false instead of failing,
    // and nothing in the report changes.
    EXPECT_FALSE(report.setVisible(QStringLiteral("ppRegionCEN_1"), true));
    EXPECT_FALSE(report.setText(QStringLiteral("MesAno1"), QStringLiteral("Mês/Ano: 03/2019")));
    EXPECT_TRUE(report.setText(QStringLiteral("rgnesq"), QStringLiteral("x"))); // names ignore case
}

// Sub-reports: one per master row, filtered by its before-print event, and one in the
// summary over a totals pipeline.
TEST_F(RenderTest, SubReportsPrintPerMasterRowAndInTheSummary)
{
    // The sub-report's layout is shared between the element and the test; its pipeline Fontes is
    // filtered per master row by the event below.
    auto sub = std::make_shared<ReportLayout>();
    sub->pipeline = QStringLiteral("Fontes");
    sub->title.height = 5;
    sub->title.elements = {Element::label({}, {0, 0, 40, 4}, QStringLiteral("Fontes da conta"))};
    sub->detail.height = 5;
    sub->detail.elements = {Element::dataField({}, {5, 0, 30, 4}, {}, QStringLiteral("FONTE")),
                            Element::dataField({}, {60, 0, 40, 4}, {}, QStringLiteral("VALOR"),
                                               QStringLiteral("#,0.00;-#,0.00"), HAlign::Right)};
    sub->summary.height = 5;
    sub->summary.elements = {
        Element::label({}, {5, 0, 30, 4}, QStringLiteral("Soma fontes")),
        Element::calc({}, {60, 0, 40, 4}, {}, QStringLiteral("VALOR"), QStringLiteral("#,0.00;-#,0.00"))};
    auto tot = std::make_shared<ReportLayout>();
    tot->pipeline = QStringLiteral("Totais");
    tot->detail.height = 5;
    tot->detail.elements = {Element::label({}, {0, 0, 20, 4}, QStringLiteral("Total")),
                            Element::dataField({}, {20, 0, 30, 4}, {}, QStringLiteral("FONTE"))};

    ReportLayout l;
    l.page = portrait10();
    l.pipeline = QStringLiteral("Contas");
    l.detail.height = 8;
    l.detail.elements = {Element::label({}, {0, 0, 20, 4}, QStringLiteral("Conta")),
                         Element::dataField({}, {20, 0, 30, 4}, {}, QStringLiteral("CONTA")),
                         Element::sub(QStringLiteral("subFontes"), {20, 4, 120, 4}, sub)};
    l.summary.height = 10;
    l.summary.elements = {Element::label({}, {0, 0, 50, 4}, QStringLiteral("Resumo")),
                          Element::sub(QStringLiteral("subTotais"), {0, 5, 120, 5}, tot)};

    MemoryPipeline contas({QStringLiteral("CONTA")});
    contas.addRow({QStringLiteral("C1")});
    contas.addRow({QStringLiteral("C2")});
    contas.addRow({QStringLiteral("C3")});
    MemoryPipeline fontes({QStringLiteral("CONTA"), QStringLiteral("FONTE"), QStringLiteral("VALOR")});
    fontes.addRow({QStringLiteral("C1"), QStringLiteral("F100"), money(1000)});
    fontes.addRow({QStringLiteral("C2"), QStringLiteral("F200"), money(200)});
    fontes.addRow({QStringLiteral("C1"), QStringLiteral("F101"), money(50)});
    MemoryPipeline totais({QStringLiteral("FONTE")});
    totais.addRow({QStringLiteral("T100")});
    totais.addRow({QStringLiteral("T200")});

    Report report(l);
    report.setPipeline(QStringLiteral("Contas"), &contas);
    report.setPipeline(QStringLiteral("Fontes"), &fontes);
    report.setPipeline(QStringLiteral("Totais"), &totais);
    // Runs before each print of subFontes; it reads the current CONTA of the master pipeline and
    // filters Fontes to that account.
    report.setSubReportBeforePrint(QStringLiteral("subFontes"), [&] {
        // Captured by value into the filter, so the filter keeps this account while contas moves
        // on to the next row.
        const db::Value conta = contas.value(QStringLiteral("CONTA"));
        fontes.setFilter([conta](const MemoryPipeline& p, int row) {
            return p.rowValue(row, QStringLiteral("CONTA")) == conta;
        });
    });
    QString text = PdfProbe(pdf(report, QStringLiteral("sub"))).text();
    text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    // C1 gets F100 10,00 and F101 0,50 summing 10,50; C3 has no sources, yet its title and a
    // summary of 0,00 still print.
    EXPECT_TRUE(
        text.contains(QStringLiteral("Conta C1 Fontes da conta F100 10,00 F101 0,50 Soma fontes 10,50 "
                                     "Conta C2 Fontes da conta F200 2,00 Soma fontes 2,00 "
                                     "Conta C3 Fontes da conta Soma fontes 0,00 "
                                     "Resumo Total T100 Total T200")))
        << text.toStdString();
}

// Pipelines other than the detail's are read at their current row; what is missing prints
// empty: an unknown field, an unknown pipeline, an exhausted one.
TEST_F(RenderTest, SingleRowPipelinesAreReadAtTheirRowAndMissingFieldsPrintEmpty)
{
    ReportLayout l;
    l.page = portrait10();
    // Page header with two fields from Cabecalho, one of them unknown, and one from a pipeline
    // never registered; the label marca shows the band still prints.
    l.pageHeader.height = 20;
    l.pageHeader.elements = {
        Element::dataField({}, {0, 0, 100, 5}, QStringLiteral("Cabecalho"), QStringLiteral("NOME_ENTIDADE")),
        Element::dataField({}, {0, 5, 100, 5}, QStringLiteral("Cabecalho"),
                           QStringLiteral("BAIRRO_ENTIDADE")),
        Element::dataField({}, {0, 10, 100, 5}, QStringLiteral("Ninguem"), QStringLiteral("NOME")),
        Element::label({}, {100, 10, 50, 5}, QStringLiteral("marca")),
    };
    MemoryPipeline header({QStringLiteral("NOME_ENTIDADE")});
    header.addRow({QStringLiteral("PREFEITURA UM")});
    header.addRow({QStringLiteral("PREFEITURA DOIS")});
    // Selects the second row; the header must print that row and not the first.
    header.moveTo(1);
    Report report(l);
    report.setPipeline(QStringLiteral("Cabecalho"), &header);
    const PdfProbe probe(pdf(report, QStringLiteral("cab")));
    const QString text = probe.text(1);
    EXPECT_TRUE(text.contains(QStringLiteral("PREFEITURA DOIS")));
    EXPECT_FALSE(text.contains(QStringLiteral("PREFEITURA UM")));
    EXPECT_TRUE(text.contains(QStringLiteral("marca")));
    // The probe starts at 10 mm and is 100 mm wide, so the label at 100 mm in the band (110 mm on
    // the page) falls just outside; only the two empty fields at 5 and 10 mm are checked.
    EXPECT_EQ(reporttest::darkPixels(probe.image(1, kDpi), {10, 15, 100, 10}, kDpi), 0);
    EXPECT_EQ(header.recordCount(), 2);
    // A pipeline read only for its current row is left where it was: still two rows and not at its
    // end.
    EXPECT_FALSE(header.eof()) << "the report must not move a pipeline it does not print rows of";
}

// A field prints every character a font of the computer draws (letters of other alphabets,
// symbols), and invisible ones (a zero-width space, a soft hyphen) as nothing. One that no
// font draws (a private use character) would leave a gap: the report refuses, naming itself,
// the field, its pipeline and the character, in Portuguese.
TEST_F(RenderTest, FieldTextsPrintEveryCharacterAFontDrawsAndRefuseOneNoneDraws)
{
    // printed holds the text expected in the PDF; an empty one means preparation must refuse the
    // value.
    struct Case {
        const char* name;
        QString value;
        QString printed; // empty: refused
    };
    const std::vector<Case> cases = {
        {"Latin", QStringLiteral("SZŐLŐS ÁGUA"), QStringLiteral("SZŐLŐS ÁGUA")},
        {"other alphabets and symbols", QStringLiteral("Жуков ☃"), QStringLiteral("Жуков ☃")},
        {"zero-width space", QStringLiteral("DO\u200BOESTE"), QStringLiteral("DOOESTE")},
        {"no font",
         QStringLiteral("SZŐLŐS ") + QString::fromUcs4(U"\U0010FFFD") + QStringLiteral(" FIM"),
         {}},
    };
    // Each case builds a fresh layout, pipeline and report, so one case's output or exception
    // cannot affect the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportLayout l;
        l.name = QStringLiteral("RelNomes");
        l.page = portrait10();
        l.pageHeader.height = 10;
        l.pageHeader.elements = {Element::dataField({}, {0, 0, 150, 5}, QStringLiteral("Cabecalho"),
                                                    QStringLiteral("NOME_ENTIDADE"))};
        MemoryPipeline header({QStringLiteral("NOME_ENTIDADE")});
        header.addRow({c.value});
        Report report(l);
        report.setPipeline(QStringLiteral("Cabecalho"), &header);
        if (!c.printed.isEmpty()) {
            EXPECT_TRUE(PdfProbe(pdf(report, QStringLiteral("nomes"))).text(1).contains(c.printed));
            continue;
        }
        // The refusal comes from prepare, before any PDF is written; returning normally is itself
        // a failure.
        try {
            (void)report.prepare();
            ADD_FAILURE() << "prepared";
        } catch (const UndrawableText& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral(
                          "O relatório RelNomes não pode ser impresso: o campo NOME_ENTIDADE (Cabecalho) "
                          "tem caracteres que nenhuma fonte instalada neste computador desenha: "
                          "\"SZŐLŐS ? FIM\" (caracteres U+10FFFD, mostrados como \"?\"). Troque esses "
                          "caracteres no cadastro de origem, ou instale uma fonte que os tenha, e "
                          "imprima de novo."));
        }
    }
}

// Kept-together groups start on a new page rather than break; without the option the
// group's header stays at the foot of the first page.
TEST_F(RenderTest, KeptTogetherGroupMovesWholeToTheNextPage)
{
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        ReportLayout l;
        l.page = portrait10();
        l.pipeline = QStringLiteral("Log");
        Group g;
        g.name = QStringLiteral("grpArquivo");
        g.field = QStringLiteral("ARQUIVO");
        g.keepTogether = keep;
        g.header.height = 8;
        g.header.elements = {Element::label({}, {0, 0, 20, 6}, QStringLiteral("Arquivo:")),
                             Element::dataField({}, {20, 0, 50, 6}, {}, QStringLiteral("ARQUIVO"))};
        g.footer.height = 6;
        g.footer.elements = {Element::label({}, {0, 0, 60, 5}, QStringLiteral("Fim do arquivo"))};
        l.groups = {g};
        l.detail.height = 6;
        l.detail.elements = {Element::dataField({}, {10, 0, 60, 5}, {}, QStringLiteral("LINHA"))};
        MemoryPipeline rows({QStringLiteral("ARQUIVO"), QStringLiteral("LINHA")});
        // 277 mm of page: group A takes 8 + 35 * 6 + 6 = 224 mm; B (8 + 10 * 6 + 6) cannot follow.
        for (int i = 1; i <= 35; ++i)
            rows.addRow({QStringLiteral("ALFA.XML"), QStringLiteral("alfa %1").arg(i)});
        for (int i = 1; i <= 10; ++i)
            rows.addRow({QStringLiteral("BETA.XML"), QStringLiteral("beta %1").arg(i)});
        Report report(l);
        report.setPipeline(QStringLiteral("Log"), &rows);
        const PdfProbe probe(pdf(report, keep ? QStringLiteral("kt1") : QStringLiteral("kt0")));
        // Both variants fit in two pages; only where BETA's header and lines go differs.
        ASSERT_EQ(probe.pageCount(), 2);
        const QString page1 = probe.text(1);
        const QString page2 = probe.text(2);
        EXPECT_EQ(page1.contains(QStringLiteral("BETA.XML")), !keep);
        EXPECT_EQ(page2.contains(QStringLiteral("BETA.XML")), keep);
        // With the option, page 2 opens with BETA's header; without it, that header stays at the
        // foot of page 1 and page 2 has none.
        EXPECT_EQ(page2.count(QStringLiteral("Arquivo:")), keep ? 1 : 0);
        EXPECT_EQ(
            page1.count(QStringLiteral("Fim do arquivo")) + page2.count(QStringLiteral("Fim do arquivo")), 2);
        // All ten beta lines print in both variants; the option moves them, never drops them.
        EXPECT_EQ(page1.count(QStringLiteral("beta ")) + page2.count(QStringLiteral("beta ")), 10);
        if (keep) {
            EXPECT_EQ(page1.count(QStringLiteral("beta ")), 0);
        }
    }
}

// A red image of 20 x 10 pixels, stored as a PNG.
QByteArray redPng()
{
    // 20 by 10 pixels, a 2:1 shape matching the 40 by 20 mm box it is drawn into below.
    QImage red(20, 10, QImage::Format_RGB32);
    red.fill(QColor(220, 0, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Encoded into memory, so the bytes go into a blob field of the pipeline as a stored image
    // would.
    red.save(&buffer, "PNG");
    return png;
}

// Lines, boxes, an image from a blob field, justified and aligned paragraphs.
TEST_F(RenderTest, GraphicsImagesAndParagraphsLandWhereDesigned)
{
    const QByteArray png = redPng();
    MemoryPipeline logo({QStringLiteral("LOGO")});
    logo.addRow({png});

    const QString paragraph =
        QStringLiteral("\tNesta data, em cumprimento às exigências contidas na Resolução, o abaixo "
                       "assinado procedeu à verificação do saldo de Caixa da presente "
                       "instituição, tendo encontrado em moeda corrente a importância de "
                       "1.000,00, conferindo as conciliações bancárias e o balancete financeiro.");
    ReportLayout l;
    l.page = portrait10();
    // Landscape: the usable width becomes 277 mm, which the horizontal line spans.
    l.page.orientation = Orientation::Landscape;
    l.title.height = 120;
    Element justified =
        Element::label(QStringLiteral("lblTexto"), {0, 40, 150, 30}, paragraph, {}, HAlign::Justify);
    justified.wordWrap = true;
    l.title.elements = {
        Element::image(QStringLiteral("imgLogo"), {0, 0, 40, 20}, QStringLiteral("ppLogo"),
                       QStringLiteral("LOGO")),
        Element::box(QStringLiteral("boxMoldura"), {50, 0, 60, 20}, 1.0),
        Element::line(QStringLiteral("linHoriz"), {0, 30, 277, 0}, 1.0),
        justified,
        Element::label({}, {160, 40, 100, 5}, QStringLiteral("à direita"), {}, HAlign::Right),
        Element::label({}, {160, 50, 100, 5}, QStringLiteral("ao centro"), {}, HAlign::Center),
    };
    Report report(l);
    report.setPipeline(QStringLiteral("ppLogo"), &logo);
    const PdfProbe probe(pdf(report, QStringLiteral("graficos")));
    const QImage img = probe.image(1, kDpi);
    ASSERT_GT(img.width(), img.height()) << "landscape";
    // Image 2:1 kept in proportion inside 40 x 20 mm at (10, 10).
    EXPECT_GT(reporttest::pixelsNear(img, {12, 12, 36, 16}, kDpi, QColor(220, 0, 0)), 1500);
    // No red to the right of the image box: the image is not drawn beyond it.
    EXPECT_EQ(reporttest::pixelsNear(img, {60, 10, 60, 20}, kDpi, QColor(220, 0, 0)), 0);
    // Box: its edges are dark, its inside white.
    EXPECT_GT(reporttest::darkPixels(img, {59.5, 12, 1, 16}, kDpi), 10);
    EXPECT_GT(reporttest::darkPixels(img, {119.5, 12, 1, 16}, kDpi), 10);
    EXPECT_EQ(reporttest::darkPixels(img, {62, 12, 56, 16}, kDpi), 0);
    // Line across the page at 40 mm.
    EXPECT_GT(reporttest::darkPixels(img, {10, 39.5, 277, 1}, kDpi), 1000);
    // Justified: the lines but the last reach the right edge of the paragraph (160 mm).
    EXPECT_NEAR(reporttest::rightmostDarkMm(img, {10, 50, 152, 4}, kDpi), 160.0, 1.0);
    // Right-aligned label ends at 270 mm; centred label is centred on 220 mm.
    EXPECT_NEAR(reporttest::rightmostDarkMm(img, {170, 50, 102, 5}, kDpi), 270.0, 1.0);
    // The centred label's box spans 170 to 270 mm on the page, centre 220; only its right edge is
    // measured, so it must fall to the right of 220 within a short text's reach.
    const double centreRight = reporttest::rightmostDarkMm(img, {170, 60, 102, 5}, kDpi);
    EXPECT_GT(centreRight, 225.0);
    EXPECT_LT(centreRight, 240.0);
    QString text = probe.text(1);
    text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    EXPECT_TRUE(text.contains(QStringLiteral("importância de 1.000,00")));
    EXPECT_TRUE(text.contains(QStringLiteral("balancete financeiro"))) << "no ligatures in the text";
}

// What the image decoders say while alive: libpng's errors go straight to the standard error,
// its warnings and the other decoders' complaints through Qt's messages.
class DecoderComplaints {
public:
    // Order matters: the shared list is cleared, Qt's handler replaced, stderr flushed so earlier
    // buffered output still reaches the real stream, descriptor 2 saved, and only then pointed at
    // the temporary file.
    DecoderComplaints()
    {
        texts().clear();
        m_previous = qInstallMessageHandler(&DecoderComplaints::capture);
        std::fflush(stderr);
        m_stderr = ::dup(2);
        m_file.open();
        ::dup2(m_file.handle(), 2);
    }
    ~DecoderComplaints() { stop(); }
    DecoderComplaints(const DecoderComplaints&) = delete;
    DecoderComplaints& operator=(const DecoderComplaints&) = delete;

    // Everything said, one complaint a line.
    QStringList stop()
    {
        // Only the first call restores descriptor 2 and the previous handler and reads the file;
        // later calls, including the destructor's, just return the list.
        if (m_stderr >= 0) {
            std::fflush(stderr);
            ::dup2(m_stderr, 2);
            ::close(m_stderr);
            m_stderr = -1;
            qInstallMessageHandler(m_previous);
            m_file.seek(0);
            // Lines written to descriptor 2 are appended after the Qt messages, blank lines
            // dropped.
            for (const QByteArray& line : m_file.readAll().split('\n'))
                if (!line.trimmed().isEmpty())
                    texts() << QString::fromUtf8(line);
        }
        return texts();
    }

private:
    // Static because the message handler is a plain function with no object; only one instance may
    // be capturing at a time, as the test keeps them.
    static QStringList& texts()
    {
        static QStringList seen;
        return seen;
    }
    // Type and context are ignored: every message counts as a complaint.
    static void capture(QtMsgType, const QMessageLogContext&, const QString& text) { texts() << text; }

    QtMessageHandler m_previous = nullptr;
    int m_stderr = -1;
    QTemporaryFile m_file;
};

// A stored logo that cannot be decoded prints as an empty space on every page, and is tried
// once per print, not once per page: what the decoder says about it is said once.
TEST_F(RenderTest, ADamagedLogoIsDecodedOncePerPrintAndLeavesItsSpaceEmpty)
{
    const QByteArray png = redPng();
    struct Caso {
        const char* nome;
        QByteArray bytes;
        bool reclama; // the decoder complains about it
    };
    // Half a valid PNG, the first 40 bytes followed by filler, and plain text; the flag records
    // whether decoding them alone produces any message.
    const Caso casos[] = {
        {"cortado", png.left(png.size() / 2), true},
        {"bytes trocados", png.left(40) + QByteArray(png.size() - 40, '\x5A'), true},
        {"nao e imagem", QByteArray("LOGO DA PREFEITURA"), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        DecoderComplaints umaVez;
        EXPECT_TRUE(QImage::fromData(c.bytes).isNull());
        // stop returns a copy, so the next instance clearing the shared list does not change
        // deUmaVez.
        const QStringList deUmaVez = umaVez.stop();
        EXPECT_EQ(!deUmaVez.isEmpty(), c.reclama) << deUmaVez.join(u'|').toStdString();

        MemoryPipeline logo({QStringLiteral("LOGO")});
        logo.addRow({c.bytes});
        ReportLayout l = listing();
        l.pageHeader.elements.push_back(Element::image(QStringLiteral("imgLogo"), {160, 0, 30, 12},
                                                       QStringLiteral("ppLogo"), QStringLiteral("LOGO")));
        // 400 rows with an image in the page header make at least eight pages, so decoding once
        // per page would repeat the complaints many times.
        MemoryPipeline rows = listingRows(400);
        Report report(l);
        report.setPipeline(QStringLiteral("Itens"), &rows);
        report.setPipeline(QStringLiteral("ppLogo"), &logo);
        DecoderComplaints impressao;
        const PreparedReport prepared = report.prepare();
        const QStringList daImpressao = impressao.stop();

        ASSERT_GE(prepared.pageCount(), 8);
        // The messages from the whole preparation must equal exactly those from one decode, so the
        // logo is decoded once per print.
        EXPECT_EQ(daImpressao.join(u'\n').toStdString(), deUmaVez.join(u'\n').toStdString());
        // No page holds an image item: the undecodable logo leaves its space empty.
        for (const PreparedPage& page : prepared.pages)
            for (const DrawItem& item : page.items)
                EXPECT_NE(item.kind, DrawItem::Kind::Image);
    }
}

// The date and time variables print the report's moment; the long date as the annexes
// write it.
TEST_F(RenderTest, SystemVariablesPrintTheMomentOfPrinting)
{
    ReportLayout l;
    l.page = portrait10();
    l.pageFooter.height = 20;
    l.pageFooter.elements = {
        Element::system({}, {0, 0, 60, 5}, SystemVarKind::PrintDate),
        Element::system({}, {60, 0, 60, 5}, SystemVarKind::PrintTime),
        Element::system({}, {0, 5, 100, 5}, SystemVarKind::LongDate),
        Element::system({}, {0, 10, 100, 5}, SystemVarKind::PageNumber, QStringLiteral("Página: %1")),
        Element::system({}, {120, 10, 60, 5}, SystemVarKind::PrintDateTime,
                        QStringLiteral("dd/mm/yyyy hh:nn")),
    };
    l.title.height = 6;
    l.title.elements = {
        Element::label(QStringLiteral("MesAno1"), {0, 0, 80, 5}, QStringLiteral("Mês/Ano: "))};
    Report report(l);
    // A fixed moment makes the printed date and time predictable.
    report.setPrintDateTime(QDateTime(QDate(2019, 3, 5), QTime(14, 7, 9)));
    // The report's own event runs before anything prints, and may set what it shows.
    report.setBeforePrint(
        [&] { report.setText(QStringLiteral("MesAno1"), QStringLiteral("Mês/Ano: 03/2019")); });
    QString text = PdfProbe(pdf(report, QStringLiteral("sysvars"))).text();
    text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    // PrintDate and PrintTime sit side by side, so after collapsing whitespace they read as one
    // date and time.
    EXPECT_TRUE(text.contains(QStringLiteral("05/03/2019 14:07:09"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("05 de março de 2019.")));
    EXPECT_TRUE(text.contains(QStringLiteral("Página: 1")));
    // The format's nn gives minutes: 14:07 for the moment set above.
    EXPECT_TRUE(text.contains(QStringLiteral("05/03/2019 14:07")));
    EXPECT_TRUE(text.contains(QStringLiteral("Mês/Ano: 03/2019")));
}

// Printing goes through the same painting, scaled to the printer's resolution.
TEST_F(RenderTest, PrinterGetsEveryPageAtItsOwnResolution)
{
    MemoryPipeline rows = listingRows(120);
    Report report(listing());
    report.setPipeline(QStringLiteral("Itens"), &rows);
    const PreparedReport prepared = report.prepare();
    // The printer's high resolution differs from the PDF export's, so the same page in millimetres
    // has to be scaled to it.
    QPrinter printer(QPrinter::HighResolution);
    // Writing the printer's output to a PDF file lets the same probe check what was printed.
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = m_dir.filePath(QStringLiteral("impresso.pdf"));
    printer.setOutputFileName(path);
    ASSERT_TRUE(printReport(prepared, printer).printed);
    const PdfProbe probe(path);
    ASSERT_EQ(probe.pageCount(), 3);
    EXPECT_TRUE(probe.text(3).contains(QStringLiteral("Página 3 de 3")));
    // The page number still ends at the 200 mm margin on the printed page 2, so scaling keeps
    // positions in millimetres.
    EXPECT_NEAR(reporttest::rightmostDarkMm(probe.image(2, kDpi), {150, 10, 55, 6}, kDpi), 200.0, 1.0);
}

} // namespace
