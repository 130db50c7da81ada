#include "engine/GeracaoSemTela.h"

#include <exception>

namespace engine {

ResultadoGeracao executarGeracao(TdmArqs& dm, const OpcoesGeracao& opcoes, const RegistroEscritores& escritores)
{
    ResultadoGeracao resultado;
    try {
        dm.Gera_arquivos(opcoes, escritores);
    } catch (const std::exception& erro) {
        dm.progresso().marcarLinhaAtual(ImagemEstado::Erros);
        resultado.mensagem = {.caption = QStringLiteral("Erro"),
                              .text = mensagemErroGeracao(descricaoDoErro(erro)),
                              .icon = port::MsgIcon::Error};
        resultado.erros = dm.ErrosGeral;
        resultado.advertencias = dm.AdvertenciasGeral;
        return resultado;
    }
    resultado.concluida = true;
    resultado.erros = dm.ErrosGeral;
    resultado.advertencias = dm.AdvertenciasGeral;
    if (resultado.erros > 0) {
        resultado.mensagem = {.caption = QStringLiteral("ERRO"),
                              .text = QStringLiteral("Existem Arquivos Gerados com Erro!"),
                              .icon = port::MsgIcon::Error};
    } else if (resultado.advertencias > 0) {
        resultado.mensagem = {
            .caption = QStringLiteral("Advertências"),
            .text = QStringLiteral("Concluido com Sucesso, porem, existem Arquivos Gerados com Advertências!"),
            .icon = port::MsgIcon::Warning};
    } else {
        resultado.mensagem = {.caption = QStringLiteral("OK"),
                              .text = QStringLiteral("Arquivos Gerados com Sucesso!"),
                              .icon = port::MsgIcon::Information};
    }
    return resultado;
}

} // namespace engine
