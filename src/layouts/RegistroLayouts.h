#pragma once

// How to add a layout writer
// --------------------------
// 1. Find the subject file of the layout (EstruturaOrcamentaria.cpp, Leis.cpp ...; a new
//    subject gets a new file, listed in CMakeLists.txt and in registroEscritores()).
// 2. In the file's anonymous namespace, in this order:
//    - a one-line comment: the layout and what one output record means;
//    - the record format, once, as an engine::Layout: file name, output dataset and every
//      field with its kind and width (S(u"ORG_Codigo", 2), V(u"DOT_ValorOrcado", 17),
//      I(u"ORG_Tipo"), D(u"LEI_DataAprovacao"), Livre(...) for a value the writer shapes);
//    - the SQL as raw-string constants, with "?" for every value taken from the user, the
//      registers or files;
//    - the checks as engine::Checagem constants (log code, title, where the user fixes it);
//    - the mapping: one line per output field, in file order, giving the raw value by field
//      name (s(u"ORG_Codigo", f("ORG_CODIGO"))); the field's format shapes it through Ret_MT.
//    - the writer: engine::escrever(e, layout, consulta, passo), where the step holds only
//      the row's checks (logar) and its mapping. engine::consultaPorCarga picks the query of
//      the load type; a query that needs a lookup of its own is given as a function, run
//      only when the layout is selected. A layout that needs more (a check of an empty
//      source, several passes, merges, lookups in its own output) uses engine::Escrita's
//      pieces in the same order.
// 3. Add the writer to the file's kEscritores table under the name the load-type sequences
//    call it by. Nothing else is touched.
// 4. Test it in tests/layouts: one golden run on a small fixture (data in a .sql beside the
//    test, tables in tests/fixtures/), compared with tests/support/Golden.h against
//    tests/golden/layouts/...; write the golden file with ZUNDREL_UPDATE_GOLDEN=1 and
//    review it. Add a table of cases in which each log code fires on its bad row and stays
//    quiet on good ones.

#include <QStringList>

#include "engine/RegistroEscritores.h"

