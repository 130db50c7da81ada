/*
 * Routes every dialog of the program through one replaceable service held in a file-level pointer,
 * falling back to a widget-backed instance created on first use. The widget service builds a
 * QMessageBox from a Message, mapping each requested MsgButton through a table to a standard Qt
 * button, and maps the clicked button back through the same table; All is the one custom button,
 * found again by its object name. The headless and recording services install themselves in their
 * constructors and put back whatever they replaced in their destructors, so their lifetimes must
 * nest.
 */
#include "port/MessageService.h"

#include <memory>

#include <QApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTextStream>

namespace port {

namespace {

// The one fixed global of this layer: the service every dialog goes through.
MessageService* g_installed = nullptr;

// Created on the first call only, and that call happens only when current() finds nothing
// installed.
WidgetMessageService& defaultService()
{
    static WidgetMessageService service;
    return service;
}

// The custom button of MsgButton::All.
constexpr const char* kAllButtonName = "btnTodos";

// The room a window manager takes in a title bar besides the caption: the window icon and the
// close, maximise and minimise buttons.
constexpr int kTitleBarButtons = 150;

// Texts keep the lone CR the program always used between lines; the widget wants LF.
QString displayText(const QString& text)
{
    // CRLF pairs go first: replacing lone CRs first would turn "a\r\nb" into "a\n\nb", a blank
    // line, instead of "a\nb".
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

QMessageBox::Icon toQtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None:
        return QMessageBox::NoIcon;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Error:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    }
    // The switch covers each enumerator; this return only serves a value outside them.
    return QMessageBox::NoIcon;
}

struct ButtonPair {
    MsgButton ours;
    QMessageBox::StandardButton qt;
};

// The captions of the standard buttons as the program's dialogs show them.
struct ButtonCaption {
    MsgButton button;
    const char* caption;
};

// Read only by buttonCaption, when answers are written as text; the widget box keeps Qt's captions
// for standard buttons, apart from the Yes/No texts set in createBox.
constexpr ButtonCaption kButtonCaptions[] = {
    {MsgButton::Ok, "OK"},
    {MsgButton::Cancel, "Cancelar"},
    {MsgButton::Yes, "Sim"},
    {MsgButton::No, "Não"},
    {MsgButton::Abort, "Anular"},
    {MsgButton::Retry, "Repetir"},
    {MsgButton::Ignore, "Ignorar"},
    {MsgButton::All, "Todos"},
    {MsgButton::NoToAll, "Não para todos"},
    {MsgButton::YesToAll, "Sim para todos"},
};

QString buttonCaption(const Message& message, MsgButton button)
{
    // Custom Yes/No texts win over the table, and only this copy loses its '&' markers, so "&Sim"
    // is written as "Sim" while the message stays untouched. A button missing from the table, such
    // as NoButton, gives an empty caption.
    QString custom = button == MsgButton::Yes  ? message.yesText
                     : button == MsgButton::No ? message.noText
                                               : QString();
    if (!custom.isEmpty())
        return custom.remove(u'&');
    for (const ButtonCaption& c : kButtonCaptions) {
        if (c.button == button)
            return QString::fromUtf8(c.caption);
    }
    return {};
}

// Both All and YesToAll map to QMessageBox::YesToAll: createBox never uses the Qt value for All,
// because it adds a custom button instead, and show skips All when mapping back, so a standard
// YesToAll answer is reported as YesToAll.
constexpr ButtonPair kButtons[] = {
    {MsgButton::Ok, QMessageBox::Ok},           {MsgButton::Cancel, QMessageBox::Cancel},
    {MsgButton::Yes, QMessageBox::Yes},         {MsgButton::No, QMessageBox::No},
    {MsgButton::Abort, QMessageBox::Abort},     {MsgButton::Retry, QMessageBox::Retry},
    {MsgButton::Ignore, QMessageBox::Ignore},   {MsgButton::All, QMessageBox::YesToAll},
    {MsgButton::NoToAll, QMessageBox::NoToAll}, {MsgButton::YesToAll, QMessageBox::YesToAll},
};

} // namespace

Message Message::of(const QString& caption, const QString& text, MsgIcon icon, MsgButtons buttons,
                    MsgButton defaultButton)
{
    Message message;
    message.caption = caption;
    message.text = text;
    message.icon = icon;
    message.buttons = buttons;
    message.defaultButton = defaultButton;
    return message;
}

