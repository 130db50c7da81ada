/*
 * Gives data forms their browse and edit looks, sorts a grid's dataset by a clicked column, paints
 * grid rows in alternating colours and moves the focus with Enter and the arrow keys. Desabilita
 * and Abilita hand desabilitar or habilitar to visitar, which walks the form's widget tree and
 * asks classeDoControle for each widget's kind. That kind and the "Tag" property then pick the
 * enabled state and the Base colour, and decide whether text is cleared. The keyboard helpers are
 * event filters parented to the form or dialog they serve, so they are deleted with it. They reach
 * only the widgets that exist when they are installed.
 */
#include "core/Funcoes.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

#include "controls/EDBDate.h"
#include "controls/EDBNum.h"
#include "controls/EDateEd.h"
#include "core/DelegadoGrade.h"
#include "data/ClientDataSet.h"
#include "data/DataSetModel.h"
#include "port/Win1252.h"

namespace core {

namespace {

// Values of the dynamic property "Tag". A widget without the property reads as 0, because an
// invalid QVariant converts to 0, so it matches none of these.
constexpr int kTagEdicao = 2;
constexpr int kTagCoresTrocadas = 55;
constexpr int kTagGradeLivre = 77;
constexpr int kTagSomenteLeitura = 99;

int tagDe(const QWidget& w)
{
    return w.property("Tag").toInt();
}

// An absent "DataField" reads as an empty string, so only a named field makes a control a data
// control.
bool temCampo(const QWidget& w)
{
    return !w.property("DataField").toString().isEmpty();
}

// Both colours come from the application palette, not the widget's, so a control painted grey
// earlier gets the standard colour back.
QColor corJanela()
{
    return QApplication::palette().color(QPalette::Base);
}

QColor corBotao()
{
    return QApplication::palette().color(QPalette::Button);
}

// Changes only the Base role, the background of edits, lists and grids. Text and button colours
// stay as they were.
void pintar(QWidget& w, const QColor& cor)
{
    QPalette p = w.palette();
    p.setColor(QPalette::Base, cor);
    w.setPalette(p);
}

// Only line edits and the two text edits are cleared. Any other widget passed here keeps its
// content.
void limparTexto(QWidget& w)
{
    if (auto* e = qobject_cast<QLineEdit*>(&w))
        e->clear();
    else if (auto* m = qobject_cast<QPlainTextEdit*>(&w))
        m->clear();
    else if (auto* t = qobject_cast<QTextEdit*>(&w))
        t->clear();
}

ClasseControle classePeloNome(const QString& nome)
{
    static const std::pair<QStringView, ClasseControle> kNomes[] = {
        {u"TDBEDIT", ClasseControle::DBEdit},
        {u"TDBRADIOGROUP", ClasseControle::DBRadioGroup},
        {u"TDBLOOKUPCOMBOBOX", ClasseControle::DBLookupComboBox},
        {u"TDBCHECKBOX", ClasseControle::DBCheckBox},
        {u"TDATETIMEPICKER", ClasseControle::DateTimePicker},
        {u"TRZCOMBOBOX", ClasseControle::RzComboBox},
        {u"TRZDBSPINEDIT", ClasseControle::RzDBSpinEdit},
        {u"TRZDBCOMBOBOX", ClasseControle::RzDBComboBox},
        {u"TDBCOMBOBOX", ClasseControle::DBComboBox},
        {u"TDBMEMO", ClasseControle::DBMemo},
        {u"TMEMO", ClasseControle::Memo},
        {u"TCHECKBOX", ClasseControle::CheckBox},
        {u"TCXDBMASKEDIT", ClasseControle::CxDBMaskEdit},
        {u"TMASKEDIT", ClasseControle::MaskEdit},
        {u"TEDIT", ClasseControle::Edit},
        {u"TEVDBDATEEDIT", ClasseControle::EvDBDateEdit},
        {u"TEVDBNUMEDIT", ClasseControle::EvDBNumEdit},
        {u"TCOMBOBOX", ClasseControle::ComboBox},
        {u"TSPEEDBUTTON", ClasseControle::SpeedButton},
        {u"TDBGRID", ClasseControle::DBGrid},
        {u"TBITBTN", ClasseControle::BitBtn},
        {u"TRZBITBTN", ClasseControle::BitBtn},
    };
    // Surrounding blanks and letter case do not matter: " tRzBitBtn " maps to BitBtn like
    // "TBITBTN". A name missing from the table gives Nenhuma.
    const QString maiusculo = port::asciiUpper(nome.trimmed());
    for (const auto& [texto, classe] : kNomes)
        if (maiusculo == texto)
            return classe;
    return ClasseControle::Nenhuma;
}

// A control whose inner widgets (the edit of a combo or spin box, the viewport and headers of
// a grid, the button of an own date edit) belong to it and not to the form.
bool ehFolha(const QWidget& w)
{
    // A control named by "Classe" counts as a leaf whatever its Qt type. So does a group box bound
    // to a field, so its radio buttons follow the group's enabled state. A plain group box or
    // frame is not a leaf, and its children are visited.
    return w.property("Classe").isValid() || qobject_cast<const QLineEdit*>(&w) ||
           qobject_cast<const QAbstractSpinBox*>(&w) || qobject_cast<const QComboBox*>(&w) ||
           qobject_cast<const QAbstractButton*>(&w) || qobject_cast<const QAbstractItemView*>(&w) ||
           qobject_cast<const QPlainTextEdit*>(&w) || qobject_cast<const QTextEdit*>(&w) ||
           qobject_cast<const QLabel*>(&w) || qobject_cast<const QProgressBar*>(&w) ||
           qobject_cast<const QTabBar*>(&w) || classeDoControle(w) == ClasseControle::DBRadioGroup;
}

template <typename F> void visitar(QWidget& pai, F&& tratar)
{
    // Takes direct children only and recurses by hand, so the walk can stop at a leaf. A recursive
    // findChildren would also reach the inner widgets of combos, spin boxes and grids.
    const QList<QWidget*> filhos = pai.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* filho : filhos) {
        if (filho->isWindow())
            continue; // another form, with its own switch
        // Every non-window widget reaches the switch, including those of kind Nenhuma, which both
        // switches ignore.
        tratar(*filho, classeDoControle(*filho));
        if (!ehFolha(*filho))
            visitar(*filho, tratar);
    }
}

bool ehBotaoConfirmarOuCancelar(const QWidget& w)
{
    // The name is compared after ASCII upper-casing, so "btnOk" and "BtnCancel" match.
    const QString nome = port::asciiUpper(w.objectName());
    return nome == u"BTNOK" || nome == u"BTNCANCEL";
}

// Browse look for one widget. Most data controls go off and grey (kCorCampoLeitura). Plain Edit,
// MaskEdit and Memo also lose their text, and the plain combo loses its selection (index -1). Here
// Tag 99 spares only a plain Memo.
void desabilitar(QWidget& w, ClasseControle classe)
{
    const int tag = tagDe(w);
    const QColor cinza = QColor::fromRgb(kCorCampoLeitura);
    switch (classe) {
    case ClasseControle::Nenhuma:
        return;
    case ClasseControle::DBRadioGroup:
    case ClasseControle::DBCheckBox:
    case ClasseControle::CheckBox:
    case ClasseControle::SpeedButton:
        w.setEnabled(false);
        return;
    case ClasseControle::Memo:
        if (tag == kTagSomenteLeitura)
            return;
        w.setEnabled(false);
        pintar(w, cinza);
        limparTexto(w);
        return;
    case ClasseControle::MaskEdit:
    case ClasseControle::Edit:
        w.setEnabled(false);
        pintar(w, cinza);
        limparTexto(w);
        return;
    case ClasseControle::ComboBox:
        w.setEnabled(false);
        pintar(w, cinza);
        if (auto* c = qobject_cast<QComboBox*>(&w))
            c->setCurrentIndex(-1);
        return;
    case ClasseControle::DBGrid:
        // A grid of edit mode (Tag 2) goes off with the button colour. Any other grid stays
        // usable, on the grid colour, or on the button colour when its Tag is 55. Tag 77 is not
        // tested in this switch.
        if (tag == kTagEdicao) {
            w.setEnabled(false);
            pintar(w, corBotao());
        } else {
            w.setEnabled(true);
            pintar(w, tag == kTagCoresTrocadas ? corBotao() : QColor::fromRgb(kCorGrade));
        }
        return;
    case ClasseControle::BitBtn: {
        // Example: a button "BTNOK" with Tag 2 is on in the browse look and off with Tag 0. Any
        // other push button is off with Tag 2 and on otherwise. habilitar applies the reverse.
        const bool deEdicao = tag == kTagEdicao;
        w.setEnabled(ehBotaoConfirmarOuCancelar(w) ? deEdicao : !deEdicao);
        return;
    }
    default: // data edits, combos, memos, pickers and the own data edits: off and grey
        w.setEnabled(false);
        pintar(w, cinza);
        return;
    }
}

// Edit look for one widget, the counterpart of desabilitar: controls go on with the palette's Base
// colour. Tag 99 leaves DBEdit, DateTimePicker, EvDBDateEdit, Memo and Edit as they are, still off
// and grey if the browse look made them so.
void habilitar(QWidget& w, ClasseControle classe)
{
    const int tag = tagDe(w);
    switch (classe) {
    case ClasseControle::Nenhuma:
        return;
    case ClasseControle::DBRadioGroup:
    case ClasseControle::DBCheckBox:
    case ClasseControle::CheckBox:
    case ClasseControle::SpeedButton:
        w.setEnabled(true);
        return;
    case ClasseControle::DBEdit:
    case ClasseControle::DateTimePicker:
    case ClasseControle::EvDBDateEdit:
        if (tag == kTagSomenteLeitura)
            return;
        w.setEnabled(true);
        pintar(w, corJanela());
        return;
    case ClasseControle::Memo:
    case ClasseControle::Edit:
        if (tag == kTagSomenteLeitura)
            return;
        w.setEnabled(true);
        pintar(w, corJanela());
        // Plain edits and memos also start empty in the edit look, so any text they held before
        // the switch is dropped.
        limparTexto(w);
        return;
    case ClasseControle::MaskEdit:
        w.setEnabled(true);
        pintar(w, corJanela());
        limparTexto(w);
        return;
    case ClasseControle::DBGrid:
        // Tag 77 keeps a grid as it is. A Tag 2 grid goes on with the grid colour; any other grid
        // goes off, on the button colour or, with Tag 55, on the grid colour. The two colours thus
        // swap places between the looks.
        if (tag == kTagGradeLivre)
            return;
        if (tag == kTagEdicao) {
            w.setEnabled(true);
            pintar(w, QColor::fromRgb(kCorGrade));
        } else {
            w.setEnabled(false);
            pintar(w, tag == kTagCoresTrocadas ? QColor::fromRgb(kCorGrade) : corBotao());
        }
        return;
    case ClasseControle::BitBtn: {
        const bool deEdicao = tag == kTagEdicao;
        w.setEnabled(ehBotaoConfirmarOuCancelar(w) ? !deEdicao : deEdicao);
        return;
    }
    default: // the other data controls and the plain combo (whose selection stays cleared)
        w.setEnabled(true);
        pintar(w, corJanela());
        return;
    }
}

// Paints each cell's background itself, then lets the style draw the item with its selection state
// removed, so the style's highlight never covers the row colour. Editing is inherited from
// DelegadoGrade.
class DelegadoLinhas : public DelegadoGrade {
public:
    using DelegadoGrade::DelegadoGrade;

