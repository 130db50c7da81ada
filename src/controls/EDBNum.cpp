/*
 * Provides a dataset-bound numeric edit and its pop-up calculator. keyOf turns key presses into
 * single characters: control codes and copy, paste or cut markers. These characters go either to
 * filterNumKey, which returns the new text, caret and an action, or to the calculator's engine.
 * Like the date edit, the number edit is redrawn from the field by DataChange through m_link. It
 * asks m_link to edit on the first key that changes the text, checks the range and writes the
 * field on leaving, and takes the focus back when that fails. Pasted text, whether from keys, the
 * context menu or a middle click, goes through textoColavel and pasteNumber. The calculator hands
 * its result back through takeCalculatorValue.
 */
#include "controls/EDBNum.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMetaMethod>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include "controls/ColagemCampo.h"
#include "controls/EDateEd.h"
#include "data/ClientDataSet.h"
#include "port/MessageService.h"
#include "port/PtBr.h"

namespace controls {

namespace {

// These sizes serve only ShowCalculator's test of whether the calculator fits; the dialog itself
// is fixed at 123 by 166.
constexpr int kCalcWidth = 137;
constexpr int kCalcHeight = 205;

// One calculator key: its object name, caption and grid cell. A click sends its character to
// EvalKey, the same path a key press takes.
struct CalcButton {
    const char* name;
    const char* caption;
    int column;
    int row;
    QChar key; // what the button sends to the calculator
};

// Four columns at x = 2, 33, 64, 95; rows at y = 26, 48, 70, 92, 114.
constexpr CalcButton kButtons[] = {
    {"BtnCE", "CE", 0, 0, QChar(27)}, {"BtnC", "C", 1, 0, u'C'},    {"BtnSgn", "±", 2, 0, u'T'},
    {"BtnPerc", "%", 3, 0, u'%'},     {"Btn7", "7", 0, 1, u'7'},    {"Btn8", "8", 1, 1, u'8'},
    {"Btn9", "9", 2, 1, u'9'},        {"BtnMult", "×", 3, 1, u'*'}, {"Btn4", "4", 0, 2, u'4'},
    {"Btn5", "5", 1, 2, u'5'},        {"Btn6", "6", 2, 2, u'6'},    {"BtnDiv", "÷", 3, 2, u'/'},
    {"Btn1", "1", 0, 3, u'1'},        {"Btn2", "2", 1, 3, u'2'},    {"Btn3", "3", 2, 3, u'3'},
    {"BtnSub", "−", 3, 3, u'-'},      {"Btn0", "0", 0, 4, u'0'},    {"BtnSep", ",", 1, 4, u'.'},
    {"BtnRes", "=", 2, 4, u'='},      {"BtnAdd", "+", 3, 4, u'+'},
};

// Return and Enter map to 13, Esc to 27 and Backspace to 8. The copy, paste and cut shortcuts map
// to their markers, and a single printable character maps to itself. Anything else gives a null
// QChar, so the caller falls back to default handling.
QChar keyOf(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(13);
    case Qt::Key_Escape:
        return QChar(27);
    case Qt::Key_Backspace:
        return QChar(8);
    default:
        break;
    }
    if (event->matches(QKeySequence::Copy))
        return kKeyCopy;
    if (event->matches(QKeySequence::Paste))
        return kKeyPaste;
    if (event->matches(QKeySequence::Cut))
        return kKeyCut;
    const QString text = event->text();
    // Characters below space come from modified keys and are refused.
    if (text.size() == 1 && text.at(0) >= u' ')
        return text.at(0);
    return QChar();
}

} // namespace

// --- calculator ---

