#pragma once

#include <vector>

#include <QString>

#include "engine/OpcoesGeracao.h"
#include "engine/RegistroEscritores.h"
#include "engine/TdmArqs.h"
#include "port/MessageService.h"

namespace engine {

// The end of a run as the screen reports it.
struct ResultadoGeracao {
    bool concluida = false; // false: an error stopped the run
    port::Message mensagem; // the summary or the error, caption and icon included
    int erros = 0;
    int advertencias = 0;
};

// Runs Gera_arquivos the way the screen's run button does and turns its end into the
// screen's message: "Arquivos Gerados com Sucesso!", the warnings or errors summary, or
// "Erro na Geração dos Arquivos!" with the error's description. An exception stops the run
// and marks the current progress row; files written by earlier writers stay, and no file is
// left half-written. Nothing is shown here: the caller shows `mensagem` (or prints it).
ResultadoGeracao executarGeracao(TdmArqs& dm, const OpcoesGeracao& opcoes,
                                 const RegistroEscritores& escritores);

} // namespace engine
