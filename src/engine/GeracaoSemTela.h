#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QString>

#include "engine/OpcoesGeracao.h"
#include "engine/PreparacaoGeracao.h"
#include "engine/RegistroEscritores.h"
#include "engine/TdmArqs.h"
#include "port/MessageService.h"

namespace engine {

// The end of a run as the screen reports it.
struct ResultadoGeracao {
    bool concluida = false; // false: a check or an error stopped the run
    port::Message mensagem; // the summary, the error or the stopping check's message
    int erros = 0;
    int advertencias = 0;

    // A run from the user's choices also gives back:
    bool iniciada = false;                  // the checks let the run through to the engine
    std::unique_ptr<TdmArqs> modulo;        // the run's engine module (null when a check stopped it)
    OpcoesGeracao opcoes;                   // the options record handed to the engine
    QString pasta;                          // the run's folder, made under the chosen one
    std::optional<int> duplicadosRemovidos; // duplicate documents the preparation removed
};

// Runs Gera_arquivos the way the screen's run button does and turns its end into the
// screen's message: "Arquivos Gerados com Sucesso!", the warnings or errors summary, or
// "Erro na Geração dos Arquivos!" with the error's description. An exception stops the run
// and marks the current progress row; files written by earlier writers stay, and no file is
// left half-written. Nothing is shown here: the caller shows `mensagem` (or prints it).
ResultadoGeracao executarGeracao(TdmArqs& dm, const OpcoesGeracao& opcoes,
                                 const RegistroEscritores& escritores);

// A run from the user's choices, after the first part of its checks (verificarBase) and the
// caller's own steps. The run's folder (one level under the chosen folder, which must exist) is
// made and held for this run first, with a lock the system keeps for the process, released when
// the run ends: a folder that another run holds stops this one with "Outra geração está gravando
// na pasta …; aguarde o fim dela!" before anything is read, and a folder that cannot be made stops
// it with the run's error message. Then the second part of the checks (prepararGeracao); then,
// when no check stopped the run, progresso.inicioGeracao(), the options record, a fresh engine
// module and Gera_arquivos as above. A stop leaves `iniciada` false, no module and no folder made
// by this run, with the stop's message in `mensagem`. Database errors of the checks propagate;
// any error from the options record on ends the run with "Erro na Geração dos Arquivos!".
// Nothing is shown here except the messages of the writers themselves; a run without a window
// installs port::HeadlessMessageService around it.
ResultadoGeracao executarGeracao(const EscolhaGeracao& escolha, RecursosGeracao& recursos,
                                 const RegistroEscritores& escritores);

} // namespace engine
