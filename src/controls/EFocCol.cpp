/*
 * Listens to the application's focus changes. For each newly focused widget it first gives the
 * previously marked widget back its saved palette and font. It then recolours and refonts the new
 * widget only if CanChangeProps accepts its kind, the skip tag allows it and the handler does not
 * veto it. Every setter re-runs ChangeFocus on the current focus widget, so a changed setting
 * shows at once.
 */
#include "controls/EFocCol.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolTip>
#include <QTreeView>

namespace controls {

TEvFocusColor::TEvFocusColor(QWidget* owner)
    : QObject(owner), m_color(QToolTip::palette().color(QPalette::ToolTipBase)),
      m_font(owner ? owner->font() : QApplication::font())
{
    // Tree views and icon-mode list views stay unmarked until they are chosen. Because setControls
    // runs ChangeFocus, the widget focused at construction is marked right away.
    setControls({TEvFocusControl::fcEdit, TEvFocusControl::fcMemo, TEvFocusControl::fcComboBox,
                 TEvFocusControl::fcListBox, TEvFocusControl::fcRichEdit});
    // The connection ends with this object, so a destroyed component is never called.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { ChangeFocus(now); });
}

TEvFocusColor::~TEvFocusColor()
{
    m_marked = nullptr;
}

// Each kind sets the bit at its enumerator's position; for example fcComboBox (2) sets the value
// 4. The list replaces the earlier choice rather than adding to it.
void TEvFocusColor::setControls(std::initializer_list<TEvFocusControl> kinds)
{
    m_controls = 0;
    for (TEvFocusControl kind : kinds)
        m_controls |= 1u << int(kind);
    ChangeFocus(QApplication::focusWidget());
}

void TEvFocusColor::setChangeColor(bool on)
{
    m_changeColor = on;
    ChangeFocus(QApplication::focusWidget());
}

void TEvFocusColor::setChangeFont(bool on)
{
    m_changeFont = on;
    ChangeFocus(QApplication::focusWidget());
}

void TEvFocusColor::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    ChangeFocus(QApplication::focusWidget());
}

void TEvFocusColor::setFont(const QFont& font)
{
    m_font = font;
    ChangeFocus(QApplication::focusWidget());
}

void TEvFocusColor::setSpecialControls(const QStringList& classNames)
{
    m_specialControls = classNames;
    ChangeFocus(QApplication::focusWidget());
}

// Classes are tested most specific first. A QListView in icon mode counts as fcListView and any
// other QListView as fcListBox, while spin boxes count as edits. Any other widget is accepted only
// if its own most-derived class name is in specialControls; null gives false.
bool TEvFocusColor::CanChangeProps(const QWidget* control) const
{
    if (!control)
        return false;
    if (qobject_cast<const QTextEdit*>(control))
        return controls(TEvFocusControl::fcRichEdit);
    if (qobject_cast<const QPlainTextEdit*>(control))
        return controls(TEvFocusControl::fcMemo);
    if (qobject_cast<const QLineEdit*>(control) || qobject_cast<const QAbstractSpinBox*>(control))
        return controls(TEvFocusControl::fcEdit);
    if (qobject_cast<const QComboBox*>(control))
        return controls(TEvFocusControl::fcComboBox);
    if (const auto* list = qobject_cast<const QListView*>(control))
        return list->viewMode() == QListView::IconMode ? controls(TEvFocusControl::fcListView)
                                                       : controls(TEvFocusControl::fcListBox);
    if (qobject_cast<const QTreeView*>(control))
        return controls(TEvFocusControl::fcTreeView);
    return m_specialControls.contains(QString::fromLatin1(control->metaObject()->className()));
}

void TEvFocusColor::restoreMarked()
{
    // QPointer becomes null when the marked widget is destroyed, so a vanished control is skipped.
    if (m_marked) {
        m_marked->setPalette(m_savedPalette);
        m_marked->setFont(m_savedFont);
        m_marked->update();
    }
    m_marked = nullptr;
}

void TEvFocusColor::ChangeFocus(QWidget* now)
{
    restoreMarked();
    if (!CanChangeProps(now))
        return;
    if (!m_changeColor && !m_changeFont)
        return;
    // A skip tag of 0 disables this check. A widget whose Tag equals the skip tag is left
    // unmarked, and the handler is not asked about it.
    bool allow = !(m_skipTag != 0 && now->property("Tag").toInt() == m_skipTag);
    if (allow && m_onChangeControl)
        m_onChangeControl(*this, now, allow);
    if (!allow)
        return;
    m_marked = now;
    // Saved with their resolve masks, so that giving them back restores inheritance too.
    m_savedPalette = now->palette();
    m_savedPalette.setResolveMask(now->testAttribute(Qt::WA_SetPalette) ? now->palette().resolveMask() : 0);
    m_savedFont = now->font();
    if (!now->testAttribute(Qt::WA_SetFont))
        m_savedFont.setResolveMask(0);
    // Only the Base and Button roles take Color; the other roles keep the widget's current
    // palette.
    if (m_changeColor) {
        QPalette pal = now->palette();
        pal.setColor(QPalette::Base, m_color);
        pal.setColor(QPalette::Button, m_color);
        now->setPalette(pal);
    }
    if (m_changeFont)
        now->setFont(m_font);
    now->update();
}

} // namespace controls
