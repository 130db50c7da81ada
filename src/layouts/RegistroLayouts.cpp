#include "layouts/RegistroLayouts.h"

#include "layouts/Planejamento.h"

namespace layouts {

engine::RegistroEscritores registroEscritores()
{
    engine::RegistroEscritores registro{
        {QStringLiteral("PESSOAL_CONTRATO_EFETIVADO"), &PESSOAL_CONTRATO_EFETIVADO},
    };
    registrarPlanejamento(registro);
    return registro;
}

} // namespace layouts
