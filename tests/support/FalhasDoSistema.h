#pragma once

#include <string>
#include <vector>

namespace testsupport {

// The system calls by which a write changes files, and the looks at a file by which it decides
// how to write it, each one a step of the write: stat, lstat, fgetxattr, fchmod, fchown,
// fsetxattr, fremovexattr, write, pwrite, fallocate, ftruncate, fsync, rename, unlink and
// unlinkat. This test program puts its own in front of the system's (they call the system's
// unless a fault is armed), so that a test can stop a write at any of its steps, as a clerk's
// process is killed, or make a step fail, as a full or failing disk makes it.
struct Falha {
    // The step (counted from 1 since the fault was armed) at which the fault strikes; 0: none,
    // the steps are only counted.
    int passo = 0;
    // 0: the process is killed there (SIGKILL), before the call; otherwise the call fails with
    // this error number, without reaching the system.
    int erro = 0;
    // With an error number: every later step fails too, as on a disk that was pulled out.
    bool daiEmDiante = false;
    // Only calls of these functions are counted as steps; empty: all of them.
    std::vector<std::string> chamadas = {};
    // Only calls on an open folder (its sync) are counted as steps, as a file system that
    // offers no sync of folders answers them; the calls on files pass.
    bool soPastas = false;
};

// While the object lives, `falha` is armed in this process (one at a time); the steps counted
// are those of its calls, in the order made. Not thread-safe: the test's own thread alone writes
// while it is armed.
class FalhaArmada {
public:
    explicit FalhaArmada(Falha falha);
    ~FalhaArmada();
    FalhaArmada(const FalhaArmada&) = delete;
    FalhaArmada& operator=(const FalhaArmada&) = delete;

    // The calls counted as steps so far, by name.
    std::vector<std::string> passos() const;
};

} // namespace testsupport
