#pragma once

#include <memory>

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>

class QMessageBox;
class QTextStream;
class QWidget;

namespace port {

enum class MsgIcon { None, Information, Warning, Error, Question };

enum class MsgButton {
    NoButton = 0,
    Ok = 0x1,
    Cancel = 0x2,
    Yes = 0x4,
    No = 0x8,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
    All = 0x80,
    NoToAll = 0x100,
    YesToAll = 0x200,
};
Q_DECLARE_FLAGS(MsgButtons, MsgButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(MsgButtons)

// One message box: caption, text (lines separated by a lone CR, as the program always wrote
// them; the widget turns them into line breaks), icon, buttons and the default button.
struct Message {
    QString caption;
    QString text;
    MsgIcon icon = MsgIcon::Information;
    MsgButtons buttons = MsgButton::Ok;
    MsgButton defaultButton = MsgButton::Ok;
    // Button captions that differ from the standard ones, such as "&Sim" / "&Não".
    QString yesText;
    QString noText;

    // The one way to build a message in code: caption, text and icon, with one OK button unless
    // told otherwise.
    static Message of(const QString& caption, const QString& text, MsgIcon icon,
                      MsgButtons buttons = MsgButton::Ok, MsgButton defaultButton = MsgButton::Ok);
};

// Every message box, confirmation, input dialog and beep of the program goes through the
// installed service. The program installs the widget implementation at start-up; tests
// install a recording double that answers from a script. Not thread-safe (UI thread only).
class MessageService {
public:
    virtual ~MessageService() = default;

    virtual MsgButton show(const Message& message) = 0;
    // An input box: returns false when cancelled; `value` holds the initial text and the answer.
    virtual bool inputQuery(const QString& caption, const QString& prompt, QString& value) = 0;
    virtual void beep() = 0;

    // Shortcuts in the program's usual shapes.
    void information(const QString& text, const QString& caption = QStringLiteral("Atenção"));
    void warning(const QString& text, const QString& caption = QStringLiteral("Atenção"));
    void error(const QString& text, const QString& caption = QStringLiteral("Erro"));
    // Yes/No question; `defaultYes` chooses the default button.
    bool question(const QString& text, const QString& caption = QStringLiteral("Atenção"),
                  bool defaultYes = true);

    // The installed service (a widget-backed one unless something else was installed).
    static MessageService& current();
    // Installs `service` (not owned) and returns the previous one; nullptr restores the default.
    static MessageService* install(MessageService* service);
};

// The widget implementation: QMessageBox/QInputDialog, CR line breaks shown as new lines.
class WidgetMessageService : public MessageService {
public:
    MsgButton show(const Message& message) override;
    // The box of a message, ready to be shown modally: caption, icon, text, buttons and the
    // default button, and wide enough for its caption.
    static std::unique_ptr<QMessageBox> createBox(const Message& message);
    bool inputQuery(const QString& caption, const QString& prompt, QString& value) override;
    void beep() override;
};

// For runs without a window (the headless generation, benchmarks): writes every message to
// `out` as "caption: text" with the CR line breaks turned into new lines, and answers it with
// its default button (a message with more than one button gets a line "-> answer"); an input
// query is written the same way and cancelled; a beep writes nothing. Needs no QApplication
// and creates no widget. Installs itself for its lifetime and restores the previous service
// when destroyed; `out` must outlive it.
class HeadlessMessageService : public MessageService {
public:
    explicit HeadlessMessageService(QTextStream& out);
    ~HeadlessMessageService() override;
    HeadlessMessageService(const HeadlessMessageService&) = delete;
    HeadlessMessageService& operator=(const HeadlessMessageService&) = delete;

    MsgButton show(const Message& message) override;
    bool inputQuery(const QString& caption, const QString& prompt, QString& value) override;
    void beep() override;

private:
    QTextStream& m_out;
    MessageService* m_previous = nullptr;
};

// Test double: records every message and answers from a queue (default answer when empty:
// the message's default button; input queries answer with the queued texts, else cancel;
// an input query is recorded too, as a message with its caption and prompt and no icon).
// Installs itself for its lifetime and restores the previous service when destroyed.
class RecordingMessageService : public MessageService {
public:
    RecordingMessageService();
    ~RecordingMessageService() override;

    MsgButton show(const Message& message) override;
    bool inputQuery(const QString& caption, const QString& prompt, QString& value) override;
    void beep() override;

    void queueAnswer(MsgButton answer);
    void queueInput(const QString& text);

    const QList<Message>& messages() const { return m_messages; }
    QStringList texts() const;
    int beeps() const { return m_beeps; }
    void clear();

private:
    QList<Message> m_messages;
    QList<MsgButton> m_answers;
    QStringList m_inputs;
    int m_beeps = 0;
    MessageService* m_previous = nullptr;
};

} // namespace port
