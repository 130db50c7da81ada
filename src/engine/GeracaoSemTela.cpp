#include "engine/GeracaoSemTela.h"

#include <exception>

namespace engine {

ResultadoGeracao executarGeracao(TdmArqs& dm, const OpcoesGeracao& opcoes,
                                 const RegistroEscritores& escritores)
{
    ResultadoGeracao resultado;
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

} // namespace engine
