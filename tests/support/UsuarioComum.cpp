/*
 * When running as root, the constructor saves the supplementary groups and the effective group,
 * then moves the effective ids to nobody's. The destructor regains uid 0 first, then restores the
 * group and the groups, aborting on any failure.
 */
#include "support/UsuarioComum.h"

#include <cstdlib>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace testsupport {

ComoUsuarioComum::ComoUsuarioComum()
{
    if (::geteuid() != 0)
        return;
    const passwd* nobody = ::getpwnam("nobody");
    // 65534 is used when the password database has no entry for nobody.
    const uid_t usuario = nobody ? nobody->pw_uid : 65534;
    const gid_t grupo = nobody ? nobody->pw_gid : 65534;
    // A count of 0 only asks how many groups there are; the second call fills them.
    m_grupos.resize(std::size_t(::getgroups(0, nullptr)));
    m_grupos.resize(std::size_t(::getgroups(int(m_grupos.size()), m_grupos.data())));
    m_grupoEfetivo = ::getegid();
    m_trocado = true;
    // glibc changes the ids of every thread, as the system's calls change only the caller's.
    if (::setgroups(0, nullptr) != 0 || ::setegid(grupo) != 0 || ::seteuid(usuario) != 0)
        std::abort();
}

ComoUsuarioComum::~ComoUsuarioComum()
{
    if (!m_trocado)
        return;
    if (::seteuid(0) != 0 || ::setegid(m_grupoEfetivo) != 0 ||
        ::setgroups(m_grupos.size(), m_grupos.data()) != 0)
        std::abort();
}

} // namespace testsupport
