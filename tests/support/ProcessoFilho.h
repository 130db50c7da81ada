#pragma once

#include <functional>

#include <sys/types.h>

#include <QString>

namespace testsupport {

// A child process (fork) that runs `preparar` and then waits, keeping what it made (an open
// file, a lock), until the parent lets it run `terminar` or kills it with SIGKILL. Each function
// reports a text: what it returned, or the reason of the port::IoError it threw. The child
// touches no database: fork() is only safe before the embedded engine is used. A child still
// waiting when the object goes is killed, and so is one that does not report within two
// minutes (its report then says so).
class ProcessoFilho {
public:
    explicit ProcessoFilho(std::function<QString()> preparar, std::function<QString()> terminar = {});
    ~ProcessoFilho();
    ProcessoFilho(const ProcessoFilho&) = delete;
    ProcessoFilho& operator=(const ProcessoFilho&) = delete;

    // Waits until `preparar` ended; its report.
    QString pronto();
    // Lets the child run `terminar` and end; its report.
    QString terminar();
    // kill -9, as a clerk's process dies, and the child is reaped.
    void matar();

private:
    QString lerRelato();
    void esperarFim();

    pid_t m_pid = -1;
    int m_canal = -1; // the child's reports come, the word to go on goes
};

} // namespace testsupport
