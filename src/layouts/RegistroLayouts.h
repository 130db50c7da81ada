#pragma once

#include "engine/RegistroEscritores.h"

namespace layouts {

// Every layout writer built so far, under the name the load-type sequences call it by.
// The screen and the headless bench pass this table to TdmArqs::Gera_arquivos.
engine::RegistroEscritores registroEscritores();

// Writers, one declaration per layout, grouped as their source files are.
void PESSOAL_CONTRATO_EFETIVADO(engine::TdmArqs& e);

} // namespace layouts
