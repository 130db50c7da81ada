/*
 * Builds the own date edits: a small button drawn inside the edit, a borderless pop-up month
 * calendar, the behaviour both date edits share, and the date edit that keeps its own value. A
 * click on the button, or the "C" key, goes to ButtonClick. That emits btnClick when something
 * listens, otherwise it calls ShowCalendar. ShowCalendar takes the single reused calendar from
 * prepareCalendar, runs it modally and feeds datePicked into setDateValue. Entering the edit
 * applies the input mask. Leaving it normalises and checks the text, then either accepts the date
 * and emits exited, or calls DateError, which takes the focus back on the next event-loop turn.
 * m_settingMask keeps the code's own rewrites of the text from overwriting m_date.
 */
#include "controls/EDateEd.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "controls/ColagemCampo.h"
#include "controls/DateRules.h"
#include "controls/EntradaCampo.h"
#include "port/MessageService.h"
#include "port/PtBr.h"

namespace controls {

namespace {

constexpr QChar kSeparator = port::PtBr::kDateSeparator;
// The calendar's fixed size. prepareCalendar also uses it to test whether the calendar fits to the
// right of and below the edit.
constexpr int kCalendarWidth = 179;
constexpr int kCalendarHeight = 131;

// Draws a 9 x 9 page centred in r, with a coloured band along the top and a grid of dots. When
// disabled, everything is drawn in grey.
void drawCalendarGlyph(QPainter& p, const QRect& r, bool enabled)
{
    const QColor ink = enabled ? QColor(0, 0, 128) : QColor(160, 160, 160);
    QRect page(0, 0, 9, 9);
    page.moveCenter(r.center());
    p.fillRect(page, Qt::white);
    p.setPen(ink);
    p.drawRect(page);
    // The width is one more than the page's, because a stroked QRect covers size plus the pen
    // width (10 pixels here), so the band also covers the right border.
    p.fillRect(QRect(page.left(), page.top(), page.width() + 1, 3), enabled ? QColor(192, 0, 0) : ink);
    // For a page whose top is t and bottom is t+8, the rows are t+5 and t+7, and the columns are
    // left+2, +4 and +6: two rows of three dots.
    for (int y = page.top() + 5; y < page.bottom(); y += 2) {
        for (int x = page.left() + 2; x < page.right(); x += 2)
            p.drawPoint(x, y);
    }
}

// Draws an 8 x 10 body with a display strip 5 x 2 pixels at its top-left and two rows of three key
// dots below it. The disabled state is all grey, as for the calendar glyph.
void drawCalculatorGlyph(QPainter& p, const QRect& r, bool enabled)
{
    const QColor ink = enabled ? Qt::black : QColor(160, 160, 160);
    QRect body(0, 0, 8, 10);
    body.moveCenter(r.center());
    p.setPen(ink);
    p.drawRect(body);
    p.fillRect(QRect(body.left() + 2, body.top() + 2, 5, 2), enabled ? QColor(0, 128, 0) : ink);
    for (int y = body.top() + 5; y < body.bottom(); y += 2) {
        for (int x = body.left() + 2; x < body.right(); x += 2)
            p.drawPoint(x, y);
    }
}

} // namespace

TEvBtnDateEdit::TEvBtnDateEdit(Glyph glyph, QWidget* parent) : QToolButton(parent), m_glyph(glyph)
{
    // The button never takes the focus, so clicking it does not make the edit lose focus and run
    // its leave check.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setAutoRaise(false);
}

void TEvBtnDateEdit::placeInEdit(QLineEdit& edit, bool shown)
{
    if (!shown) {
        hide();
        edit.setTextMargins(0, 0, 0, 0);
        return;
    }
    // Uses a square two pixels smaller than the edit on every side. For example, an edit 21 pixels
    // high gets a 17-pixel button at x = width - 19, and the text keeps 19 pixels clear on the
    // right. The max() keeps the side from going negative for very low edits.
    const int side = std::max(0, edit.height() - 4);
    setGeometry(edit.width() - side - 2, 2, side, side);
    show();
    edit.setTextMargins(0, 0, side + 2, 0);
}

void TEvBtnDateEdit::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    const QPalette& pal = palette();
    p.fillRect(r, pal.color(QPalette::Button));
    // While up, the button gets a raised look from two nested frames: light and dark inside,
    // button colour and shadow outside. While down, it gets one dark outline and the glyph shifts
    // one pixel down and right.
    if (!isDown()) {
        auto frame = [&p](const QRect& f, const QColor& topLeft, const QColor& bottomRight) {
            p.setPen(topLeft);
            p.drawLine(f.topLeft(), f.topRight());
            p.drawLine(f.topLeft(), f.bottomLeft());
            p.setPen(bottomRight);
            p.drawLine(f.bottomLeft(), f.bottomRight());
            p.drawLine(f.topRight(), f.bottomRight());
        };
        frame(r.adjusted(0, 0, -1, -1), pal.color(QPalette::Button), pal.color(QPalette::Shadow));
        frame(r.adjusted(1, 1, -2, -2), pal.color(QPalette::Light), pal.color(QPalette::Dark));
    } else {
        p.setPen(pal.color(QPalette::Dark));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    const QRect glyph = isDown() ? r.translated(1, 1) : r;
    if (m_glyph == Glyph::Calendar)
        drawCalendarGlyph(p, glyph, isEnabled());
    else
        drawCalculatorGlyph(p, glyph, isEnabled());
}

void TEvCalendarArrow::mousePressEvent(QMouseEvent* event)
{
    m_modifiers = event->modifiers();
    QToolButton::mousePressEvent(event);
}

void TEvCalendarArrow::mouseReleaseEvent(QMouseEvent* event)
{
    // The modifiers are stored before the base handler runs, because QToolButton emits clicked
    // during its release handling. clickModifiers() therefore already holds the release's
    // modifiers when the click handlers read them.
    m_modifiers = event->modifiers();
    QToolButton::mouseReleaseEvent(event);
}

// --- calendar ---

TFrmDateEdCal::TFrmDateEdCal(QWidget* owner)
    : QDialog(owner, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool), m_ownerEdt(owner)
{
    setObjectName(QStringLiteral("FrmDateEdCal"));
    setFixedSize(kCalendarWidth, kCalendarHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 64));
    setPalette(pal);
    setAutoFillBackground(true);

