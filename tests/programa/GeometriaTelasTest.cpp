// Every screen of the program on the displays it serves: the test program runs offscreen on
// one screen, an office's 1366 by 768, a laptop's 1280 by 720, a laptop's 1920 by 1080 scaled
// 150%, which windows see as 1280 by 720, a netbook's 1024 by 600, or a laptop's 1366 by 768
// scaled 125%, which windows see as 1093 by 614 (see CMakeLists.txt). Each form reachable
// from the main window's items and from the codes of the "Lançamento Manual" tree is opened
// over the demo data and checked as a clerk would look at it: every window inside the screen,
// every button and field inside it (or inside a scroll area that is), every grid showing at
// least three rows, no caption, list item or choice cut.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QAbstractSpinBox>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include "AlcanceNaTela.h"
#include "InstalacaoTeste.h"
#include "ProgramaDaDemo.h"
#include "TelasPrograma.h"
#include "TestApp.h"
#include "annexes/UFrmAnexos.h"
#include "annexes/UdmAnexos.h"
#include "annexes/UdmRelatorios.h"
#include "controls/EXPStyle.h"
#include "controls/EntradaCampo.h"
#include "core/AjusteTela.h"
#include "core/BaseDados.h"
#include "core/DelegadoGrade.h"
#include "core/DMAplic2019.h"
#include "core/ULocalizar.h"
#include "core/UPesquisar.h"
#include "core/UPrincipalMT8.h"
#include "core/uAppException.h"
#include "layouts/RegistroLayouts.h"
#include "data/DataSetModel.h"
#include "port/MessageService.h"
#include "registers/Consultas.h"
#include "registers/FrmDividaSaldo.h"
#include "registers/FrmRegistro.h"
#include "registers/ListaManual.h"
#include "registers/pension/FrmRPPSAmort.h"
#include "support/FixtureDb.h"
#include "support/PrintQt.h"

namespace {

using namespace programatest;

// The screens the windows are checked on: an office's, and laptops' and a netbook's as the
// windows see them.
constexpr QSize kEscritorio(1366, 768);
constexpr QSize kTelas[] = {kEscritorio, QSize(1280, 720), QSize(1093, 614), QSize(1024, 600)};
constexpr int kLinhasMinimas = 3;
// An edit without a mask or a shorter width shows at least this many digits.
constexpr int kDigitosMinimos = 5;
// The daily-allowance annex has "Digitação" but only says where its entry went.
constexpr int kAnexoDiarias = 9;

// The part of `w` the clerk sees now: inside the screen, the window and the view of every
// scroll area that holds it.
QRect vistaDe(const QWidget* w, const QWidget* janela, const QRect& tela)
{
    QRect r = naTela(w) & naTela(janela) & tela;
    for (const QAbstractScrollArea* a : rolagensDe(w, janela))
        r &= naTela(a->viewport());
    return r;
}

// The widget with the focus is in view: whole, or across the whole view where it is larger.
bool focoNaVista(const QWidget* w, const QWidget* janela, const QRect& tela)
{
    QRect visivel = naTela(janela) & tela;
    for (const QAbstractScrollArea* a : rolagensDe(w, janela))
        visivel &= naTela(a->viewport());
    const QRect r = vistaDe(w, janela, tela);
    return r.width() >= std::min(w->width(), visivel.width()) &&
           r.height() >= std::min(w->height(), visivel.height()) && !r.isEmpty();
}

// A field the clerk types in or chooses from (an edit inside a list or spin box is the box's).
bool ehCampo(const QWidget* w)
{
    if (qobject_cast<const QLineEdit*>(w))
        return !qobject_cast<const QComboBox*>(w->parentWidget()) &&
               !qobject_cast<const QAbstractSpinBox*>(w->parentWidget());
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

// The widest line of a plain text in a font.
int larguraTexto(const QFontMetrics& metrica, const QString& texto)
{
    int maior = 0;
    for (const QString& linha : texto.split(u'\n'))
        maior = std::max(maior, metrica.horizontalAdvance(linha));
    return maior;
}

// The room a drop-down list's box has for the chosen item's text (as the box paints it, a
// pixel in from either side of its edit field).
int espacoCombo(const QComboBox& combo)
{
    QStyleOptionComboBox opcao;
    opcao.initFrom(&combo);
    opcao.editable = combo.isEditable();
    return combo.style()
               ->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, &combo)
               .width() -
           2;
}

// The room an edit has for its text: inside its frame, its text margins and the two pixels the
// edit keeps on either side.
int espacoEdicao(const QLineEdit& edicao)
{
    QStyleOptionFrame opcao;
    opcao.initFrom(&edicao);
    opcao.lineWidth =
        edicao.hasFrame() ? edicao.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, &edicao) : 0;
    const QRect conteudo = edicao.style()->subElementRect(QStyle::SE_LineEditContents, &opcao, &edicao);
    const QMargins margens = edicao.textMargins();
    return conteudo.width() - margens.left() - margens.right() - 2 * 2;
}

// A grid's columns when the screen has room to show them all whole (in the grid, or with the
// window widened up to the screen): every one whole, none beyond the grid's right edge.
QStringList colunasCortadas(const QTableView& g, int folga)
{
    QStringList defeitos;
    if (!g.model())
        return defeitos;
    const auto& vista = static_cast<const QAbstractItemView&>(g);
    const QHeaderView* titulos = g.horizontalHeader();
    std::vector<std::pair<int, int>> precisam;
    int total = 0;
    for (int i = 0; i < g.model()->columnCount(); ++i) {
        if (g.isColumnHidden(i))
            continue;
        int precisa = vista.sizeHintForColumn(i);
        if (!titulos->isHidden())
            precisa = std::max(precisa, titulos->sectionSizeHint(i));
        precisam.emplace_back(i, precisa);
        total += precisa;
    }
    if (total > g.viewport()->width() + folga)
        return defeitos;
    for (const auto& [i, precisa] : precisam) {
        const QString titulo = g.model()->headerData(i, Qt::Horizontal).toString();
        if (g.columnWidth(i) < precisa)
            defeitos << QStringLiteral("grid %1 column \"%2\" cut while there is room (%3 < %4)")
                            .arg(nomeDe(&g), titulo)
                            .arg(g.columnWidth(i))
                            .arg(precisa);
        else if (g.columnViewportPosition(i) + g.columnWidth(i) > g.viewport()->width())
            defeitos << QStringLiteral("grid %1 column \"%2\" beyond its right edge while there is room")
                            .arg(nomeDe(&g), titulo);
    }
    return defeitos;
}

// The captions of a window's labels as a clerk reads them ("Mês de Pagamento" for
// "Mês de &Pagamento:").
QStringList legendasDe(const QWidget& janela)
{
    QStringList legendas;
    for (const QLabel* l : janela.findChildren<QLabel*>()) {
        QString texto = l->text().remove(u'&').trimmed();
        if (texto.endsWith(u':'))
            texto.chop(1);
        if (!texto.isEmpty())
            legendas << texto;
    }
    return legendas;
}