TFrmDBNumEdCalc::TFrmDBNumEdCalc(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmDBNumEdCalc"));
    setWindowTitle(QStringLiteral("Calculadora"));
    setFixedSize(123, 166);
    setFocusPolicy(Qt::StrongFocus);

    auto* back = new QFrame(this);
    back->setObjectName(QStringLiteral("PanBack"));
    back->setGeometry(0, 0, 123, 166);
    m_display = new QLabel(QStringLiteral("0"), back);
    m_display->setObjectName(QStringLiteral("PanDisplay"));
    m_display->setGeometry(2, 2, 119, 20);
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_display->setFrameShape(QFrame::Panel);
    m_display->setFrameShadow(QFrame::Sunken);
    m_display->setAutoFillBackground(true);
    m_display->setBackgroundRole(QPalette::Base);
    m_display->setMargin(3);

    for (const CalcButton& b : kButtons) {
        auto* button = new QToolButton(back);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(QString::fromUtf8(b.caption));
        button->setGeometry(2 + 31 * b.column, 26 + 22 * b.row, 27, 19);
        // The buttons never take the focus, so every key press reaches the dialog's keyPressEvent.
        button->setFocusPolicy(Qt::NoFocus);
        // CE and C show in red, and = in dark red.
        if (b.key == QChar(27) || b.key == u'C') {
            QPalette pal = button->palette();
            pal.setColor(QPalette::ButtonText, Qt::red);
            button->setPalette(pal);
        } else if (b.key == u'=') {
            QPalette pal = button->palette();
            pal.setColor(QPalette::ButtonText, QColor(128, 0, 0));
            button->setPalette(pal);
        }
        const QChar key = b.key;
        connect(button, &QToolButton::clicked, this, [this, key] { EvalKey(key); });
    }
    auto* bevel = new QFrame(back);
    bevel->setGeometry(2, 139, 119, 2);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Raised);
    auto* cancel = new QPushButton(QStringLiteral("&Cancelar"), back);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    cancel->setGeometry(2, 145, 58, 19);
    cancel->setFocusPolicy(Qt::NoFocus);
    auto* ok = new QPushButton(QStringLiteral("&OK"), back);
    ok->setObjectName(QStringLiteral("BtnOK"));
    ok->setGeometry(64, 145, 58, 19);
    ok->setFocusPolicy(Qt::NoFocus);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &TFrmDBNumEdCalc::BtnOKClick);
}

void TFrmDBNumEdCalc::start(TEvDBNumEdit* owner, const port::Decimal& value)
{
    m_ownerEdt = owner;
    m_calc.start(value);
    refresh();
}

QString TFrmDBNumEdCalc::display() const
{
    return m_calc.display();
}

void TFrmDBNumEdCalc::refresh()
{
    m_display->setText(m_calc.display());
}

void TFrmDBNumEdCalc::EvalKey(QChar key)
{
    // A key the engine reports as Ok closes the calculator just as the OK button does.
    if (m_calc.key(key) == Calculator::KeyEffect::Ok) {
        BtnOKClick();
        return;
    }
    refresh();
}

void TFrmDBNumEdCalc::BtnOKClick()
{
    // When the display shows an error, nothing is handed back, but the dialog still closes.
    if (!m_calc.showsError() && m_ownerEdt)
        m_ownerEdt->takeCalculatorValue(m_calc.displayValue());
    accept();
}

void TFrmDBNumEdCalc::keyPressEvent(QKeyEvent* event)
{
    const QChar key = keyOf(event);
    if (key.isNull()) {
        QDialog::keyPressEvent(event);
        return;
    }
    EvalKey(key);
}

void TFrmDBNumEdCalc::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The check is deferred one event-loop turn, and the dialog is rejected only if it is still
    // inactive then, so an activation that comes back at once does not close it.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && m_autoHide && isVisible()) {
        QTimer::singleShot(0, this, [this] {
            if (!isActiveWindow())
                reject();
        });
    }
}

// --- numeric edit ---

TEvDBNumEdit::TEvDBNumEdit(QWidget* parent) : QLineEdit(parent), m_link([this] { DataChange(); })
{
    setReadOnly(true);
    // Dropped text would bypass the key rules.
    setAcceptDrops(false);
    // The calculator button stays hidden and disabled until setShowButton is called and a field is
    // linked.
    m_button = new TEvBtnDateEdit(TEvBtnDateEdit::Glyph::Calculator, this);
    m_button->setObjectName(QStringLiteral("BtnCalculator"));
    m_button->hide();
    m_button->setEnabled(false);
    connect(m_button, &QToolButton::clicked, this, &TEvDBNumEdit::ButtonClick);
    m_link.trackEdits(*this, m_showing);
}

TEvDBNumEdit::~TEvDBNumEdit() = default;

void TEvDBNumEdit::setLinkReadOnly(bool on)
{
    m_link.setReadOnly(on);
    DataChange();
}

void TEvDBNumEdit::setDecimals(int decimals)
{
    // For example, 25 becomes 18 and -1 becomes 0.
    m_decimals = std::clamp(decimals, 0, 18);
    DataChange();
}

void TEvDBNumEdit::setShowSeparator(bool on)
{
    if (on == m_showSeparator)
        return;
    m_showSeparator = on;
    DataChange();
}

void TEvDBNumEdit::setShowButton(bool on)
{
    m_showButton = on;
    m_button->placeInEdit(*this, m_showButton);
}

void TEvDBNumEdit::setEnabledBtn(bool on)
{
    m_enabledBtn = on;
    // The button is enabled only when the flag is on and a field is linked.
    m_button->setEnabled(m_enabledBtn && m_link.field());
}

void TEvDBNumEdit::setHintBtn(const QString& hint)
{
    m_hintBtn = hint;
    m_button->setToolTip(hint);
}