    auto* back = new QFrame(this);
    back->setObjectName(QStringLiteral("PanBack"));
    back->setFrameShape(QFrame::Box);
    back->setLineWidth(1);
    back->setAutoFillBackground(true);
    back->setPalette(QApplication::palette());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(back);
    auto* layout = new QVBoxLayout(back);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    auto* titleBar = new QFrame(back);
    titleBar->setObjectName(QStringLiteral("PanMonth"));
    titleBar->setFixedHeight(16);
    titleBar->setAutoFillBackground(true);
    m_title = new QLabel(titleBar);
    m_title->setObjectName(QStringLiteral("LblMonth"));
    m_title->setGeometry(3, 0, 120, 16);
    auto* left = new TEvCalendarArrow(titleBar);
    left->setObjectName(QStringLiteral("UpDownMonthLeft"));
    left->setArrowType(Qt::LeftArrow);
    left->setGeometry(127, 2, 15, 13);
    auto* right = new TEvCalendarArrow(titleBar);
    right->setObjectName(QStringLiteral("UpDownMonthRight"));
    right->setArrowType(Qt::RightArrow);
    right->setGeometry(142, 2, 15, 13);
    auto* close = new QToolButton(titleBar);
    close->setObjectName(QStringLiteral("BtnClose"));
    close->setText(QStringLiteral("x"));
    close->setGeometry(159, 2, 15, 13);
    for (QToolButton* b : {static_cast<QToolButton*>(left), static_cast<QToolButton*>(right), close})
        b->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(titleBar);
    // The filters on the title bar and its label let eventFilter drag the borderless window by
    // them.
    titleBar->installEventFilter(this);
    m_title->installEventFilter(this);