// A title that is its column's name as it stands, re-cased or with its underscores left out,
// where the name is no word the titles know or reads otherwise in words ("DTLEI" as "Dt. Lei",
// "CRC" as "CRC", never "Crc"; "MESPAGTO" never as "Mespagto"). A name that is one known word
// reads re-cased ("VALOR" as "Valor"), and the caption its field has on the window is a title
// ("Bairro" under the edit "Bairro").
bool tituloCru(const QString& titulo, const QString& nome, const QStringList& legendas)
{
    // Titles these screens are given as they stand, though they spell their columns' names.
    static const QStringList dados = {QStringLiteral("Empresa"), QStringLiteral("NumLic"),
                                      QStringLiteral("ProcLic"), QStringLiteral("Licit"),
                                      QStringLiteral("Codif"),   QStringLiteral("Aliquota"),
                                      QStringLiteral("Conjugue")};
    // A name that is no plain column name ("Nº Título", a query's quoted alias) was written as a
    // title.
    static const QRegularExpression nomeSimples(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (dados.contains(titulo) || legendas.contains(titulo) || !nomeSimples.match(nome).hasMatch())
        return false;
    QString junto = nome;
    junto.remove(u'_');
    const bool cru =
        titulo.compare(nome, Qt::CaseInsensitive) == 0 || titulo.compare(junto, Qt::CaseInsensitive) == 0;
    return cru && !(core::palavraConhecida(junto.toUpper()) && core::tituloColuna(nome) == titulo);
}

// A title made of siglas alone ("CNPJ/CPF").
bool soSiglas(const QString& titulo)
{
    static const QRegularExpression separador(QStringLiteral("[/ ]"));
    const QStringList partes = titulo.split(separador, Qt::SkipEmptyParts);
    return std::all_of(partes.begin(), partes.end(), [](const QString& p) {
        return core::palavraConhecida(p) && core::tituloColuna(p) == p;
    });
}

// The dataset column under a grid's column (empty for a grid over another model).
QString nomeDaColuna(QTableView& grade, int coluna)
{
    auto* modelo = qobject_cast<data::DataSetModel*>(grade.model());
    return modelo && coluna < modelo->dataSet().fieldCount() ? modelo->dataSet().field(coluna).name.toUpper()
                                                             : QString();
}

// The titles of a grid in `janela` that are their columns' names: over a dataset, its column
// names as they stand, re-cased or run together; over another model, a title written as a column
// name ("TOTALBRUTO", "Totalbruto") where the name reads otherwise in words.
QStringList titulosCrus(QTableView& grade, const QWidget& janela)
{
    static const QRegularExpression nomeDeColuna(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    const QStringList legendas = legendasDe(janela);
    QStringList crus;
    const bool sobreDados = qobject_cast<data::DataSetModel*>(grade.model());
    for (int i = 0; grade.model() && i < grade.model()->columnCount(); ++i) {
        const QString titulo = grade.model()->headerData(i, Qt::Horizontal).toString();
        const QString nome = sobreDados ? nomeDaColuna(grade, i)
                                        : (nomeDeColuna.match(titulo).hasMatch() ? titulo : QString());
        if (!grade.isColumnHidden(i) && !nome.isEmpty() && tituloCru(titulo, nome, legendas))
            crus << titulo;
    }
    return crus;
}

// How long a window manager is given to frame a window that appeared (milliseconds).
constexpr int kEsperaMoldura = 300;

// A netbook's screen or a laptop's at 125%, as the windows see them.
bool telaPequena()
{
    return QGuiApplication::primaryScreen()->geometry().width() < 1280;
}

// What a clerk would find wrong in a window as it stands, one line each.
QStringList defeitosNaVista(QWidget& janela)
{
    // Layouts still pending from the last texts set are done first, as a paint would.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QStringList defeitos;
    const QRect tela = telaDe(janela);
    if (!tela.contains(janela.frameGeometry()))
        defeitos << QStringLiteral("window %1x%2 at (%3,%4) beyond the screen")
                        .arg(janela.frameGeometry().width())
                        .arg(janela.frameGeometry().height())
                        .arg(janela.frameGeometry().x())
                        .arg(janela.frameGeometry().y());
    for (QAbstractButton* b : janela.findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(&janela) || dentroDeGrade(b, &janela))
            continue;
        if (!alcancavel(b, &janela, tela))
            defeitos << QStringLiteral("button %1 \"%2\" outside the screen").arg(nomeDe(b), b->text());
        const bool marca = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
        if (marca && b->width() < b->sizeHint().width())
            defeitos << QStringLiteral("caption of %1 \"%2\" cut (%3 < %4)")
                            .arg(nomeDe(b), b->text())
                            .arg(b->width())
                            .arg(b->sizeHint().width());
    }
    for (QWidget* w : janela.findChildren<QWidget*>()) {
        if (!ehCampo(w) || !w->isVisibleTo(&janela) || dentroDeGrade(w, &janela))
            continue;
        if (!alcancavel(w, &janela, tela))
            defeitos << QStringLiteral("field %1 outside the window").arg(nomeDe(w));
    }
    for (QTableView* g : janela.findChildren<QTableView*>()) {
        if (!g->isVisibleTo(&janela))
            continue;
        const int linha = g->verticalHeader()->defaultSectionSize();
        if (g->viewport()->height() < kLinhasMinimas * linha)
            defeitos << QStringLiteral("grid %1 shows %2 rows")
                            .arg(nomeDe(g))
                            .arg(g->viewport()->height() / linha);
        // Every column title reads whole.
        const QHeaderView* titulos = g->horizontalHeader();
        for (int i = 0; g->model() && !titulos->isHidden() && i < g->model()->columnCount(); ++i)
            if (!g->isColumnHidden(i) && g->columnWidth(i) < titulos->sectionSizeHint(i))
                defeitos << QStringLiteral("grid %1 title \"%2\" cut (%3 < %4)")
                                .arg(nomeDe(g), g->model()->headerData(i, Qt::Horizontal).toString())
                                .arg(g->columnWidth(i))
                                .arg(titulos->sectionSizeHint(i));
        // Every column title reads in words, never as its column's name.
        if (const QStringList crus = titulosCrus(*g, janela); !crus.isEmpty())
            defeitos
                << QStringLiteral("grid %1 titled with column names: %2").arg(nomeDe(g), crus.join(u", "));
    }
    // A picker's grid: readable titles, every column showing its contents whole.
    for (QTableView* g : janela.findChildren<QTableView*>()) {
        if (!g->isVisibleTo(&janela) || !g->model() ||
            (g->objectName() != u"grdLoc" && g->objectName() != u"grdPesquisa"))
            continue;
        const auto* vista = static_cast<const QAbstractItemView*>(g);
        for (int i = 0; i < g->model()->columnCount(); ++i) {
            if (g->isColumnHidden(i))
                continue;
            const QString titulo = g->model()->headerData(i, Qt::Horizontal).toString();
            if (titulo.contains(u'_') ||
                (titulo.size() > 4 && titulo == titulo.toUpper() && !soSiglas(titulo)))
                defeitos << QStringLiteral("picker column titled with its name %1").arg(titulo);
            if (g->columnWidth(i) < vista->sizeHintForColumn(i))
                defeitos << QStringLiteral("picker column \"%1\" cut (%2 < %3)")
                                .arg(titulo)
                                .arg(g->columnWidth(i))
                                .arg(vista->sizeHintForColumn(i));
        }
    }
    // Columns cut, or pushed out of sight, while the screen has room to spare.
    // The room the window could still take, beside the borders the program leaves a window
    // manager's frame (some frames are thinner).
    const int folga =
        std::max(0, janela.screen()->geometry().width() - janela.width() - 2 * core::kBordaJanela);
    for (QTableView* g : janela.findChildren<QTableView*>())
        if (g->isVisibleTo(&janela))
            defeitos << colunasCortadas(*g, folga);
    // Every tab of a page control in sight, none behind scroll arrows.
    for (QTabBar* barra : janela.findChildren<QTabBar*>()) {
        if (!barra->isVisibleTo(&janela))
            continue;
        // The bar's own size is that of all its tabs side by side.
        const int precisa = barra->sizeHint().width();
        if (barra->width() < precisa)
            defeitos << QStringLiteral("tabs of %1 behind scroll arrows (%2 < %3)")
                            .arg(nomeDe(barra->parentWidget()))
                            .arg(barra->width())
                            .arg(precisa);
    }
    // An edit shows its whole mask (a whole date), else a few digits or its whole width.
    for (QLineEdit* e : janela.findChildren<QLineEdit*>()) {
        if (!e->isVisibleTo(&janela) || dentroDeGrade(e, &janela) ||
            qobject_cast<QComboBox*>(e->parentWidget()) || qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
            continue;
        const QString amostra = !e->inputMask().isEmpty()
                                    ? controls::textoDaMascara(e->inputMask())
                                    : QString(std::min(e->maxLength(), kDigitosMinimos), u'0');
        const int precisa = e->fontMetrics().horizontalAdvance(amostra);
        if (espacoEdicao(*e) < precisa)
            defeitos << QStringLiteral("edit %1 cannot show \"%2\" (%3 < %4)")
                            .arg(nomeDe(e), amostra)
                            .arg(espacoEdicao(*e))
                            .arg(precisa);
    }
    for (QLabel* l : janela.findChildren<QLabel*>()) {
        if (!l->isVisibleTo(&janela) || l->wordWrap() || l->text().isEmpty() || dentroDeGrade(l, &janela) ||
            Qt::mightBeRichText(l->text()))
            continue;
        const int precisa = larguraTexto(l->fontMetrics(), l->text());
        if (l->contentsRect().width() < precisa)
            defeitos << QStringLiteral("label %1 \"%2\" cut (%3 < %4)")
                            .arg(nomeDe(l), l->text())
                            .arg(l->contentsRect().width())
                            .arg(precisa);
    }
    for (QComboBox* c : janela.findChildren<QComboBox*>()) {
        if (!c->isVisibleTo(&janela) || c->isEditable() || dentroDeGrade(c, &janela))
            continue;
        for (int i = 0; i < c->count(); ++i)
            if (espacoCombo(*c) < c->fontMetrics().horizontalAdvance(c->itemText(i))) {
                defeitos << QStringLiteral("choice %1 \"%2\" cut").arg(nomeDe(c), c->itemText(i));
                break;
            }
    }
    for (QListView* lista : janela.findChildren<QListView*>()) {
        if (!lista->isVisibleTo(&janela) || !lista->model() || dentroDeGrade(lista, &janela))
            continue;
        for (int i = 0; i < lista->model()->rowCount(); ++i) {
            const QModelIndex indice = lista->model()->index(i, lista->modelColumn());
            if (lista->visualRect(indice).width() < lista->sizeHintForIndex(indice).width()) {
                defeitos
                    << QStringLiteral("list %1 item \"%2\" cut").arg(nomeDe(lista), indice.data().toString());
                break;
            }
        }
    }
    return defeitos;
}

// The widgets of a window the focus reaches by Tab (as Tab gives it, in the focus chain's order)
// that are not in view once they have it.
QStringList foraDeVistaComFoco(QWidget& janela)
{
    QStringList defeitos;
    const QRect tela = telaDe(janela);
    int vistos = 0;
    for (QWidget* w = janela.nextInFocusChain(); w && w != &janela && vistos < 300;
         w = w->nextInFocusChain()) {
        if (!janela.isAncestorOf(w) || !w->isVisibleTo(&janela) || !w->isEnabled() ||
            !(w->focusPolicy() & Qt::TabFocus) || dentroDeGrade(w, &janela) || w->focusProxy())
            continue;
        ++vistos;
        w->setFocus(Qt::TabFocusReason);
        if (QApplication::focusWidget() != w)
            continue;
        if (!focoNaVista(w, &janela, tela))
            defeitos << QStringLiteral("%1 out of sight when Tab gives it the focus (%2 of %3x%4 seen)")
                            .arg(nomeDe(w))
                            .arg(QStringLiteral("%1x%2")
                                     .arg(vistaDe(w, &janela, tela).width())
                                     .arg(vistaDe(w, &janela, tela).height()))
                            .arg(w->width())
                            .arg(w->height());
    }
    return defeitos;
}

// What a clerk would find wrong in a window, on each page of its page controls too.
QStringList defeitosDe(QWidget& janela)
{
    QStringList defeitos = defeitosNaVista(janela);
    defeitos << foraDeVistaComFoco(janela);
    for (QTabWidget* paginas : janela.findChildren<QTabWidget*>()) {
        if (!paginas->isVisibleTo(&janela))
            continue;
        const int atual = paginas->currentIndex();
        for (int i = 0; i < paginas->count(); ++i) {
            if (i == atual || !paginas->isTabVisible(i))
                continue;
            paginas->setCurrentIndex(i);
            for (const QString& d : defeitosNaVista(janela) + foraDeVistaComFoco(janela))
                defeitos << paginas->tabText(i) + QStringLiteral(": ") + d;
        }
        paginas->setCurrentIndex(atual);
    }
    defeitos.removeDuplicates();
    return defeitos;
}

// The grids of a window whose cells the clerk types into over a dataset, yet are edited by a
// delegate (the grid's own, or a column's) that is not the grids' shared one: their cells would
// not be read, refused and told as every grid's.
QStringList gradesForaDaRegra(QWidget& janela)
{
    QStringList grades;
    for (QTableView* grade : janela.findChildren<QTableView*>()) {
        const auto* modelo = qobject_cast<const data::DataSetModel*>(grade->model());
        if (!modelo || modelo->isReadOnly() || grade->editTriggers() == QAbstractItemView::NoEditTriggers)
            continue;
        bool daRegra = dynamic_cast<const core::DelegadoGrade*>(grade->itemDelegate()) != nullptr;
        for (int c = 0; c < modelo->columnCount(); ++c)
            if (const QAbstractItemDelegate* coluna = grade->itemDelegateForColumn(c))
                daRegra = daRegra && dynamic_cast<const core::DelegadoGrade*>(coluna) != nullptr;
        if (!daRegra)
            grades << nomeDe(&janela) + QStringLiteral(": ") + nomeDe(grade);
    }
    return grades;
}

// The installation of the demo: its database scripts and court tables.
class GeometriaTelas : public programatest::ProgramaDaDemo {
protected:
    static void SetUpTestSuite()
    {
        QStringList scripts = programatest::scriptsDaDemo();
        scripts << QStringLiteral("tests/layouts/dados_planejamento.sql");
        s_banco = new testsupport::FixtureDb(scripts);
    }
    static void TearDownTestSuite()
    {
        delete s_banco;
        s_banco = nullptr;
    }

    void SetUp() override
    {
        coretest::aplicacao();
        const QScreen* tela = QGuiApplication::primaryScreen();
        ASSERT_TRUE(tela);
        ASSERT_TRUE(std::find(std::begin(kTelas), std::end(kTelas), tela->geometry().size()) !=
                    std::end(kTelas))
            << "the test runs on a 1366x768, 1280x720, 1093x614 or 1024x600 offscreen screen, not "
            << tela->geometry().width() << "x" << tela->geometry().height();
        abrirPrograma(*s_banco);
        if (HasFatalFailure())
            return;
        // The window system's answer to the maximising, and the layouts the texts asked for.
        QApplication::processEvents();
    }

    void TearDown() override { m_janela.reset(); }

    // Runs `abrir`, which shows one modal window, and hands that window to `olhar` once it is
    // open; the window is closed as soon as `olhar` is done. False when no window opened.
    bool comModal(const std::function<void()>& abrir, const std::function<void(QWidget&)>& olhar) override
    {
        bool visto = false;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            visto = true;
            // What the window set going as it opened is done first; under a window manager, the
            // window is framed once it appears.
            QApplication::processEvents();
            if (QGuiApplication::platformName() != u"offscreen") {
                EXPECT_TRUE(QTest::qWaitForWindowExposed(modal));
                QTest::qWait(kEsperaMoldura);
            }
            olhar(*modal);
            fecharModal(*modal);
        });
        abrir();
        QApplication::processEvents();
        return visto;
    }

    // Runs `abrir`, which shows one modal window, and answers what is wrong with that window.
    QStringList defeitosDoModal(const std::function<void()>& abrir, QString& titulo)
    {
        QStringList defeitos;
        const bool visto = comModal(abrir, [&](QWidget& modal) {
            titulo = nomeDe(&modal) + QStringLiteral(" \"") + modal.windowTitle() + u'"';
            defeitos = defeitosDe(modal);
        });
        if (!visto)
            defeitos << QStringLiteral("no window opened");
        return defeitos;
    }

    inline static testsupport::FixtureDb* s_banco = nullptr;
};

