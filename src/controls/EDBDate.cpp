/*
 * Binds the date edit to a dataset field through m_link, whose change callback is DataChange.
 * DataChange redraws the text from the field's value, choosing between mask and empty text by
 * focus and editability, and sets read-only from the link's editing state. Focus-in marks the edit
 * focused and resets the link. Focus-out checks the typed text and, when the link is editing and
 * modified, writes it through UpdateData; a thrown error keeps the focus and reports the message.
 * m_showing is true only while DataChange writes its own text, and it is handed to the link's edit
 * tracking.
 */
#include "controls/EDBDate.h"

#include <QFocusEvent>
#include <QMetaMethod>
#include <QTimer>

#include "controls/DateRules.h"
#include "data/ClientDataSet.h"
#include "port/MessageService.h"

namespace controls {

TEvDBDateEdit::TEvDBDateEdit(QWidget* parent) : EvDateEditBase(parent), m_link([this] { DataChange(); })
{
    // The edit starts read-only with the button disabled; DataChange enables the button once a
    // field is linked.
    setReadOnly(true);
    button()->setEnabled(false);
    m_link.trackEdits(*this, m_showing);
}

TEvDBDateEdit::~TEvDBDateEdit() = default;

void TEvDBDateEdit::setLinkReadOnly(bool on)
{
    m_link.setReadOnly(on);
    // Redrawn at once so that read-only follows the new flag.
    DataChange();
}

void TEvDBDateEdit::DataChange()
{
    m_showing = true;
    button()->setEnabled(m_link.field() != nullptr);
    if (const data::FieldDef* field = m_link.field()) {
        (void)field;
        const db::Value value = m_link.value();
        const QString shown = value.isNull() ? QString() : formatDate(value.toDate(), century(), u'/');
        // The mask is set before the text so that the text fits it; for a null value the empty
        // text leaves the blank mask showing.
        if (m_focused && m_link.canModify()) {
            setInputMask(GetEditMask());
            setText(shown);
        } else if (shown.isEmpty()) {
            // Unfocused, an empty date shows nothing (no blank mask).
            setInputMask(QString());
            setText(QString());
        } else {
            setInputMask(GetEditMask());
            setText(shown);
        }
    } else {
        setInputMask(QString());
        setText(QString());
    }
    // The edit is writable only while the link is editing and the field may be modified.
    setReadOnly(!m_link.editing() || !m_link.canModify());
    m_showing = false;
    // A redraw while focused but not editing, as after Esc, selects everything so that the next
    // key replaces it.
    if (hasFocus() && !m_link.editing())
        selectAll();
}

void TEvDBDateEdit::settingsChanged()
{
    DataChange();
}

QDate TEvDBDateEdit::GetDateValue() const
{
    return dateInStr(normalisedText());
}

QString TEvDBDateEdit::Text() const
{
    // An unfocused empty date has no mask, so the mask's blank picture is returned instead of the
    // empty text.
    if (m_link.field() && inputMask().isEmpty())
        return blankMaskText();
    return EvDateEditBase::Text();
}

void TEvDBDateEdit::setFocused(bool focused)
{
    // Nothing happens when the focus state is unchanged; each real change resets the link.
    if (focused == m_focused)
        return;
    m_focused = focused;
    m_link.reset();
}

bool TEvDBDateEdit::beforeEditingKey()
{
    // When the link refuses to edit, the key is refused.
    if (!m_link.edit())
        return false;
    setReadOnly(false);
    return true;
}

void TEvDBDateEdit::escapePressed()
{
    m_link.reset();
    selectAll();
}

bool TEvDBDateEdit::UpdateData()
{
    const QString norm = normalisedText();
    // An empty date clears the field with a null value.
    if (isEmptyDate(norm)) {
        m_link.setValue(db::Value());
        return true;
    }
    // A valid date, or any text when assumeDefault is on, is completed from today with a
    // four-digit year. With assumeDefault, "31/02/2020" becomes 29/02/2020, because the day is cut
    // to February's last day in a leap year.
    if (isValidDate(decodeStrDate(norm)) || assumeDefault()) {
        const QString fixed = assumeDefaultDate(norm, QDate::currentDate(), true);
        m_link.setValue(db::Value(dateInStr(fixed)));
        return true;
    }
    DateError();
    return false;
}

void TEvDBDateEdit::focusInEvent(QFocusEvent* event)
{
    // The window's or a popup's return is no new entry: the cursor stays where it was.
    const bool volta = m_focused && focusStaysInEdit(event);
    // volta must be read before setFocused(true) changes m_focused.
    setFocused(true);
    QLineEdit::focusInEvent(event);
    if (!volta)
        selectAll();
}

void TEvDBDateEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (focusStaysInEdit(event))
        return;
    const TextCheck check = checkText();
    // Bad, non-empty text without assumeDefault stops here: the field is not written and the edit
    // stays marked as focused.
    if (!check.valid && !check.empty && !assumeDefault()) {
        DateError();
        return;
    }
    if (m_link.editing() && m_link.modified()) {
        try {
            if (!UpdateData())
                return;
        } catch (const std::exception& e) {
            selectAll();
            // On a thrown error the text is selected and the focus is taken back after the current
            // focus move ends; the QPointer covers the edit being destroyed in between.
            QPointer<TEvDBDateEdit> self(this);
            QTimer::singleShot(0, this, [self] {
                if (self)
                    self->setFocus(Qt::OtherFocusReason);
            });
            const QString message = QString::fromUtf8(e.what());
            if (isSignalConnected(QMetaMethod::fromSignal(&TEvDBDateEdit::updateFailed)))
                emit updateFailed(message);
            else
                port::MessageService::current().error(message);
            return;
        }
    }
    // Only a completed leave unmarks focus, redraws the display form and emits exited.
    setFocused(false);
    DataChange();
    emit exited();
}

void TEvDBDateEdit::ShowCalendar()
{
    if (!m_link.canModify())
        return;
    TFrmDateEdCal* calendar = prepareCalendar(GetDateValue());
    // Any earlier connection from this edit is removed, so repeated openings deliver each pick
    // once.
    disconnect(calendar, &TFrmDateEdCal::datePicked, this, nullptr);
    connect(calendar, &TFrmDateEdCal::datePicked, this, [this](const QDate& date) {
        // A pick first asks the link to edit; if the link refuses, the pick is dropped.
        if (!m_link.edit())
            return;
        setReadOnly(false);
        setFocus();
        setInputMask(GetEditMask());
        setText(formatDate(date, century(), u'/'));
        selectAll();
    });
    calendar->show();
}

} // namespace controls