    // Six rows of seven days. MonthChanged fills all 42 cells, and cellChanged reads each cell's
    // date back from Qt::UserRole.
    m_grid = new QTableWidget(6, 7, back);
    m_grid->setObjectName(QStringLiteral("StrGrid"));
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setDefaultSectionSize(25);
    m_grid->horizontalHeader()->setFixedHeight(15);
    m_grid->horizontalHeader()->setSectionsClickable(false);
    m_grid->verticalHeader()->setDefaultSectionSize(15);
    m_grid->verticalHeader()->setMinimumSectionSize(10);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->setShowGrid(false);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setTabKeyNavigation(true);
    for (int c = 0; c < 7; ++c) {
        // Sunday first; Qt numbers Monday 1 .. Sunday 7.
        auto* item = new QTableWidgetItem(port::PtBr::shortDayName(c == 0 ? 7 : c));
        m_grid->setHorizontalHeaderItem(c, item);
    }
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 7; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            m_grid->setItem(r, c, item);
        }
    }
    layout->addWidget(m_grid);
    // The grid's own filter catches its navigation keys. The viewport's filter only records press
    // positions, because eventFilter never moves the window from the viewport.
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);

    connect(left, &QToolButton::clicked, this,
            [this, left] { UpDownMonthClick(-1, left->clickModifiers()); });
    connect(right, &QToolButton::clicked, this,
            [this, right] { UpDownMonthClick(1, right->clickModifiers()); });
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    // This also fires when MonthChanged moves the current cell itself. cellChanged ignores those
    // calls while m_changingCel is set.
    connect(m_grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) { cellChanged(row, column); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int, int) { pick(); });

    // Today is the starting date, so the grid and title are filled before any setActiveDate call.
    m_activeDate = QDate::currentDate();
    paintTitle(false);
    MonthChanged();
}

QString TFrmDateEdCal::title() const
{
    return m_title->text();
}

void TFrmDateEdCal::setActiveDate(const QDate& date)
{
    // An invalid date falls back to today, so the grid always has a day to show.
    m_activeDate = date.isValid() ? date : QDate::currentDate();
    MonthChanged();
}

void TFrmDateEdCal::MonthChanged()
{
    // Each of the 42 cells gets the day number and its QDate. Days outside the active month are
    // greyed; within a 42-day span, equal month numbers can only mean the same month.
    const QDate first = firstGridDay(m_activeDate);
    const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
    const QColor text = palette().color(QPalette::Text);
    for (int i = 0; i < 42; ++i) {
        const QDate day = first.addDays(i);
        QTableWidgetItem* item = m_grid->item(i / 7, i % 7);
        item->setText(QString::number(day.day()));
        item->setData(Qt::UserRole, day);
        item->setForeground(day.month() == m_activeDate.month() ? text : grey);
    }
    m_title->setText(calendarTitle(m_activeDate));
    // The current cell is the active date's offset from the first grid day. For example, if the
    // first day is Sunday 26 May and the active date is 15 June, the offset is 20, giving row 2
    // and column 6.
    const int offset = int(first.daysTo(m_activeDate));
    // Without the flag, setCurrentCell would re-enter cellChanged, which could call MonthChanged
    // again.
    m_changingCel = true;
    m_grid->setCurrentCell(offset / 7, offset % 7);
    m_changingCel = false;
}

void TFrmDateEdCal::cellChanged(int row, int column)
{
    // A negative row or column means the current cell was cleared, and there is no date to read.
    if (m_changingCel || row < 0 || column < 0)
        return;
    const QDate day = m_grid->item(row, column)->data(Qt::UserRole).toDate();
    // Moving onto a greyed day from a neighbouring month makes that day active and redraws the
    // grid around its own month. A move within the month only changes m_activeDate.
    const bool otherMonth = day.month() != m_activeDate.month() || day.year() != m_activeDate.year();
    m_activeDate = day;
    if (otherMonth)
        MonthChanged();
}

void TFrmDateEdCal::UpDownMonthClick(int step, Qt::KeyboardModifiers modifiers)
{
    // stepCalendar derives the new active date from the step and the modifiers; the grid is then
    // redrawn around it.
    m_activeDate = stepCalendar(m_activeDate, step, modifiers);
    MonthChanged();
}

void TFrmDateEdCal::pick()
{
    const QDate date = m_activeDate;
    // Listeners get the date before accept() ends the modal exec in ShowCalendar.
    emit datePicked(date);
    accept();
}

bool TFrmDateEdCal::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Return, Enter, Escape and the page keys are consumed here so the grid does not act on
        // them as well. Other keys, such as the arrows, reach the grid's own navigation.
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            pick();
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            UpDownMonthClick(key->key() == Qt::Key_PageDown ? 1 : -1, key->modifiers());
            return true;
        default:
            break;
        }
    }
    // Dragging the borderless window by its title or grid.
    if (watched != m_grid &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The drag moves the window by the pointer's global movement. For example, a press at
        // (500, 300) followed by a move to (510, 296) shifts the window by (10, -4). The stored
        // point then follows the pointer.
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            m_lastPos = mouse->globalPosition().toPoint();
        } else if (event->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton) &&
                   watched != m_grid->viewport()) {
            const QPoint now = mouse->globalPosition().toPoint();
            move(pos() + now - m_lastPos);
            m_lastPos = now;
        }
    }
    // The base filter normally lets the event through, so presses still reach the arrows and the
    // close button.
    return QDialog::eventFilter(watched, event);
}