TEST_F(GeometriaTelas, TheMainWindowAndEveryScreenOfItsItemsFitTheDisplay)
{
    using core::ItemMenu;
    EXPECT_EQ(defeitosDe(*m_janela).join(u'\n'), QString()) << "main window";
    // The court's name moves in its pane of the status bar and is always read whole.
    const auto* letreiro = m_janela->findChild<QWidget*>(QStringLiteral("Marquee"));
    ASSERT_TRUE(letreiro);
    EXPECT_GE(letreiro->width(), letreiro->fontMetrics().horizontalAdvance(letreiro->accessibleName()));
    // The module screens open inside the main window, maximised.
    for (ItemMenu item : kTelasDeModulo) {
        SCOPED_TRACE(int(item));
        m_janela->escolher(item);
        QApplication::processEvents();
        ASSERT_TRUE(m_janela->filhaAtiva()) << "no screen opened";
        QStringList defeitos = defeitosDe(*m_janela);
        // Entidades fits the area of a netbook's or a 125% laptop's screen as it always did: its
        // tabs behind scroll arrows and its grid two rows rather than the screen scrolling.
        if (item == ItemMenu::Entidades && telaPequena()) {
            static const QRegularExpression reservas(
                QStringLiteral("(tabs of QTabWidget pgcEntidade behind scroll arrows|grid QTableView "
                               "grdEntidades shows 2 rows)"));
            defeitos.removeIf([](const QString& d) { return reservas.match(d).hasMatch(); });
        }
        EXPECT_EQ(defeitos.join(u'\n'), QString()) << nomeDe(m_janela->filhaAtiva()->widget()).toStdString();
        // The annexes' data-entry forms and the signatories.
        if (auto* anexos = dynamic_cast<annexes::TFrmAnexos*>(m_janela->filhaAtiva()->widget())) {
            QString titulo;
            int formularios = 0;
            EXPECT_EQ(defeitosDoModal([&] { anexos->btnAssinaturasClick(); }, titulo).join(u'\n'), QString())
                << titulo.toStdString();
            for (int i = 0; i < anexos->CheckAnexos()->count(); ++i) {
                anexos->CheckAnexos()->setCurrentRow(i);
                if (!anexos->BtnDigita()->isVisible() || i == kAnexoDiarias)
                    continue;
                EXPECT_EQ(defeitosDoModal([&] { anexos->BtnDigitaClick(); }, titulo).join(u'\n'), QString())
                    << "annex " << i << ": " << titulo.toStdString();
                ++formularios;
            }
            EXPECT_EQ(formularios, 12) << "the annexes with a data-entry form";
        }
        // The generation screen lists other layouts for each load type.
        if (auto* cargas = m_janela->filhaAtiva()->findChild<QComboBox*>(QStringLiteral("ComboTIPO")))
            for (int i = 0; i < cargas->count(); ++i) {
                cargas->setCurrentIndex(i);
                EXPECT_EQ(defeitosDe(*m_janela).join(u'\n'), QString()) << cargas->itemText(i).toStdString();
            }
    }
    // The dialogs open over it.
    for (ItemMenu item :
         {ItemMenu::TipoOrgao, ItemMenu::ArquivosPadrao, ItemMenu::Receitas, ItemMenu::ConfiguracoesGerais,
          ItemMenu::Dotacoes, ItemMenu::ImportarXls, ItemMenu::CadGeral, ItemMenu::Materiais,
          ItemMenu::CategRestos, ItemMenu::TipoRpps, ItemMenu::Atualizacoes}) {
        QString titulo;
        const QStringList defeitos = defeitosDoModal([&] { m_janela->escolher(item); }, titulo);
        EXPECT_EQ(defeitos.join(u'\n'), QString()) << "item " << int(item) << ": " << titulo.toStdString();
    }
}

