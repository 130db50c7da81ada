/*
 * Sets TZ while the object lives, then restores the earlier value or unsets it; each change is
 * followed by tzset so it takes effect.
 */
#include "support/FusoHorario.h"

#include <cstdlib>
#include <ctime>

namespace testsupport {

ComFusoHorario::ComFusoHorario(const char* zona)
{
    if (const char* atual = std::getenv("TZ"))
        m_anterior = QByteArray(atual);
    ::setenv("TZ", zona, 1);
    ::tzset();
}

ComFusoHorario::~ComFusoHorario()
{
    if (m_anterior)
        ::setenv("TZ", m_anterior->constData(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

} // namespace testsupport
