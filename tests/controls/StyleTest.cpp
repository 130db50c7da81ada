/*
 * Tests the custom style: its colour arithmetic, its named colour table and its rule that skips
 * widgets by their "Tag" property. It then renders real widgets and counts the pixels drawn in the
 * style's colours. Tests that read QApplication::style() depend on the global test environment
 * having installed this style. The other tests give widgets a local style instance and set the
 * style back to nullptr before the test ends.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "controls/EDBDate.h"
#include "controls/EDBNum.h"
#include "controls/EDateEd.h"
#include "controls/EGauge.h"
#include "controls/EXPStyle.h"
#include "data/ClientDataSet.h"
#include "ValorDataDataSet.h"

using namespace controls;

namespace {

// Counts exact matches on the red, green and blue channels. There is no tolerance, so only pixels
// painted in exactly that colour are counted.
int countColor(const QImage& image, const QColor& color)
{
    int n = 0;
    // After conversion to RGB32 every scanline is a run of 32-bit QRgb values, which the cast
    // below relies on.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            n += (line[x] & 0xFFFFFF) == (color.rgb() & 0xFFFFFF) ? 1 : 0;
    }
    return n;
}

} // namespace

TEST(XPStyle, ColourArithmeticAndTable)
{
    // The percentage weights the second colour and the result is truncated. For example 200·67/100
    // + 100·33/100 gives 167, 50·33/100 = 16.5 gives 16, and 255·50/100 = 127.5 gives 127.
    EXPECT_EQ(TEvXPStyle::MergeColor(QColor(0, 0, 0), QColor(255, 255, 255), 50), QColor(127, 127, 127));
    EXPECT_EQ(TEvXPStyle::MergeColor(QColor(200, 100, 0), QColor(100, 200, 50), 33), QColor(167, 133, 16));
    EXPECT_EQ(TEvXPStyle::MergeColor(QColor(1, 2, 3), QColor(9, 9, 9), 0), QColor(1, 2, 3));
    // Here the channel average of 60 plus 20 gives 80. Near white the expected result, 246, lies
    // below the input instead of stopping at 255.
    EXPECT_EQ(TEvXPStyle::GrayColor(QColor(30, 60, 90), 20), QColor(80, 80, 80));
    EXPECT_EQ(TEvXPStyle::GrayColor(QColor(250, 250, 250), 20), QColor(246, 246, 246));
    // At position 128 of 255 the band is 128/255 of the way from black to red.
    EXPECT_EQ(TEvXPStyle::gradientBand(QColor(0, 0, 0), QColor(255, 0, 0), 128), QColor(128, 0, 0));
    // One opaque pixel and one fully transparent pixel. The opaque one must be greyed like
    // GrayColor, and the transparent one must keep alpha 0.
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(30, 60, 90, 255));
    picture.setPixel(1, 0, qRgba(250, 250, 250, 0));
    const QImage grey = TEvXPStyle::GrayBitmap(picture, 20);
    EXPECT_EQ(grey.pixel(0, 0), qRgba(80, 80, 80, 255));
    EXPECT_EQ(qAlpha(grey.pixel(1, 0)), 0);

    TEvXPStyle style;
    EXPECT_EQ(style.color(QStringLiteral("clEditBorder")), QColor(117, 157, 195));
    EXPECT_EQ(style.color(QStringLiteral("clProgressBar")), QColor(22, 171, 11));
    style.ChangeColor(QStringLiteral("clProgressBar"), Qt::red);
    EXPECT_EQ(style.color(QStringLiteral("clProgressBar")), QColor(Qt::red));
    // An unknown name is not added to the table, so looking it up returns an invalid colour.
    style.ChangeColor(QStringLiteral("clNoSuchColour"), Qt::red);
    EXPECT_FALSE(style.color(QStringLiteral("clNoSuchColour")).isValid());

    QWidget panel;
    // Tag 99 on the panel also makes its child edit skipped, while an edit outside the panel is
    // styled. After setSkipTag(0) the panel's tag no longer matches.
    panel.setProperty("Tag", 99);
    QLineEdit inside(&panel);
    QLineEdit outside;
    EXPECT_TRUE(style.isSkipped(&panel));
    EXPECT_TRUE(style.isSkipped(&inside));
    EXPECT_FALSE(style.isSkipped(&outside));
    style.setSkipTag(0);
    EXPECT_FALSE(style.isSkipped(&inside));
}

TEST(XPStyle, AnEmptiedProgressBarShowsNoProgress)
{
    // Requires the application style installed by the test environment, not a local instance.
    auto* style = qobject_cast<TEvXPStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    const QColor cor = style->color(QStringLiteral("clProgressBar"));
    QProgressBar barra;
    barra.resize(200, 24);
    barra.setRange(0, 10);
    struct Caso {
        const char* nome;
        int valor; // -1: reset
        bool pintada;
    };
    // "reset" and "zero" must paint no pixel in the progress colour, while "half" and "full" must
    // paint some.
    for (const Caso& c :
         {Caso{"reset", -1, false}, Caso{"zero", 0, false}, Caso{"half", 5, true}, Caso{"full", 10, true}}) {
        SCOPED_TRACE(c.nome);
        if (c.valor < 0)
            barra.reset();
        else
            barra.setValue(c.valor);
        EXPECT_EQ(countColor(barra.grab().toImage(), cor) > 0, c.pintada);
    }
}

TEST(XPStyle, AComboBoxListShowsItsLongestItemWhole)
{
    TEvXPStyle estilo;
    QComboBox combo;
    combo.setStyle(&estilo);
    combo.addItems({QStringLiteral("Nome"), QStringLiteral("Codigo"), QStringLiteral("Identificacao"),
                    QStringLiteral("Situacao")});
    // The list paints its items after a picture column of 24 pixels, with 6 on either side of
    // the caption; the list is as wide as the box.
    const int texto = combo.fontMetrics().horizontalAdvance(QStringLiteral("Identificacao"));
    // The size hint must fit the widest caption plus the 24-pixel picture column and 6 pixels on
    // each side.
    EXPECT_GE(combo.sizeHint().width(), texto + 24 + 2 * 6);
    combo.setStyle(nullptr);
}

TEST(XPStyle, GridTitlesReadWholeWhateverTheModelBrings)
{
    TEvXPStyle estilo;
    QTableWidget grade(2, 3);
    grade.setStyle(&estilo);
    // QWidget::setStyle does not pass to existing child widgets, so the header gets the style
    // separately.
    grade.horizontalHeader()->setStyle(&estilo);
    grade.setHorizontalHeaderLabels(
        {QStringLiteral("Cód."), QStringLiteral("Descrição da Conta no Sistema"), QStringLiteral("UF")});
    // The grid is shown so that the column widths are laid out before they are compared.
    grade.show();
    QHeaderView* titulos = grade.horizontalHeader();
    // Each column must be at least as wide as its header wants for the current titles and font.
    auto inteiros = [&] {
        for (int i = 0; i < grade.columnCount(); ++i)
            EXPECT_GE(grade.columnWidth(i), titulos->sectionSizeHint(i)) << i;
    };
    inteiros();
    // A narrow column keeps its own width where its title fits.
    EXPECT_EQ(grade.columnWidth(2), titulos->defaultSectionSize());
    // Titles set later, more columns, a new font: still whole.
    grade.setHorizontalHeaderItem(2, new QTableWidgetItem(QStringLiteral("Unidade da Federação do Credor")));
    // Each call repeats the check after a change: a longer title, an added column, then a larger
    // bold font.
    inteiros();
    grade.setColumnCount(4);
    grade.setHorizontalHeaderItem(3, new QTableWidgetItem(QStringLiteral("Data da Última Alteração")));
    inteiros();
    QFont negrito = titulos->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 2);
    titulos->setFont(negrito);
    // Lets the header handle the font change before the widths are measured again.
    QCoreApplication::processEvents();
    inteiros();
    // Returns the header and the grid to the application style while the local style object is
    // still alive.
    grade.horizontalHeader()->setStyle(nullptr);
    grade.setStyle(nullptr);
}

TEST(XPStyle, FormWithEveryControlRenders)
{
    // The data set is declared before the form, so it outlives the bound edits that use its
    // "VALOR" and "DATA" fields.
    data::ClientDataSet ds = controlstest::valorDataDataSet(u"1234567.5", QDate(2019, 12, 31));

    QWidget form;
    form.resize(520, 560);
    auto* grid = new QGridLayout(&form);
    auto* menuBar = new QMenuBar(&form);
    QMenu* menu = menuBar->addMenu(QStringLiteral("&Arquivo"));
    menu->addAction(QStringLiteral("&Abrir"));
    menu->addSeparator();
    QAction* checked = menu->addAction(QStringLiteral("&Marcado"));
    checked->setCheckable(true);
    checked->setChecked(true);
    grid->setMenuBar(menuBar);

    auto* dateEdit = new TEvDateEdit(&form);
    dateEdit->setShowButton(true);
    dateEdit->setDateValue(QDate(2019, 6, 15));
    auto* dbDate = new TEvDBDateEdit(&form);
    dbDate->setShowButton(true);
    dbDate->setDataSource(&ds);
    dbDate->setDataField(QStringLiteral("DATA"));
    auto* dbNum = new TEvDBNumEdit(&form);
    dbNum->setShowButton(true);
    dbNum->setDataSource(&ds);
    dbNum->setDataField(QStringLiteral("VALOR"));
    auto* gauge = new TEvGauge(&form);
    gauge->setShowPercent(true);
    gauge->setProgress(50);
    auto* bar = new TEvGauge(&form);
    bar->setGaugeStyle(TEvGaugeStyle::gsBar);
    bar->setProgress(75);
    auto* button = new QPushButton(QStringLiteral("&Gravar"), &form);
    button->setDefault(true);
    auto* check = new QCheckBox(QStringLiteral("Marcado"), &form);
    check->setChecked(true);
    auto* tri = new QCheckBox(QStringLiteral("Indefinido"), &form);
    tri->setTristate(true);
    tri->setCheckState(Qt::PartiallyChecked);
    auto* radio = new QRadioButton(QStringLiteral("Opção"), &form);
    radio->setChecked(true);
    auto* combo = new QComboBox(&form);
    combo->addItems({QStringLiteral("Janeiro"), QStringLiteral("Fevereiro")});
    auto* spin = new QSpinBox(&form);
    auto* progress = new QProgressBar(&form);
    progress->setValue(40);
    auto* group = new QGroupBox(QStringLiteral("Grupo"), &form);
    auto* tabs = new QTabWidget(&form);
    tabs->addTab(new QWidget, QStringLiteral("Geral"));
    tabs->addTab(new QWidget, QStringLiteral("Outros"));
    auto* table = new QTableWidget(3, 2, &form);
    table->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nome")});
    table->setSortingEnabled(true);
    table->sortByColumn(0, Qt::AscendingOrder);
    // A frame tagged 99 holds an edit that must keep the base look. The pixel count further down
    // checks this.
    auto* skipped = new QFrame(&form);
    skipped->setProperty("Tag", 99);
    auto* skippedEdit = new QLineEdit(QStringLiteral("sem estilo"), skipped);
    skippedEdit->setGeometry(4, 4, 150, 22);
    skipped->setMinimumSize(160, 30);
    auto* status = new QStatusBar(&form);
    status->showMessage(QStringLiteral("Pronto"));
    status->setSizeGripEnabled(true);
    status->addPermanentWidget(new QLabel(QStringLiteral("2019")));

    const QList<QWidget*> widgets = {dateEdit, dbDate, dbNum, gauge,    bar,   button, check, tri,
                                     radio,    combo,  spin,  progress, group, tabs,   table, skipped};
    // The widgets fill two columns, row i/2 and column i%2. With 16 widgets the status bar takes
    // row (16+1)/2 = 8 and spans both columns.
    for (int i = 0; i < widgets.size(); ++i)
        grid->addWidget(widgets[i], i / 2, i % 2);
    grid->addWidget(status, int(widgets.size() + 1) / 2, 0, 1, 2);
    form.show();
    // Grabbing before the window is exposed could capture a form that is not yet laid out or
    // painted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    const QImage image = form.grab().toImage();
    ASSERT_FALSE(image.isNull());
    // Kept in the build folder when it is named; otherwise in a folder of this run, which no other
    // user's run can have left behind.
    const QTemporaryDir run;
    ASSERT_TRUE(run.isValid());
    // ZUNDREL_BINARY_DIR chooses the folder when it is set. Otherwise the image goes into the
    // temporary folder, which QTemporaryDir deletes when the test ends.
    const QString out = QDir(qEnvironmentVariable("ZUNDREL_BINARY_DIR", run.path()))
                            .filePath(QStringLiteral("controls_form.png"));
    EXPECT_TRUE(image.save(out));
    // The menu is grabbed without being opened, so this only checks that it renders to a non-empty
    // image.
    const QImage menuImage = menu->grab().toImage();
    EXPECT_FALSE(menuImage.isNull());

    auto* style = qobject_cast<TEvXPStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    // Styled edits carry the flat edit border; the panel with Tag 99 keeps the base look.
    EXPECT_GT(countColor(dateEdit->grab().toImage(), style->color(QStringLiteral("clEditBorder"))), 0);
    // The skipped panel must contain no pixel of the edit border colour, while the styled date
    // edit above must contain some.
    EXPECT_EQ(countColor(skipped->grab().toImage(), style->color(QStringLiteral("clEditBorder"))), 0);
    EXPECT_GT(countColor(progress->grab().toImage(), style->color(QStringLiteral("clProgressBar"))), 0);
    EXPECT_GT(countColor(gauge->grab().toImage(), gauge->boxColor()), 0);
    // The grid's sort glyph.
    EXPECT_GT(countColor(table->horizontalHeader()->grab().toImage(), TEvXPStyle::kSortArrowColor), 0);
    // The panel parting line and the size grip's dots.
    const QColor shade = TEvXPStyle::MergeColor(style->color(QStringLiteral("clStatusBarBorder")),
                                                status->palette().color(QPalette::Window), 50);
    // The parting line and grip dots are drawn halfway between the status bar border colour and
    // the bar's window colour.
    EXPECT_GT(countColor(status->grab().toImage(), shade), 0);
}
