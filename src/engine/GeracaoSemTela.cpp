#include "engine/GeracaoSemTela.h"

#include <exception>

namespace engine {

namespace {

port::Message mensagem(const QString& caption, const QString& text, port::MsgIcon icon)
{
    port::Message m;
    m.caption = caption;
    m.text = text;
    m.icon = icon;
    return m;
}

} // namespace

ResultadoGeracao executarGeracao(TdmArqs& dm, const OpcoesGeracao& opcoes,
                                 const RegistroEscritores& escritores)
{
    ResultadoGeracao resultado;
    try {
        dm.Gera_arquivos(opcoes, escritores);
    } catch (const std::exception& erro) {
        dm.progresso().marcarLinhaAtual(ImagemEstado::Erros);
        resultado.mensagem = mensagem(QStringLiteral("Erro"), mensagemErroGeracao(descricaoDoErro(erro)),
                                      port::MsgIcon::Error);
        resultado.erros = dm.ErrosGeral;
        resultado.advertencias = dm.AdvertenciasGeral;
        return resultado;
    }
    resultado.concluida = true;
    resultado.erros = dm.ErrosGeral;
    resultado.advertencias = dm.AdvertenciasGeral;
    if (resultado.erros > 0) {
        resultado.mensagem =
            mensagem(QStringLiteral("ERRO"), QStringLiteral("Existem Arquivos Gerados com Erro!"),
                     port::MsgIcon::Error);
    } else if (resultado.advertencias > 0) {
        resultado.mensagem = mensagem(
            QStringLiteral("Advertências"),
            QStringLiteral("Concluido com Sucesso, porem, existem Arquivos Gerados com Advertências!"),
            port::MsgIcon::Warning);
    } else {
        resultado.mensagem = mensagem(QStringLiteral("OK"), QStringLiteral("Arquivos Gerados com Sucesso!"),
                                      port::MsgIcon::Information);
    }
    return resultado;
}

} // namespace engine
