#pragma once

#include <QString>

namespace report {

// What the printing system (CUPS) says of its print server and of a print queue. Qt hands a job
// to the queue and keeps quiet about what became of it, so the printing code asks here: before
// the print dialog and when it is confirmed, whether the print server answers at all; before a
// job, whether the queue is there and takes jobs; after one, whether the job Qt sent was
// refused. Each answer is the reason in the clerk's words, empty when nothing stands against
// the job. Window's thread only.

// How long a question to the print server is waited for at most: its connection and its answer
// together.
inline constexpr int kPrintServerWaitMs = 5000;

// Qt's printer and print dialog ask the print server on the window's thread and wait for it
// without a bound (minutes, every window frozen). So before they are built the server is asked
// here, on a thread of its own: the print server's name ("host", "host:port" or its local
// socket's path) when it took no connection or gave no answer within kPrintServerWaitMs, else
// empty. A server that answers within the wait, however slowly, is used; a machine without a
// print system (nothing listens) answers at once, and Qt finds that out as fast. The window's
// events go on meanwhile (painting, timers); the clerk's clicks and keys wait for the answer.
[[nodiscard]] QString silentPrintServer();

// Before printing on `queue` (a queue name, "name/instance" for a CUPS instance), asked in the
// same bounded way: a server silent past the wait is "o servidor de impressão ... não respondeu.".
[[nodiscard]] QString queueRefusal(const QString& queue);

// Right after Qt sent a job to a queue from this thread: the printing system's answer to it.
// (The CUPS library keeps the status of the last request per thread, and sending the job is
// the last request Qt makes when its painter ends.)
[[nodiscard]] QString jobRefusal();

} // namespace report
