#include "support/MotorTravado.h"

#include <thread>

#include "db/EngineWait.h"

namespace testsupport {

MotorTravado::MotorTravado(std::chrono::milliseconds espera) : m_esperaAntes(db::engineWait())
{
    db::setEngineWait(espera);
    db::setBeforeEngineCall([vez = m_soltar.get_future().share()] { vez.wait(); });
}

MotorTravado::~MotorTravado()
{
    soltar();
}

void MotorTravado::soltar()
{
    if (m_solto)
        return;
    m_solto = true;
    db::setBeforeEngineCall({});
    m_soltar.set_value();
    while (db::engineCallsOut() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    db::setEngineWait(m_esperaAntes);
}

} // namespace testsupport