void TEvDBNumEdit::DataChange()
{
    m_showing = true;
    m_button->setEnabled(m_enabledBtn && m_link.field());
    // A number field stands right-aligned, as in the grids; without a field, left.
    const data::FieldDef* field = m_link.field();
    const bool numeric =
        field && (data::isIntegerType(field->type) || field->type == data::FieldType::Float ||
                  field->type == data::FieldType::Single || field->type == data::FieldType::Fixed ||
                  field->type == data::FieldType::FixedFmt);
    setAlignment((numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (field) {
        const db::Value stored = m_link.value();
        // A null field shows as a default Decimal.
        const port::Decimal value = stored.isNull() ? port::Decimal() : stored.toDecimal();
        // While focused and modifiable, the plain value is kept to m_decimals places with only the
        // decimal separator, ready for typing; otherwise formatNumber adds the optional thousands
        // separator.
        if (m_focused && m_link.canModify())
            setText(value.rescaled(m_decimals).toString(port::PtBr::kDecimalSeparator));
        else
            setText(port::PtBr::formatNumber(value, m_decimals, m_showSeparator));
    } else {
        setText(QString());
    }
    setReadOnly(!m_link.editing() || !m_link.canModify());
    m_showing = false;
    // As in the date edit, a focused redraw while not editing selects everything.
    if (hasFocus() && !m_link.editing())
        selectAll();
}

void TEvDBNumEdit::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    m_link.reset();
}

void TEvDBNumEdit::refocus()
{
    // The text is selected now, and the focus is taken back after the current focus move; the
    // QPointer covers the edit being destroyed.
    selectAll();
    QPointer<TEvDBNumEdit> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) {
            self->setFocus(Qt::OtherFocusReason);
            self->selectAll();
        }
    });
}

bool TEvDBNumEdit::CheckRange()
{
    // Without an active link, any value passes.
    if (!m_link.active() || inRange(GetValue(), m_minValue, m_maxValue))
        return true;
    // A listener on outOfRange replaces the beep; either way the focus returns and false stops the
    // leave.
    if (isSignalConnected(QMetaMethod::fromSignal(&TEvDBNumEdit::outOfRange)))
        emit outOfRange();
    else
        port::MessageService::current().beep();
    refocus();
    return false;
}

bool TEvDBNumEdit::roomFor(QChar key) const
{
    const QFontMetrics metrics(font());
    const int buttonWidth = m_showButton ? m_button->width() : 0;
    const QMargins margins = textMargins();
    // Example: width 100, no button, left margin 0 and 60 px of text give room = 100 - 4 - 60 - 3
    // = 33, so a key up to 33 px wide fits.
    const int room = width() - buttonWidth - 2 * (margins.left() + 2) - metrics.horizontalAdvance(text()) - 3;
    return metrics.horizontalAdvance(key) <= room;
}

void TEvDBNumEdit::keyPressEvent(QKeyEvent* event)
{
    const QChar key = keyOf(event);
    if (key.isNull()) {
        // Navigation keys work as usual; Delete changes the value.
        if (event->key() == Qt::Key_Delete) {
            if (!m_link.edit())
                return;
            setReadOnly(false);
        }
        QLineEdit::keyPressEvent(event);
        return;
    }
    NumEditState state;
    state.text = text();
    state.caret = cursorPosition();
    // Without a selection the selection starts at the caret and has length 0.
    state.selStart = hasSelectedText() ? selectionStart() : state.caret;
    state.selLength = hasSelectedText() ? int(selectedText().size()) : 0;
    // filterNumKey is told the decimals, whether the calculator is available and whether the key
    // fits.
    const NumKeyResult r = filterNumKey(state, key, m_decimals, m_button->isEnabled(), roomFor(key));
    if (r.postToForm)
        event->ignore();
    if (r.beep)
        port::MessageService::current().beep();
    if (r.action == NumKeyAction::OpenCalculator) {
        ButtonClick();
        return;
    }
    if (r.action == NumKeyAction::ResetField) {
        m_link.reset();
        selectAll();
        return;
    }
    // A change is a different text or a passed-on paste or cut; copy never starts editing.
    const bool changes = r.state.text != state.text || (r.passOn && key != kKeyCopy);
    if (changes) {
        // When the link refuses to edit, the key is dropped.
        if (!m_link.edit())
            return;
        setReadOnly(false);
    }
    if (r.passOn) {
        if (key == kKeyCopy)
            copy();
        else if (key == kKeyCut)
            cut();
        else
            pasteNumberFromClipboard();
        return;
    }
    // The text is rewritten only when it differs. setCursorPosition also clears any selection, so
    // it runs when the text, caret or selection length changed.
    if (r.state.text != state.text)
        setText(r.state.text);
    if (r.state.text != state.text || r.state.caret != state.caret || r.state.selLength != state.selLength)
        setCursorPosition(r.state.caret);
}

void TEvDBNumEdit::pasteNumberFromClipboard()
{
    pasteNumberText(QApplication::clipboard()->text());
}

