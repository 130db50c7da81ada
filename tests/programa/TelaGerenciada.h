#pragma once

#include <sys/types.h>

#include <QRect>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

class QWidget;

namespace programatest {

// An X display of the test process's own, whatever display the computer has (or none): an
// Xvfb on a free display number holding a resizable Xephyr of `tamanho` pixels (the screen the
// program's windows see, which the test can resize as a laptop's screen changes), with openbox
// managing its windows. The constructor starts them and points DISPLAY at the Xephyr; it must
// run before the application object exists. Their processes end with the test process (they
// are told to when it ends, however it ends): the application's connection to the display
// lives as long as the process, and a display ended under it would end the process. UI thread
// only.
class TelaGerenciada {
public:
    explicit TelaGerenciada(QSize tamanho);
    TelaGerenciada(const TelaGerenciada&) = delete;
    TelaGerenciada& operator=(const TelaGerenciada&) = delete;

    // Empty once the display and its window manager are up, else why they are not.
    QString erro() const { return m_erro; }

    // The screen's size in pixels, as the X server tells it.
    QSize tamanho() const;
    // Resizes the screen (the nested server's window), as a screen whose resolution changes.
    // False where the X server did not take the size within a few seconds.
    bool redimensionar(QSize tamanho);

    // The frame the window manager gave a top-level window, in the screen's pixels, as the X
    // server tells it (the window's own area where no window manager has framed it).
    QRect moldura(const QWidget& janela) const;
    // Waits until the window manager has framed a shown top-level window and its frame has
    // stayed put for a moment (the program may place it again once it appears); false where it
    // did not within a few seconds.
    bool esperarMoldura(const QWidget& janela) const;

private:
    // Starts `programa` with `argumentos`, its output to a log of its own; the display number it
    // writes to a pipe when it asks for one (`comDisplayFd`). Empty where it failed.
    QString iniciar(const QString& nome, const QStringList& argumentos, bool comDisplayFd, QString* display);
    QString log(const QString& nome) const;
    bool vivo(pid_t pid) const;

    QTemporaryDir m_pasta;
    QString m_erro;
    QString m_anfitriao; // the Xvfb's display, holding the Xephyr's window
    QString m_display;   // the Xephyr's, where the windows go
    pid_t m_gerenciador = -1;
};

} // namespace programatest