// A module screen's buttons show inside the main window's area without scrolling, on every
// page of its page controls: where the screen is larger than the area, its fields scroll inside
// it while its buttons stay below or beside them, and the area itself never scrolls. A screen
// that fits its area (Entidades, on every screen) is left as it was: no scrolling inside it.
TEST_F(GeometriaTelas, AModuleScreenShowsItsButtonsWithoutScrolling)
{
    using core::ItemMenu;
    auto* area = m_janela->findChild<QMdiArea*>(QStringLiteral("mdiArea"));
    ASSERT_TRUE(area);
    const QRect tela = telaDe(*m_janela);
    for (ItemMenu item : kTelasDeModulo) {
        SCOPED_TRACE(int(item));
        m_janela->escolher(item);
        QApplication::processEvents();
        ASSERT_TRUE(m_janela->filhaAtiva()) << "no screen opened";
        QWidget* modulo = m_janela->filhaAtiva()->widget();
        auto foraDeVista = [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QStringList fora;
            for (QPushButton* b : modulo->findChildren<QPushButton*>()) {
                if (!b->isVisibleTo(modulo) || dentroDeGrade(b, modulo))
                    continue;
                if (vistaDe(b, m_janela.get(), tela) != naTela(b))
                    fora << QStringLiteral("%1 \"%2\" at (%3,%4) out of view")
                                .arg(nomeDe(b), b->text())
                                .arg(naTela(b).x())
                                .arg(naTela(b).y());
            }
            return fora;
        };
        QStringList fora = foraDeVista();
        for (QTabWidget* paginas : modulo->findChildren<QTabWidget*>()) {
            const int atual = paginas->currentIndex();
            for (int i = 0; i < paginas->count(); ++i) {
                paginas->setCurrentIndex(i);
                for (const QString& d : foraDeVista())
                    fora << paginas->tabText(i) + QStringLiteral(": ") + d;
            }
            paginas->setCurrentIndex(atual);
        }
        fora.removeDuplicates();
        EXPECT_EQ(fora.join(u'\n'), QString()) << nomeDe(modulo).toStdString();
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible())
            << nomeDe(modulo).toStdString() << " scrolls the area";
        if (item == ItemMenu::Entidades) {
            EXPECT_FALSE(modulo->findChild<QScrollArea*>()) << "Entidades scrolls";
            EXPECT_TRUE(m_janela->filhaAtiva()->size().expandedTo(modulo->minimumSizeHint()) ==
                        m_janela->filhaAtiva()->size());
        }
    }
}

