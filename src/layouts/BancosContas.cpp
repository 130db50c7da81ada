// Banking register layouts: the branches in use, the non-official banks the entity may use,
// the bank accounts opened in the month, those closed in it and the documents of each
// closure.
#include "core/Funcoes.h"
#include "engine/Escrita.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasPlanejamento.h"
#include "layouts/RegrasTesouraria.h"

namespace layouts {

using namespace engine;

namespace {

// The fix location shared by the branch, opened-account and closed-account checks; CONTA_BANCARIA
// also uses it as the start of a fix text that has the account appended.
constexpr auto kManutencao = u"Módulo Contas > Conta Corrente > Manutenção";

// The bank-code rule of the run, on the source columns every writer here selects.
QString agenciaDaFonte(const TdmArqs& e, const Fonte& f)
{
    // The branch code and its AGENCIA_XML form both go to agenciaBancaria with the run's
    // leading-zero setting, so every writer here formats a branch the same way. Each query that
    // uses this must therefore select AGENCIA_XML, which the account queries get through their
    // LEFT JOIN on AGENCIA.
    return agenciaBancaria(f("AGN_CODIGO"), f("AGENCIA_XML"), e.carga().CkZeroAEsquerdaNaContaBancaria);
}

QString contaDaFonte(const TdmArqs& e, const Fonte& f)
{
    // The account number takes the same leading-zero setting as the branch, so branch and account
    // are padded or not together.
    return contaBancaria(f("CCBCO_NUMERO"), e.carga().CkZeroAEsquerdaNaContaBancaria);
}

// Rows of the exercise whose date column lies in the run month.
QString noMesDoExercicio(const char* coluna)
{
    // QString::arg replaces every %1, so both tests read the same column. The month is the only
    // bound parameter, and the year comes from CADCLI.MEXER. For example, with A.DTLAN and month
    // "05", only rows dated in May of the exercise year pass; May of any other year is left out.
    return QStringLiteral("   AND EXTRACT(MONTH FROM %1) = ?\n"
                          "   AND EXTRACT(YEAR FROM %1) = (SELECT CADCLI.MEXER FROM CADCLI)\n")
        .arg(QLatin1StringView(coluna));
}

// ---------------------------------------------------------------------------------------
// AGENCIA: one record per branch used by an account of the entity.

constexpr Layout kAgencia{
    .nome = u"AGENCIA",
    .saida = u"CdsAgencia",
    .campos = {S(u"BCO_Codigo", 3), Livre(u"AGN_Codigo", 10), S(u"AGN_Nome", 50)},
};

// A branch used by accounts of several entities gives one row per entity.
constexpr auto kSqlAgencia = R"(
SELECT DISTINCT B.EMPRESA, A.BANCO AS BCO_CODIGO, A.AGENCIA AS AGN_CODIGO, A.AGENCIA_XML,
       SUBSTRING(A.NOMEAGENCIA FROM 1 FOR 50) AS AGN_NOME
  FROM AGENCIA A
 INNER JOIN DESCON B ON B.AGENCIA = A.AGENCIA
 WHERE A.BANCO <> '000'
)";
// Monthly load: branches registered in the run month.
constexpr auto kAgenciaMensal = R"(   AND EXTRACT(MONTH FROM A.DT_INSERIR) = ?
   AND EXTRACT(YEAR FROM A.DT_INSERIR) = (SELECT CADCLI.MEXER FROM CADCLI)
)";
// Planning load: branches with no registration date or registered up to 1 January.
constexpr auto kAgenciaPlanejamento = R"(   AND ((A.DT_INSERIR IS NULL) OR (A.DT_INSERIR <= ?))
)";
// Positional ordering by entity, bank, branch, XML branch and name, which are the five selected
// columns in order.
constexpr auto kOrdemAgencia = " ORDER BY 1, 2, 3, 4, 5";

// 0001 and 0002 name the same field but separate an empty bank code from one missing in the bank
// table.
const Checagem kAgencia0001{"AGENCIA.0001", u"Código do Banco", kManutencao};
const Checagem kAgencia0002{"AGENCIA.0002", u"Código do Banco", kManutencao};
const Checagem kAgencia0003{"AGENCIA.0003", u"Código da Agência", kManutencao};

