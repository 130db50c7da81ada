#include "layouts/RegistroLayouts.h"

namespace layouts {

engine::RegistroEscritores registroEscritores()
{
    return {
        {QStringLiteral("PESSOAL_CONTRATO_EFETIVADO"), &PESSOAL_CONTRATO_EFETIVADO},
    };
}

} // namespace layouts
