#include "layouts/RegistroLayouts.h"

namespace layouts {

namespace {

using TabelaDoArquivo = engine::TabelaEscritores (*)();

// The planning family's files, in the order their writers are listed.
constexpr TabelaDoArquivo kArquivosPlanejamento[] = {
    &escritoresEstruturaOrcamentaria,
    &escritoresProgramasAcoes,
    &escritoresDotacoes,
    &escritoresLeis,
};

} // namespace

engine::RegistroEscritores registroEscritores()
{
    engine::RegistroEscritores registro;
    for (const TabelaDoArquivo arquivo : kArquivosPlanejamento)
        engine::registrar(registro, arquivo());
    engine::registrar(registro, escritoresPessoal());
    engine::registrar(registro, escritoresBalancoOrcamentario());
    engine::registrar(registro, escritoresVariacoesPatrimoniais());
    return registro;
}

QStringList layoutsPlanejamento()
{
    QStringList nomes;
    for (const TabelaDoArquivo arquivo : kArquivosPlanejamento) {
        for (const engine::EntradaEscritor& e : arquivo())
            nomes.append(QString::fromUtf16(e.nome));
    }
    return nomes;
}

} // namespace layouts