// Both loads split rows by entity. The monthly load binds the run month as text. The planning load
// binds 1 January of the run year; for Ano "2020", branches with DT_INSERIR on or before
// 2020-01-01, or with none, are kept.
Consulta consultaAgencia(const TdmArqs& e)
{
    if (e.carga().cargaMensal())
        return {.sql = sql(kSqlAgencia, kAgenciaMensal, kOrdemAgencia),
                .porEntidade = true,
                .parametros = {e.carga().Mes}};
    return {.sql = sql(kSqlAgencia, kAgenciaPlanejamento, kOrdemAgencia),
            .porEntidade = true,
            .parametros = {QDate(e.carga().Ano.toInt(), 1, 1)}};
}

// The checks only log. AGENCIA maps and writes the row whatever they find.
void checarAgencia(TdmArqs& e, const Fonte& f)
{
    // The not-found message names the branch code so the user can find the record; the empty-code
    // message has nothing to name.
    checarBanco(e, f("BCO_CODIGO"), {kAgencia0001, QStringLiteral("Código do Banco não pode ser vazio")},
                {kAgencia0002,
                 QStringLiteral("Codigo do Banco não encontrado nas Tabela de Bancos do Aplic - Agência:") +
                     f("AGN_CODIGO")});
    if (f.vazio("AGN_CODIGO"))
        logar(e, kAgencia0003, QStringLiteral("Código da Agência não pode ser vazio"));
}

// The branch arrives already formatted by agenciaDaFonte. The name was cut to 50 characters in the
// query, which matches the field's S 50.
void mapearAgencia(Saida& s, const Fonte& f, const QString& agencia)
{
    s(u"BCO_Codigo", f("BCO_CODIGO"));
    s(u"AGN_Codigo", agencia);
    s(u"AGN_Nome", f("AGN_NOME"));
}

// Every writer here follows one pattern. It builds Escrita from the layout and returns at once
// when the layout is not selected for the run, before any bank loading or query. The bank table is
// loaded before the rows are read, so it is ready before any bank check runs.
void AGENCIA(TdmArqs& e)
{
    Escrita w(e, kAgencia);
    if (!w.selecionada())
        return;
    carregarBancos(e);
    w.SQL(consultaAgencia(e));
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        checarAgencia(e, f);
        mapearAgencia(s, f, agenciaDaFonte(e, f));
    });
}

// ---------------------------------------------------------------------------------------
// BANCO_NAO_OFICIAL: one record per non-official bank registered for the period, with the
// law that authorises it.

constexpr Layout kBancoNaoOficial{
    .nome = u"BANCO_NAO_OFICIAL",
    .saida = u"CdsBanco_nao_Oficial",
    .campos = {S(u"BCONOF_Codigo", 3), S(u"LEI_Numero", 10)},
};

// MESANO is the period as "MM/YYYY" ("00/YYYY" for the planning pieces).
constexpr auto kSqlBancoNaoOficial = R"(
SELECT EMPRESA, CODIGO_BANCO AS BCONOF_CODIGO, LEI_NUMERO, ANOLEI
  FROM VUVAD_BCONOF
 WHERE MESANO = ?
 ORDER BY EMPRESA, CODIGO_BANCO
)";

// The fix location points to the manual-entry screen where these banks are registered.
const Checagem kBancoNaoOficial0001{"BANCO_NAO_OFICIAL.0001", u"Código do Banco",
                                    u"Módulo VUV/AD > Lançamento Manual > 1 Bancos não Oficiais"};

// For a monthly run with Mes "05" and Ano "2020" the period is "05/2020"; any other load gives
// "00/2020", matching the MESANO form described above the query.
QString periodoBancoNaoOficial(const TdmArqs& e)
{
    const QString mes = e.carga().cargaMensal() ? e.carga().Mes : QStringLiteral("00");
    return mes + u'/' + e.carga().Ano;
}

void mapearBancoNaoOficial(Saida& s, const Fonte& f)
{
    s(u"BCONOF_Codigo", f("BCONOF_CODIGO"));
    // referenciaLei combines the law number with its year into the single 10-character LEI_Numero.
    s(u"LEI_Numero", referenciaLei(f("LEI_NUMERO"), f("ANOLEI")));
}