void TEvDBNumEdit::pasteNumberFromSelection()
{
    pasteNumberText(QApplication::clipboard()->text(QClipboard::Selection));
}

void TEvDBNumEdit::pasteNumberText(const QString& clip)
{
    // An empty clipboard does nothing, without a beep.
    if (clip.isEmpty())
        return;
    // A copied cell's line end dropped, several cells refused: the rule of every field.
    const std::optional<QString> number = textoColavel(clip, false);
    // Text refused by textoColavel beeps and never starts editing.
    if (!number) {
        port::MessageService::current().beep();
        return;
    }
    if (!m_link.edit())
        return;
    setReadOnly(false);
    bool beeped = false;
    // pasteNumber shapes the text to the decimals and reports whether to beep; the caret then goes
    // to the end.
    setText(pasteNumber(*number, m_decimals, &beeped));
    if (beeped)
        port::MessageService::current().beep();
    setCursorPosition(int(text().size()));
}

void TEvDBNumEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    // Paste goes through the number rules, never straight into the text.
    desviarColar(*menu, *this, [this] { pasteNumberFromClipboard(); });
    // The menu deletes itself on close, and popup does not block.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TEvDBNumEdit::focusInEvent(QFocusEvent* event)
{
    setFocused(true);
    QLineEdit::focusInEvent(event);
    // Unlike the date edit, every focus-in selects the whole text.
    selectAll();
}

bool TEvDBNumEdit::UpdateData()
{
    // The range is checked before the write, and the field is written only while the link is
    // editing and modified.
    if (!CheckRange())
        return false;
    if (m_link.editing() && m_link.modified())
        m_link.setValue(db::Value(GetValue()));
    return true;
}

void TEvDBNumEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // When the focus has not really left, nothing is checked or written.
    if (focusStaysInEdit(event))
        return;
    try {
        if (!UpdateData())
            return;
    } catch (const std::exception& e) {
        refocus();
        const QString message = QString::fromUtf8(e.what());
        if (isSignalConnected(QMetaMethod::fromSignal(&TEvDBNumEdit::updateFailed)))
            emit updateFailed(message);
        else
            port::MessageService::current().error(message);
        return;
    }
    setFocused(false);
    DataChange();
    // The caret goes to the start, so that the beginning of a long number shows.
    setCursorPosition(0);
    emit exited();
}

void TEvDBNumEdit::mousePressEvent(QMouseEvent* event)
{
    const bool hadFocus = hasFocus();
    QLineEdit::mousePressEvent(event);
    // A click into an unfocused edit selects everything; a click in a focused edit places the
    // caret as usual.
    if (!hadFocus)
        selectAll();
}

void TEvDBNumEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle-click paste of the selection goes through the number rules too.
    if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
        event->accept();
        pasteNumberFromSelection();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TEvDBNumEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    m_button->placeInEdit(*this, m_showButton);
}

void TEvDBNumEdit::ButtonClick()
{
    // A listener on btnClick replaces the calculator.
    if (isSignalConnected(QMetaMethod::fromSignal(&TEvDBNumEdit::btnClick)))
        emit btnClick();
    else
        ShowCalculator();
}

void TEvDBNumEdit::ShowCalculator()
{
    if (!m_link.canModify())
        return;
    // The calculator is created once as a child of the edit and reused.
    if (!m_calculator)
        m_calculator = new TFrmDBNumEdCalc(this);
    m_calculator->setAutoHide(m_autoHideCalculator);
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    // Without a screen, a 1024 by 768 desktop is assumed.
    const QRect desktop = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    // Past the desktop's right edge, the calculator is right-aligned with the edit; below the
    // bottom, it opens above. For example, an edit at y 700 on a desktop ending at 767 gives 700 +
    // 205 > 767, so y = 700 - 166 - 2 = 532.
    const int x = origin.x() + kCalcWidth > desktop.right() ? origin.x() + width() - m_calculator->width() - 2
                                                            : origin.x() - 2;
    const int y = origin.y() + kCalcHeight > desktop.bottom() ? origin.y() - m_calculator->height() - 2
                                                              : origin.y() + height() - 3;
    m_calculator->move(x, y);
    // start runs before show, so the display opens on the current value.
    m_calculator->start(this, GetValue());
    m_calculator->show();
}

void TEvDBNumEdit::takeCalculatorValue(const port::Decimal& value)
{
    // The focus returns first; the value is written only if the link agrees to edit, and the text
    // is selected either way.
    setFocus();
    if (m_link.edit()) {
        setReadOnly(false);
        // Kept to the edit's decimals, as if typed.
        setText(value.rescaled(m_decimals).toString(port::PtBr::kDecimalSeparator));
    }
    selectAll();
}

} // namespace controls
