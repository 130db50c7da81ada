#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include "db/Value.h"

namespace db {
class Connection;
struct ConnectionParams;
} // namespace db

namespace sintetico {

// How many of each thing a synthetic municipality has. tamanhoDaEscala(1) is a small town
// (about 2,000 allocations), tamanhoDaEscala(10) a large city (20,000 allocations, 200
// programmes, 1,000 actions, 20 organs of 5 units, 3 entities).
struct Tamanho {
    int entidades = 0;        // the prefeitura, the câmara and indirect bodies
    int orgaos = 0;           // organs of the approved budget
    int orgaosNovos = 0;      // organs opened during the year
    int unidadesPorOrgao = 0; // units of each organ of the approved budget
    int unidadesNovas = 0;    // units opened during the year in organs of the budget
    int programas = 0;        // programmes of the plan
    int programasNovos = 0;   // programmes added by the plan's revisions of the year
    int revisoesPpa = 0;      // revision laws of the plan, each in its own month
    int acoes = 0;            // actions of the approved budget
    int acoesNovas = 0;       // actions created during the year
    int dotacoes = 0;         // allocations of the approved budget
    int dotacoesNovas = 0;    // allocations opened during the year
    int receitas = 0;         // rows of the revenue budget
    int leisPorMes = 0;       // laws registered in each month from February on
    int contasContabeis = 0;  // accounts of the court chart, at every level
    int linhasDiario = 0;     // lines of the court journal's accounting entries
    int bens = 0;             // assets of the register, real estate and movables
    int movimentosBens = 0;   // value movements of the assets, their acquisitions included
    int lancamentos = 0;      // lines of the court journal the financial statements add
    int empenhos = 0;         // commitments, carried ones and cancellations included
    int arrecadacoes = 0;     // revenue collection entries
    int responsaveis = 0;     // persons of the responsibles register
    int itensRequisicao = 0;  // items of March's stock requisitions
    int processosLances = 0;  // processes of 40 items and 8 bidders sent on 20/12
};

// The values of one row, bound in order.
using Linha = std::vector<db::Value>;
// Runs `sql` once for each row of `linhas` (by default once, without values), all in one
// committed transaction. Every generator writes its rows through it. Throws db::DbError.
void executar(db::Connection& c, const QString& sql, const std::vector<Linha>& linhas = {Linha{}});
// The rows of a read-only query without values, each as its first `colunas` values.
std::vector<Linha> ler(db::Connection& c, const QString& sql, int colunas);

inline constexpr int kEscalaMaxima = 50;

// The sizes of scale n (1 to kEscalaMaxima).
Tamanho tamanhoDaEscala(int n);

// Creates the database file params.database from every *.sql script of the folder
// `fixtures`, in file-name order, and leaves the connection attached to it. Throws db::DbError.
// `conjunto`, when given, is made the database's default character set before the scripts run,
// which then run through the attachment of a program working in it.
void criarBase(db::Connection& conexao, const db::ConnectionParams& params, const QString& fixtures,
               const QString& conjunto = {});

// Fills a database built from the fixture scripts with a municipality of exercise 2019: its
// entities, organs and units, the plan's programmes and actions with their units of measure,
// the approved budget, the allocations opened during the year and the budget changes of every
// month, the revenue budget, the transfer schedule, the resource destinations, the budget
// parameters and the law register with the laws' PDF copies (some laws altering others).
// The same size and seed always give the same rows. The data passes the writers' checks: a
// run logs no errors. Expects the fixture's installation record and no rows of its own in the
// tables it fills. Throws db::DbError.
void povoar(db::Connection& conexao, const Tamanho& tamanho, std::uint32_t semente);

// The treasury part of povoar: branches, bank and cash accounts with the entries of their
// treasury book, the court journal's cash lines and the non-official banks; bank codes are
// those of the benchmark's court bank table (001 and 104 official; 237, 341 and 756 not).
void povoarTesouraria(db::Connection& conexao, const Tamanho& tamanho, std::uint32_t semente);
// The revenue of the year (SinteticoReceitas.cpp): revenue codes with their levels, accounts,
// revenue lines and entries, forecast, deduction settings, decrees and LRF impact estimates.
// Called by povoar after the budget. Throws db::DbError.
void povoarReceitas(db::Connection& conexao, const Tamanho& tamanho, std::uint32_t semente);
// A revenue code of the product's form ("1112.50.0.1.00.00.00") cut after its first `grupos`
// groups of the court's grouping, the rest zeros: the code of its ancestor at that level.
QString receitaCortada(const QString& codigo, int grupos);
// The asset module (called by povoar after the entities and laws): the register, its
// movements, commissions, write-off types, sectors, addresses, the year's commitments and the
// ledger's opening balances that agree with the register. Throws db::DbError.
void povoarBens(db::Connection& conexao, const Tamanho& tamanho, std::uint32_t semente);
// The budget execution over the allocations written (SinteticoEmpenhos.cpp): suppliers,
// bids, March's commitments (as many as allocations of the approved budget) with two
// liquidations each, their items, invoices, receipts and annulments. Called by povoar.
void povoarEmpenhos(db::Connection& conexao, const Tamanho& tamanho, std::uint32_t semente);
QStringList tabelasEmpenhos();
// The payments of the March liquidations (SinteticoPagamentos.cpp): payment orders, their
// parts by bank order, cheque or cash with some withheld, and their sub-entries. Called by
// povoar after the budget execution.
void povoarPagamentos(db::Connection& conexao, std::uint32_t semente);
QStringList tabelasPagamentos();
// The contracted parties and the agreements (SinteticoConvenios.cpp): the contractors'
// certificates, the amendments' registration dates, the contracts' publication and follow-up
// documents and some annulments; the agreements with participants, certificates, amendments,
// bank accounts, laws, publication, rescission and the accountability of instalments of
// commitments linked to them. Called by povoar after the payments.
void povoarConvenios(db::Connection& conexao, const Tamanho& tamanho, std::uint32_t semente);
QStringList tabelasConvenios();
// The prefeitura's advances and per diems of February with their accountability, and the
// vehicle fleet on movable assets of the register with its March use and insurance
// (SinteticoAdiantamentos.cpp). Called by povoar after every commitment is written.
void povoarAdiantamentos(db::Connection& conexao, const Tamanho& tamanho, std::uint32_t semente);
QStringList tabelasAdiantamentos();
// The commitments carried over from earlier exercises (SinteticoRestosPagar.cpp): their
// extra-budgetary allocations, the commitments with their movements of March, and the
// year-end registration of part of the year's commitments. Called by povoar after the
// statements' data, so that their allocations keep their marks.
void povoarRestosPagar(db::Connection& conexao, const Tamanho& tamanho, std::uint32_t semente);
QStringList tabelasRestosPagar();
// The bidding processes of the contracts (SinteticoLicitacoes.cpp): their dates (half sent on
// 16/12/2019), commissions with members, sessions, published notices and adjudications with
// copies, invitation letters, items with their budget sheets. Called by povoar after the
// contracts and the budget execution.
void povoarLicitacoes(db::Connection& conexao, std::uint32_t semente);
QStringList tabelasLicitacoes();
// The status of the processes' items in their session, the participants of each process and
// the registration certificates they showed (SinteticoLicitacoesItens.cpp, certificate keys
// from 960001); and the processes sent on 20/12/2019 with 40 items and 8 bidders each (keys
// "L" and 960001 on): the final and first proposals, the awards of the lots, the price
// records. Called by povoar after the bidding processes.
void povoarLicitacoesItens(db::Connection& conexao, const Tamanho& tamanho, std::uint32_t semente);
QStringList tabelasLicitacoesItens();
// The debt registers (SinteticoDividas.cpp): public debts and their balances, the active debt
// of both kinds (inscriptions of March and of earlier years, March's executions and
// write-offs, their debtors from person code 860001 on), the monthly load's miscellaneous
// documents, the legislative decrees and March's service of every public debt (a commitment
// of a debt element with its liquidations and instalments paid, keys from 1100001). Called by
// povoar after the revenue codes, laws, commitments and payments.
void povoarDividas(db::Connection& conexao, const Tamanho& tamanho, std::uint32_t semente);
QStringList tabelasDividas();
// The part of povoar that the financial statements read: revenue lines, deductions, forecast
// changes and collections, commitments with their liquidations and payments, and journal
// lines on accounts of the chart povoarContabil wrote, in their own range of entry numbers
// (SinteticoDemonstracoes.cpp). Expects the rest of the municipality written.
void gravarDemonstracoes(db::Connection& conexao, const Tamanho& tamanho, std::uint32_t semente);
// The resource groups and sources of the codes written, and the financial or permanent marker
// of the chart's asset and liability accounts (SinteticoDemonstracoes2.cpp). Called last.
void gravarDemonstracoes2(db::Connection& conexao);
QStringList tabelasDemonstracoes2();
// What the cash-flow statement reads besides (SinteticoFluxoCaixa.cpp): the movement details of
// the bank accounts and of most collections, the accounts of the extra-budgetary revenue
// lines, and journal lines of expenditure paid and transfers, with their categories, on
// accounts it adds to the chart. Called before gravarDemonstracoes2.
void gravarFluxoCaixa(db::Connection& conexao, const Tamanho& tamanho, std::uint32_t semente);
QStringList tabelasFluxoCaixa();
// What the cash and revenue annexes read besides (SinteticoAnexos.cpp): the bank accounts'
// names, a second movement detail by resource source of every bank account (keys from
// 1400001) with a third of its entries under it, and the revenue of each month by code level.
// Called after gravarFluxoCaixa.
void povoarAnexos(db::Connection& conexao, std::uint32_t semente);
QStringList tabelasAnexos();

// The warehouse and consignment lines of the journal with the consignment accounts and the
// entities' extra-budgetary register, the reconciliation items of every bank account at every
// month's end, and the transfers between bank accounts and between entities, on the accounts
// povoarTesouraria wrote. Called last by povoar. Throws db::DbError.
void povoarConciliacao(db::Connection& conexao, const Tamanho& tamanho, std::uint32_t semente);
// The complementary registers (SinteticoResponsaveis.cpp): responsibles with their activities,
// debts and remuneration, councils with members and meetings, consortia and internal control,
// citing the laws already written. Called by povoar after the laws.
void povoarResponsaveis(db::Connection& conexao, const Tamanho& tamanho, std::uint32_t semente);
QStringList tabelasResponsaveis();
// The loan terms of the assets brought in from other bodies, the commission members and the
// stock (SinteticoEstoque.cpp): products, cost centres, orders paid by allocations, March's
// requisitions and every entity's opening stock. Called by povoar after the assets.
void povoarEstoque(db::Connection& conexao, const Tamanho& tamanho, std::uint32_t semente);
QStringList tabelasEstoque();
// A CPF with its check digits, masked as the registers keep it, from nine digits.
QString cpfValido(std::int64_t base);
// The pension-regime registers (SinteticoPrevidencia.cpp): investments, bonds, policy,
// contributions, plans, social-security kinds, payroll and resources of every entity, citing
// the laws already written. Called by povoar after the laws.
void povoarPrevidencia(db::Connection& conexao, const Tamanho& tamanho, std::uint32_t semente);
QStringList tabelasPrevidencia();
// Gives every line of the court journal a description (the daily accounting entries require
// one), the chart's accounts their current-account types and the journal lines the columns
// those types' details read; after every generator that writes journal lines.
void descreverLancamentos(db::Connection& conexao);

// The tables povoar fills and their row counts, in a fixed order.
std::vector<std::pair<QString, long>> contarLinhas(db::Connection& conexao);

} // namespace sintetico