void BANCO_NAO_OFICIAL(TdmArqs& e)
{
    Escrita w(e, kBancoNaoOficial);
    if (!w.selecionada())
        return;
    carregarBancos(e);
    // The bank load and the non-official filter run in this order, before the query. The row check
    // below then looks each code up in e.CdsVer.
    filtrarBancosNaoOficiais(e);
    // The query has no extra pieces, and the period text is its only parameter.
    w.SQL({.sql = sql(kSqlBancoNaoOficial), .porEntidade = true, .parametros = {periodoBancoNaoOficial(e)}});
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        // An unknown code is logged, but the row is still mapped and written.
        if (!bancoNoTribunal(e.CdsVer, f("BCONOF_CODIGO")))
            logar(e, kBancoNaoOficial0001,
                  QStringLiteral("Código do Banco (") + f("BCONOF_CODIGO") +
                      QStringLiteral(") não encontrado nas Tabela de Bancos não Oficial do Aplic"));
        mapearBancoNaoOficial(s, f);
    });
}

// ---------------------------------------------------------------------------------------
// CONTA_BANCARIA: one record per bank account opened in the run month.

// The resource nature is written through S 1 into an integer field.
constexpr Campo kNaturezaRecurso{
    .nome = u"CCBCO_NaturezaRecurso", .formato = Formato::S, .tamanho = 1, .tipo = TipoCampo::Inteiro};

// CCBCO_NaturezaRecurso receives the query's CASE on BALCO_TCE. For example, '11112030301' gives
// 1, a code starting '111120302' gives 3, '11112010102' gives 7, and any unlisted code falls to 5.
constexpr Layout kContaBancaria{
    .nome = u"CONTA_BANCARIA",
    .saida = u"CdsConta_Bancaria",
    .campos = {S(u"BCO_Codigo", 3), Livre(u"AGN_Codigo", 10), Livre(u"CCBCO_Numero", 16), S(u"CCBCO_Tipo", 1),
               D(u"CCBCO_DataAbertura"), S(u"CG_Identificacao", 20), S(u"CB_ContaUG", 1), kNaturezaRecurso,
               S(u"ECTCE_Codigo", 11)},
};

// Cash accounts (ledger 3111) are never bank accounts. Accounts dated 01.01.2009 are the
// product's migrated balances, not accounts opened then.
constexpr auto kSqlContaBancaria = R"(
SELECT A.EMPRESA, A.BANCO AS BCO_CODIGO, A.AGENCIA AS AGN_CODIGO, G.AGENCIA_XML,
       A.CONTAC AS CCBCO_NUMERO, %1 AS CCBCO_TIPO, A.DTLAN AS CCBCO_DATAABERTURA,
       B.CGC AS CG_IDENTIFICACAO, 'S' AS CB_CONTAUG,
       CASE
         WHEN A.BALCO_TCE IN ('11112030301', '11113030301') THEN 1
         WHEN A.BALCO_TCE IN ('11112030302', '11112030303', '11112030304', '11112030399') THEN 2
         WHEN A.BALCO_TCE IN ('11113030302', '11113030303', '11113030304', '11113030399') THEN 2
         WHEN A.BALCO_TCE LIKE '111120302%' THEN 3
         WHEN A.BALCO_TCE LIKE '1111302%' THEN 3
         WHEN A.BALCO_TCE LIKE '111120301%' THEN 4
         WHEN A.BALCO_TCE = '11112010101' THEN 6
         WHEN A.BALCO_TCE = '11112010102' THEN 7
         WHEN A.BALCO_TCE = '11112010103' THEN 8
         ELSE 5
       END AS CCBCO_NATUREZARECURSO,
       A.BALCO_TCE AS ECTCE_CODIGO
  FROM DESCON A
  LEFT JOIN AGENCIA G ON G.AGENCIA = A.AGENCIA
 INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA
 WHERE NOT A.BALCO LIKE '3111%'
)";
// This piece follows the month condition, so it can only remove rows in a January run whose
// exercise year is 2009.
constexpr auto kSemSaldosMigrados = "   AND A.DTLAN <> '01.01.2009'\n";
// The opened-account and closed-account queries both end with this ordering, by entity and then
// internal account code.
constexpr auto kOrdemContas = " ORDER BY A.EMPRESA, A.CONTA";