    void paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override
    {
        QStyleOptionViewItem o(opcao);
        initStyleOption(&o, indice);
        // Either selection or focus counts, so the current cell takes the selected colour even
        // when the view's selection is empty.
        const bool selecionada = o.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        // A column of its own colour keeps it, but in the selected row.
        const QVariant propria = indice.data(Qt::BackgroundRole);
        // Model rows count from 0 and corDaCelula's records from 1: row 0 is record 1 and takes
        // the odd colour.
        const QColor fundo = !selecionada && propria.canConvert<QColor>()
                                 ? propria.value<QColor>()
                                 : corDaCelula(indice.row() + 1, selecionada);
        o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        o.backgroundBrush = fundo;
        o.palette.setColor(QPalette::Text, Qt::black);
        o.palette.setColor(QPalette::WindowText, Qt::black);
        // The fill comes before drawControl, so the item's text and icon are drawn over it.
        pintor->fillRect(o.rect, fundo);
        const QWidget* grade = o.widget;
        // When the option carries no view, the application style draws the item.
        QStyle* estilo = grade ? grade->style() : QApplication::style();
        estilo->drawControl(QStyle::CE_ItemViewItem, &o, pintor, grade);
    }
};

// One filter object serves every field it is installed on. It never consumes an event and moves
// the focus only as a side effect.
class MovimentoTeclado : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        // A key the inner edit of a combo or spin box leaves passes on to the box itself once
        // the focus has moved on: only the field that holds the focus moves it.
        auto* campo = qobject_cast<QWidget*>(alvo);
        const QWidget* foco = QApplication::focusWidget();
        // Non-key events, and keys reaching a widget that neither is nor contains the focus
        // widget, are let through untouched.
        if (evento->type() != QEvent::KeyPress || !campo || !foco ||
            (campo != foco && !campo->isAncestorOf(foco)))
            return false;
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // A field marked "SomenteEnter" moves on with Enter alone: its arrows stay its own.
        if (campo->property("SomenteEnter").toBool() && tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
            return false;
        // The result is ignored: whether or not the focus moved, the event continues to the field.
        moverFocoPorTecla(*campo, tecla);
        return false; // the key goes on to the field
    }
};