void TFrmDateEdCal::paintTitle(bool active)
{
    QWidget* bar = m_title->parentWidget();
    QPalette pal = bar->palette();
    if (active) {
        pal.setColor(QPalette::Window, QColor(43, 68, 83));
        pal.setColor(QPalette::WindowText, Qt::white);
    } else {
        // Inactive, the title takes the application's inactive highlight colours.
        pal.setColor(QPalette::Window,
                     QApplication::palette().color(QPalette::Inactive, QPalette::Highlight));
        pal.setColor(QPalette::WindowText,
                     QApplication::palette().color(QPalette::Inactive, QPalette::HighlightedText));
    }
    bar->setPalette(pal);
    m_title->setPalette(pal);
}

void TFrmDateEdCal::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    paintTitle(isActiveWindow());
    // Losing activation closes the calendar only when auto-hide is on. The check is deferred one
    // event-loop turn and repeated, so a window that is active again by then stays open.
    if (!isActiveWindow() && m_autoHide && isVisible())
        QTimer::singleShot(0, this, [this] {
            if (!isActiveWindow())
                reject();
        });
}

// --- shared edit ---

EvDateEditBase::EvDateEditBase(QWidget* parent) : QLineEdit(parent)
{
    // The calendar button starts hidden and is placed only by setShowButton and resizeEvent.
    m_button = new TEvBtnDateEdit(TEvBtnDateEdit::Glyph::Calendar, this);
    m_button->setObjectName(QStringLiteral("BtnCalendar"));
    m_button->hide();
    connect(m_button, &QToolButton::clicked, this, &EvDateEditBase::ButtonClick);
    // A click beyond what is typed puts the cursor where the next digit is kept.
    cursorNaPrimeiraVaga(*this);
    // Every road of a paste (the menu's "Colar", the middle button, a drop) takes a whole date.
    regrarColagem(*this);
}

void EvDateEditBase::setBaseChar(QChar c)
{
    // A null character or an unchanged one does nothing. Otherwise settingsChanged lets the
    // subclass rebuild its mask.
    if (c.isNull() || c == m_baseChar)
        return;
    m_baseChar = c;
    settingsChanged();
}

void EvDateEditBase::setCentury(bool on)
{
    if (on == m_century)
        return;
    m_century = on;
    settingsChanged();
}

void EvDateEditBase::setShowButton(bool on)
{
    m_showButton = on;
    m_button->placeInEdit(*this, m_showButton);
}

bool EvDateEditBase::enabledBtn() const
{
    // The enabled state is kept only on the button.
    return m_button->isEnabled();
}

void EvDateEditBase::setEnabledBtn(bool on)
{
    m_button->setEnabled(on);
}

void EvDateEditBase::setHintBtn(const QString& hint)
{
    m_hintBtn = hint;
    m_button->setToolTip(hint);
}

QString EvDateEditBase::GetEditMask() const
{
    return editMask(m_century, m_baseChar, kSeparator);
}

QString EvDateEditBase::GetFormatMask() const
{
    return formatMask(m_century, kSeparator);
}

QString EvDateEditBase::Text() const
{
    // When there is no mask, text() is returned unchanged. When there is one, only the base
    // character is turned into blanks: "15/__/____" becomes "15/  /    ".
    if (inputMask().isEmpty())
        return text();
    // displayText() keeps the mask's positions; text() would drop the untyped ones.
    QString shown = displayText();
    shown.replace(m_baseChar, u' ');
    return shown;
}

QString EvDateEditBase::blankMaskText() const
{
    const QString two(2, u' ');
    // Ten characters with Century and eight without, using the locale's date separator.
    return two + kSeparator + two + kSeparator + QString(m_century ? 4 : 2, u' ');
}

QString EvDateEditBase::normalisedText() const
{
    // Normalisation completes a short year using the overCentury pivot and today's date.
    return formatStrDate(text(), m_overCentury, QDate::currentDate(), kSeparator);
}

EvDateEditBase::TextCheck EvDateEditBase::checkText() const
{
    TextCheck check;
    check.normalised = normalisedText();
    check.empty = isEmptyDate(check.normalised);
    check.valid = isValidDate(decodeStrDate(check.normalised));
    return check;
}

bool focusStaysInEdit(const QFocusEvent* event)
{
    // Focus lost to another window, or regained from one, keeps the edit's state; the focus
    // handlers skip validation and re-selection for these reasons.
    return event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
}