const Checagem kContaBancaria00001{"CONTA_BANCARIA.00001", u"CNPJ", kManutencao};
const Checagem kContaBancaria00002{"CONTA_BANCARIA.00002", u"Banco", kManutencao};
const Checagem kContaBancaria00003{"CONTA_BANCARIA.00003", u"Banco", kManutencao};
const Checagem kContaBancaria00004{"CONTA_BANCARIA.00004", u"Agência", kManutencao};

// " (Conta: N)" with the account number as the query gives it.
QString daConta(const Fonte& f)
{
    // This uses the raw account column, not the formatted one. For example, CCBCO_NUMERO "12345-6"
    // gives " (Conta: 12345-6)".
    return QStringLiteral(" (Conta: ") + f("CCBCO_NUMERO") + u')';
}

// identificacao is the CNPJ the writer has already masked, so the emptiness test and the written
// field see the same value.
void checarContaBancaria(TdmArqs& e, const Fonte& f, const QString& identificacao)
{
    if (core::Empty(identificacao))
        logar(e, kContaBancaria00001, QStringLiteral("CNPJ da Entidade não pode ser vazio") + daConta(f));
    // Unlike the empty-code entry, the not-found entry keeps its message without the account and
    // adds the account to a third text built from the shared fix location.
    checarBanco(e, f("BCO_CODIGO"),
                {kContaBancaria00002, QStringLiteral("Código do Banco não pode ser vazio") + daConta(f)},
                {kContaBancaria00003,
                 QStringLiteral("Código do Banco não encontrado nas Tabela de Bancos do Aplic"),
                 QString::fromUtf16(kManutencao) + daConta(f)});
    if (f.vazio("AGN_CODIGO"))
        logar(e, kContaBancaria00004, QStringLiteral("Codigo da Agência não pode ser vazio") + daConta(f));
}

// Branch and account go through the same formatting helpers as the closed-account records, so an
// account has the same key in both layouts.
void mapearContaBancaria(Saida& s, const Fonte& f, const TdmArqs& e, const QString& identificacao)
{
    s(u"BCO_Codigo", f("BCO_CODIGO"));
    s(u"AGN_Codigo", agenciaDaFonte(e, f));
    s(u"CCBCO_Numero", contaDaFonte(e, f));
    // The query's type column comes from sqlTipoContaBancaria, and tipoContaBancaria turns it into
    // the one-character field.
    s(u"CCBCO_Tipo", tipoContaBancaria(f("CCBCO_TIPO")));
    s(u"CCBCO_DataAbertura", f.data("CCBCO_DATAABERTURA"));
    s(u"CG_Identificacao", identificacao);
    // The query fixes this column to 'S' for every row.
    s(u"CB_ContaUG", f("CB_CONTAUG"));
    s(u"CCBCO_NaturezaRecurso", f("CCBCO_NATUREZARECURSO"));
    s(u"ECTCE_Codigo", f("ECTCE_CODIGO"));
}

void CONTA_BANCARIA(TdmArqs& e)
{
    Escrita w(e, kContaBancaria);
    if (!w.selecionada())
        return;
    carregarBancos(e);
    // The base query's %1 is filled with the type expression for alias A before sql() joins the
    // pieces in order: base, month condition, migrated-balance exclusion and ordering. ORDER BY
    // must stay last because the other pieces begin with AND. The month is the only parameter,
    // since the year comes from the CADCLI subquery.
    w.SQL({.sql = sql(QString::fromUtf8(kSqlContaBancaria).arg(sqlTipoContaBancaria(QStringLiteral("A"))),
                      noMesDoExercicio("A.DTLAN"), kSemSaldosMigrados, kOrdemContas),
           .porEntidade = true,
           .parametros = {e.carga().Mes}});
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        // The CNPJ is masked once per row and reused by both the check and the mapping.
        const QString identificacao = MascaraCnpjCpfCei(f("CG_IDENTIFICACAO"));
        checarContaBancaria(e, f, identificacao);
        mapearContaBancaria(s, f, e, identificacao);
    });
}

// ---------------------------------------------------------------------------------------
// CONTA_BANCARIA_INATIVA and CONTA_BANCARIA_INAT_DOCUMENTO: the bank accounts closed in the
// run month; one record per account, and three document records per account.

