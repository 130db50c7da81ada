// An edit area spread over side-by-side columns as the screen's height asks and its width
// allows, and an edit area that scrolls where the screen is too small for it.

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "TestApp.h"
#include "core/AjusteTela.h"

namespace {

constexpr int kLinhas = 12;
constexpr int kLarguraCampo = 150;

// A window as the register frame builds it: a title, the edit area, a button. The edit area's
// captioned rows hold a field (some with a lookup button beside it, in a row layout of their
// own), and a note runs across the whole area.
struct ComAplicacao {
    ComAplicacao() { coretest::aplicacao(); }
};

struct AreaDeCampos : ComAplicacao {
    QWidget janela;
    QVBoxLayout* raiz;
    QHBoxLayout* colunas;
    QFormLayout* campos;
    std::vector<QLineEdit*> edicoes;

    AreaDeCampos()
    {
        raiz = new QVBoxLayout(&janela);
        raiz->addWidget(new QLabel(QStringLiteral("Título"), &janela));
        colunas = new QHBoxLayout;
        raiz->addLayout(colunas);
        raiz->addWidget(new QPushButton(QStringLiteral("Fechar"), &janela));
        campos = new QFormLayout;
        colunas->addLayout(campos, 1);
        for (int i = 0; i < kLinhas; ++i) {
            auto* e = new QLineEdit(&janela);
            e->setObjectName(QStringLiteral("CAMPO%1").arg(i));
            e->setMinimumWidth(kLarguraCampo);
            edicoes.push_back(e);
            if (i % 3 == 1) {
                auto* linha = new QHBoxLayout;
                linha->addWidget(e);
                linha->addWidget(new QToolButton(&janela));
                campos->addRow(QStringLiteral("Campo %1").arg(i), linha);
            } else {
                campos->addRow(QStringLiteral("Campo %1").arg(i), e);
            }
            if (i == 4)
                campos->addRow(new QLabel(QStringLiteral("Nota sobre o campo 4"), &janela));
        }
    }

    int altura() const { return campos->sizeHint().height(); }

    // The form layouts of the columns, from the left.
    std::vector<QFormLayout*> formularios() const
    {
        std::vector<QFormLayout*> f;
        for (int i = 0; i < colunas->count(); ++i)
            if (auto* form = qobject_cast<QFormLayout*>(colunas->itemAt(i)->layout()))
                f.push_back(form);
        return f;
    }

