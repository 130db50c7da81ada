#include "layouts/Planejamento.h"

namespace layouts {

void registrarPlanejamento(engine::RegistroEscritores& registro)
{
    registro[QStringLiteral("ORGAO")] = &ORGAO;
    registro[QStringLiteral("ORGAO_TIPO")] = &ORGAO_TIPO;
    registro[QStringLiteral("UNIDADE_ORCAMENTARIA")] = &UNIDADE_ORCAMENTARIA;
    registro[QStringLiteral("LOA")] = &LOA;
    registro[QStringLiteral("LOA_UG_DETALHE")] = &LOA_UG_DETALHE;
    registro[QStringLiteral("PROGRAMA")] = &PROGRAMA;
    registro[QStringLiteral("PROJETO_ATIVIDADE")] = &PROJETO_ATIVIDADE;
    registro[QStringLiteral("PRODUTO_UNIDADE_MEDIDA")] = &PRODUTO_UNIDADE_MEDIDA;
    registro[QStringLiteral("DOTACAO")] = &DOTACAO;
    registro[QStringLiteral("TRANSFERENCIA_FINANCEIRA_PRVST")] = &TRANSFERENCIA_FINANCEIRA_PRVST;
    registro[QStringLiteral("LEI")] = &LEI;
    registro[QStringLiteral("LEI_ALTERADA")] = &LEI_ALTERADA;
}

} // namespace layouts