void MessageService::information(const QString& text, const QString& caption)
{
    show(Message::of(caption, text, MsgIcon::Information));
}

void MessageService::warning(const QString& text, const QString& caption)
{
    show(Message::of(caption, text, MsgIcon::Warning));
}

void MessageService::error(const QString& text, const QString& caption)
{
    show(Message::of(caption, text, MsgIcon::Error));
}

bool MessageService::question(const QString& text, const QString& caption, bool defaultYes)
{
    // In the widget service, closing this box without choosing falls back to No, so question()
    // answers false; the headless service answers with the default button chosen here.
    Message message = Message::of(caption, text, MsgIcon::Question, MsgButton::Yes | MsgButton::No,
                                  defaultYes ? MsgButton::Yes : MsgButton::No);
    message.yesText = QStringLiteral("&Sim");
    message.noText = QStringLiteral("&Não");
    return show(message) == MsgButton::Yes;
}

MessageService& MessageService::current()
{
    // An installed service, when there is one, hides the default entirely.
    return g_installed ? *g_installed : defaultService();
}

MessageService* MessageService::install(MessageService* service)
{
    // Callers that install temporarily keep the returned pointer and hand it back when done, as
    // the headless and recording services do; nested installs must be undone in reverse order.
    MessageService* previous = g_installed;
    g_installed = service;
    return previous;
}

std::unique_ptr<QMessageBox> WidgetMessageService::createBox(const Message& message)
{
    // The active window, if any, becomes the parent; the box starts with no buttons so that only
    // the requested ones are added below.
    auto box =
        std::make_unique<QMessageBox>(toQtIcon(message.icon), message.caption, displayText(message.text),
                                      QMessageBox::NoButton, QApplication::activeWindow());
    for (const ButtonPair& pair : kButtons) {
        if (!message.buttons.testFlag(pair.ours))
            continue;
        QAbstractButton* button = nullptr;
        // "All" has no standard button of its own; it gets its caption as a custom button.
        if (pair.ours == MsgButton::All) {
            // A custom button has no standard value for standardButton() to return, so the object
            // name is what lets show recognise it.
            button = box->addButton(QStringLiteral("&Todos"), QMessageBox::AcceptRole);
            button->setObjectName(QString::fromLatin1(kAllButtonName));
        } else {
            button = box->addButton(pair.qt);
        }
        // Set after creation, so the custom captions replace whatever caption the standard button
        // came with.
        if (pair.ours == MsgButton::Yes && !message.yesText.isEmpty())
            button->setText(message.yesText);
        if (pair.ours == MsgButton::No && !message.noText.isEmpty())
            button->setText(message.noText);
        if (pair.ours == message.defaultButton) {
            // Only a push button can be the default; for anything else the box keeps its own
            // choice.
            if (auto* push = qobject_cast<QPushButton*>(button))
                box->setDefaultButton(push);
        }
    }
    // A message with no buttons still gets OK, or the box would offer nothing to close it with.
    if (message.buttons == MsgButton::NoButton)
        box->addButton(QMessageBox::Ok);
    // The box sizes itself to its text and buttons, but its caption stands in the title bar
    // beside the window manager's own buttons: a short message would cut a longer caption.
    // The box ignores a minimum width of its own; its layout takes a spacer as wide as needed.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        QFont bold = box->font();
        bold.setBold(true);
        const QMargins margins = grid->contentsMargins();
        // Worked example: a caption 200 px wide in bold, with margins of 11 px on each side, asks
        // for 200 + 150 − 22 = 328 px, as a zero-height spacer in a new last row spanning every
        // column.
        const int width = QFontMetrics(bold).horizontalAdvance(message.caption) + kTitleBarButtons -
                          margins.left() - margins.right();
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(),
                      0, 1, grid->columnCount());
    }
    return box;
}