// Enter and Esc that reach the window itself (no field or focused button took them).
class TeclaQueFecha : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        // Only events of the dialog itself, the filter's parent, are considered. Keys a field did
        // not accept propagate to the dialog and arrive here; keys that a field or a focused
        // button accepted never do.
        if (alvo != parent() || evento->type() != QEvent::KeyPress)
            return false;
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Returning true swallows the key before QDialog's own key handling, which would press the
        // default button on Enter or reject the dialog on Esc.
        return tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Escape;
    }
};

} // namespace

// An explicit "Classe" always wins over the Qt type. Otherwise the order of tests matters: a line
// edit bound to a field is a DBEdit even with an input mask, and QDateTimeEdit is tested before
// the spin-box branch it also belongs to.
ClasseControle classeDoControle(const QWidget& w)
{
    const QVariant classe = w.property("Classe");
    if (classe.isValid())
        return classePeloNome(classe.toString());
    if (qobject_cast<const controls::TEvDBDateEdit*>(&w))
        return ClasseControle::EvDBDateEdit;
    if (qobject_cast<const controls::TEvDBNumEdit*>(&w))
        return ClasseControle::EvDBNumEdit;
    if (qobject_cast<const controls::EvDateEditBase*>(&w))
        return ClasseControle::Nenhuma; // the own plain date edit
    if (const auto* e = qobject_cast<const QLineEdit*>(&w)) {
        if (temCampo(w))
            return ClasseControle::DBEdit;
        return e->inputMask().isEmpty() ? ClasseControle::Edit : ClasseControle::MaskEdit;
    }
    if (qobject_cast<const QPlainTextEdit*>(&w) || qobject_cast<const QTextEdit*>(&w))
        return temCampo(w) ? ClasseControle::DBMemo : ClasseControle::Memo;
    if (qobject_cast<const QComboBox*>(&w))
        return temCampo(w) ? ClasseControle::DBComboBox : ClasseControle::ComboBox;
    if (qobject_cast<const QCheckBox*>(&w))
        return temCampo(w) ? ClasseControle::DBCheckBox : ClasseControle::CheckBox;
    if (qobject_cast<const QDateTimeEdit*>(&w))
        return ClasseControle::DateTimePicker;
    // A spin box or a group box without a field is left alone (Nenhuma).
    if (qobject_cast<const QAbstractSpinBox*>(&w))
        return temCampo(w) ? ClasseControle::RzDBSpinEdit : ClasseControle::Nenhuma;
    if (qobject_cast<const QGroupBox*>(&w))
        return temCampo(w) ? ClasseControle::DBRadioGroup : ClasseControle::Nenhuma;
    if (qobject_cast<const QToolButton*>(&w))
        return ClasseControle::SpeedButton;
    if (qobject_cast<const QPushButton*>(&w))
        return ClasseControle::BitBtn;
    if (qobject_cast<const QTableView*>(&w))
        return ClasseControle::DBGrid;
    return ClasseControle::Nenhuma;
}