// The screen's work area changes (a laptop leaves its dock, a panel appears) while windows are
// open: a register over the register tree and the general settings over the main window are
// fitted again as they stand, and the main window keeps its place. Each module screen opened
// after another (which frees the one before) stays as its area fitted it when the main window
// is fitted again: Entidades on a netbook keeps its grid of two rows, as it always had. No
// window already freed is looked at (the sanitizer build tells). The program ending on a
// signal while a register is open over the tree cancels the register before the tree is freed,
// from the main loop as the program runs.
TEST_F(GeometriaTelas, TheOpenWindowsAreFittedAgainWhenTheWorkAreaChanges)
{
    using core::ItemMenu;
    QScreen* tela = m_janela->screen();
    const auto mudarArea = [tela] {
        emit tela->availableGeometryChanged(tela->availableGeometry());
        QApplication::processEvents();
    };
    const QRect principal = m_janela->geometry();
    const auto refeita = [&](QWidget& janela) {
        const QRect antes = janela.geometry();
        mudarArea();
        EXPECT_EQ(janela.geometry(), antes) << "a window inside the work area stays as it is";
        EXPECT_EQ(defeitosDe(janela).join(u'\n'), QString()) << janela.windowTitle().toStdString();
    };
    m_janela->escolher(ItemMenu::LancamentoManual);
    QApplication::processEvents();
    QPointer<registers::TFrmListaManual> arvore =
        dynamic_cast<registers::TFrmListaManual*>(m_janela->filhaAtiva()->widget());
    ASSERT_TRUE(arvore);
    const auto abrirRegistro = [&arvore](const QString& codigo) {
        const auto nos = arvore->ListaManual()->findItems(codigo, Qt::MatchStartsWith | Qt::MatchRecursive);
        ASSERT_FALSE(nos.isEmpty()) << codigo.toStdString();
        arvore->ListaManual()->setCurrentItem(nos.first());
        arvore->ListaManualDblClick();
    };
    for (const QString& codigo : {QStringLiteral("09.01"), QStringLiteral("11.01"), QStringLiteral("15.03")})
        EXPECT_TRUE(comModal([&] { abrirRegistro(codigo); }, refeita)) << codigo.toStdString();
    EXPECT_TRUE(comModal([&] { m_janela->escolher(ItemMenu::ConfiguracoesGerais); }, refeita));
    mudarArea();
    EXPECT_EQ(m_janela->geometry(), principal);
    EXPECT_EQ(defeitosDe(*m_janela).join(u'\n'), QString()) << "main window";

    for (ItemMenu item : {ItemMenu::GerarXml, ItemMenu::LrfCidadao, ItemMenu::Entidades,
                          ItemMenu::Anexos, ItemMenu::LancamentoManual}) {
        SCOPED_TRACE(int(item));
        QPointer<QWidget> anterior = m_janela->filhaAtiva() ? m_janela->filhaAtiva()->widget() : nullptr;
        m_janela->escolher(item);
        QApplication::processEvents();
        EXPECT_FALSE(anterior) << "the screen before is freed";
        ASSERT_TRUE(m_janela->filhaAtiva());
        const QStringList antes = defeitosDe(*m_janela);
        const QRect moldura = m_janela->filhaAtiva()->geometry();
        mudarArea();
        EXPECT_EQ(m_janela->filhaAtiva()->geometry(), moldura);
        EXPECT_EQ(defeitosDe(*m_janela), antes);
    }

    // Ending from the main loop, as the program does.
    arvore = dynamic_cast<registers::TFrmListaManual*>(m_janela->filhaAtiva()->widget());
    ASSERT_TRUE(arvore);
    bool cancelado = false;
    QEventLoop laco;
    QTimer::singleShot(0, &laco, [&] {
        const bool visto = comModal([&] { abrirRegistro(QStringLiteral("11.01")); }, [&](QWidget& registro) {
            QPointer<QWidget> guarda = &registro;
            m_janela->encerrar();
            cancelado = !registro.isVisible();
            EXPECT_TRUE(arvore) << "the tree freed under its register";
            EXPECT_TRUE(guarda);
        });
        EXPECT_TRUE(visto);
        laco.quit();
    });
    laco.exec();
    QApplication::processEvents();
    EXPECT_TRUE(cancelado) << "the register was not cancelled";
    EXPECT_FALSE(arvore) << "the tree is freed once the register is closed";
    EXPECT_FALSE(m_janela->isVisible());
}

TEST_F(GeometriaTelas, EveryRegisterOfTheTreeFitsTheDisplay)
{
    const auto registros = registers::registrosDoPrograma(*m_dm, [this] { return m_inst->pastaTabelas(); });
    ASSERT_FALSE(registros.empty());
    for (const auto& [codigo, abrir] : registros) {
        QString titulo;
        const QStringList defeitos = defeitosDoModal([&, f = abrir] { f(m_janela.get()); }, titulo);
        EXPECT_EQ(defeitos.join(u'\n'), QString()) << codigo.toStdString() << ": " << titulo.toStdString();
    }
}

