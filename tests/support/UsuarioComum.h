#pragma once

#include <vector>

#include <sys/types.h>

namespace testsupport {

// While it lives, a test run by the superuser (whose writes no file mode stops) works as the
// user "nobody": the effective user and group of every thread of the process become nobody's,
// so file modes apply as they do to a clerk. The real and saved user stay the superuser's, which
// lets the destructor take the process back; the embedded database engine keeps the files it
// holds open. Folders the test writes in must be open to that user. For any other user it does
// nothing. Aborts when the process cannot be switched back.
class ComoUsuarioComum {
public:
    ComoUsuarioComum();
    ~ComoUsuarioComum();
    ComoUsuarioComum(const ComoUsuarioComum&) = delete;
    ComoUsuarioComum& operator=(const ComoUsuarioComum&) = delete;

private:
    bool m_trocado = false;
    gid_t m_grupoEfetivo = 0;
    std::vector<gid_t> m_grupos;
};

} // namespace testsupport
