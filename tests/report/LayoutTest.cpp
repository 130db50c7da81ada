// The layout model, its stored form and the value formats.

#include <random>

#include <gtest/gtest.h>

#include "report/Report.h"
#include "report/ReportSerializer.h"
#include "report/ValueFormat.h"
#include "support/Golden.h"

using namespace report;

namespace {

// Builds one layout that uses every element kind the serializer must store: a region holding
// labels (one with a bold 12-point font), a page-number system variable, a memo, a sub-report with
// its own band, a group kept together with a group-reset calc, a line, a box and a data-bound
// image. It ends with a summary region whose last argument false makes it invisible once loaded.
ReportLayout sample()
{
    // The sub-report's band is named DetalheFR, so findBand below can be shown to reach bands
    // inside sub-reports.
    auto sub = std::make_shared<ReportLayout>();
    sub->name = QStringLiteral("subFR");
    sub->pipeline = QStringLiteral("ppFR");
    sub->detail.name = QStringLiteral("DetalheFR");
    sub->detail.height = 4.5;
    sub->detail.elements = {Element::dataField(QStringLiteral("fldFonte"), {0, 0, 30, 4}, {},
                                               QStringLiteral("FONCODIGO"), QStringLiteral("#000000"))};
    ReportLayout l;
    l.name = QStringLiteral("RelAnexoXXVIII");
    l.page.orientation = Orientation::Landscape;
    l.page.marginLeft = 11.35;
    l.pipeline = QStringLiteral("AnexoXXVIII");
    l.pageHeader.name = QStringLiteral("Cabecalho");
    l.pageHeader.height = 30;
    FontSpec title;
    title.bold = true;
    title.pointSize = 12;
    l.pageHeader.elements = {
        Element::region(
            QStringLiteral("rgnTitulo"), {0, 0, 280, 25},
            {Element::label(QStringLiteral("lblAnexo"), {0, 0, 50, 6}, QStringLiteral("ANEXO XXVIII"), title),
             Element::label(QStringLiteral("MesAno28"), {200, 0, 60, 6}, QStringLiteral("Mês/Ano: "))},
            true, true),
        Element::system(QStringLiteral("sysPag"), {200, 20, 79, 5}, SystemVarKind::PageNOfM, {},
                        HAlign::Right),
    };
    l.detail.name = QStringLiteral("Detalhe");
    l.detail.height = 10;
    l.detail.elements = {
        Element::memo(QStringLiteral("mmoNome"), {0, 0, 60, 5}, {}, QStringLiteral("DENOMINACAO")),
        Element::sub(QStringLiteral("ppSubReport1"), {20, 5, 200, 5}, sub),
    };
    Group g;
    g.name = QStringLiteral("grpBanco");
    g.field = QStringLiteral("BANCO");
    g.keepTogether = true;
    g.footer.height = 6;
    g.footer.elements = {Element::calc(QStringLiteral("calDisp"), {100, 0, 40, 5}, {},
                                       QStringLiteral("DISPONIVEL"), QStringLiteral("#,0.00;-#,0.00"),
                                       CalcReset::Group, QStringLiteral("grpBanco"))};
    l.groups = {g};
    l.pageFooter.height = 8;
    l.pageFooter.elements = {Element::line({}, {0, 0, 280, 0}, 0.75), Element::box({}, {0, 1, 10, 5}),
                             Element::image(QStringLiteral("imgLogo"), {250, 1, 20, 6},
                                            QStringLiteral("ppLogo"), QStringLiteral("LOGO"))};
    l.summary.height = 20;
    l.summary.elements = {Element::region(QStringLiteral("ppRegionESQ_28"), {0, 0, 90, 20}, {}, false)};
    return l;
}

// Saving the loaded layout must give the same bytes, which shows load keeps everything save
// writes. findElement must also find elements nested in regions and in sub-reports.
TEST(ReportSerializerTest, RoundTripKeepsEveryPartOfTheLayout)
{
    const ReportLayout original = sample();
    const QByteArray bytes = ReportSerializer::save(original);
    const ReportLayout loaded = ReportSerializer::load(bytes);
    EXPECT_EQ(ReportSerializer::save(loaded), bytes);
    EXPECT_EQ(loaded.name, QStringLiteral("RelAnexoXXVIII"));
    EXPECT_EQ(loaded.page.orientation, Orientation::Landscape);
    EXPECT_DOUBLE_EQ(loaded.page.marginLeft, 11.35);
    ASSERT_NE(loaded.findElement(QStringLiteral("MesAno28")), nullptr);
    EXPECT_EQ(loaded.findElement(QStringLiteral("MesAno28"))->text, QStringLiteral("Mês/Ano: "));
    ASSERT_NE(loaded.findSubReport(QStringLiteral("ppSubReport1")), nullptr);
    EXPECT_EQ(loaded.findSubReport(QStringLiteral("ppSubReport1"))->pipeline, QStringLiteral("ppFR"));
    EXPECT_NE(loaded.findElement(QStringLiteral("fldFonte")), nullptr) << "elements of sub-reports are found";
    EXPECT_NE(const_cast<ReportLayout&>(loaded).findBand(QStringLiteral("DetalheFR")), nullptr);
    EXPECT_FALSE(loaded.findElement(QStringLiteral("ppRegionESQ_28"))->visible);
    ASSERT_EQ(loaded.groups.size(), 1u);
    EXPECT_TRUE(loaded.groups[0].keepTogether);
    EXPECT_EQ(loaded.groups[0].footer.elements[0].reset, CalcReset::Group);
}

// The stored form is a file format: it must not change by accident.
TEST(ReportSerializerTest, StoredFormIsStable)
{
    // The length 10 is given explicitly because the literal contains a NUL byte, and the const
    // char* constructor would stop at it.
    const QByteArray bytes = ReportSerializer::save(sample());
    EXPECT_TRUE(bytes.startsWith(QByteArray("ZNDRPT\r\n\x00\x01", 10)));
    testsupport::expectGoldenBytes(bytes, QStringLiteral("tests/golden/report/sample_layout.rtm"));
}

// Each damaged input must end in LayoutError rather than a crash or another exception. The second
// loop cuts the good bytes at every length from 0 to one short of the full size, so no truncated
// file ever loads.
TEST(ReportSerializerTest, ForeignOrDamagedBytesAreRefusedWithoutACrash)
{
    const QByteArray good = ReportSerializer::save(sample());
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    QByteArray newer = good;
    // Byte 9 holds the format version; one above kVersion must be refused.
    newer[9] = char(ReportSerializer::kVersion + 1);
    QByteArray longString = good.left(10);
    // Keeps the 10 header bytes so the loader gets past the version and reaches the first length
    // field.
    longString.append(QByteArray("\x7f\xff\xff\xfe", 4)); // a name "2 GB long"
    const std::vector<Case> cases = {
        {"empty", QByteArray()},
        {"other program's template", QByteArray("TPF0\x0bTppReport\x07RelAnexoI")},
        {"text", QByteArray("object RelAnexoI: TppReport\r\n  end")},
        {"magic only", good.left(8)},
        {"newer version", newer},
        {"huge string length", longString},
        {"trailing garbage", good + QByteArray("xyz")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The extra parentheses keep the expression a single macro argument.
        EXPECT_THROW((void)ReportSerializer::load(c.bytes), LayoutError);
    }
    for (int n = 0; n < good.size(); ++n)
        EXPECT_THROW((void)ReportSerializer::load(good.left(n)), LayoutError) << "cut at " << n;
}

// Overwrites 1 to 4 bytes per round (1 + round % 4) at positions from 10 on, so the header stays
// valid and the damage reaches the body. Loading may succeed or throw LayoutError; any other
// exception escapes the try and fails the test. The fixed seed makes every run damage the same
// bytes.
TEST(ReportSerializerTest, RandomDamageEitherLoadsOrThrowsLayoutError)
{
    const QByteArray good = ReportSerializer::save(sample());
    std::mt19937 rng(20190331);
    std::uniform_int_distribution<int> pos(10, int(good.size()) - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bad = good;
        for (int k = 0; k < 1 + round % 4; ++k)
            bad[pos(rng)] = char(byte(rng));
        try {
            (void)ReportSerializer::load(bad);
        } catch (const LayoutError&) {
        }
    }
}

// Numbers use a dot for thousands and a comma for decimals. The part after ';' formats negatives,
// '0' pads, and '$' is kept as a literal. fromUnscaled(123450, 2) is 1234.50, which prints as
// 1.234,50. The float 1234567.891 rounds to 1.234.567,89. In the "dd/mm/yy" picture, mm gives the
// month: 1 March 2019 prints as 01/03/19. Text ignores a numeric format and null prints as empty.
TEST(ValueFormatTest, ValuesPrintInBrazilianForm)
{
    struct Case {
        const char* name;
        db::Value value;
        QString format;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"money", port::Decimal::fromUnscaled(123450, 2), QStringLiteral("#,0.00;-#,0.00"),
         QStringLiteral("1.234,50")},
        {"negative money", port::Decimal::fromUnscaled(-5, 2), QStringLiteral("#,0.00;-#,0.00"),
         QStringLiteral("-0,05")},
        {"float money", 1234567.891, QStringLiteral("#,0.00;-#,0.00"), QStringLiteral("1.234.567,89")},
        {"commitment number", 42, QStringLiteral("#000000"), QStringLiteral("000042")},
        {"integer plain", 42, QString(), QStringLiteral("42")},
        {"decimal plain", port::Decimal::fromUnscaled(1050, 2), QString(), QStringLiteral("10,50")},
        {"date", QDate(2019, 3, 31), QString(), QStringLiteral("31/03/2019")},
        {"date picture", QDate(2019, 3, 1), QStringLiteral("dd/mm/yy"), QStringLiteral("01/03/19")},
        {"timestamp", QDateTime(QDate(2019, 1, 2), QTime(8, 5, 0)), QString(),
         QStringLiteral("02/01/2019 08:05:00")},
        {"text keeps format out", QStringLiteral("ABC"), QStringLiteral("#000000"), QStringLiteral("ABC")},
        {"null", db::Value(), QStringLiteral("#,0.00;-#,0.00"), QString()},
        {"totals of extra-budget accounts", port::Decimal::fromUnscaled(123456789, 2),
         QStringLiteral("###,###,##0.00"), QStringLiteral("1.234.567,89")},
        {"total of assets acquired", port::Decimal::fromUnscaled(5, 2), QStringLiteral("###,###,###,##0.00"),
         QStringLiteral("0,05")},
        {"assets written off", port::Decimal::fromUnscaled(150000, 2), QStringLiteral("$#,0.00;-$#,0.00"),
         QStringLiteral("$1.500,00")},
        {"assets written off, negative", port::Decimal::fromUnscaled(-150000, 2),
         QStringLiteral("$#,0.00;-$#,0.00"), QStringLiteral("-$1.500,00")},
        {"bank code", 1, QStringLiteral("000"), QStringLiteral("001")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatValue(c.value, c.format), c.expected);
    }
    EXPECT_EQ(longDate(QDate(2019, 3, 5)), QStringLiteral("05 de março de 2019."));
}

// Code that changes a sub-report's texts in one print reaches neither the built-in layout
// nor a stored layout given to the report: restoring the built-in one undoes it.
TEST(ReportLayoutTest, ReportKeepsItsOwnCopyOfSubReports)
{
    // The sub-report layout is held through a shared pointer, and the checks below show the report
    // never writes its changes back through it.
    auto sub = std::make_shared<ReportLayout>();
    sub->summary.height = 5;
    sub->summary.elements = {
        Element::label(QStringLiteral("lblTotFonte"), {0, 0, 40, 4}, QStringLiteral("Totais: "))};
    ReportLayout l;
    l.name = QStringLiteral("RelAnexoXXVIII");
    l.summary.height = 10;
    l.summary.elements = {Element::sub(QStringLiteral("ppSubReport2"), {0, 0, 120, 5}, sub)};

    Report report(l);
    // setText returns true only when an element of that name exists, here one inside the
    // sub-report's summary.
    ASSERT_TRUE(report.setText(QStringLiteral("lblTotFonte"), QStringLiteral("alterado")));
    EXPECT_EQ(sub->summary.elements[0].text, QStringLiteral("Totais: "));
    EXPECT_EQ(report.builtInLayout().findElement(QStringLiteral("lblTotFonte"))->text,
              QStringLiteral("Totais: "));
    report.restoreBuiltInLayout();
    EXPECT_EQ(report.layout().findElement(QStringLiteral("lblTotFonte"))->text, QStringLiteral("Totais: "));

    ReportLayout stored = l;
    report.setLayout(stored);
    ASSERT_TRUE(report.setVisible(QStringLiteral("lblTotFonte"), false));
    EXPECT_TRUE(stored.findElement(QStringLiteral("lblTotFonte"))->visible);
    EXPECT_TRUE(report.builtInLayout().findElement(QStringLiteral("lblTotFonte"))->visible);
}

} // namespace