namespace layouts {

// Every layout writer built so far, under the name the load-type sequences call it by.
// The screen and the headless bench pass this table to TdmArqs::Gera_arquivos.
engine::RegistroEscritores registroEscritores();
// The planning family's layouts, in the order of their files and tables.
QStringList layoutsPlanejamento();

// The writers of each subject file.
engine::TabelaEscritores escritoresEstruturaOrcamentaria(); // organs, units, budget law
engine::TabelaEscritores escritoresProgramasAcoes();        // programmes, actions, products
engine::TabelaEscritores escritoresDotacoes();              // allocations, planned transfers
engine::TabelaEscritores escritoresLeis();                  // laws
engine::TabelaEscritores escritoresPessoal();               // personnel
engine::TabelaEscritores escritoresBancosContas();          // branches, banks, bank accounts
engine::TabelaEscritores escritoresMovimentosBancoCaixa();  // bank and cash movements
engine::TabelaEscritores escritoresPpaLdo();                // plan and LDO goals
engine::TabelaEscritores escritoresAnexosLdo();             // LDO annexes
engine::TabelaEscritores escritoresPlanoEstrategico();      // strategic plan
engine::TabelaEscritores escritoresAlteracoesPlano();       // plan changes and monitoring
// Account movements and balances, over the monthly trial balance.
engine::TabelaEscritores escritoresMovimentosSaldosContabeis();
engine::TabelaEscritores escritoresLancamentosDiario(); // daily accounting entries
engine::TabelaEscritores escritoresCadastroGeral();     // persons, partners, supplier sanctions
engine::TabelaEscritores escritoresContratos();         // contracts and their documents
// Contractors and their certificates, contract publications, follow-up and termination.
engine::TabelaEscritores escritoresContratados();
// Bidding processes: the process, its allocations, demanding organs, situation and limits.
engine::TabelaEscritores escritoresLicitacoes();
engine::TabelaEscritores escritoresComissaoLicitacao(); // bidding commissions and members
// Bidding opening notices, published documents and invited suppliers.
engine::TabelaEscritores escritoresAberturaLicitacao();
// Bidding lots and items, items bought by adhesion; participants and their certificates.
engine::TabelaEscritores escritoresLicitacaoItens();
engine::TabelaEscritores escritoresLicitacaoParticipantes();
engine::TabelaEscritores escritoresLicitacaoPropostas();
engine::TabelaEscritores escritoresLicitacaoAtas();
engine::TabelaEscritores escritoresConvenios();             // agreements
engine::TabelaEscritores escritoresReceitaArrecadada();     // revenue collected
engine::TabelaEscritores escritoresReceitaAnulada();        // revenue annulments
engine::TabelaEscritores escritoresPrevisaoReceita();       // revenue forecast
engine::TabelaEscritores escritoresMetasLrf();              // LRF goals
engine::TabelaEscritores escritoresCreditosAdicionais();    // credit openings, decrees
engine::TabelaEscritores escritoresAlteracaoLoa();          // budget changes
engine::TabelaEscritores escritoresBens();                  // asset register and its commitments
engine::TabelaEscritores escritoresBaixasDepreciacao();     // write-offs, depreciation, revaluation
engine::TabelaEscritores escritoresEmpenhos();              // commitments and their annulments
engine::TabelaEscritores escritoresLiquidacoes();           // liquidations, items, annulments
engine::TabelaEscritores escritoresPagamentos();            // payments and their documents
engine::TabelaEscritores escritoresDescontos();             // withholdings and their reversals
engine::TabelaEscritores escritoresAdiantamentos();         // advances, per diems, their requests
engine::TabelaEscritores escritoresPrestacaoContas();       // accountability of advances, per diems
engine::TabelaEscritores escritoresVeiculos();              // vehicles, their use and insurance
engine::TabelaEscritores escritoresRestosPagar();           // unpaid commitments and their movements
engine::TabelaEscritores escritoresNotasFiscais();          // invoices and receipts
engine::TabelaEscritores escritoresDividaPublica();         // public debt, balances, movements
engine::TabelaEscritores escritoresDividaAtiva();           // active debt: inscriptions, executions, write-offs
// Miscellaneous documents, their publications and the legislative decree.
engine::TabelaEscritores escritoresDocumentosDiversos();
engine::TabelaEscritores escritoresBalancoOrcamentario();   // budget balance statement
engine::TabelaEscritores escritoresVariacoesPatrimoniais(); // changes in net assets
// Warehouse balance and consignments.
engine::TabelaEscritores escritoresAlmoxarifadoConsignacao();
// Bank reconciliation.
engine::TabelaEscritores escritoresConciliacaoBancaria();
// Bank and financial transfers.
engine::TabelaEscritores escritoresTransferencias();
engine::TabelaEscritores escritoresBalancoFinanceiro();  // financial balance statement
engine::TabelaEscritores escritoresBalancoPatrimonial(); // balance sheet
engine::TabelaEscritores escritoresFluxoCaixa();         // cash-flow statement

// Responsibles: persons, activity periods and their status, debt balances, remuneration.
engine::TabelaEscritores escritoresResponsaveis();
// Councils and their members and meetings, consortia, internal control.
engine::TabelaEscritores escritoresConselhos();
// Asset loans and their items, the yearly inventory, asset commissions and their members.
engine::TabelaEscritores escritoresBensComodato();
// Stock movements of the purchasing module's requisitions.
engine::TabelaEscritores escritoresMovimentosEstoque();
// The pension regime: investments, bonds, contributions, plans, reserves, actuarial data.
engine::TabelaEscritores escritoresPrevidencia();
// Social security: benefits, contributions, payroll of the insured, resources.
engine::TabelaEscritores escritoresPrevidenciaBeneficios();

} // namespace layouts
