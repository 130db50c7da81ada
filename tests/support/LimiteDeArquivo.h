#pragma once

#include <functional>

#include <QString>

namespace testsupport {

// Runs `escrita` in a child process whose files may not grow past `limite` bytes (SIGXFSZ
// ignored, so a write past it fails with EFBIG), and returns what the child reported: the
// text `escrita` returned, or the reason of the port::IoError it threw. The child touches no
// database: fork() is only safe before the embedded engine is used.
QString comLimiteDeTamanho(long limite, const std::function<QString()>& escrita);

} // namespace testsupport
