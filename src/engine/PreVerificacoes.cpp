/*
 * Runs the checks made before a generation run against the database. Each read goes through
 * consultar in its own read-only transaction. Each check returns a flag, a pair of totals or an
 * optional message, where nullopt means the check passed. FazAjustes and
 * removerDocumentosDuplicados write: the first runs three fixed updates, the second deletes
 * duplicate document rows one at a time, committing each. Lines inside the returned messages are
 * separated by a bare carriage return.
 */
#include "engine/PreVerificacoes.h"

#include <algorithm>
#include <map>
#include <vector>

#include "core/Funcoes.h"
#include "data/ClientDataSet.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "port/PtBr.h"

#ifndef ZUNDREL_CGC_DIFERENCIADO
// With the macro undefined the configured CGC is empty, and instalacaoDiferenciada then returns
// false for every CGC.
#define ZUNDREL_CGC_DIFERENCIADO ""
#endif

namespace engine {

namespace {

const QString kCr = QStringLiteral("\r");

// Any journal row with this event dated in month 07 makes eventosDesatualizados report outdated
// events.
constexpr const char* kSqlEventos =
    "select sequencia from condia_tce where evento = '02.R.99.03' and extract(month from datae) = '07' ";

constexpr const char* kSqlTipoEntidade = "select tipo from tabEmpresa Where empresa = ?";

constexpr const char* kSqlCliente = "select MEXER, CGC, VUVAD_NIVELDETALHA from cadcli";

constexpr const char* kSqlAjusteConta = "UPDATE CADCLI A SET A.VUVAD_CONTA = 'C' WHERE A.VUVAD_CONTA <> 'C' ";
// Organ codes longer than two characters are cut to their first two, in TABORGAO and in TABUNIDADE
// alike.
constexpr const char* kSqlAjusteOrgao =
    "UPDATE TABORGAO D SET D.ORGAO = substring(D.ORGAO FROM 1 FOR 2) WHERE CHAR_LENGTH(D.ORGAO) > 2";
constexpr const char* kSqlAjusteUnidade =
    "UPDATE TABUNIDADE D SET D.ORGAO = substring(D.ORGAO FROM 1 FOR 2) WHERE CHAR_LENGTH(D.ORGAO) > 2";

constexpr const char* kSqlDeducoes =
    "select distinct SUBSTRING(A.codre_ref FROM 1 FOR 2) AS \"REC\" from recorc_deducoes a order by 1";
constexpr const char* kSqlDeducoesSemTce =
    "select * from recorc_deducoes where cod_tce is null or cod_tce = '' ";

// Every totals query binds, in order, start date, end date and entity, matching {inicio, fim,
// entidade} in totais.
constexpr const char* kSqlReceitaContas = "SELECT   SUM(VAREC)TOTAL FROM   RECEIT "
                                          "INNER JOIN RECDIS ON RECDIS.FICHA = RECEIT.FICHA "
                                          "WHERE   RECEIT.DTLAN >= ?   AND RECEIT.DTLAN <= ? "
                                          "  AND RECEIT.EXTRA = 'N'   AND RECDIS.EMPRESA = ?";
constexpr const char* kSqlReceitaDiario = "SELECT   SUM(CREDI) - SUM(DEBIT) TOTAL FROM   CONDIA_TCE "
                                          "WHERE   DATAE >= ?   AND DATAE <= ? "
                                          "  AND (BALCO LIKE '4%' OR BALCO LIKE '9%') "
                                          "  AND IE NOT IN ('33','34')   AND UG = ?";
constexpr const char* kSqlDespesaContas =
    "SELECT   SUM(DESPES.VADEM)TOTAL FROM   DESPES "
    "  INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA "
    "WHERE   DESPES.DATAE >= ?   AND DESPES.DATAE <= ? "
    "  AND DESPES.EXTRA = 'N'   AND DESPES.TPEM IN ('OR','GL','ES','AD','AN') "
    "  AND DESPES.VADEM <> 0   AND DESDIS.EMPRESA = ?";
constexpr const char* kSqlDespesaDiario = "SELECT   SUM(CREDI) TOTAL FROM   CONDIA_TCE "
                                          "WHERE   DATAE >= ?   AND DATAE <= ? "
                                          "  AND BALCO LIKE '82221%' "
                                          "  AND IE NOT IN ('33','34', '1', '2')   AND UG = ?";

// Carried-over commitments (distribution account 3211...) of the entity, one condition each.
constexpr const char* kSqlRestos = "SELECT A.NEMPG FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                                   "WHERE B.EMPRESA = ? AND A.TPEM <> 'AN' "
                                   "AND SUBSTRING(B.BALCO FROM 1 FOR 4) = '3211' AND ";

// One carried-over check: condicao is appended after the trailing AND of kSqlRestos, and mensagem
// opens the returned text when rows match.
struct ChecagemRestos {
    const char* condicao;
    const char* mensagem;
};

// Run in this order; only the first check with matching rows is reported.
constexpr ChecagemRestos kChecagensRestos[] = {
    {"A.CODLO_ANT IS NULL",
     "Existem Empenhos de Restos à Pagar sem a Unidade/Executora ou Orçamentária do Exercício Anterior!!!"},
    {"A.CATEC_ANT IS NULL",
     "Existem Empenhos de Restos à Pagar sem a Categoria Econômica do Exercício Anterior!!!"},
    {"A.CFPRO_ANT IS NULL", "Existem Empenhos de Restos à Pagar sem a Funcional do Exercício Anterior!!!"},
};

constexpr const char* kSqlDocDiversos = "SELECT * FROM VUVAD_DOCDIVERSOS";

// Values bind to the ? marks in order; the dataset outlives the committed transaction and comes
// back on its first row.
data::ClientDataSet consultar(db::Connection& conexao, const QString& sql,
                              const std::vector<db::Value>& valores = {})
{
    db::Transaction transacao(conexao, db::Transaction::Mode::ReadOnly);
    data::ClientDataSet cds;
    cds.openFromQuery(transacao, sql, valores);
    transacao.commit();
    cds.first();
    return cds;
}

port::Decimal somaArredondada(db::Connection& conexao, const QString& sql,
                              const std::vector<db::Value>& valores)
{
    const data::ClientDataSet cds = consultar(conexao, sql, valores);
    // An empty sum counts as 0.
    const port::Decimal soma = cds.isEmpty() ? port::Decimal() : cds.value(0).toDecimal();
    // Rounded to two places and then set to scale 2, so both sides of a comparison carry the same
    // two-decimal form.
    return core::Arredonda_decimal(soma, 2).rescaled(2);
}

// Opening sentence, redo instruction, blank line, title, both totals with thousands grouping and
// two decimals, then a rule of 75 dashes.
QString mensagemConfronto(const QString& inicio, const QString& titulo, const TotaisConfronto& t)
{
    return inicio + kCr +
           QStringLiteral("Efetue novamente no diário razão os lançamentos de rotina do periodo!") + kCr +
           kCr + titulo + kCr + QStringLiteral("MÓDULO CONTAS           = ") +
           port::PtBr::formatFloat(u"#,##0.00", t.contas) + kCr + QStringLiteral("MÓDULO DIÁRIO-APLIC = ") +
           port::PtBr::formatFloat(u"#,##0.00", t.diario) + kCr + QString(75, u'-');
}

} // namespace

// True only when a CGC was configured at build time and the given CGC equals it exactly, with no
// trimming.
bool instalacaoDiferenciada(const QString& cgc)
{
    const QString configurado = QStringLiteral(ZUNDREL_CGC_DIFERENCIADO);
    return !configurado.isEmpty() && cgc == configurado;
}

bool PreVerificacoes::eventosDesatualizados()
{
    // Any returned row counts as outdated; an empty result passes.
    return !consultar(m_conexao, QString::fromLatin1(kSqlEventos)).isEmpty();
}

QString PreVerificacoes::mensagemEventos()
{
    return QStringLiteral(
        "Atualize os eventos contabeis para a vrs. 8.21.0.572 e efetue novamente o lançamento "
        "de rotina para o mês de referencia!!!");
}

QString PreVerificacoes::tipoEntidade(int entidade)
{
    const data::ClientDataSet cds = consultar(m_conexao, QString::fromLatin1(kSqlTipoEntidade), {entidade});
    // An unknown entity gives an empty text rather than throwing.
    return cds.isEmpty() ? QString() : cds.value(QStringLiteral("TIPO")).toString();
}

InstalacaoGeracao PreVerificacoes::lerInstalacao()
{
    const data::ClientDataSet cds = consultar(m_conexao, QString::fromLatin1(kSqlCliente));
    // An empty CADCLI gives a default InstalacaoGeracao.
    if (cds.isEmpty())
        return {};
    return {cds.value(QStringLiteral("MEXER")).toString(), cds.value(QStringLiteral("CGC")).toString(),
            cds.value(QStringLiteral("VUVAD_NIVELDETALHA")).toString()};
}

bool PreVerificacoes::FazAjustes()
{
    // Only the first update's result is returned; the two organ updates run whatever it was, and
    // their results are dropped.
    const bool conta = core::ExecutaSQL(m_conexao, QString::fromLatin1(kSqlAjusteConta));
    (void)core::ExecutaSQL(m_conexao, QString::fromLatin1(kSqlAjusteOrgao));
    (void)core::ExecutaSQL(m_conexao, QString::fromLatin1(kSqlAjusteUnidade));
    return conta;
}

std::optional<QString> PreVerificacoes::verificarDeducoes()
{
    const data::ClientDataSet deducoes = consultar(m_conexao, QString::fromLatin1(kSqlDeducoes));
    // Fails when no deduction row exists or when the first row in that order has an empty
    // two-character prefix.
    if (deducoes.isEmpty() || core::Empty(deducoes.value(QStringLiteral("REC")).toString())) {
        return QStringLiteral("Receitas de Dedução não configurados no Orçamento.") + kCr +
               QStringLiteral("Configurar em: Módulo Orçamento > Receita > Orçamento,") + kCr +
               QStringLiteral("Localizar códigos de receita iniciados com 95 e alterar Receitas Deduzidas.");
    }
    // Reached only when the first check passed; any deduction without a court code stops with this
    // second message.
    if (!consultar(m_conexao, QString::fromLatin1(kSqlDeducoesSemTce)).isEmpty()) {
        return QStringLiteral("Receitas de Dedução não relacionadas com o Código do TCE.") + kCr +
               QStringLiteral("Configurar em: T.Contas > Configurações > Receita,") + kCr +
               QStringLiteral("Completar informações na Aba Deduções.");
    }
    return std::nullopt;
}

TotaisConfronto PreVerificacoes::totais(const QString& sqlContas, const QString& sqlDiario, int entidade,
                                        const QDate& inicio, const QDate& fim)
{
    // Contas is summed first, then diario, each in its own read-only transaction, with the same
    // dates and entity.
    return {somaArredondada(m_conexao, sqlContas, {inicio, fim, entidade}),
            somaArredondada(m_conexao, sqlDiario, {inicio, fim, entidade})};
}

TotaisConfronto PreVerificacoes::totaisReceita(int entidade, const QDate& inicio, const QDate& fim)
{
    return totais(QString::fromLatin1(kSqlReceitaContas), QString::fromLatin1(kSqlReceitaDiario), entidade,
                  inicio, fim);
}

TotaisConfronto PreVerificacoes::totaisDespesa(int entidade, const QDate& inicio, const QDate& fim)
{
    return totais(QString::fromLatin1(kSqlDespesaContas), QString::fromLatin1(kSqlDespesaDiario), entidade,
                  inicio, fim);
}

QString PreVerificacoes::mensagemReceita(const TotaisConfronto& totais)
{
    return mensagemConfronto(
        QStringLiteral("Receitas orçamentárias lançadas no periodo não estão atualizadas no diário Razão."),
        QStringLiteral("-----------TOTAL ORÇAMENTÁRIO DE RECEITAS------------------"), totais);
}

QString PreVerificacoes::mensagemDespesa(const TotaisConfronto& totais)
{
    return mensagemConfronto(
        QStringLiteral("Despesas orçamentárias (OR,GL,ES,AD,AN) lançadas no periodo não estão "
                       "atualizadas no diário Razão. "),
        QStringLiteral("-----------TOTAL ORÇAMENTÁRIO DE DESPESAS EMPENHADAS-------"), totais);
}

std::optional<QString> PreVerificacoes::verificarRestosAPagar(int entidade)
{
    for (const ChecagemRestos& checagem : kChecagensRestos) {
        const data::ClientDataSet cds =
            consultar(m_conexao, QString::fromLatin1(kSqlRestos) + QString::fromLatin1(checagem.condicao),
                      {QString::number(entidade)});
        if (cds.isEmpty())
            continue;
        QStringList empenhos;
        // A copy is walked because cds is const; commitment numbers are listed in the dataset's
        // order.
        data::ClientDataSet linhas = cds;
        for (linhas.first(); !linhas.eof(); linhas.next())
            empenhos.append(linhas.value(QStringLiteral("NEMPG")).toString());
        // Two matches 12 and 15 give the check's message, a blank line, "Empenhos => 12, 15", a
        // blank line, and the instruction.
        return QString::fromUtf8(checagem.mensagem) + kCr + kCr + QStringLiteral("Empenhos => ") +
               empenhos.join(QStringLiteral(", ")) + kCr + kCr +
               QStringLiteral(
                   "Verifique os Empenhos listados e verifique tambem em Configurações > Restos à Pagar, "
                   "se esta parametrizado!!!");
    }
    return std::nullopt;
}

ResultadoDuplicidade PreVerificacoes::removerDocumentosDuplicados()
{
    data::ClientDataSet docs;
    docs.setName(QStringLiteral("CdsDocDiv"));
    {
        db::Transaction transacao(m_conexao, db::Transaction::Mode::ReadOnly);
        docs.openFromQuery(transacao, QString::fromLatin1(kSqlDocDiversos));
        transacao.commit();
    }
    // Rows are duplicates when number, exercise and competence month all match.
    return VerificaDuplicidade(docs, QStringLiteral("DD_NUMERO;DD_EXERCICIO;DD_MESCOMPETENCIA"));
}

ResultadoDuplicidade PreVerificacoes::VerificaDuplicidade(data::ClientDataSet& cds, const QString& chave)
{
    // Only the first three ';' parts of the key are used; a key with fewer parts compares on fewer
    // fields.
    const QStringList campos = chave.split(u';').mid(0, 3);
    // Filtering is turned off so every row is counted and visited.
    cds.setFiltered(false);

    // The values are compared as they are, never pasted into a filter text: a quote in a
    // document number is just a character.
    std::map<QStringList, int> ultimaLinha; // key -> recNo of its last row
    std::vector<int> excluir;
    const int total = cds.recordCount();
    // Indexed by record number from 1; slot 0 stays unused.
    std::vector<QStringList> chaves(std::size_t(total) + 1);
    for (int rec = 1; rec <= total; ++rec) {
        cds.setRecNo(rec);
        QStringList valores;
        for (const QString& campo : campos)
            valores.append(cds.value(campo).toString());
        chaves[std::size_t(rec)] = valores;
        // Later rows overwrite earlier ones, so each key ends with its last recNo: rows 2, 5 and 7
        // sharing a key leave 7, and 2 and 5 are marked.
        ultimaLinha[valores] = rec;
    }
    for (int rec = 1; rec <= total; ++rec) {
        // The last row of each key is kept and every earlier one is marked for deletion.
        if (ultimaLinha[chaves[std::size_t(rec)]] != rec)
            excluir.push_back(rec);
    }

    ResultadoDuplicidade resultado;
    // From the end, so the record numbers still to delete stay where they are.
    for (auto it = excluir.rbegin(); it != excluir.rend(); ++it) {
        cds.setRecNo(*it);
        cds.remove();
        // Each deletion is applied and committed in its own transaction, so rows removed before a
        // failure stay removed.
        db::Transaction transacao(m_conexao);
        const data::ApplyResult aplicado = cds.applyUpdates(transacao);
        // On the first failure the pending delete is undone, ok becomes false, the first error
        // text is kept, and the remaining rows stay.
        if (aplicado.errorCount != 0) {
            transacao.rollback();
            cds.cancelUpdates();
            resultado.ok = false;
            resultado.erro = aplicado.errors.empty() ? QString() : aplicado.errors.front().message;
            break;
        }
        transacao.commit();
        // removidos counts committed deletions only.
        ++resultado.removidos;
    }
    // The dataset is left on its first row for the caller.
    cds.first();
    return resultado;
}

} // namespace engine
