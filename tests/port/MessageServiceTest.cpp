/*
 * Tests the message service and its three implementations. A recording double, a headless writer
 * and a widget service each become what MessageService::current() returns while they live. Each
 * test sends its calls through current(), so they land in whichever service was built last and is
 * still alive. The recording double logs each message and answers from queued values or from the
 * call's default. The headless service writes each message to a text stream and answers with the
 * default. The widget service shows a modal QMessageBox.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>

#include "port/MessageService.h"
#include "support/PrintQt.h"

using port::Message;
using port::MessageService;
using port::MsgButton;
using port::MsgIcon;

namespace {

TEST(MessageServiceTest, RecordingDoubleRecordsAndAnswers)
{
    port::RecordingMessageService recorder;
    // Constructing the recorder is enough to make it current; no registration call is needed.
    EXPECT_EQ(&MessageService::current(), &recorder);

    // With only text given, the warning gets the caption "Atenção", the Warning icon and a lone Ok
    // button. The recorder keeps the lone "\r" as passed, while the other services turn it into a
    // line break.
    MessageService::current().warning(QStringLiteral("Arquivo não encontrado.\rVerifique!"));
    // A queued answer is used by the next question only. The question after it has nothing queued
    // and falls back to its default, Yes. The third passes false as its default, so it answers No
    // and records No as its default button.
    recorder.queueAnswer(MsgButton::No);
    EXPECT_FALSE(MessageService::current().question(QStringLiteral("Confirma?")));
    EXPECT_TRUE(MessageService::current().question(QStringLiteral("De novo?"))); // default answer: Yes
    EXPECT_FALSE(
        MessageService::current().question(QStringLiteral("Apagar?"), QStringLiteral("Atenção"), false));
    // A beep is counted but not recorded as a message, so four messages remain: the warning and
    // three questions.
    MessageService::current().beep();

    ASSERT_EQ(recorder.messages().size(), 4);
    const Message& warning = recorder.messages()[0];
    EXPECT_EQ(warning.caption, QStringLiteral("Atenção"));
    EXPECT_EQ(warning.text, QStringLiteral("Arquivo não encontrado.\rVerifique!"));
    EXPECT_EQ(warning.icon, MsgIcon::Warning);
    EXPECT_EQ(warning.buttons, port::MsgButtons(MsgButton::Ok));

    const Message& question = recorder.messages()[1];
    EXPECT_EQ(question.icon, MsgIcon::Question);
    EXPECT_EQ(question.buttons, MsgButton::Yes | MsgButton::No);
    EXPECT_EQ(question.defaultButton, MsgButton::Yes);
    EXPECT_EQ(question.yesText, QStringLiteral("&Sim"));
    EXPECT_EQ(question.noText, QStringLiteral("&Não"));
    EXPECT_EQ(recorder.messages()[3].defaultButton, MsgButton::No);
    EXPECT_EQ(recorder.texts(),
              QStringList({"Arquivo não encontrado.\rVerifique!", "Confirma?", "De novo?", "Apagar?"}));
    EXPECT_EQ(recorder.beeps(), 1);

    QString value = QStringLiteral("inicial");
    // With no input queued, inputQuery returns false and leaves the value as it was. With input
    // queued, it returns true, writes the queued string, and records the query with its title as
    // caption.
    EXPECT_FALSE(MessageService::current().inputQuery("Senha", "Informe a senha", value));
    EXPECT_EQ(value, QStringLiteral("inicial"));
    recorder.queueInput(QStringLiteral("1234"));
    EXPECT_TRUE(MessageService::current().inputQuery("Senha", "Informe a senha", value));
    EXPECT_EQ(value, QStringLiteral("1234"));
    EXPECT_EQ(recorder.messages().last().caption, QStringLiteral("Senha"));

    // clear() resets both the message log and the beep count.
    recorder.clear();
    EXPECT_TRUE(recorder.messages().isEmpty());
    EXPECT_EQ(recorder.beeps(), 0);
}

// Doubles stack: destroying one restores whatever was current when it was built. By default that
// is a WidgetMessageService.
TEST(MessageServiceTest, DoublesNestAndRestore)
{
    MessageService& before = MessageService::current();
    {
        port::RecordingMessageService outer;
        {
            port::RecordingMessageService inner;
            // An error sent without a caption is recorded with the caption "Erro" and the Error
            // icon.
            MessageService::current().error(QStringLiteral("falhou"));
            EXPECT_EQ(inner.messages().size(), 1);
            EXPECT_EQ(inner.messages()[0].caption, QStringLiteral("Erro"));
            EXPECT_EQ(inner.messages()[0].icon, MsgIcon::Error);
        }
        EXPECT_EQ(&MessageService::current(), &outer);
        // The outer double sees nothing while the inner one is current.
        EXPECT_TRUE(outer.messages().isEmpty());
    }
    EXPECT_EQ(&MessageService::current(), &before);
    EXPECT_NE(dynamic_cast<port::WidgetMessageService*>(&before), nullptr);
}

TEST(MessageServiceTest, HeadlessWritesEveryMessageAndAnswersWithTheDefault)
{
    // No application object: a dialog could not even be built here.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    QString written;
    QTextStream out(&written);
    MessageService& before = MessageService::current();
    {
        port::HeadlessMessageService headless(out);
        EXPECT_EQ(&MessageService::current(), &headless);
        MessageService::current().warning(QStringLiteral("Arquivo não encontrado.\rVerifique!"));
        EXPECT_TRUE(MessageService::current().question(QStringLiteral("Confirma?")));
        EXPECT_FALSE(
            MessageService::current().question(QStringLiteral("Apagar?"), QStringLiteral("Atenção"), false));
        EXPECT_EQ(MessageService::current().show(Message::of(
                      QStringLiteral("Gravar"), QStringLiteral("Continua?\r\nSem volta."), MsgIcon::Question,
                      MsgButton::Yes | MsgButton::No | MsgButton::Cancel, MsgButton::Cancel)),
                  MsgButton::Cancel);
        QString value = QStringLiteral("inicial");
        EXPECT_FALSE(MessageService::current().inputQuery("Senha", "Informe a senha", value));
        EXPECT_EQ(value, QStringLiteral("inicial"));
        MessageService::current().beep();
    }
    EXPECT_EQ(&MessageService::current(), &before);
    // Each message is written as "caption: text", with "\r\n" and a lone "\r" both becoming "\n".
    // A question adds "-> " and the Portuguese name of the button it answered. The Yes/No/Cancel
    // message answers its given default, Cancel. inputQuery answers Cancel and returns false. The
    // beep writes nothing.
    EXPECT_EQ(written, QStringLiteral("Atenção: Arquivo não encontrado.\nVerifique!\n"
                                      "Atenção: Confirma?\n-> Sim\n"
                                      "Atenção: Apagar?\n-> Não\n"
                                      "Gravar: Continua?\nSem volta.\n-> Cancelar\n"
                                      "Senha: Informe a senha\n-> Cancelar\n"));
}

TEST(MessageServiceTest, WidgetShowsCaptionTextButtonsAndDefault)
{
    int argc = 1;
    char name[] = "test_port";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    // The offscreen platform lets the dialog be built without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // also when run by hand, outside ctest
    // An application that already exists is reused; one made here is destroyed when the test ends.
    if (!QApplication::instance())
        app = std::make_unique<QApplication>(argc, argv);

    QString seenCaption;
    QString seenText;
    QStringList seenButtons;
    QString seenDefault;
    QTimer poll;
    poll.setInterval(10);
    // show() blocks in the dialog's modal loop, so a 10 ms timer running inside that loop finds
    // the box. It records what the box shows and clicks No, which closes the box and makes show()
    // return No.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        seenCaption = box->windowTitle();
        seenText = box->text();
        for (QAbstractButton* button : box->buttons())
            seenButtons.append(button->text());
        if (box->defaultButton())
            seenDefault = box->defaultButton()->text();
        box->button(QMessageBox::No)->click();
    });
    poll.start();

    port::WidgetMessageService service;
    const Message message{QStringLiteral("Atenção"),
                          QStringLiteral("Primeira linha\rSegunda linha"),
                          MsgIcon::Question,
                          MsgButton::Yes | MsgButton::No,
                          MsgButton::No,
                          QStringLiteral("&Sim"),
                          QStringLiteral("&Não")};
    EXPECT_EQ(service.show(message), MsgButton::No);
    EXPECT_EQ(seenCaption, QStringLiteral("Atenção"));
    // The widget turns "\r" into "\n" before showing the text.
    EXPECT_EQ(seenText, QStringLiteral("Primeira linha\nSegunda linha"));
    // Sorted so the check does not depend on the order in which the box lists its buttons.
    seenButtons.sort();
    EXPECT_EQ(seenButtons, QStringList({"&Não", "&Sim"}));
    EXPECT_EQ(seenDefault, QStringLiteral("&Não"));
}

} // namespace
