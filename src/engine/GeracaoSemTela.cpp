#include "engine/GeracaoSemTela.h"

#include <exception>

#include <QDir>

namespace engine {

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
        // One level, as always; a folder that cannot be made fails the first file's save.
        QDir().mkdir(resultado.pasta);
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