constexpr Layout kContaInativa{
    .nome = u"CONTA_BANCARIA_INATIVA",
    .saida = u"CdsConta_Bancaria_Inativa",
    .campos = {S(u"BCO_Codigo", 3), Livre(u"AGN_Codigo", 10), Livre(u"CCBCO_Numero", 16), S(u"CCBCO_Tipo", 1),
               D(u"CCBCOI_DataInativacao"), S(u"CCBCOI_MotivoInativacao", 120), I(u"MENC_Codigo")},
};

constexpr Layout kInatDocumento{
    .nome = u"CONTA_BANCARIA_INAT_DOCUMENTO",
    .saida = u"CdsInat_Documento",
    .campos = {S(u"BCO_Codigo", 3), Livre(u"AGN_Codigo", 10), Livre(u"CCBCO_Numero", 16), S(u"CCBCO_Tipo", 1),
               I(u"TDD_Codigo"), S(u"CCBCOID_NomeArqPDF", 24)},
};

// Unlike the opened-account query, this one has no entity join and no CNPJ. The reason for closing
// is the constant 'CONTA DESATIVADA', and A.CONTA is selected only to build the PDF name.
constexpr auto kSqlContaInativa = R"(
SELECT A.CONTA, A.EMPRESA, A.BANCO AS BCO_CODIGO, A.AGENCIA AS AGN_CODIGO, G.AGENCIA_XML,
       A.CONTAC AS CCBCO_NUMERO, %1 AS CCBCO_TIPO,
       A.DATA_ENCERRA AS CCBCOI_DATAINATIVACAO, 'CONTA DESATIVADA' AS CCBCOI_MOTIVOINATIVACAO
  FROM DESCON A
  LEFT JOIN AGENCIA G ON G.AGENCIA = A.AGENCIA
 WHERE NOT A.BALCO LIKE '3111%'
)";

// The checks of a closed account, by writer.
struct ChecagensInativa {
    // Each closed-account writer passes its own trio, so checarContaInativa is shared while errors
    // log under each layout's codes.
    Checagem bancoVazio;
    Checagem bancoNaoEncontrado;
    Checagem agenciaVazia;
};
const ChecagensInativa kContaInativaChecagens{
    {"CONTA_BANCARIA_INATIVA.00001", u"Banco", kManutencao},
    {"CONTA_BANCARIA_INATIVA.00002", u"Banco", kManutencao},
    {"CONTA_BANCARIA_INATIVA.00003", u"Agência", kManutencao},
};
const ChecagensInativa kInatDocumentoChecagens{
    {"CONTA_BANCARIA_INAT_DOCUMENTO.00001", u"Banco", kManutencao},
    {"CONTA_BANCARIA_INAT_DOCUMENTO.00002", u"Banco", kManutencao},
    {"CONTA_BANCARIA_INAT_DOCUMENTO.00003", u"Agência", kManutencao},
};

// Document types that accompany the closure of an account, one record each.
constexpr const char16_t* kDocumentosDaInativacao[] = {u"131", u"132", u"133"};

// Both closed-account writers use this query. They therefore read the same rows: accounts whose
// DATA_ENCERRA falls in the run month of the exercise year.
Consulta consultaContaInativa(const TdmArqs& e)
{
    return {.sql = sql(QString::fromUtf8(kSqlContaInativa).arg(sqlTipoContaBancaria(QStringLiteral("A"))),
                       noMesDoExercicio("A.DATA_ENCERRA"), kOrdemContas),
            .porEntidade = true,
            .parametros = {e.carga().Mes}};
}

void checarContaInativa(TdmArqs& e, const Fonte& f, const ChecagensInativa& c)
{
    // The not-found message carries no account suffix here, and there is no separate fix text.
    checarBanco(e, f("BCO_CODIGO"),
                {c.bancoVazio, QStringLiteral("Código do Banco não pode ser vazio") + daConta(f)},
                {c.bancoNaoEncontrado,
                 QStringLiteral("Código do Banco não encontrado nas Tabela de Bancos do Aplic")});
    if (f.vazio("AGN_CODIGO"))
        logar(e, c.agenciaVazia, QStringLiteral("Codigo da Agência não pode ser vazio") + daConta(f));
}

