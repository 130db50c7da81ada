#pragma once

#include <QString>

namespace report {

// What the printing system (CUPS) says of a print queue. Qt hands a job to the queue and keeps
// quiet about what became of it, so the printing code asks here: before a job, whether the
// queue is there and takes jobs; after one, whether the job Qt sent was refused. Each answer is
// the reason in the clerk's words, empty when nothing stands against the job.

// Before printing on `queue` (a queue name, "name/instance" for a CUPS instance).
[[nodiscard]] QString queueRefusal(const QString& queue);

// Right after Qt sent a job to a queue from this thread: the printing system's answer to it.
// (The CUPS library keeps the status of the last request per thread, and sending the job is
// the last request Qt makes when its painter ends.)
[[nodiscard]] QString jobRefusal();

} // namespace report