    // The fields read down each column and on into the next, each under its own caption, the
    // note after field 4: nothing lost, nothing out of order.
    void confereOrdem() const
    {
        std::vector<QWidget*> lidos;
        for (QFormLayout* form : formularios())
            for (int r = 0; r < form->rowCount(); ++r) {
                QLayoutItem* item = form->itemAt(r, QFormLayout::FieldRole);
                if (!item)
                    item = form->itemAt(r, QFormLayout::SpanningRole);
                ASSERT_TRUE(item);
                QWidget* w = item->widget() ? item->widget() : item->layout()->itemAt(0)->widget();
                if (auto* e = qobject_cast<QLineEdit*>(w)) {
                    QWidget* legenda = item->widget() ? form->labelForField(item->widget())
                                                      : form->labelForField(item->layout());
                    ASSERT_TRUE(qobject_cast<QLabel*>(legenda)) << e->objectName().toStdString();
                    EXPECT_EQ(static_cast<QLabel*>(legenda)->text(),
                              QStringLiteral("Campo %1").arg(e->objectName().mid(5)));
                }
                lidos.push_back(w);
            }
        ASSERT_EQ(lidos.size(), std::size_t(kLinhas + 1));
        std::size_t i = 0;
        for (int n = 0; n < kLinhas; ++n) {
            EXPECT_EQ(lidos[i++], edicoes[std::size_t(n)]) << "row " << i;
            if (n == 4) {
                EXPECT_TRUE(qobject_cast<QLabel*>(lidos[i++])) << "the note after field 4";
            }
        }
    }
};

int larguraDasColunas(int alturaMaxima, int larguraMaxima)
{
    AreaDeCampos a;
    core::distribuirEmColunas(*a.campos, *a.colunas, alturaMaxima, larguraMaxima, 3);
    a.colunas->invalidate();
    return a.colunas->minimumSize().width();
}

TEST(DistribuirEmColunas, TheHeightAsksForColumnsAndTheWidthBoundsThem)
{
    AreaDeCampos medida;
    // Four tenths of the area's height ask for three columns, six tenths for two.
    const int terco = medida.altura() * 4 / 10;
    const int metade = medida.altura() * 6 / 10;
    const int tres = larguraDasColunas(terco, INT_MAX);
    const int duas = larguraDasColunas(metade, INT_MAX);
    const int uma = larguraDasColunas(INT_MAX, INT_MAX);
    ASSERT_LT(uma, duas);
    ASSERT_LT(duas, tres);
    struct Caso {
        const char* nome;
        int alturaMaxima;
        int larguraMaxima;
        int colunas;
    };
    const Caso casos[] = {
        {"short enough: one column", INT_MAX, INT_MAX, 1},
        {"four tenths of its height, room for three", terco, INT_MAX, 3},
        {"four tenths of its height, room for three exactly", terco, tres, 3},
        {"four tenths of its height, room for two", terco, tres - 1, 2},
        {"four tenths of its height, room for two exactly", terco, duas, 2},
        {"four tenths of its height, room for one", terco, duas - 1, 1},
        {"four tenths of its height, no room at all", terco, 10, 1},
        {"six tenths of its height, room for three", metade, INT_MAX, 2},
        {"a fifth of its height: no more than three", medida.altura() / 5, INT_MAX, 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        AreaDeCampos a;
        EXPECT_EQ(core::distribuirEmColunas(*a.campos, *a.colunas, c.alturaMaxima, c.larguraMaxima, 3),
                  c.colunas);
        EXPECT_EQ(a.formularios().size(), std::size_t(c.colunas));
        EXPECT_EQ(a.formularios().front(), a.campos);
        a.confereOrdem();
        a.colunas->invalidate();
        if (c.colunas > 1) {
            EXPECT_LE(a.colunas->minimumSize().width(), c.larguraMaxima);
        }
        // The window shows every field, its lookup button and its caption.
        a.janela.show();
        QApplication::processEvents();
        for (QLineEdit* e : a.edicoes)
            EXPECT_TRUE(e->isVisible() &&
                        a.janela.rect().contains(QRect(e->mapTo(&a.janela, QPoint()), e->size())))
                << e->objectName().toStdString();
    }
}

// A window too small for its fields: the fields scroll between the parts above and below them,
// and the one the focus goes to comes into sight.
TEST(EmRolagem, TheFieldsScrollInTheirPlaceAndTheFocusedOneShows)
{
    AreaDeCampos a;
    a.janela.show();
    QApplication::processEvents();
    QScrollArea* rolagem = core::emRolagem(*a.raiz, *a.colunas);
    ASSERT_TRUE(rolagem);
    EXPECT_EQ(a.raiz->indexOf(rolagem), 1) << "between the title and the button";
    EXPECT_EQ(a.raiz->count(), 3);
    // The room the caller gives it: a third of the fields' height, their whole width.
    const int altura = a.altura() / 3;
    rolagem->setMinimumSize(rolagem->widget()->minimumSizeHint().width() +
                                rolagem->verticalScrollBar()->sizeHint().width(),
                            altura);
    rolagem->setMaximumHeight(altura);
    QApplication::processEvents();
    EXPECT_TRUE(rolagem->isVisible());
    for (QLineEdit* e : a.edicoes) {
        EXPECT_TRUE(rolagem->widget()->isAncestorOf(e)) << e->objectName().toStdString();
        EXPECT_TRUE(e->isVisibleTo(&a.janela)) << e->objectName().toStdString();
    }
    auto* ultima = a.edicoes.back();
    auto* primeira = a.edicoes.front();
    auto naVista = [&](QWidget* w) {
        return rolagem->viewport()->rect().contains(
            QRect(w->mapTo(rolagem->viewport(), QPoint()), w->size()));
    };
    ASSERT_FALSE(naVista(ultima)) << "the area is a third of the fields' height";
    a.janela.activateWindow();
    for (QLineEdit* e : {ultima, primeira, a.edicoes[7]}) {
        e->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_TRUE(naVista(e)) << e->objectName().toStdString();
    }
    // Tab on from the last but one field brings the last one into sight.
    a.edicoes[kLinhas - 2]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    rolagem->verticalScrollBar()->setValue(0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    // The lookup button beside a field takes the focus too; a further Tab reaches the field.
    if (QApplication::focusWidget() != ultima)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), ultima);
    EXPECT_TRUE(naVista(ultima));
}

// The screen's work area changes under a maximised main window whose smallest size it no longer
// holds (a panel appears, a smaller screen): its central widget scrolls, its own layout and bars
// stay its own. The screen open in its area of screens keeps the reserves its area gave it: a
// grid's rows are left as they were.
TEST(AjusteAoEcra, AMainWindowLargerThanTheWorkAreaScrollsItsCentralWidget)
{
    coretest::aplicacao();
    QScreen* tela = QGuiApplication::primaryScreen();
    ASSERT_TRUE(tela);
    core::AjusteAoEcra ajuste;
    QMainWindow janela;
    auto* centro = new QWidget;
    auto* raiz = new QVBoxLayout(centro);
    auto* fechar = new QPushButton(QStringLiteral("Fechar"));
    raiz->addWidget(fechar);
    auto* area = new QMdiArea;
    raiz->addWidget(area, 1);
    janela.setCentralWidget(centro);
    janela.statusBar()->showMessage(QStringLiteral("Pronto"));
    auto* modulo = new QWidget;
    auto* grade = new QTableView(modulo);
    (new QVBoxLayout(modulo))->addWidget(grade);
    grade->setMinimumHeight(20);
    area->addSubWindow(modulo)->showMaximized();
    janela.showMaximized();
    QApplication::processEvents();
    const QString layoutProprio = QString::fromLatin1(janela.layout()->metaObject()->className());

    // A work area the window's smallest size no longer fits in.
    centro->setMinimumSize(tela->availableGeometry().size() + QSize(200, 200));
    emit tela->availableGeometryChanged(tela->availableGeometry());
    QApplication::processEvents();
    auto* rolagem = qobject_cast<QScrollArea*>(janela.centralWidget());
    ASSERT_TRUE(rolagem) << "the central widget does not scroll";
    EXPECT_EQ(rolagem->widget(), centro);
    EXPECT_TRUE(centro->isAncestorOf(fechar));
    EXPECT_EQ(QString::fromLatin1(janela.layout()->metaObject()->className()), layoutProprio);
    EXPECT_TRUE(janela.statusBar()->isVisible());
    EXPECT_EQ(grade->minimumHeight(), 20) << "the screen in the area was given a reserve";
    // Fitted again, it stays as it is.
    emit tela->availableGeometryChanged(tela->availableGeometry());
    QApplication::processEvents();
    EXPECT_EQ(janela.centralWidget(), rolagem);
    EXPECT_EQ(rolagem->widget(), centro);
}

} // namespace