// A register whose fields the screen cannot show at once, even in fewer columns, scrolls them:
// each field comes into sight as the clerk goes to it with Tab, and as the program gives it
// the focus (a refused Confirmar names it). On the office's screen no register scrolls; on a
// laptop's the miscellaneous documents do, in one column.
TEST_F(GeometriaTelas, AScrollingEditAreaShowsEachFieldTheFocusGoesTo)
{
    const auto registros = registers::registrosDoPrograma(*m_dm, [this] { return m_inst->pastaTabelas(); });
    QStringList rolados;
    for (const auto& [codigo, abrir] : registros)
        comRegistro(codigo, [&](QWidget& janela) {
            const auto* rolagem = janela.findChild<QScrollArea*>(QStringLiteral("RolagemCampos"));
            auto* f = dynamic_cast<registers::FrmRegistro*>(&janela);
            if (!rolagem || !f)
                return;
            rolados << codigo;
            SCOPED_TRACE(codigo.toStdString());
            f->escolherEntidade = [] { return std::optional<QString>(); };
            f->escolherConsulta = [](const registers::Consulta&) { return std::optional<QString>(); };
            f->incluir();
            ASSERT_TRUE(f->emEdicao());
            // The field with the focus (a list's or a date's inner edit shows with its box), in
            // sight; its name.
            auto focadoNaVista = [&]() -> QString {
                QWidget* foco = QApplication::focusWidget();
                if (!foco || !rolagem->widget()->isAncestorOf(foco))
                    return {};
                QWidget* campo = ehCampo(foco) ? foco : foco->parentWidget();
                EXPECT_TRUE(rolagem->viewport()->rect().contains(
                    QRect(campo->mapTo(rolagem->viewport(), QPoint()), campo->size())))
                    << nomeDe(campo).toStdString() << " out of sight";
                return campo->objectName();
            };
            QStringList vistos;
            for (QString campo = focadoNaVista(); !campo.isEmpty() && vistos.size() < 100;
                 campo = focadoNaVista()) {
                vistos << campo;
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            // Down to the last field open to typing, one below the other.
            QStringList abertos;
            for (const registers::CampoRegistro& c : f->descritor().campos)
                if (f->campo(c.coluna) && f->campo(c.coluna)->isEnabled())
                    abertos << c.coluna;
            ASSERT_FALSE(vistos.isEmpty() || abertos.isEmpty());
            EXPECT_EQ(vistos.last(), abertos.last()) << vistos.join(u' ').toStdString();
            EXPECT_GT(rolagem->verticalScrollBar()->value(), 0);
            // From the bottom up, as the program names them.
            for (auto c = abertos.crbegin(); c != abertos.crend(); ++c) {
                f->focar(*c);
                EXPECT_EQ(focadoNaVista(), *c);
            }
            EXPECT_EQ(rolagem->verticalScrollBar()->value(), 0);
            f->BtnFechar()->click(); // Cancelar
        });
    if (QGuiApplication::primaryScreen()->geometry().size() == kEscritorio) {
        EXPECT_EQ(rolados.join(u' '), QString());
    } else {
        EXPECT_TRUE(rolados.contains(QStringLiteral("15.03"))) << rolados.join(u' ').toStdString();
    }
}

// Every window the program opens that edits a grid over a dataset edits its cells through the
// grids' shared delegate: the cells are read as their columns take them, and a refused one is
// told, naming it, and stops the save.
TEST_F(GeometriaTelas, EveryEditableGridOfTheProgramTellsTheCellsItRefuses)
{
    using core::ItemMenu;
    QStringList foraDaRegra;
    int janelas = 0;
    auto olhar = [&](QWidget& janela) {
        ++janelas;
        foraDaRegra << gradesForaDaRegra(janela);
    };
    for (ItemMenu item : kTelasDeModulo) {
        m_janela->escolher(item);
        QApplication::processEvents();
        ASSERT_TRUE(m_janela->filhaAtiva()) << int(item);
        olhar(*m_janela->filhaAtiva()->widget());
    }
    // The bidding send-date picker, from the generation screen's immediate-sending load.
    m_janela->escolher(ItemMenu::GerarXml);
    QApplication::processEvents();
    QWidget& geracao = *m_janela->filhaAtiva()->widget();
    auto* cargas = geracao.findChild<QComboBox*>(QStringLiteral("ComboTIPO"));
    auto* entidades = geracao.findChild<QComboBox*>(QStringLiteral("Cbent"));
    auto* licitacoes = geracao.findChild<QPushButton*>(QStringLiteral("BtnLicitacao"));
    ASSERT_TRUE(cargas && entidades && licitacoes);
    cargas->setCurrentIndex(cargas->findText(QStringLiteral("IMEDIATO"), Qt::MatchContains));
    if (entidades->currentIndex() < 0)
        entidades->setCurrentIndex(0);
    EXPECT_TRUE(comModal([&] { licitacoes->click(); }, olhar)) << "the bidding send-date picker";
    for (ItemMenu item :
         {ItemMenu::TipoOrgao, ItemMenu::ArquivosPadrao, ItemMenu::Receitas, ItemMenu::ConfiguracoesGerais,
          ItemMenu::Dotacoes, ItemMenu::ImportarXls, ItemMenu::CadGeral, ItemMenu::Materiais,
          ItemMenu::CategRestos, ItemMenu::TipoRpps, ItemMenu::Atualizacoes})
        EXPECT_TRUE(comModal([&] { m_janela->escolher(item); }, olhar)) << "item " << int(item);
    for (const auto& [codigo, abrir] :
         registers::registrosDoPrograma(*m_dm, [this] { return m_inst->pastaTabelas(); }))
        EXPECT_TRUE(comModal([&, f = abrir] { f(m_janela.get()); }, olhar)) << codigo.toStdString();
    EXPECT_GT(janelas, 40);
    EXPECT_EQ(foraDaRegra.join(u'\n'), QString());
}

TEST_F(GeometriaTelas, EveryDateOfTheRegistersTakesTheDateTypedAgainAfterARefusal)
{
    // A refused Confirmar puts the focus on the date as the frame does (focar); the clerk types
    // the whole date again and the field holds exactly that, whatever stood there before.
    struct Antes {
        const char* nome;
        const char* digitado; // typed after Tab, before the refusal
    };
    const Antes antes[] = {
        {"half a date", "1205"}, {"an impossible date", "31022019"}, {"no month", "00132019"}};
    const auto registros = registers::registrosDoPrograma(*m_dm, [this] { return m_inst->pastaTabelas(); });
    int datas = 0;
    QStringList janelas;
    for (const auto& [codigo, abrir] : registros)
        comRegistro(codigo, [&](QWidget& janela) {
            std::vector<registers::FrmRegistro*> secoes;
            if (auto* f = dynamic_cast<registers::FrmRegistro*>(&janela))
                secoes.push_back(f);
            for (QDialog* d : janela.findChildren<QDialog*>())
                if (auto* f = dynamic_cast<registers::FrmRegistro*>(d))
                    secoes.push_back(f);
            bool comData = false;
            for (registers::FrmRegistro* f : secoes) {
                f->escolherEntidade = [] { return std::optional<QString>(); };
                f->escolherConsulta = [](const registers::Consulta&) { return std::optional<QString>(); };
                QAbstractButton* incluir = f->botao(QStringLiteral("Incluir"));
                if (incluir && incluir->isVisibleTo(f) && incluir->isEnabled())
                    f->incluir();
                else if (f->cds().isActive() && !f->cds().isEmpty())
                    f->alterar();
                if (!f->emEdicao())
                    continue;
                for (const registers::CampoRegistro& c : f->descritor().campos) {
                    auto* e = qobject_cast<QLineEdit*>(f->campo(c.coluna));
                    if (c.tipo != registers::TipoCampo::Data || !e || !e->isEnabled())
                        continue;
                    ++datas;
                    comData = true;
                    for (const Antes& a : antes) {
                        SCOPED_TRACE(codigo.toStdString() + " " + c.coluna.toStdString() + ": " + a.nome);
                        e->setFocus(Qt::TabFocusReason);
                        QTest::keyClicks(e, QString::fromLatin1(a.digitado));
                        f->focar(c.coluna);
                        ASSERT_EQ(QApplication::focusWidget(), e);
                        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("28022019"));
                        EXPECT_EQ(e->displayText(), QStringLiteral("28/02/2019"));
                    }
                }
            }
            if (comData)
                janelas << codigo;
        });
    // Every register window with a date in its edit area was tried.
    EXPECT_GE(datas, 40) << janelas.join(u' ').toStdString();
    EXPECT_GE(janelas.size(), 25) << janelas.join(u' ').toStdString();
}