void Desabilita(QWidget& formulario)
{
    visitar(formulario, desabilitar);
}

void Abilita(QWidget& formulario)
{
    visitar(formulario, habilitar);
}

void ORDENA_GRID(data::DataSetModel* fonte, const QString& campo)
{
    // A null model becomes a null dataset, which the other overload ignores.
    ORDENA_GRID(fonte ? &fonte->dataSet() : nullptr, campo);
}

void ORDENA_GRID(data::ClientDataSet* dataset, const QString& campo)
{
    if (!dataset || !dataset->isActive())
        return;
    data::ClientDataSet& d = *dataset;
    const int indice = d.fieldIndex(campo);
    // A fieldIndex below 0 means the field is not in the dataset.
    if (indice < 0 || data::isBlobType(d.field(indice).type))
        return;
    // The index names use the field name as the dataset holds it, not the text the caller passed.
    const QString F = d.field(indice).name;
    const QString asc = QStringLiteral("idx") + F + QStringLiteral("Asc");
    const QString dec = QStringLiteral("idx") + F + QStringLiteral("Dec");

    // Discards every index definition of the dataset, the form's own included, and creates the
    // column's pair. The index name is emptied before the pair is added and then set to the
    // ascending one.
    auto criarPar = [&] {
        d.clearIndexDefs();
        d.setIndexName({});
        d.addIndex(asc, {F});
        d.addIndex(dec, {F}, true);
        d.setIndexName(asc);
    };

    // Index names compare without regard to case, as does the lookup of the current index.
    auto existe = [&](const QString& nome) {
        return std::any_of(d.indexDefs().begin(), d.indexDefs().end(), [&](const data::IndexDef& x) {
            return x.name.compare(nome, Qt::CaseInsensitive) == 0;
        });
    };

    bool descendente = false;
    if (!d.indexDefs().empty()) {
        const auto atual =
            std::find_if(d.indexDefs().begin(), d.indexDefs().end(), [&](const data::IndexDef& x) {
                return !d.indexName().isEmpty() && x.name.compare(d.indexName(), Qt::CaseInsensitive) == 0;
            });
        // Only an index on exactly this one field counts as the column's current order. A compound
        // index, joined as "A;B", never matches.
        if (atual != d.indexDefs().end() && atual->fields.join(u';') == F) {
            // Example: clicking NOME with idxNOMEAsc chosen leads to idxNOMEDec, and with
            // idxNOMEDec chosen leads back to idxNOMEAsc. An index that is descending or
            // case-insensitive counts as the descending side.
            const bool semOpcoes = !atual->descending && !atual->caseInsensitive;
            const QString destino = semOpcoes ? dec : asc;
            if (existe(destino)) {
                d.setIndexName(destino);
                d.first();
                return;
            }
            // The form's own index on this field: the pair starts where the click leads.
            descendente = semOpcoes;
        }
        // No index chosen, or one on another field: the column's pair, ascending.
    } else {
        // Opened sorted by this very field: the first click goes straight to descending.
        descendente = d.indexFieldNames() == F;
    }
    // Example: a first click on NOME, with no index definitions and no indexFieldNames, creates
    // idxNOMEAsc and idxNOMEDec and sorts ascending. A later click on CODIGO replaces that pair
    // with CODIGO's own.
    criarPar();
    if (descendente)
        d.setIndexName(dec);
    // Every path that changes the order ends on the first record, so the grid shows the top of the
    // new order.
    d.first();
}

