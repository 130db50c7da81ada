#pragma once

#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

class QFocusEvent;
class QLabel;
class QTableWidget;

namespace controls {

// The small button inside the own edits (calendar, calculator): a flat square that draws two
// one-pixel frames while it is up.
class TEvBtnDateEdit : public QToolButton {
    Q_OBJECT
public:
    enum class Glyph { Calendar, Calculator };
    explicit TEvBtnDateEdit(Glyph glyph, QWidget* parent = nullptr);

    // Shows the button as a square at the right end of its edit (the parent), inside a
    // two-pixel margin, and keeps the text clear of it; hidden, the text has the whole width.
    void placeInEdit(QLineEdit& edit, bool shown);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Glyph m_glyph;
};

// Another window (the calendar, the calculator, a message) taking the focus is not leaving
// an own edit.
bool focusStaysInEdit(const QFocusEvent* event);

// The up-down arrows of the calendar title: remembers the keyboard modifiers of the click
// that pressed them, as the step depends on them.
class TEvCalendarArrow : public QToolButton {
    Q_OBJECT
public:
    using QToolButton::QToolButton;
    Qt::KeyboardModifiers clickModifiers() const { return m_modifiers; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Qt::KeyboardModifiers m_modifiers;
};

// The pop-up month calendar of the date edits: borderless, on top, 179 x 131; a title with the
// month, the up-down arrows (month; Shift: year; Ctrl: ten years) and a close button; a grid of
// six weeks from Sunday. In the grid the arrow keys move by day and week, PageUp/PageDown act
// as the up-down arrows (with the same modifiers), Enter or a double click picks the date, Esc
// closes. The owner edit is held weakly: once destroyed it is never used.
class TFrmDateEdCal : public QDialog {
    Q_OBJECT
public:
    explicit TFrmDateEdCal(QWidget* owner);

    void setOwnerEdit(QWidget* owner) { m_ownerEdt = owner; }
    QWidget* ownerEdit() const { return m_ownerEdt; }
    void setAutoHide(bool on) { m_autoHide = on; }
    void setActiveDate(const QDate& date);
    const QDate& activeDate() const { return m_activeDate; }

    void MonthChanged();
    void UpDownMonthClick(int step, Qt::KeyboardModifiers modifiers);
    void pick();

    QTableWidget* grid() const { return m_grid; }
    QString title() const;

signals:
    void datePicked(const QDate& date);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void cellChanged(int row, int column);
    void paintTitle(bool active);

    QPointer<QWidget> m_ownerEdt;
    QDate m_activeDate;
    bool m_changingCel = false;
    bool m_autoHide = true;
    QLabel* m_title = nullptr;
    QTableWidget* m_grid = nullptr;
    QPoint m_lastPos;
};

// What the two date edits share: the calendar button, the mask built from Century and BaseChar,
// the key rules (Enter and Esc go on to the form, "C" opens the calendar, "." types the
// separator), the century pivot and the repair of impossible dates, the refusal of a bad date
// (dateError(), or a beep when nothing listens; the text selected; the focus kept), and a paste
// by any road taking the whole date a text names or nothing (ColagemCampo.h).
class EvDateEditBase : public QLineEdit {
    Q_OBJECT
public:
    explicit EvDateEditBase(QWidget* parent = nullptr);

    bool assumeDefault() const { return m_assumeDefault; }
    void setAssumeDefault(bool on) { m_assumeDefault = on; }
    bool autoHideCalendar() const { return m_autoHideCalendar; }
    void setAutoHideCalendar(bool on) { m_autoHideCalendar = on; }
    QChar baseChar() const { return m_baseChar; }
    void setBaseChar(QChar c);
    bool century() const { return m_century; }
    void setCentury(bool on);
    int overCentury() const { return m_overCentury; }
    void setOverCentury(int pivot) { m_overCentury = std::clamp(pivot, 0, 99); }
    bool showButton() const { return m_showButton; }
    void setShowButton(bool on);
    bool enabledBtn() const;
    void setEnabledBtn(bool on);
    const QString& hintBtn() const { return m_hintBtn; }
    void setHintBtn(const QString& hint);

    QString GetEditMask() const;
    QString GetFormatMask() const;
    virtual QDate GetDateValue() const = 0;
    bool GetDateEmpty() const { return !GetDateValue().isValid(); }
    // The text as the forms read it: while the date mask applies, every position kept, the
    // untyped digits as blanks ("15/06/2019", "15/  /    ", "  /  /    " for an empty date), so
    // that the day, month and year stand at characters 1-2, 4-5 and 7-10; without the mask,
    // text() as it stands.
    virtual QString Text() const;

    TEvBtnDateEdit* button() const { return m_button; }
    TFrmDateEdCal* calendar() const { return m_calendar; }
    void ButtonClick();
    virtual void ShowCalendar() = 0;

signals:
    void btnClick();  // replaces the calendar when connected
    void dateError(); // replaces the beep when connected
    void exited();    // the edit was left with an accepted date

protected:
    // Normalised text of the edit (digits and separators, the year completed).
    QString normalisedText() const;
    // "  /  /    " (or "  /  /  " without Century): an empty date under the mask.
    QString blankMaskText() const;
    // The normalised text as leaving the edit judges it.
    struct TextCheck {
        QString normalised;
        bool empty = false; // no digit 1..9 at all
        bool valid = false; // a real date
    };
    TextCheck checkText() const;
    void DateError();
    TFrmDateEdCal* prepareCalendar(const QDate& date);
    virtual void settingsChanged() {}
    void keyPressEvent(QKeyEvent* event) override;
    // A key that may change the value: the data-aware edit enters edit mode first.
    virtual bool beforeEditingKey() { return true; }
    virtual void escapePressed() {}
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_assumeDefault = true;
    bool m_autoHideCalendar = true;
    QChar m_baseChar = u'_';
    bool m_century = true;
    int m_overCentury = 0;
    bool m_showButton = false;
    QString m_hintBtn;
    TEvBtnDateEdit* m_button = nullptr;
    TFrmDateEdCal* m_calendar = nullptr;
};

// A date edit holding its own value (DateValue; a null date is the empty date, shown as
// nothing and read as "00/00/0000" through DateText). The calendar opens modally.
class TEvDateEdit : public EvDateEditBase {
    Q_OBJECT
public:
    explicit TEvDateEdit(QWidget* parent = nullptr);

    QDate DateValue() const { return m_date; }
    void setDateValue(const QDate& date);
    QString DateText() const;
    void setDateText(const QString& text);
    QDate GetDateValue() const override { return m_date; }
    void ShowCalendar() override;

signals:
    void changed();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void settingsChanged() override;

private:
    void setMask();
    void dateChange();
    void textEdited(const QString& text);

    QDate m_date;
    bool m_focusedState = false;
    bool m_settingMask = false;
};

} // namespace controls