TEST_F(GeometriaTelas, EveryPickerShowsReadableTitlesAndWholeRows)
{
    struct Picker {
        QString nome;
        std::function<std::unique_ptr<QDialog>()> criar;
    };
    std::vector<Picker> pickers;
    // The court tables the registers look codes up in.
    const QDir tabelas(m_inst->pastaTabelas());
    for (const QString& arquivo :
         tabelas.entryList({QStringLiteral("*.XML"), QStringLiteral("*.xml")}, QDir::Files))
        pickers.push_back({arquivo, [this, arquivo]() -> std::unique_ptr<QDialog> {
                               auto p = std::make_unique<core::TFrmLocInterno>(m_janela.get());
                               p->carregar(m_inst->pastaTabelas() + arquivo);
                               return p;
                           }});
    // The query pickers, with the queries their callers give them.
    auto consulta = [this](auto* p, const QString& sql = {}) -> std::unique_ptr<QDialog> {
        if (!sql.isEmpty())
            p->setCommandText(sql);
        p->abrir();
        return std::unique_ptr<QDialog>(p);
    };
    pickers.push_back({QStringLiteral("entidades"), [=, this] {
                           return consulta(
                               new core::TFrmLocEmpresa(*m_dm, m_janela.get()),
                               QStringLiteral("SELECT EMPRESA,NOME FROM TABEMPRESA ORDER BY EMPRESA"));
                       }});
    pickers.push_back({QStringLiteral("conselhos"),
                       [=, this] { return consulta(new core::TFrmLocConselho(*m_dm, m_janela.get())); }});
    pickers.push_back({QStringLiteral("responsaveis"),
                       [=, this] { return consulta(new core::TFrmLocResp(*m_dm, m_janela.get())); }});
    pickers.push_back({QStringLiteral("periodos"),
                       [=, this] { return consulta(new core::TFrmLocAtiv(*m_dm, m_janela.get())); }});
    pickers.push_back({QStringLiteral("orgaos"),
                       [=, this] { return consulta(new core::TFrmLocOrgao(*m_dm, m_janela.get())); }});
    pickers.push_back({QStringLiteral("empenhos"),
                       [=, this] { return consulta(new core::TFrmLocEmpenho(*m_dm, m_janela.get())); }});
    pickers.push_back({QStringLiteral("receitas"),
                       [=, this] { return consulta(new core::TFrmLocReceita(*m_dm, m_janela.get())); }});
    pickers.push_back({QStringLiteral("limites"),
                       [=, this] { return consulta(new core::TFrmLocLimite(*m_dm, m_janela.get())); }});
    pickers.push_back({QStringLiteral("leis"), [this]() -> std::unique_ptr<QDialog> {
                           auto p = std::make_unique<core::TFrmPesquisar>(*m_dm, m_janela.get());
                           registers::prepararPesquisaLeis(*p);
                           return p;
                       }});
    // The debt picker of the debt balances.
    pickers.push_back({QStringLiteral("dividas"), [=, this] {
                           const registers::DescritorRegistro saldo = registers::descritorDividaSaldo();
                           const registers::Consulta& divida = saldo.consultas.front();
                           auto* p = new core::TFrmLocConsulta(*m_dm, divida.titulo, QStringLiteral("CdsLoc"),
                                                               divida.sqlLista, m_janela.get());
                           p->definirColunas(divida.titulos, false);
                           return consulta(p);
                       }});
    for (const Picker& p : pickers) {
        const std::unique_ptr<QDialog> dialogo = p.criar();
        dialogo->show();
        QApplication::processEvents();
        EXPECT_EQ(defeitosDe(*dialogo).join(u'\n'), QString()) << p.nome.toStdString();
        dialogo->reject();
    }
}

// The query pickers the registers' lookups open (suppliers, contracts, revenues, responsibles,
// councils, investments...), as their lookup buttons open them.
TEST_F(GeometriaTelas, EveryQueryPickerOfTheRegistersShowsReadableTitles)
{
    const auto registros = registers::registrosDoPrograma(*m_dm, [this] { return m_inst->pastaTabelas(); });
    int vistos = 0;
    for (const auto& [codigo, abrir] : registros)
        comRegistro(codigo, [&](QWidget& janela) {
            const auto* registro = dynamic_cast<registers::FrmRegistro*>(&janela);
            if (!registro)
                return;
            for (const registers::Consulta& c : registro->descritor().consultas) {
                if (c.tipo != registers::Consulta::Tipo::Sql)
                    continue;
                core::TFrmLocConsulta picker(*m_dm, c.titulo, QStringLiteral("CdsLoc"), c.sqlLista, &janela);
                picker.definirColunas(c.titulos, false);
                picker.abrir();
                picker.show();
                QApplication::processEvents();
                EXPECT_EQ(defeitosDe(picker).join(u'\n'), QString())
                    << codigo.toStdString() << " " << c.campo.toStdString();
                picker.reject();
                ++vistos;
            }
        });
    EXPECT_GE(vistos, 10);
    // The plan picker of the amortisation details.
    comRegistro(QStringLiteral("18.14"), [&](QWidget& janela) {
        auto* detalhe = dynamic_cast<registers::TFrmRPPSAmortDetalhe*>(&janela);
        ASSERT_TRUE(detalhe);
        QString titulo;
        EXPECT_EQ(defeitosDoModal([&] { detalhe->escolherPlano(); }, titulo).join(u'\n'), QString())
            << titulo.toStdString();
    });
}

// The council's summary appears beside its code once the code is left: the window keeps its
// size (the summary wraps in the room it had from the start) and every button stays put.
TEST_F(GeometriaTelas, TheCouncilSummaryDoesNotResizeTheMeetingsAndMembersWindows)
{
    m_dm->Conexao().executeImmediate(QStringLiteral(
        "INSERT INTO VUVAD_CONSMUNIC (CODIGO, EMPRESA, TIPO_CONSELHO, NATUREZA, DATAINICIO, NOME_CONSELHO) "
        "SELECT 97, 1, '01 - Conselho de Saude e Assis', 'Deliberativo e Cons.', '2019-03-15', "
        "'Conselho de teste' FROM RDB$DATABASE WHERE NOT EXISTS "
        "(SELECT 1 FROM VUVAD_CONSMUNIC WHERE CODIGO = 97)"));
    for (const QString& codigo : {QStringLiteral("05.02"), QStringLiteral("05.03")})
        comRegistro(codigo, [&](QWidget& janela) {
            SCOPED_TRACE(codigo.toStdString());
            auto* incluir = janela.findChild<QPushButton*>(QStringLiteral("BtnIncluir"));
            auto* confirmar = janela.findChild<QPushButton*>(QStringLiteral("BtnConfirma"));
            auto* entidade = janela.findChild<QLineEdit*>(QStringLiteral("EMPRESA"));
            auto* conselho = janela.findChild<QLineEdit*>(QStringLiteral("COD_CONSELHO"));
            auto* resumo = janela.findChild<QLabel*>(QStringLiteral("LabConselho"));
            ASSERT_TRUE(incluir && confirmar && entidade && conselho && resumo);
            incluir->click();
            QApplication::processEvents();
            const QSize antes = janela.size();
            const QPoint botao = confirmar->mapTo(&janela, QPoint(0, 0));
            entidade->setFocus();
            QTest::keyClicks(entidade, QStringLiteral("1"));
            QTest::keyClick(entidade, Qt::Key_Return);
            QTest::keyClicks(conselho, QStringLiteral("97"));
            QTest::keyClick(conselho, Qt::Key_Return);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QApplication::processEvents();
            EXPECT_TRUE(resumo->text().startsWith(QStringLiteral("Tipo Conselho: 01 - Conselho de Saude")))
                << resumo->text().toStdString();
            EXPECT_EQ(janela.size(), antes);
            EXPECT_EQ(confirmar->mapTo(&janela, QPoint(0, 0)), botao);
            EXPECT_EQ(defeitosDe(janela).join(u'\n'), QString());
            m_mensagens.queueAnswer(port::MsgButton::Yes);
            janela.findChild<QPushButton*>(QStringLiteral("BtnFechar"))->click();
        });
}

