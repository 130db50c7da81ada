/*
 * Drives the date and number edits, their calendar and calculator, and the focus-colour marker
 * through real keys, clicks and focus changes in a shown, active window. Each test builds a Form,
 * adds its widgets, shows it, and then moves the focus with focus(), whose short wait lets the
 * focus-in and focus-out handlers run before the checks. Data-aware edits are bound to the
 * one-record dataset from makeDataSet. A RecordingMessageService made in a test is where the beeps
 * and messages from that point on are counted.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/DateRules.h"
#include "controls/EDBDate.h"
#include "controls/EDBNum.h"
#include "controls/EDateEd.h"
#include "controls/EFocCol.h"
#include "controls/EntradaCampo.h"
#include "data/ClientDataSet.h"
#include "port/MessageService.h"
#include "ValorDataDataSet.h"

using namespace controls;

namespace {

// A small window with the widgets under test, active and focusable offscreen.
class Form {
public:
    // A QVBoxLayout built with the window as its parent becomes the window's layout, so the window
    // owns and deletes it.
    Form() { m_layout = new QVBoxLayout(&m_window); }
    // Reparents the widget to the window, which then owns and deletes it, and returns the same
    // pointer with its own type so the test keeps the derived API.
    template <typename T> T* add(T* widget)
    {
        widget->setParent(&m_window);
        m_layout->addWidget(widget);
        return widget;
    }
    void show()
    {
        m_window.show();
        // Keyboard focus only reaches widgets of the active window, so the window is activated
        // explicitly and the test waits until the platform reports it active.
        QApplication::setActiveWindow(&m_window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    }
    QWidget& window() { return m_window; }

private:
    QWidget m_window;
    // Not owned here: the window deletes the layout it was installed on.
    QVBoxLayout* m_layout = nullptr;
};

void focus(QWidget* w)
{
    // Tab is the reason given because the edits can react differently to the reason the focus
    // arrived for, such as selecting the whole text.
    w->setFocus(Qt::TabFocusReason);
    // The short wait processes the queued focus events, so the focus-out of the previously focused
    // edit (validation, writing the field) has run before the caller checks.
    QTest::qWait(5);
}

data::ClientDataSet makeDataSet()
{
    // Gives VALOR 12.34 and DATA 2019-03-01; the tests expect the edits to show these as 12,34 and
    // 01/03/2019.
    return controlstest::valorDataDataSet(u"12.34", QDate(2019, 3, 1));
}

} // namespace

// Starts on 2020-01-31 and chains the steps, each from the previous result: a day, a week, a
// month, Shift a year, Ctrl ten years, ending on 2029-03-07.
TEST(Calendar, KeysAndModifiersMoveByDayMonthYearAndTenYears)
{
    TFrmDateEdCal calendar(nullptr);
    calendar.setActiveDate(QDate(2020, 1, 31));
    calendar.show();
    QApplication::setActiveWindow(&calendar);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&calendar));
    QTableWidget* grid = calendar.grid();
    grid->setFocus();

    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QDate expected;
    };
    const std::vector<Step> steps = {
        {Qt::Key_Right, Qt::NoModifier, QDate(2020, 2, 1)},         // a day, into the next month
        {Qt::Key_Left, Qt::NoModifier, QDate(2020, 1, 31)},         // and back
        {Qt::Key_Down, Qt::NoModifier, QDate(2020, 2, 7)},          // a week
        {Qt::Key_PageDown, Qt::NoModifier, QDate(2020, 3, 7)},      // a month
        {Qt::Key_PageUp, Qt::ShiftModifier, QDate(2019, 3, 7)},     // a year
        {Qt::Key_PageDown, Qt::ControlModifier, QDate(2029, 3, 7)}, // ten years
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.expected.toString(Qt::ISODate).toStdString());
        QTest::keyClick(grid, step.key, step.modifiers);
        EXPECT_EQ(calendar.activeDate(), step.expected);
        // Grid cells run row by row in weeks of seven from the day firstGridDay gives for the
        // date's grid; for example, an offset of 10 days means row 1, column 3.
        const int offset = int(firstGridDay(step.expected).daysTo(step.expected));
        EXPECT_EQ(grid->currentRow(), offset / 7);
        EXPECT_EQ(grid->currentColumn(), offset % 7);
    }
    // The title is the month's name in Portuguese, a slash and the year of the active date.
    EXPECT_EQ(calendar.title(), QStringLiteral("Março/2029"));

    // The up-down arrows take the modifiers of the click.
    calendar.setActiveDate(QDate(2020, 1, 31));
    auto* right = calendar.findChild<QToolButton*>(QStringLiteral("UpDownMonthRight"));
    auto* left = calendar.findChild<QToolButton*>(QStringLiteral("UpDownMonthLeft"));
    QTest::mouseClick(right, Qt::LeftButton);
    // One month on from 31 January lands on the last day of February, which is the 29th in the
    // leap year 2020.
    EXPECT_EQ(calendar.activeDate(), QDate(2020, 2, 29));
    QTest::mouseClick(right, Qt::LeftButton, Qt::ControlModifier);
    // Ctrl on the arrow moves ten years from 2020-02-29; 2030 has no 29 February, so the day
    // becomes the 28th.
    EXPECT_EQ(calendar.activeDate(), QDate(2030, 2, 28));
    QTest::mouseClick(left, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(calendar.activeDate(), QDate(2029, 2, 28));

    QSignalSpy picked(&calendar, &TFrmDateEdCal::datePicked);
    // Return picks the active date: datePicked is emitted once with that date and the calendar
    // hides.
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.at(0).at(0).toDate(), QDate(2029, 2, 28));
    EXPECT_FALSE(calendar.isVisible());
}

TEST(Calendar, ForgetsItsOwnerWhenTheOwnerIsDestroyed)
{
    auto* owner = new QLineEdit;
    TFrmDateEdCal calendar(nullptr);
    calendar.setOwnerEdit(owner);
    // The calendar must notice the owner's destruction and drop its pointer, since pick() would
    // otherwise reach a deleted edit.
    delete owner;
    EXPECT_EQ(calendar.ownerEdit(), nullptr);
    calendar.pick(); // must not touch the destroyed owner
}

TEST(DateEdit, LeavingCompletesTheDateOrRefusesIt)
{
    port::RecordingMessageService messages;
    Form form;
    auto* edit = form.add(new TEvDateEdit);
    auto* other = form.add(new QLineEdit);
    form.show();

    focus(edit);
    // Day 15, month 06 and a two-digit year 20, completed on leaving with the current century; in
    // 2024 the century is 2000, giving 2020-06-15, and the text shows the four-digit year.
    QTest::keyClicks(edit, QStringLiteral("150620"));
    focus(other);
    const int century = QDate::currentDate().year() / 100 * 100;
    EXPECT_EQ(edit->DateValue(), QDate(century + 20, 6, 15));
    EXPECT_EQ(edit->text(), QStringLiteral("15/06/%1").arg(century + 20));

    edit->setAssumeDefault(false);
    focus(edit);
    // 31 February 2020 does not exist; without the assumed default the edit refuses it on leaving.
    QTest::keyClicks(edit, QStringLiteral("31022020"));
    focus(other);
    // The extra wait lets the edit take the focus back and select its text before the beep, the
    // focus and the selection are checked.
    QTest::qWait(10);
    EXPECT_EQ(messages.beeps(), 1);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), edit->displayText());

    edit->setAssumeDefault(true);
    // With the default assumed, the same refused text is accepted on leaving as 29 February, the
    // last day of that month in 2020.
    focus(other);
    EXPECT_EQ(edit->DateValue(), QDate(2020, 2, 29));

    // "." moves on as the separator; "00/00/0000" is the empty date.
    focus(edit);
    // Day 1 and month 2 are typed as single digits, each closed by the dot.
    QTest::keyClicks(edit, QStringLiteral("1.2.2021"));
    focus(other);
    EXPECT_EQ(edit->DateValue(), QDate(2021, 2, 1));
    edit->setDateText(QStringLiteral("00/00/0000"));
    EXPECT_TRUE(edit->GetDateEmpty());
    EXPECT_EQ(edit->DateText(), QStringLiteral("00/00/0000"));
    EXPECT_EQ(edit->text(), QString());
}

TEST(DateEdit, EnterGoesToTheFormAndCOpensTheCalendarHandler)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = new TEvDateEdit(&dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    layout->addWidget(edit);
    layout->addWidget(ok);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QSignalSpy clicked(ok, &QPushButton::clicked);
    QSignalSpy button(edit, &EvDateEditBase::btnClick);
    focus(edit);
    // With no handler connected, C only emits btnClick and leaves the date empty.
    QTest::keyClick(edit, Qt::Key_C);
    EXPECT_EQ(button.count(), 1);
    EXPECT_EQ(edit->DateValue(), QDate());
    // The edit does not consume Return, so the dialog's default button is clicked.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 1);
}

TEST(DateEdit, DigitsTypedAfterAClickInTheEmptyMaskAreKept)
{
    Form form;
    auto* edit = form.add(new TEvDateEdit);
    auto* other = form.add(new QLineEdit);
    form.show();
    focus(edit);
    // The focused edit shows its empty mask; a click at its right end lands beyond it.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 30, edit->height() / 2));
    QTest::keyClicks(edit, QStringLiteral("15062021"));
    focus(other);
    EXPECT_EQ(edit->DateValue(), QDate(2021, 6, 15));
}

TEST(DateEdit, EnteringSelectsTheDateAndTheWindowsReturnLeavesTheCursor)
{
    data::ClientDataSet ds = makeDataSet();
    Form form;
    auto* edit = form.add(new TEvDateEdit);
    auto* dbEdit = form.add(new TEvDBDateEdit);
    auto* other = form.add(new QLineEdit);
    dbEdit->setDataSource(&ds);
    dbEdit->setDataField(QStringLiteral("DATA"));
    form.show();
    edit->setDateValue(QDate(2019, 5, 12));
    // The same checks run on the plain edit and on the data-aware one, through their common
    // QLineEdit base.
    for (QLineEdit* e : {static_cast<QLineEdit*>(edit), static_cast<QLineEdit*>(dbEdit)}) {
        SCOPED_TRACE(e->metaObject()->className());
        focus(other);
        // The program enters the edit: the date is selected whole, and typed over.
        focarCampo(*e);
        EXPECT_EQ(e->selectedText(), e->text());
        QTest::keyClicks(e, QStringLiteral("28022019"));
        EXPECT_EQ(e->text(), QStringLiteral("28/02/2019"));
        // Another window for a while: the cursor stays inside the date.
        e->setCursorPosition(4);
        // A second top-level window for each pass; it is destroyed at the end of the pass.
        QWidget outra;
        outra.show();
        QApplication::setActiveWindow(&outra);
        QApplication::processEvents();
        // Coming back by window activation must neither select the text nor move the cursor,
        // unlike entering through focarCampo.
        QApplication::setActiveWindow(&form.window());
        QApplication::processEvents();
        ASSERT_TRUE(e->hasFocus());
        EXPECT_FALSE(e->hasSelectedText());
        EXPECT_EQ(e->cursorPosition(), 4);
    }
    focus(other);
    // Leaving the edits stores the typed date: the plain edit in its value, the data-aware one in
    // the DATA field.
    EXPECT_EQ(edit->DateValue(), QDate(2019, 2, 28));
    EXPECT_EQ(ds.value(QStringLiteral("DATA")).toDate(), QDate(2019, 2, 28));
}

TEST(DBDateEdit, WritesTheFieldOnLeaving)
{
    data::ClientDataSet ds = makeDataSet();
    Form form;
    auto* edit = form.add(new TEvDBDateEdit);
    auto* other = form.add(new QLineEdit);
    edit->setDataSource(&ds);
    edit->setDataField(QStringLiteral("DATA"));
    form.show();
    EXPECT_EQ(edit->text(), QStringLiteral("01/03/2019"));
    // The bound edit reports itself read-only while it has no focus; once focused, typing is taken
    // and the first key puts the dataset into Edit.
    EXPECT_TRUE(edit->isReadOnly());

    focus(edit);
    QTest::keyClicks(edit, QStringLiteral("15062019"));
    EXPECT_EQ(ds.state(), data::ClientDataSet::State::Edit);
    focus(other);
    EXPECT_EQ(ds.value(QStringLiteral("DATA")).toDate(), QDate(2019, 6, 15));

    focus(edit);
    // Eight zeros make the empty date, which is written as a null field and shown as empty text.
    QTest::keyClicks(edit, QStringLiteral("00000000"));
    focus(other);
    EXPECT_TRUE(ds.value(QStringLiteral("DATA")).isNull());
    EXPECT_EQ(edit->text(), QString());
}

TEST(DBDateEdit, TextKeepsEveryPositionOfTheMask)
{
    data::ClientDataSet ds = makeDataSet();
    Form form;
    auto* edit = form.add(new TEvDBDateEdit);
    auto* other = form.add(new QLineEdit);
    // Without a bound field there is no mask, so Text() gives an empty string.
    EXPECT_EQ(edit->Text(), QString()); // no field: no mask
    edit->setDataSource(&ds);
    edit->setDataField(QStringLiteral("DATA"));
    form.show();
    EXPECT_EQ(edit->Text(), QStringLiteral("01/03/2019"));

    // Typed in part: the month and year still stand at characters 4-5 and 7-10.
    focus(edit);
    QTest::keyClicks(edit, QStringLiteral("15"));
    // Unlike text(), Text() keeps the blanks of the untyped positions, so day, month and year keep
    // their places.
    EXPECT_EQ(edit->Text(), QStringLiteral("15/  /    "));

    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("00000000"));
    focus(other);
    EXPECT_TRUE(ds.value(QStringLiteral("DATA")).isNull());
    EXPECT_EQ(edit->Text(), QStringLiteral("  /  /    "));
    // Trimming removes only the outer blanks and leaves both slashes with the blanks between them.
    EXPECT_EQ(edit->Text().trimmed(), QStringLiteral("/  /"));
}

TEST(DBNumEdit, KeysSignRangeAndDisplay)
{
    port::RecordingMessageService messages;
    data::ClientDataSet ds = makeDataSet();
    Form form;
    auto* edit = form.add(new TEvDBNumEdit);
    auto* other = form.add(new QLineEdit);
    edit->setDataSource(&ds);
    edit->setDataField(QStringLiteral("VALOR"));
    form.show();
    EXPECT_EQ(edit->text(), QStringLiteral("12,34"));

    focus(edit);
    edit->setCursorPosition(int(edit->text().size()));
    // With the cursor after the two decimals of 12,34, a third decimal digit is refused with a
    // beep and the text is unchanged.
    QTest::keyClick(edit, Qt::Key_5);
    EXPECT_EQ(messages.beeps(), 1); // past the decimals
    EXPECT_EQ(edit->text(), QStringLiteral("12,34"));
    // Minus toggles the sign wherever the cursor is; the first change also puts the dataset into
    // Edit.
    QTest::keyClick(edit, Qt::Key_Minus);
    EXPECT_EQ(edit->text(), QStringLiteral("-12,34"));
    EXPECT_EQ(ds.state(), data::ClientDataSet::State::Edit);
    QTest::keyClick(edit, Qt::Key_Minus);
    EXPECT_EQ(edit->text(), QStringLiteral("12,34"));
    // A letter is refused with a beep, the second counted beep.
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(messages.beeps(), 2);

    // Out of range: beep, text selected, focus kept, field untouched.
    edit->setMinValue(port::Decimal::fromInt(1));
    edit->setMaxValue(port::Decimal::fromInt(10));
    edit->selectAll();
    // 11 is above the maximum of 10, so leaving beeps, keeps the focus and leaves the field at
    // 12.34.
    QTest::keyClicks(edit, QStringLiteral("11"));
    focus(other);
    QTest::qWait(10);
    EXPECT_EQ(messages.beeps(), 3);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(ds.value(QStringLiteral("VALOR")).toDecimal(), *port::Decimal::parse(u"12.34"));

    // Esc shows the field's value again.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), QStringLiteral("12,34"));

    edit->setMaxValue(port::Decimal::fromInt(2000000));
    edit->selectAll();
    // The maximum is raised to 2000000 so that 1234567,5 is accepted; the display then groups
    // thousands with dots and pads to two decimals.
    QTest::keyClicks(edit, QStringLiteral("1234567,5"));
    focus(other);
    EXPECT_EQ(ds.value(QStringLiteral("VALOR")).toDecimal(), *port::Decimal::parse(u"1234567.5"));
    EXPECT_EQ(edit->text(), QStringLiteral("1.234.567,50"));
    // Turning the separator off reformats the shown text at once.
    edit->setShowSeparator(false);
    EXPECT_EQ(edit->text(), QStringLiteral("1234567,50"));
}

TEST(DBNumEdit, NumberFieldRightAlignedAndWrittenOnRequest)
{
    data::ClientDataSet ds = makeDataSet();
    Form form;
    auto* edit = form.add(new TEvDBNumEdit);
    form.add(new QLineEdit);
    // Unbound the edit is left-aligned; binding it to the numeric VALOR field right-aligns it.
    EXPECT_TRUE(edit->alignment() & Qt::AlignLeft);
    edit->setDataSource(&ds);
    edit->setDataField(QStringLiteral("VALOR"));
    EXPECT_TRUE(edit->alignment() & Qt::AlignRight);
    form.show();

    // A form saving while the edit still has the focus asks it for its value.
    focus(edit);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("7,5"));
    ASSERT_TRUE(edit->UpdateData());
    EXPECT_EQ(ds.value(QStringLiteral("VALOR")).toDecimal(), *port::Decimal::parse(u"7.5"));

    // Made here, so only the beep of the failing UpdateData below is counted.
    port::RecordingMessageService messages;
    edit->setMinValue(port::Decimal::fromInt(10));
    edit->setMaxValue(port::Decimal::fromInt(20));
    // 7,5 is below the new minimum of 10: UpdateData returns false, beeps once and leaves the
    // field at 7.5.
    EXPECT_FALSE(edit->UpdateData());
    EXPECT_EQ(messages.beeps(), 1);
    EXPECT_EQ(ds.value(QStringLiteral("VALOR")).toDecimal(), *port::Decimal::parse(u"7.5"));

    // Pasted and dropped text never bypasses the number rules.
    EXPECT_FALSE(edit->acceptDrops());
    QApplication::clipboard()->setText(QStringLiteral("R$ 1.234,567"));
    // Pasting keeps only the number: the currency sign and the thousands dot go, and 1234,567 is
    // rounded to two decimals as 1234,57.
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("1234,57"));
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    // Text with no number in it pastes as 0.
    EXPECT_EQ(edit->text(), QStringLiteral("0"));
}

TEST(DBNumEdit, CalculatorGivesItsResultToTheEdit)
{
    data::ClientDataSet ds = makeDataSet();
    Form form;
    auto* edit = form.add(new TEvDBNumEdit);
    form.add(new QLineEdit);
    edit->setDataSource(&ds);
    edit->setDataField(QStringLiteral("VALOR"));
    edit->setShowButton(true);
    form.show();
    focus(edit);
    // With the button shown, C opens the calculator, which starts from the edit's display, 12,34.
    QTest::keyClick(edit, Qt::Key_C);
    TFrmDBNumEdCalc* calc = edit->calculator();
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(calc->display(), QStringLiteral("12,34"));
    // Keys go straight to EvalKey: times, 2, equals gives 24,68.
    for (QChar k : QStringLiteral("*2="))
        calc->EvalKey(k);
    EXPECT_EQ(calc->display(), QStringLiteral("24,68"));
    // The o key hands the calculator's result to the edit's text.
    calc->EvalKey(u'o');
    EXPECT_EQ(edit->text(), QStringLiteral("24,68"));
}

TEST(FocusColor, MarksOneControlAtATimeAndRestoresIt)
{
    Form form;
    auto* first = form.add(new QLineEdit);
    auto* second = form.add(new QLineEdit);
    auto* memo = form.add(new QPlainTextEdit);
    auto* button = form.add(new QPushButton(QStringLiteral("Botão")));
    auto* skipped = form.add(new QLineEdit);
    // The marker skips any control whose Tag property equals the skip tag set below.
    skipped->setProperty("Tag", 99);
    form.show();
    const QColor normal = first->palette().color(QPalette::Base);
    // Kept because a marked button has its Button colour changed, not its Base colour; restoring
    // it is checked after the refused change.
    const QColor normalButton = button->palette().color(QPalette::Button);
    TEvFocusColor marker(&form.window());
    marker.setSkipTag(99);
    const QColor mark = marker.color();
    // The mark must differ from the normal Base colour, or the colour checks below could not tell
    // marked from unmarked.
    ASSERT_NE(mark, normal);

    focus(first);
    EXPECT_EQ(first->palette().color(QPalette::Base), mark);
    EXPECT_EQ(marker.markedControl(), first);
    focus(second);
    EXPECT_EQ(first->palette().color(QPalette::Base), normal);
    // Unmarking resets the palette rather than setting the old colour again, so the widget no
    // longer carries an explicit palette.
    EXPECT_FALSE(first->testAttribute(Qt::WA_SetPalette));
    EXPECT_EQ(second->palette().color(QPalette::Base), mark);
    focus(button);
    EXPECT_EQ(second->palette().color(QPalette::Base), normal);
    // By default a push button is not marked; the previous control is still restored.
    EXPECT_EQ(marker.markedControl(), nullptr);
    focus(skipped);
    EXPECT_EQ(marker.markedControl(), nullptr);

    // Limited to the edit kind, the plain-text memo is no longer marked.
    marker.setControls({TEvFocusControl::fcEdit});
    focus(memo);
    EXPECT_EQ(marker.markedControl(), nullptr);
    // Special controls are named by class, so QPushButton now marks the button.
    marker.setSpecialControls({QStringLiteral("QPushButton")});
    focus(button);
    EXPECT_EQ(marker.markedControl(), button);

    bool asked = false;
    marker.setOnChangeControl([&](TEvFocusColor&, QWidget*, bool& allow) {
        asked = true;
        // Refusing the change leaves nothing marked and still restores the button's colour.
        allow = false;
    });
    focus(first);
    EXPECT_TRUE(asked);
    EXPECT_EQ(marker.markedControl(), nullptr);
    EXPECT_EQ(button->palette().color(QPalette::Button), normalButton);

    marker.setOnChangeControl({});
    focus(second);
    // The marker must drop a marked control that is deleted, rather than keep a dangling pointer
    // to it.
    delete second; // the marked control goes away: simply forgotten
    EXPECT_EQ(marker.markedControl(), nullptr);
}