MsgButton WidgetMessageService::show(const Message& message)
{
    // exec() blocks until the box closes; the unique_ptr deletes the box when show returns.
    const std::unique_ptr<QMessageBox> box = createBox(message);
    box->exec();
    QAbstractButton* clicked = box->clickedButton();
    // Checked before the table, since the custom All button maps to no standard button.
    if (clicked && clicked->objectName() == QLatin1String(kAllButtonName))
        return MsgButton::All;
    const QMessageBox::StandardButton standard = box->standardButton(clicked);
    for (const ButtonPair& pair : kButtons) {
        // A mapped button counts only if the message asked for it, and All is skipped so a
        // standard YesToAll is never reported as All.
        if (pair.qt == standard && pair.ours != MsgButton::All && message.buttons.testFlag(pair.ours))
            return pair.ours;
    }
    // Closed with Esc or the title bar: the cancelling button, as the platform box answered.
    if (message.buttons.testFlag(MsgButton::Cancel))
        return MsgButton::Cancel;
    if (message.buttons.testFlag(MsgButton::No))
        return MsgButton::No;
    return message.buttons.testFlag(MsgButton::Ok) ? MsgButton::Ok : MsgButton::NoButton;
}

bool WidgetMessageService::inputQuery(const QString& caption, const QString& prompt, QString& value)
{
    bool ok = false;
    // The current value is the dialog's initial text; on cancel, value stays as it was.
    const QString answer = QInputDialog::getText(QApplication::activeWindow(), caption, displayText(prompt),
                                                 QLineEdit::Normal, value, &ok);
    if (ok)
        value = answer;
    return ok;
}

void WidgetMessageService::beep()
{
    QApplication::beep();
}

// Installs itself during construction and keeps the displaced service for the destructor to
// restore.
HeadlessMessageService::HeadlessMessageService(QTextStream& out)
    : m_out(out), m_previous(MessageService::install(this))
{
}

HeadlessMessageService::~HeadlessMessageService()
{
    MessageService::install(m_previous);
}

MsgButton HeadlessMessageService::show(const Message& message)
{
    m_out << message.caption << ": " << displayText(message.text) << '\n';
    // Only a question has an answer worth telling.
    if (message.buttons != MsgButtons(MsgButton::Ok) && message.buttons != MsgButton::NoButton)
        m_out << "-> " << buttonCaption(message, message.defaultButton) << '\n';
    m_out.flush();
    // Nobody answers, so the default button is the answer: question() with defaultYes false
    // returns false here.
    return message.defaultButton;
}

bool HeadlessMessageService::inputQuery(const QString& caption, const QString& prompt, QString& /*value*/)
{
    m_out << caption << ": " << displayText(prompt) << '\n'
          << "-> " << buttonCaption({}, MsgButton::Cancel) << '\n';
    m_out.flush();
    return false;
}

void HeadlessMessageService::beep()
{
}

RecordingMessageService::RecordingMessageService() : m_previous(MessageService::install(this))
{
}

RecordingMessageService::~RecordingMessageService()
{
    MessageService::install(m_previous);
}

MsgButton RecordingMessageService::show(const Message& message)
{
    // Recorded before answering, so a test sees every message even after the answer queue runs
    // dry.
    m_messages.append(message);
    // Queued answers are consumed first-in first-out and returned as they are, whether or not the
    // message offered that button.
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    return message.defaultButton;
}

bool RecordingMessageService::inputQuery(const QString& caption, const QString& prompt, QString& value)
{
    // Recorded as an Ok|Cancel message with no icon and the prompt as its text, so texts() lists
    // prompts alongside message texts.
    m_messages.append(Message::of(caption, prompt, MsgIcon::None, MsgButton::Ok | MsgButton::Cancel));
    // With no queued text the query is cancelled and value is left unchanged.
    if (m_inputs.isEmpty())
        return false;
    value = m_inputs.takeFirst();
    return true;
}

void RecordingMessageService::beep()
{
    ++m_beeps;
}

void RecordingMessageService::queueAnswer(MsgButton answer)
{
    m_answers.append(answer);
}

void RecordingMessageService::queueInput(const QString& text)
{
    m_inputs.append(text);
}

QStringList RecordingMessageService::texts() const
{
    QStringList result;
    for (const Message& message : m_messages)
        result.append(message.text);
    return result;
}

void RecordingMessageService::clear()
{
    // Resets the records, both queues and the beep count, but the service stays installed.
    m_messages.clear();
    m_answers.clear();
    m_inputs.clear();
    m_beeps = 0;
}

} // namespace port