// Example: registro 3 gives kCorLinhaImpar and registro 4 gives kCorLinhaPar. A selected cell
// takes kCorCelulaSelecionada whatever its number.
QColor corDaCelula(int registro, bool selecionada)
{
    if (selecionada)
        return QColor::fromRgb(kCorCelulaSelecionada);
    return QColor::fromRgb(registro % 2 != 0 ? kCorLinhaImpar : kCorLinhaPar);
}

QStyledItemDelegate* novoDelegadoLinhas(QObject* dono)
{
    // The delegate is a child of dono, which deletes it. The caller installs it on the view.
    return new DelegadoLinhas(dono);
}

bool moverFocoPorTecla(QWidget& campo, int tecla)
{
    // Return, keypad Enter and Down go forward and Up goes backward. Any other key returns false
    // without walking the chain.
    bool proximo = false;
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Down)
        proximo = true;
    else if (tecla != Qt::Key_Up)
        return false;
    QWidget* janela = campo.window();
    QWidget* atual = &campo;
    // The tab chain is a ring; walk it until a visible, enabled tab stop turns up.
    for (QWidget* w = proximo ? atual->nextInFocusChain() : atual->previousInFocusChain(); w && w != atual;
         w = proximo ? w->nextInFocusChain() : w->previousInFocusChain()) {
        // The inner edit of a combo or spin box is part of the field, not the next one.
        const bool doCampo = atual->isAncestorOf(w) || w->focusProxy() == atual;
        // A candidate must be outside the field, in the same top-level window, reachable by Tab,
        // visible and enabled. If the walk comes back to the field or meets a null link, nothing
        // moves and the result is false.
        if (!doCampo && w->window() == janela && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() &&
            w->isEnabled()) {
            // The focus reason tells the new widget it came by Tab or Backtab, so a line edit
            // selects its text as on a real Tab.
            w->setFocus(proximo ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

void instalarMovimentoTeclado(QWidget& formulario)
{
    // Each call creates one filter, a child of the form that is deleted with it.
    auto* filtro = new MovimentoTeclado(&formulario);
    // Takes all descendants present now, at any depth; a widget created later gets no filter.
    const QList<QWidget*> campos = formulario.findChildren<QWidget*>();
    for (QWidget* campo : campos) {
        // Labels and other widgets without Tab focus get no filter.
        if (campo->focusPolicy() & Qt::TabFocus)
            campo->installEventFilter(filtro);
    }
}

void instalarMovimentoTeclado(QWidget& formulario, const QList<QWidget*>& campos)
{
    auto* filtro = new MovimentoTeclado(&formulario);
    for (QWidget* campo : campos) {
        // The given field gets the filter whatever its focus policy. Of its inner widgets, only
        // those reachable by Tab get it.
        campo->installEventFilter(filtro);
        for (QWidget* interno : campo->findChildren<QWidget*>())
            if (interno->focusPolicy() & Qt::TabFocus)
                interno->installEventFilter(filtro);
    }
}

void semTeclaQueFecha(QDialog& janela)
{
    // The filter is a child of the dialog, so the dialog deletes it.
    janela.installEventFilter(new TeclaQueFecha(&janela));
}

} // namespace core
