/*
 * Builds the one registry of every layout writer by registering each subject file's writer table,
 * and lists the planning family's layout names. The planning and revenue files are kept as arrays
 * of table functions, so a new file in either array is registered with no other change. All other
 * files are registered by one explicit call each. registroEscritores and layoutsPlanejamento both
 * walk kArquivosPlanejamento, so the names listed are always those of the planning writers that
 * get registered.
 */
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

// The revenue, LRF-goal, credit-opening and budget-change files.
constexpr TabelaDoArquivo kArquivosReceita[] = {
    &escritoresReceitaArrecadada, &escritoresReceitaAnulada,     &escritoresPrevisaoReceita,
    &escritoresMetasLrf,          &escritoresCreditosAdicionais, &escritoresAlteracaoLoa,
};

} // namespace

// Each call starts from an empty registry and registers the tables in the order the calls run: the
// planning files first, then personnel through agreements, the revenue array, and assets through
// social security last. A new subject file must get its own call here, or its writers are never
// reachable by name.
engine::RegistroEscritores registroEscritores()
{
    engine::RegistroEscritores registro;
    // The same array that layoutsPlanejamento reads, so the registered planning writers and the
    // listed planning names cannot drift apart.
    for (const TabelaDoArquivo arquivo : kArquivosPlanejamento)
        engine::registrar(registro, arquivo());
    engine::registrar(registro, escritoresPessoal());
    engine::registrar(registro, escritoresBancosContas());
    engine::registrar(registro, escritoresMovimentosBancoCaixa());
    engine::registrar(registro, escritoresAlmoxarifadoConsignacao());
    engine::registrar(registro, escritoresConciliacaoBancaria());
    engine::registrar(registro, escritoresTransferencias());
    engine::registrar(registro, escritoresPpaLdo());
    engine::registrar(registro, escritoresAnexosLdo());
    engine::registrar(registro, escritoresPlanoEstrategico());
    engine::registrar(registro, escritoresAlteracoesPlano());
    engine::registrar(registro, escritoresMovimentosSaldosContabeis());
    engine::registrar(registro, escritoresCadastroGeral());
    engine::registrar(registro, escritoresContratos());
    engine::registrar(registro, escritoresContratados());
    engine::registrar(registro, escritoresComissaoLicitacao());
    engine::registrar(registro, escritoresLicitacoes());
    engine::registrar(registro, escritoresAberturaLicitacao());
    engine::registrar(registro, escritoresLicitacaoItens());
    engine::registrar(registro, escritoresLicitacaoParticipantes());
    engine::registrar(registro, escritoresLicitacaoPropostas());
    engine::registrar(registro, escritoresLicitacaoAtas());
    engine::registrar(registro, escritoresConvenios());
    // The six revenue-family tables are registered in their array order, between the agreements
    // and the assets.
    for (const TabelaDoArquivo arquivo : kArquivosReceita)
        engine::registrar(registro, arquivo());
    engine::registrar(registro, escritoresBens());
    engine::registrar(registro, escritoresBaixasDepreciacao());
    engine::registrar(registro, escritoresEmpenhos());
    engine::registrar(registro, escritoresLiquidacoes());
    engine::registrar(registro, escritoresPagamentos());
    engine::registrar(registro, escritoresDescontos());
    engine::registrar(registro, escritoresAdiantamentos());
    engine::registrar(registro, escritoresPrestacaoContas());
    engine::registrar(registro, escritoresVeiculos());
    engine::registrar(registro, escritoresRestosPagar());
    engine::registrar(registro, escritoresNotasFiscais());
    engine::registrar(registro, escritoresDividaPublica());
    engine::registrar(registro, escritoresDividaAtiva());
    engine::registrar(registro, escritoresDocumentosDiversos());
    engine::registrar(registro, escritoresBalancoOrcamentario());
    engine::registrar(registro, escritoresVariacoesPatrimoniais());
    engine::registrar(registro, escritoresBalancoFinanceiro());
    engine::registrar(registro, escritoresBalancoPatrimonial());
    engine::registrar(registro, escritoresFluxoCaixa());
    engine::registrar(registro, escritoresLancamentosDiario());
    engine::registrar(registro, escritoresResponsaveis());
    engine::registrar(registro, escritoresConselhos());
    engine::registrar(registro, escritoresBensComodato());
    engine::registrar(registro, escritoresMovimentosEstoque());
    engine::registrar(registro, escritoresPrevidencia());
    engine::registrar(registro, escritoresPrevidenciaBeneficios());
    return registro;
}

// Collects each entry's name from each planning table, file by file in array order and entry by
// entry within a table. For example, tables of 3 and 2 entries give 5 names, with the first
// table's three names first. Nothing is registered here.
QStringList layoutsPlanejamento()
{
    QStringList nomes;
    for (const TabelaDoArquivo arquivo : kArquivosPlanejamento) {
        // The table returned by arquivo() is a temporary, and the range-for keeps it alive until
        // the inner loop ends, so the reference e stays valid.
        for (const engine::EntradaEscritor& e : arquivo())
            nomes.append(QString::fromUtf16(e.nome));
    }
    return nomes;
}

} // namespace layouts
