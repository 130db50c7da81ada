/*
 * Runs a generation and turns its end into the single message the screen shows. The choice-based
 * overload checks the output folder, takes the run's folder through PastaDaRodada, runs the
 * preparation checks, builds the options and a fresh TdmArqs, and then hands them to the dm-based
 * overload. That overload runs Gera_arquivos, catches any exception as the run's stop, and picks
 * the summary message from the error and warning counts. After the engine returns, the folder is
 * synchronized, and a failed synchronization turns a completed run into an error.
 */
#include "engine/GeracaoSemTela.h"

#include <exception>

#include "db/DbError.h"
#include "engine/ErroGeracao.h"
#include "engine/PastaDaRodada.h"
#include "engine/TextosForaDoWin1252.h"
#include "port/AtomicFile.h"

namespace engine {

namespace {

port::Message mensagemDeErro(const QString& descricao)
{
    // Every error here has the title "Erro", with the text built by mensagemErroGeracao.
    return port::Message::of(QStringLiteral("Erro"), mensagemErroGeracao(descricao), port::MsgIcon::Error);
}

port::Message mensagemDeErro(const std::exception& erro)
{
    return mensagemDeErro(descricaoDoErro(erro));
}

// A text the court's code page lacks, read by a writer's own lookup rather than its source,
// stops the run: told as a source's is, with the places of such texts.
port::Message mensagemDaParada(TdmArqs& dm, const std::exception& erro)
{
    // Only a db::DbError that textoSemWin1252 recognizes gets the description naming dm.ArqXML and
    // the places found through the failed statement's SQL; any other exception gets the general
    // error message.
    const auto* banco = dynamic_cast<const db::DbError*>(&erro);
    if (!banco || !textoSemWin1252(*banco))
        return mensagemDeErro(erro);
    return mensagemDeErro(QStringLiteral("Os dados de origem do arquivo ") + dm.ArqXML +
                          QStringLiteral(" não puderam ser lidos: ") +
                          descricaoDosTextosForaDoWin1252(dm.conexao(), banco->sql()));
}

} // namespace

ResultadoGeracao executarGeracao(TdmArqs& dm, const OpcoesGeracao& opcoes,
                                 const RegistroEscritores& escritores)
{
    ResultadoGeracao resultado;
    // Set before the call, so a run stopped by an exception is still reported as started;
    // concluida is set only after a normal return.
    resultado.iniciada = true;
    try {
        dm.Gera_arquivos(opcoes, escritores);
    } catch (const std::exception& erro) {
        // The counts are copied even on a stop, so the screen shows what earlier writers logged.
        dm.progresso().marcarLinhaAtual(ImagemEstado::Erros);
        resultado.mensagem = mensagemDaParada(dm, erro);
        resultado.erros = dm.ErrosGeral;
        resultado.advertencias = dm.AdvertenciasGeral;
        return resultado;
    }
    resultado.concluida = true;
    resultado.erros = dm.ErrosGeral;
    resultado.advertencias = dm.AdvertenciasGeral;
    // Errors take precedence over warnings; a run with both gets the error summary.
    if (resultado.erros > 0) {
        resultado.mensagem =
            port::Message::of(QStringLiteral("ERRO"), QStringLiteral("Existem Arquivos Gerados com Erro!"),
                              port::MsgIcon::Error);
    } else if (resultado.advertencias > 0) {
        resultado.mensagem = port::Message::of(
            QStringLiteral("Advertências"),
            QStringLiteral("Concluido com Sucesso, porem, existem Arquivos Gerados com Advertências!"),
            port::MsgIcon::Warning);
    } else {
        resultado.mensagem =
            port::Message::of(QStringLiteral("OK"), QStringLiteral("Arquivos Gerados com Sucesso!"),
                              port::MsgIcon::Information);
    }
    return resultado;
}

ResultadoGeracao executarGeracao(const EscolhaGeracao& escolha, RecursosGeracao& recursos,
                                 const RegistroEscritores& escritores)
{
    ResultadoGeracao resultado;
    // The folder check comes first; any return before resultado.iniciada is set leaves iniciada
    // false and no module.
    if (const std::optional<port::Message> parada = verificarPastaSaida(escolha.pastaSaida)) {
        resultado.mensagem = *parada;
        return resultado;
    }
    const QString caminho = montarOpcoes(escolha).PATHXML;
    std::optional<PastaDaRodada> pasta;
    try {
        pasta.emplace(caminho);
    } catch (const std::exception& erro) {
        resultado.mensagem = mensagemDeErro(erro);
        return resultado;
    }
    if (!pasta->tomada()) {
        resultado.mensagem = port::Message::of(QStringLiteral("Atenção"),
                                               QStringLiteral("Outra geração está gravando na pasta ") +
                                                   caminho + QStringLiteral("; aguarde o fim dela!"),
                                               port::MsgIcon::Warning);
        return resultado;
    }

    // This call sits outside any try, so its exceptions reach the caller rather than becoming a
    // message.
    const PreparacaoGeracao preparacao = prepararGeracao(escolha, recursos);
    resultado.duplicadosRemovidos = preparacao.duplicadosRemovidos;
    if (preparacao.parada) {
        resultado.mensagem = *preparacao.parada;
        return resultado;
    }

    resultado.iniciada = true;
    // Reached only when every check passed; every earlier return leaves manter() uncalled.
    pasta->manter();
    recursos.progresso.inicioGeracao();
    // The steps before the engine fail as the engine does: the run's error message.
    try {
        // Works on a copy so the caller's choice stays unchanged, while the options carry the
        // preparation's instalacaoDiferenciada.
        EscolhaGeracao daRodada = escolha;
        daRodada.instalacaoDiferenciada = preparacao.instalacaoDiferenciada;
        resultado.opcoes = montarOpcoes(daRodada);
        resultado.pasta = resultado.opcoes.PATHXML;
        // The module is owned by the result, so it outlives this call for the caller.
        resultado.modulo = std::make_unique<TdmArqs>(recursos.conexao, recursos.cdsLog, recursos.cdsHash,
                                                     recursos.progresso, recursos.pathAplic);
    } catch (const std::exception& erro) {
        // Marked through recursos.progresso, since the module may not exist yet.
        recursos.progresso.marcarLinhaAtual(ImagemEstado::Erros);
        resultado.mensagem = mensagemDeErro(erro);
        return resultado;
    }

    ResultadoGeracao doMotor = executarGeracao(*resultado.modulo, resultado.opcoes, escritores);
    // A run told done keeps its files across a power cut.
    if (const int erro = pasta->sincronizar(); erro != 0 && doMotor.concluida) {
        doMotor.concluida = false;
        doMotor.mensagem = mensagemDeErro(
            port::IoError(caminho, QStringLiteral("Não foi possível concluir a gravação (%1)")
                                       .arg(port::writeFailureReason(erro))));
    }
    // The fields copied from the engine's result are concluida, mensagem, erros and advertencias;
    // modulo, opcoes, pasta and duplicadosRemovidos come from this function.
    resultado.concluida = doMotor.concluida;
    resultado.mensagem = doMotor.mensagem;
    resultado.erros = doMotor.erros;
    resultado.advertencias = doMotor.advertencias;
    return resultado;
}

} // namespace engine