// The account's part of a closed-account record.
void mapearContaFechada(Saida& s, const Fonte& f, const TdmArqs& e)
{
    s(u"BCO_Codigo", f("BCO_CODIGO"));
    s(u"AGN_Codigo", agenciaDaFonte(e, f));
    s(u"CCBCO_Numero", contaDaFonte(e, f));
    s(u"CCBCO_Tipo", tipoContaBancaria(f("CCBCO_TIPO")));
}

void mapearContaInativa(Saida& s, const Fonte& f, const TdmArqs& e)
{
    mapearContaFechada(s, f, e);
    s(u"CCBCOI_DataInativacao", f.data("CCBCOI_DATAINATIVACAO"));
    s(u"CCBCOI_MotivoInativacao", f("CCBCOI_MOTIVOINATIVACAO"));
    // MENC_Codigo is always "1" for every closed account.
    s(u"MENC_Codigo", QStringLiteral("1"));
}

// "CCBCOID_", year and month of the run, "_", the first five digits of the internal account
// code padded to five, ".PDF": CCBCOID_201905_04821.PDF.
QString nomeArqPdfInativacao(const TdmArqs& e, const Fonte& f)
{
    // With Ano "2019", Mes "05" and CONTA "4821", OnlyDigit keeps "4821", left(5) keeps it, and
    // STRZERO pads it to "04821", giving "CCBCOID_201905_04821.PDF". A longer code keeps its first
    // five digits, so "1234567" becomes "12345".
    return QStringLiteral("CCBCOID_") + e.carga().Ano + e.carga().Mes + u'_' +
           core::STRZERO(core::OnlyDigit(f("CONTA")).left(5), 5) + QStringLiteral(".PDF");
}

// The three document records of an account differ only in TDD_Codigo; the account part and the PDF
// name repeat.
void mapearInatDocumento(Saida& s, const Fonte& f, const TdmArqs& e, const char16_t* documento,
                         const QString& nomeArqPdf)
{
    mapearContaFechada(s, f, e);
    s(u"TDD_Codigo", QString::fromUtf16(documento));
    s(u"CCBCOID_NomeArqPDF", nomeArqPdf);
}

void CONTA_BANCARIA_INATIVA(TdmArqs& e)
{
    Escrita w(e, kContaInativa);
    if (!w.selecionada())
        return;
    carregarBancos(e);
    w.SQL(consultaContaInativa(e));
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        // This writer logs under the CONTA_BANCARIA_INATIVA codes.
        checarContaInativa(e, f, kContaInativaChecagens);
        mapearContaInativa(s, f, e);
    });
}

// The document file itself is neither looked for nor exported.
void CONTA_BANCARIA_INAT_DOCUMENTO(TdmArqs& e)
{
    Escrita w(e, kInatDocumento);
    if (!w.selecionada())
        return;
    carregarBancos(e);
    w.SQL(consultaContaInativa(e));
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        checarContaInativa(e, f, kInatDocumentoChecagens);
        // The name depends only on the row, so it is built once per account, outside the document
        // loop.
        const QString nomeArqPdf = nomeArqPdfInativacao(e, f);
        // Three entries give three document records per closed account, with codes 131, 132 and
        // 133.
        for (const char16_t* documento : kDocumentosDaInativacao) {
            // Because gravar is called before each mapping rather than after, the third document's
            // fields are still set when the callback returns.
            s.gravar(); // the frame stores the last record and moves on once per account
            mapearInatDocumento(s, f, e, documento, nomeArqPdf);
        }
    });
}

// Each entry pairs a layout's .nome with the writer that builds it.
const EntradaEscritor kEscritores[] = {
    {u"AGENCIA", &AGENCIA},
    {u"BANCO_NAO_OFICIAL", &BANCO_NAO_OFICIAL},
    {u"CONTA_BANCARIA", &CONTA_BANCARIA},
    {u"CONTA_BANCARIA_INATIVA", &CONTA_BANCARIA_INATIVA},
    {u"CONTA_BANCARIA_INAT_DOCUMENTO", &CONTA_BANCARIA_INAT_DOCUMENTO},
};

} // namespace

// This function is the file's only part visible outside it, and it hands out the static table of
// five writers.
TabelaEscritores escritoresBancosContas()
{
    return kEscritores;
}

} // namespace layouts