void EvDateEditBase::ButtonClick()
{
    // The built-in calendar opens only when nobody is connected to btnClick.
    if (isSignalConnected(QMetaMethod::fromSignal(&EvDateEditBase::btnClick)))
        emit btnClick();
    else
        ShowCalendar();
}

void EvDateEditBase::DateError()
{
    if (isSignalConnected(QMetaMethod::fromSignal(&EvDateEditBase::dateError)))
        emit dateError();
    else
        port::MessageService::current().beep();
    // The bad text is selected at once and again after the focus returns.
    selectAll();
    // The focus may be on its way to another control: it is taken back once that has happened.
    QPointer<EvDateEditBase> self(this);
    // Setting the focus now could be undone by the focus change still in progress. The QPointer
    // stops the deferred call from touching an edit destroyed in the meantime.
    QTimer::singleShot(0, this, [self] {
        if (self) {
            self->setFocus(Qt::OtherFocusReason);
            self->selectAll();
        }
    });
}

TFrmDateEdCal* EvDateEditBase::prepareCalendar(const QDate& date)
{
    // One calendar is created per edit and reused. Its owner and auto-hide setting are refreshed
    // on each opening.
    if (!m_calendar)
        m_calendar = new TFrmDateEdCal(this);
    m_calendar->setOwnerEdit(this);
    m_calendar->setAutoHide(m_autoHideCalendar);

    const QPoint origin = mapToGlobal(QPoint(0, 0));
    const QRect desktop = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    // If the calendar would pass the right edge of the screen, its right side lines up with the
    // edit's right side. For example, an edit at x = 1800, 100 wide, on a screen whose right edge
    // is 1919 gets x = 1719. Otherwise it starts two pixels left of the edit. The test uses the
    // edit's top-left point. When no screen is known, a 1024 x 768 area is assumed.
    const int x = origin.x() + kCalendarWidth > desktop.right()
                      ? origin.x() + width() - m_calendar->width() - 2
                      : origin.x() - 2;
    // The calendar opens above the edit when it would pass the bottom; otherwise it opens just
    // below, overlapping the edit by three pixels.
    const int y = origin.y() + kCalendarHeight > desktop.bottom() ? origin.y() - m_calendar->height() - 2
                                                                  : origin.y() + height() - 3;
    m_calendar->move(x, y);
    m_calendar->setActiveDate(date);
    return m_calendar;
}

void EvDateEditBase::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        if (key == Qt::Key_Escape)
            escapePressed();
        // The form's default and cancel buttons answer these.
        event->ignore();
        return;
    }
    const QString text = event->text();
    // A "C" opens the calendar only while the button is enabled; otherwise it falls through to the
    // normal key handling.
    if ((text == QStringLiteral("C") || text == QStringLiteral("c")) && m_button->isEnabled()) {
        ButtonClick();
        return;
    }
    const bool changesValue =
        key == Qt::Key_Backspace || key == Qt::Key_Delete || event->matches(QKeySequence::Paste) ||
        event->matches(QKeySequence::Cut) ||
        (text.size() == 1 && (text.at(0).isDigit() || text.at(0) == kSeparator || text.at(0) == u'.'));
    // A key that would change the text first asks beforeEditingKey. When the answer is false the
    // key is dropped.
    if (changesValue && !beforeEditingKey())
        return;
    if (event->matches(QKeySequence::Paste)) {
        // A copied cell's line end dropped, several cells refused: the rule of every field.
        colarNoCampo(*this, QGuiApplication::clipboard()->text());
        return;
    }
    if (text == QStringLiteral(".")) {
        // A typed "." is replaced by a synthetic key whose text is the date separator. QLineEdit
        // inserts that text under the mask.
        QKeyEvent separator(event->type(), Qt::Key_Slash, event->modifiers(), QString(kSeparator));
        QLineEdit::keyPressEvent(&separator);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void EvDateEditBase::mousePressEvent(QMouseEvent* event)
{
    const bool hadFocus = hasFocus();
    QLineEdit::mousePressEvent(event);
    // Only the click that brings the focus in selects the whole date. Later clicks place the
    // cursor.
    if (!hadFocus)
        selectAll();
}

void EvDateEditBase::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    // Keeps the button at the right end when the edit's height or width changes.
    m_button->placeInEdit(*this, m_showButton);
}

// --- the date edit with its own value ---