// A main window's area under a banner of fixed height: a screen shown in the area that is a few
// pixels taller than the area takes them from the banner rather than scrolling; any other
// screen leaves the banner at its height (one that fits, one too tall even so, which scrolls).
TEST(RolarAreaDeTelas, AScreenAFewPixelsTooTallTakesThemFromTheBanner)
{
    coretest::aplicacao();
    constexpr int kBanner = 71;
    constexpr int kMenorBanner = 64;
    struct Caso {
        const char* nome;
        int alemDaArea; // the screen's smallest height past the area's room
        int banner;     // the banner's height then
        bool rola;
    };
    const Caso casos[] = {{"fits", -10, kBanner, false},
                          {"three pixels too tall", 3, kBanner - 3, false},
                          {"as much as the banner gives", kBanner - kMenorBanner, kMenorBanner, false},
                          {"a pixel more", kBanner - kMenorBanner + 1, kBanner, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QWidget janela;
        janela.resize(800, 500);
        auto* colunas = new QVBoxLayout(&janela);
        colunas->setContentsMargins(0, 0, 0, 0);
        colunas->setSpacing(0);
        auto* banner = new QWidget(&janela);
        banner->setFixedHeight(kBanner);
        colunas->addWidget(banner);
        auto* area = new QMdiArea(&janela);
        colunas->addWidget(area, 1);
        core::rolarAreaDeTelas(*area, banner, kMenorBanner);
        janela.show();
        QApplication::processEvents();
        // The room a maximised screen has in the area: the area less the screen's frame.
        auto* sonda = area->addSubWindow(new QWidget);
        sonda->showMaximized();
        QApplication::processEvents();
        const int espaco = area->contentsRect().height() - (sonda->height() - sonda->widget()->height());
        sonda->close();
        delete sonda;

        auto* tela = new QWidget;
        auto* campos = new QVBoxLayout(tela);
        campos->setContentsMargins(0, 0, 0, 0);
        auto* campo = new QWidget(tela);
        campo->setMinimumSize(200, espaco + c.alemDaArea);
        campos->addWidget(campo);
        auto* filha = area->addSubWindow(tela);
        filha->showMaximized();
        QApplication::processEvents();
        EXPECT_EQ(banner->height(), c.banner);
        EXPECT_EQ(tela->findChild<QScrollArea*>() != nullptr, c.rola);
        if (!c.rola) {
            EXPECT_GE(filha->widget()->height(), espaco + c.alemDaArea);
        }
    }
}
