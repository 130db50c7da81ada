#pragma once

#include <functional>

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QStringList>

class QWidget;

namespace controls {

enum class TEvFocusControl { fcEdit, fcMemo, fcComboBox, fcListBox, fcRichEdit, fcTreeView, fcListView };

// Marks the control holding the keyboard focus: when the focus moves, the control marked
// before gets its own colour and font back, and the new one, when of a chosen kind, takes
// Color (the tooltip background by default) and Font. One instance serves the whole
// application; at most one control is marked at a time. Destroying the marked control simply
// forgets it. UI thread only.
class TEvFocusColor : public QObject {
    Q_OBJECT
public:
    // `owner` gives the initial font (and owns the component).
    explicit TEvFocusColor(QWidget* owner);
    ~TEvFocusColor() override;

    bool changeColor() const { return m_changeColor; }
    void setChangeColor(bool on);
    bool changeFont() const { return m_changeFont; }
    void setChangeFont(bool on);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    const QFont& font() const { return m_font; }
    void setFont(const QFont& font);
    bool controls(TEvFocusControl kind) const { return m_controls & (1u << int(kind)); }
    void setControls(std::initializer_list<TEvFocusControl> kinds);
    int skipTag() const { return m_skipTag; }
    void setSkipTag(int tag) { m_skipTag = tag; }
    const QStringList& specialControls() const { return m_specialControls; }
    void setSpecialControls(const QStringList& classNames);
    // Asked before a control is marked; setting `allow` to false leaves it unmarked.
    using ChangingHandler = std::function<void(TEvFocusColor&, QWidget*, bool& allow)>;
    void setOnChangeControl(ChangingHandler handler) { m_onChangeControl = std::move(handler); }

    QWidget* markedControl() const { return m_marked; }
    bool CanChangeProps(const QWidget* control) const;
    void ChangeFocus(QWidget* now);

private:
    void restoreMarked();

    bool m_changeColor = true;
    bool m_changeFont = true;
    QColor m_color;
    unsigned m_controls = 0;
    QFont m_font;
    int m_skipTag = 0;
    QStringList m_specialControls;
    ChangingHandler m_onChangeControl;

    QPointer<QWidget> m_marked;
    QPalette m_savedPalette;
    QFont m_savedFont;
};

} // namespace controls
