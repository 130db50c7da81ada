#pragma once

#include <QStringList>

#include "engine/RegistroEscritores.h"

namespace engine {
class TdmArqs;
}

namespace layouts {

// Writers of the planning load's first files (and of their monthly-load counterparts):
// budget structure, programmes and actions, allocations and planned transfers, laws.
// Each writes one APLIC file through the engine's frame and returns at once when its layout
// is not selected.

// Budget structure (EstruturaOrcamentaria.cpp).
void ORGAO(engine::TdmArqs& e);
void ORGAO_TIPO(engine::TdmArqs& e);
void UNIDADE_ORCAMENTARIA(engine::TdmArqs& e);
void LOA(engine::TdmArqs& e);
void LOA_UG_DETALHE(engine::TdmArqs& e);

// Programmes, actions and products (ProgramasAcoes.cpp).
void PROGRAMA(engine::TdmArqs& e);
void PROJETO_ATIVIDADE(engine::TdmArqs& e);
void PRODUTO_UNIDADE_MEDIDA(engine::TdmArqs& e);

// Allocations and planned transfers (Dotacoes.cpp).
void DOTACAO(engine::TdmArqs& e);
void TRANSFERENCIA_FINANCEIRA_PRVST(engine::TdmArqs& e);

// Laws (Leis.cpp).
void LEI(engine::TdmArqs& e);
void LEI_ALTERADA(engine::TdmArqs& e);

// Adds the writers above to a registry, under the names the load-type sequences use.
void registrarPlanejamento(engine::RegistroEscritores& registro);
// Their names, in the order above.
QStringList layoutsPlanejamento();

} // namespace layouts
