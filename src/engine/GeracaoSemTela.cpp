#include "engine/GeracaoSemTela.h"

#include <cerrno>
#include <exception>

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>

#include "engine/ErroGeracao.h"
#include "port/AtomicFile.h"

namespace engine {

namespace {

// The run's folder is made at one level, as always: the folder chosen on the screen must
// exist. A folder that cannot be made stops the run before anything is read, naming the
// folder and the cause.
void criarPastaDaRodada(const QString& pasta)
{
    if (QFileInfo(pasta).isDir())
        return;
    if (::mkdir(QFile::encodeName(pasta).constData(), 0777) == 0)
        return;
    const int erro = errno;
    if (QFileInfo(pasta).isDir())
        return;
    throw ErroGeracao(QStringLiteral("Não é possível criar o diretório: ") + pasta + QStringLiteral(" (") +
                      port::writeFailureReason(erro) + u')');
}

} // namespace

ResultadoGeracao executarGeracao(TdmArqs& dm, const OpcoesGeracao& opcoes,
                                 const RegistroEscritores& escritores)
{
    ResultadoGeracao resultado;
    resultado.iniciada = true;
    try {
        dm.Gera_arquivos(opcoes, escritores);
    } catch (const std::exception& erro) {
        dm.progresso().marcarLinhaAtual(ImagemEstado::Erros);
        resultado.mensagem = port::Message::of(
            QStringLiteral("Erro"), mensagemErroGeracao(descricaoDoErro(erro)), port::MsgIcon::Error);
        resultado.erros = dm.ErrosGeral;
        resultado.advertencias = dm.AdvertenciasGeral;
        return resultado;
    }
    resultado.concluida = true;
    resultado.erros = dm.ErrosGeral;
    resultado.advertencias = dm.AdvertenciasGeral;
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
    const PreparacaoGeracao preparacao = prepararGeracao(escolha, recursos);
    resultado.duplicadosRemovidos = preparacao.duplicadosRemovidos;
    if (preparacao.parada) {
        resultado.mensagem = *preparacao.parada;
        return resultado;
    }

    resultado.iniciada = true;
    recursos.progresso.inicioGeracao();
    // The steps before the engine fail as the engine does: the run's error message.
    try {
        EscolhaGeracao daRodada = escolha;
        daRodada.instalacaoDiferenciada = preparacao.instalacaoDiferenciada;
        resultado.opcoes = montarOpcoes(daRodada);
        resultado.pasta = resultado.opcoes.PATHXML;
        criarPastaDaRodada(resultado.pasta);
        resultado.modulo = std::make_unique<TdmArqs>(recursos.conexao, recursos.cdsLog, recursos.cdsHash,
                                                     recursos.progresso, recursos.pathAplic);
    } catch (const std::exception& erro) {
        recursos.progresso.marcarLinhaAtual(ImagemEstado::Erros);
        resultado.mensagem = port::Message::of(
            QStringLiteral("Erro"), mensagemErroGeracao(descricaoDoErro(erro)), port::MsgIcon::Error);
        return resultado;
    }

    ResultadoGeracao doMotor = executarGeracao(*resultado.modulo, resultado.opcoes, escritores);
    resultado.concluida = doMotor.concluida;
    resultado.mensagem = doMotor.mensagem;
    resultado.erros = doMotor.erros;
    resultado.advertencias = doMotor.advertencias;
    return resultado;
}

} // namespace engine