// A date shows whole in every date field of the active-debt registers (the generic check of
// every screen covers the others), and the court's file name shows whole in the law register.
TEST_F(GeometriaTelas, DatesAndTheCourtFileNameShowWhole)
{
    for (const QString& codigo : {QStringLiteral("09.01"), QStringLiteral("09.02")})
        comRegistro(codigo, [&](QWidget& janela) {
            int datas = 0;
            auto* paginas = janela.findChild<QTabWidget*>();
            ASSERT_TRUE(paginas);
            // The date fields of the inscription and of each tab's section, as each tab shows.
            for (int pagina = 0; pagina < paginas->count(); ++pagina) {
                paginas->setCurrentIndex(pagina);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                for (QLineEdit* e : janela.findChildren<QLineEdit*>()) {
                    if (!e->isVisibleTo(&janela) || !e->inputMask().startsWith(QStringLiteral("99/99/9999")))
                        continue;
                    ++datas;
                    e->setText(QStringLiteral("15/03/2019"));
                    EXPECT_GE(espacoEdicao(*e), e->fontMetrics().horizontalAdvance(e->displayText()))
                        << codigo.toStdString() << " " << e->objectName().toStdString();
                }
            }
            EXPECT_GE(datas, 4) << codigo.toStdString();
        });
    comRegistro(QStringLiteral("01.00"), [&](QWidget& janela) {
        auto* nome = janela.findChild<QLineEdit*>(QStringLiteral("NOME_ARQDIGITAL_TCE"));
        ASSERT_TRUE(nome);
        EXPECT_GE(espacoEdicao(*nome),
                  nome->fontMetrics().horizontalAdvance(QStringLiteral("LEI_AAAAMM_99999.PDF")));
    });
}

// The active-debt inscriptions' grid: its columns in the register's order, the revenue's
// description among them.
TEST_F(GeometriaTelas, TheInscriptionGridShowsItsColumnsInOrder)
{
    const QStringList esperadas[] = {
        {QStringLiteral("Código"), QStringLiteral("Entidade"), QStringLiteral("Cadastro"),
         QStringLiteral("Inscrição"), QStringLiteral("Ano Ref."), QStringLiteral("Receita"),
         QStringLiteral("Descrição da Receita"), QStringLiteral("Tipo"), QStringLiteral("Valor")},
        {QStringLiteral("Código"), QStringLiteral("Entidade"), QStringLiteral("Cadastro"),
         QStringLiteral("Inscrição"), QStringLiteral("Ano Ref."), QStringLiteral("Receita"),
         QStringLiteral("Valor"), QStringLiteral("Num.Processo TCE"), QStringLiteral("Cód. Devedor"),
         QStringLiteral("Descrição da Receita"), QStringLiteral("Descrição")}};
    int i = 0;
    for (const QString& codigo : {QStringLiteral("09.01"), QStringLiteral("09.02")}) {
        const QStringList& esperada = esperadas[i++];
        comRegistro(codigo, [&](QWidget& janela) {
            QTableView* grade = nullptr;
            for (QTableView* g : janela.findChildren<QTableView*>())
                if (!grade && g->isVisibleTo(&janela))
                    grade = g; // the inscriptions' grid comes first
            ASSERT_TRUE(grade && grade->model());
            QStringList titulos;
            const QHeaderView* h = grade->horizontalHeader();
            for (int v = 0; v < h->count(); ++v) {
                const int logica = h->logicalIndex(v);
                if (!grade->isColumnHidden(logica))
                    titulos << grade->model()->headerData(logica, Qt::Horizontal).toString();
            }
            EXPECT_EQ(titulos.join(u'|'), esperada.join(u'|')) << codigo.toStdString();
        });
    }
}

// The registers whose grids show every column of their table, where none is given a title,
// read their titles as words.
TEST_F(GeometriaTelas, RegistersOfWholeTablesTitleTheirColumnsInWords)
{
    const auto registros = registers::registrosDoPrograma(*m_dm, [this] { return m_inst->pastaTabelas(); });
    for (const QString& codigo :
         {QStringLiteral("15.03"), QStringLiteral("17.01"), QStringLiteral("18.01")}) {
        SCOPED_TRACE(codigo.toStdString());
        const auto abrir = registros.find(codigo);
        ASSERT_NE(abrir, registros.end());
        QStringList crus;
        int grades = 0;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            QApplication::processEvents();
            for (QTableView* g : modal->findChildren<QTableView*>())
                if (qobject_cast<data::DataSetModel*>(g->model())) {
                    ++grades;
                    crus << titulosCrus(*g, *modal);
                }
            fecharModal(*modal);
        });
        abrir->second(m_janela.get());
        QApplication::processEvents();
        EXPECT_GT(grades, 0);
        EXPECT_EQ(crus.join(u'|'), QString());
    }
}

// The responsibles' grid keeps its siglas in capitals, and the paid contributions' grid takes
// the captions of its edits, as the clerk reads them above it.
TEST_F(GeometriaTelas, GridsTitleTheirColumnsAsTheirFormsCaptionThem)
{
    const std::map<QString, std::map<QString, QString>> esperados = {
        {QStringLiteral("11.01"),
         {{QStringLiteral("CRC"), QStringLiteral("CRC")},
          {QStringLiteral("RG"), QStringLiteral("RG")},
          {QStringLiteral("CEP"), QStringLiteral("CEP")}}},
        {QStringLiteral("18.11"),
         {{QStringLiteral("MES"), QStringLiteral("Mês de Competência")},
          {QStringLiteral("MESPAGTO"), QStringLiteral("Mês de Pagamento")},
          {QStringLiteral("VALORPRINCIPAL"), QStringLiteral("Valor Principal")},
          {QStringLiteral("TIPO_CONTRIBUICAO"), QStringLiteral("Tipo de Contribuição")}}}};
    for (const auto& [codigo, titulos] : esperados)
        comRegistro(codigo, [&](QWidget& janela) {
            SCOPED_TRACE(codigo.toStdString());
            auto* grade = janela.findChild<QTableView*>(QStringLiteral("DBGrid1"));
            ASSERT_TRUE(grade);
            for (const auto& [coluna, titulo] : titulos) {
                int i = 0;
                while (i < grade->model()->columnCount() && nomeDaColuna(*grade, i) != coluna)
                    ++i;
                ASSERT_LT(i, grade->model()->columnCount()) << coluna.toStdString();
                EXPECT_FALSE(grade->isColumnHidden(i)) << coluna.toStdString();
                EXPECT_EQ(grade->model()->headerData(i, Qt::Horizontal).toString(), titulo);
            }
        });
}

// Two laws of one number read apart: the number and the year side by side, first, and the
// search on the number.
TEST_F(GeometriaTelas, TheLawPickerShowsTheNumberAndYearFirstAndSearchesTheNumber)
{
    core::TFrmPesquisar leis(*m_dm, m_janela.get());
    registers::prepararPesquisaLeis(leis);
    leis.show();
    QApplication::processEvents();
    ASSERT_GT(leis.CdsPesquisa.recordCount(), 0);
    const QHeaderView* titulos = leis.grade()->horizontalHeader();
    const QAbstractItemModel* modelo = leis.grade()->model();
    EXPECT_EQ(modelo->headerData(titulos->logicalIndex(0), Qt::Horizontal).toString(),
              QStringLiteral("Número da Lei"));
    EXPECT_EQ(modelo->headerData(titulos->logicalIndex(1), Qt::Horizontal).toString(),
              QStringLiteral("Ano da Lei"));
    EXPECT_EQ(leis.LabTitulo()->text(), QStringLiteral("Pesquisar Leis"));
    EXPECT_EQ(leis.LabCampo()->text(), QStringLiteral("Pesquisando por Número da Lei"));
    EXPECT_EQ(leis.VarCampoFiltro(), QStringLiteral("LEI_NUMERO"));
    leis.reject();
}

} // namespace