TEvDateEdit::TEvDateEdit(QWidget* parent) : EvDateEditBase(parent)
{
    // textChanged also fires on programmatic changes, which is why textEdited checks
    // m_settingMask.
    connect(this, &QLineEdit::textChanged, this, &TEvDateEdit::textEdited);
}

void TEvDateEdit::textEdited(const QString&)
{
    if (m_settingMask)
        return;
    // Every user change re-reads m_date from the normalised text.
    m_date = dateInStr(normalisedText());
    emit changed();
}

void TEvDateEdit::setMask()
{
    // The previous flag is saved and restored, so nested calls such as settingsChanged then
    // dateChange leave it as they found it. The date is kept across clear() and written back after
    // the new mask is in place.
    const bool wasSetting = m_settingMask;
    m_settingMask = true;
    const QDate date = m_date;
    clear();
    setInputMask(GetEditMask());
    if (date.isValid())
        setText(formatDate(date, century(), u'/'));
    m_date = date;
    m_settingMask = wasSetting;
}

void TEvDateEdit::dateChange()
{
    const bool wasSetting = m_settingMask;
    m_settingMask = true;
    // An invalid date drops the mask and empties the text, so an empty date shows nothing. A valid
    // date gets the mask only while focused.
    if (!m_date.isValid()) {
        setInputMask(QString());
        setText(QString());
    } else {
        if (m_focusedState)
            setInputMask(GetEditMask());
        setText(formatDate(m_date, century(), u'/'));
    }
    m_settingMask = wasSetting;
    if (hasFocus())
        selectAll();
}

void TEvDateEdit::setDateValue(const QDate& date)
{
    // An invalid date is stored as the null date.
    m_date = date.isValid() ? date : QDate();
    dateChange();
}

QString TEvDateEdit::DateText() const
{
    return formatDate(m_date, century(), u'/');
}

void TEvDateEdit::setDateText(const QString& text)
{
    // The text goes through the same pivot and completion as typed input before it becomes the
    // date.
    m_date = dateInStr(formatStrDate(text, overCentury(), QDate::currentDate()));
    dateChange();
}

void TEvDateEdit::settingsChanged()
{
    // While focused, the mask is rebuilt before the text is reformatted.
    if (m_focusedState)
        setMask();
    dateChange();
}

void TEvDateEdit::focusInEvent(QFocusEvent* event)
{
    // The flag stays set for the whole focus-in, so applying the mask does not reset m_date.
    m_settingMask = true;
    // The window's or a popup's return is no new entry: the cursor stays where it was.
    const bool volta = m_focusedState && focusStaysInEdit(event);
    // The mask is applied only on a real entry. After a DateError m_focusedState is still true, so
    // the text under correction is kept.
    if (!m_focusedState)
        setMask();
    QLineEdit::focusInEvent(event);
    if (!volta)
        selectAll();
    m_focusedState = true;
    m_settingMask = false;
}

void TEvDateEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Focus going to another window leaves the edit still focused in its own state, with no check.
    if (focusStaysInEdit(event))
        return;
    const TextCheck check = checkText();
    // A valid date is rewritten through assumeDefaultDate. An empty one is kept as it is. An
    // invalid one is repaired only when assumeDefault is set; otherwise DateError keeps the edit
    // open without emitting exited.
    if (check.valid || check.empty) {
        if (check.valid)
            setText(assumeDefaultDate(check.normalised, QDate::currentDate(), century()));
    } else if (assumeDefault()) {
        setText(assumeDefaultDate(check.normalised, QDate::currentDate(), century()));
    } else {
        DateError();
        return;
    }
    // The state is cleared before dateChange so that it puts no mask back. m_date is then read
    // from the final text.
    m_focusedState = false;
    m_date = dateInStr(normalisedText());
    dateChange();
    emit exited();
}

void TEvDateEdit::ShowCalendar()
{
    TFrmDateEdCal* calendar = prepareCalendar(m_date);
    QPointer<TEvDateEdit> self(this);
    // The QPointer protects against the edit being destroyed while the modal loop runs. A picked
    // date becomes the value, and the focus and selection come back to the edit.
    const auto connection = connect(calendar, &TFrmDateEdCal::datePicked, this, [self](const QDate& date) {
        if (!self)
            return;
        self->setDateValue(date);
        self->setFocus();
        self->selectAll();
    });
    calendar->exec();
    // The connection is removed after each opening, so the reused calendar does not pile up
    // handlers.
    disconnect(connection);
}

} // namespace controls
