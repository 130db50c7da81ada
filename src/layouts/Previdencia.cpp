// Layouts of the municipal pension regime fed by its registers: the investment funds with
// their documents, movements and returns, the public bonds with their documents, operations
// and custodians, the investment policy, evaluations and responsibles; the contributions due
// and paid, the administrative expenses, the amortisation plans, reserves and actuarial
// results; and the files the registers do not feed yet (fields without rows).
#include "engine/Escrita.h"
#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegistroPrevidencia.h"
#include "layouts/RegrasExecucao.h"
#include "port/PtBr.h"

namespace layouts {

using namespace engine;

namespace {

using P = ParametroRegistro;

// ---------------------------------------------------------------------------------------
// RPPS_INVESTIMENTO: one record per investment registered for the month, with its fees and
// terms.

constexpr Layout kInvestimento{
    .nome = u"RPPS_INVESTIMENTO",
    .saida = u"CdsRPPS_INVESTIMENTO",
    .campos = {Inteiro(u"TINV_Codigo"),
               S(u"INVS_NumInvestimento", 10),
               S(u"INVS_CNPJFundoInstituicao", 20),
               S(u"INVS_CNPJInstituicaoFinan", 20),
               InteiroS(u"INVS_PossuiTaxaIngresso", 1),
               Livre(u"INVS_TaxaIngresso", 17),
               InteiroS(u"INVS_PossuiTaxaSaida", 1),
               Livre(u"INVS_TaxaSaida", 17),
               InteiroS(u"INVS_PossuiTaxaPerformance", 1),
               Livre(u"INVS_TaxaPerformance", 17),
               Inteiro(u"INVS_TipoTaxaAdministracao"),
               V(u"INVS_TaxaAdministracao", 17),
               S(u"INVS_AtivoExterior", 1),
               S(u"INVS_InvestidoresQualificados", 1),
               S(u"INVS_PossuiPrazoCarencia", 1),
               Inteiro(u"INVS_PrazoCarencia"),
               S(u"INVS_ObservacaoCarencia", 100),
               S(u"INVS_PossuiPrazoCotizacao", 1),
               Inteiro(u"INVS_PrazoCotizacao"),
               S(u"INVS_ObservacaoCotizacao", 100)},
};

// The ? placeholders take the entity and then the month, in the order of {P::Entidade, P::Mes} in
// kRegInvestimento. "ORDER BY 3, 2" sorts by investment number and then type. Both DESFOR joins
// are LEFT joins, so a fund or institution that is not registered leaves its CNPJ null instead of
// dropping the investment.
constexpr auto kSqlInvestimento = R"(
SELECT DISTINCT T.ENTIDADE AS EMPRESA,
       T.TIPO AS TINV_CODIGO,
       T.NUM_INVEST AS INVS_NUMINVESTIMENTO,
       FUNDO.INSMF AS INVS_CNPJFUNDOINSTITUICAO,
       FINAN.INSMF AS INVS_CNPJINSTITUICAOFINAN,
       T.POSSUITAXAINGRESSO AS INVS_POSSUITAXAINGRESSO,
       T.TAXAINGRESSO AS INVS_TAXAINGRESSO,
       T.POSSUITAXASAIDA AS INVS_POSSUITAXASAIDA,
       T.TAXASAIDA AS INVS_TAXASAIDA,
       T.POSSUITAXAPERFORMANCE AS INVS_POSSUITAXAPERFORMANCE,
       T.TAXAPERFORMANCE AS INVS_TAXAPERFORMANCE,
       T.TIPOTAXAADM AS INVS_TIPOTAXAADMINISTRACAO,
       T.TAXAADM AS INVS_TAXAADMINISTRACAO,
       T.ATIVOEXTERIOR AS INVS_ATIVOEXTERIOR,
       T.INVESTIDORESQUALIFICADOS AS INVS_INVESTIDORESQUALIFICADOS,
       T.POSSUIPRAZOCARENCIA AS INVS_POSSUIPRAZOCARENCIA,
       T.PRAZOCARENCIA AS INVS_PRAZOCARENCIA,
       T.OBSERVACAOCARENCIA AS INVS_OBSERVACAOCARENCIA,
       T.POSSUIPRAZOCOTIZACAO AS INVS_POSSUIPRAZOCOTIZACAO,
       T.PRAZOCOTIZACAO AS INVS_PRAZOCOTIZACAO,
       T.OBSERVACAOCOTIZACAO AS INVS_OBSERVACAOCOTIZACAO
  FROM VUVAD_INVEST T
  LEFT JOIN DESFOR FUNDO ON FUNDO.CODIF = T.CODIF_FUNDO
  LEFT JOIN DESFOR FINAN ON FINAN.CODIF = T.CODIF_FINAN
 WHERE T.ENTIDADE = ?
   AND T.MES = ?
 ORDER BY 3, 2)";

// A fee only when its flag is not "3" (no fee); a term only when its flag, as written, is not
// "N".
bool regraInvestimento(TdmArqs& e, const Fonte& f, Saida& s, QStringView campo)
{
    // Each fee field is paired with its flag column and its value column. The rule handles only
    // the fields listed here and in kPrazos.
    static constexpr std::pair<const char16_t*, std::pair<const char*, const char*>> kTaxas[] = {
        {u"INVS_TaxaIngresso", {"INVS_POSSUITAXAINGRESSO", "INVS_TAXAINGRESSO"}},
        {u"INVS_TaxaSaida", {"INVS_POSSUITAXASAIDA", "INVS_TAXASAIDA"}},
        {u"INVS_TaxaPerformance", {"INVS_POSSUITAXAPERFORMANCE", "INVS_TAXAPERFORMANCE"}},
    };
    for (const auto& [nome, colunas] : kTaxas) {
        // A match returns true after writing, so each of these fields is produced here alone.
        if (campo == QStringView(nome)) {
            // A flag of "3" writes an empty value; any other flag, including empty, writes the
            // decimal formatted by Ret_MT with Formato::V and 2.
            s(nome, f(colunas.first) == u"3" ? QString() : Ret_MT(Formato::V, f.decimal(colunas.second), 2));
            return true;
        }
    }
    // Each term field is paired with its flag column and its value column.
    static constexpr std::pair<const char16_t*, std::pair<const char*, const char*>> kPrazos[] = {
        {u"INVS_PrazoCarencia", {"INVS_POSSUIPRAZOCARENCIA", "INVS_PRAZOCARENCIA"}},
        {u"INVS_PrazoCotizacao", {"INVS_POSSUIPRAZOCOTIZACAO", "INVS_PRAZOCOTIZACAO"}},
    };
    for (const auto& [nome, colunas] : kPrazos) {
        if (campo == QStringView(nome)) {
            // The flag is first passed through Formato::S with size 1. An "N" leaves the term
            // unwritten; any other result, including empty, writes the term as an integer through
            // campoInteiro.
            if (Ret_MT(Formato::S, f(colunas.first), 1) != u"N")
                campoInteiro(e, s, nome, Ret_MT(Formato::I, f(colunas.second), 0));
            return true;
        }
    }
    // False for every other field, which this rule does not produce.
    return false;
}

// Bundles the layout, its SQL, the parameters in placeholder order, and the field rule.
constexpr RegistroPrevidencia kRegInvestimento{
    kInvestimento, kSqlInvestimento, {P::Entidade, P::Mes}, &regraInvestimento};

// ---------------------------------------------------------------------------------------
// RPPS_INVESTIMENTO_DOCUMENTO: one record per document of an investment dated in the
// reference month (any year).

constexpr Layout kInvestimentoDocumento{
    .nome = u"RPPS_INVESTIMENTO_DOCUMENTO",
    .saida = u"CdsRPPS_INVESTIMENTO_DOCUMENTO",
    .campos = {S(u"INVS_NumInvestimento", 10), Inteiro(u"TINV_Codigo"), Inteiro(u"TDD_Codigo"),
               D(u"INVDOC_Data"), S(u"INVDOC_NomeArqPDF", 23)},
};

// The month is compared as two-digit text built with LPAD, for example '03' for a March date. The
// year is not filtered, so documents from every year that fall in that month are read. Only the
// entity restricts the investments.
constexpr auto kSqlInvestimentoDocumento = R"(
SELECT A.ENTIDADE AS EMPRESA,
       A.NUM_INVEST AS INVS_NUMINVESTIMENTO,
       A.TIPO AS TINV_CODIGO,
       B.TIPODOC AS TDD_CODIGO,
       B.DATADOC AS INVDOC_DATA,
       B.NOMEARQ AS INVDOC_NOMEARQPDF
  FROM VUVAD_INVEST A
  JOIN VUVAD_INVEST_DOC B ON B.CODIGOINVEST = A.CODIGO
 WHERE A.ENTIDADE = ?
   AND LPAD(EXTRACT(MONTH FROM B.DATADOC), 2, '0') = ?
 ORDER BY B.CODIGO)";

// Binds P::MesLeitura to the month placeholder.
constexpr RegistroPrevidencia kRegInvestimentoDocumento{
    kInvestimentoDocumento, kSqlInvestimentoDocumento, {P::Entidade, P::MesLeitura}};

// ---------------------------------------------------------------------------------------
// RPPS_INVESTIMENTO_MOVIMENTACAO: one record per movement of an investment in the month, the
// quotas with every decimal the register stored.

constexpr Layout kInvestimentoMovimentacao{
    .nome = u"RPPS_INVESTIMENTO_MOVIMENTACAO",
    .saida = u"CdsRPPS_INVESTIMENTO_MOVIMENTACAO",
    .campos = {S(u"INVS_NumInvestimento", 10), Inteiro(u"TINV_Codigo"), Inteiro(u"INVAR_TipoOperacao"),
               D(u"INVAR_Data"), S(u"INVAR_NumAPR", 10), Livre(u"INVAR_QtdeQuota", 25),
               Livre(u"INVAR_ValorQuota", 25), V(u"INVAR_ValorTotal", 17),
               V(u"INVAR_ValorPatrimLiqdoFundo", 17)},
};

// Uses the same two-digit month comparison on B.DATAMOV, across every year, but
// kRegInvestimentoMovimentacao binds P::Mes to this placeholder.
constexpr auto kSqlInvestimentoMovimentacao = R"(
SELECT A.ENTIDADE AS EMPRESA,
       A.NUM_INVEST AS INVS_NUMINVESTIMENTO,
       A.TIPO AS TINV_CODIGO,
       B.TIPOOPERACAO AS INVAR_TIPOOPERACAO,
       B.DATAMOV AS INVAR_DATA,
       B.NUMAUTORIZACAO AS INVAR_NUMAPR,
       B.QTDEQUOTAS AS INVAR_QTDEQUOTA,
       B.VALORQUOTAS AS INVAR_VALORQUOTA,
       B.VALORTOTAL AS INVAR_VALORTOTAL,
       B.VALORPATRIM AS INVAR_VALORPATRIMLIQDOFUNDO
  FROM VUVAD_INVEST A
  JOIN VUVAD_INVEST_MOV B ON B.CODIGOINVEST = A.CODIGO
 WHERE A.ENTIDADE = ?
   AND LPAD(EXTRACT(MONTH FROM B.DATAMOV), 2, '0') = ?
 ORDER BY B.CODIGO)";

// The quotas as the register's text, the decimal comma made a point.
bool regraMovimentacao(TdmArqs&, const Fonte& f, Saida& s, QStringView campo)
{
    // Only commas are exchanged, so "1234,56789012" becomes "1234.56789012" with every decimal
    // kept; nothing is rounded or padded.
    if (campo == u"INVAR_QtdeQuota")
        s(u"INVAR_QtdeQuota", f("INVAR_QTDEQUOTA").replace(u',', u'.'));
    else if (campo == u"INVAR_ValorQuota")
        s(u"INVAR_ValorQuota", f("INVAR_VALORQUOTA").replace(u',', u'.'));
    else
        return false;
    // Reached only after one of the two quota fields was written.
    return true;
}

// Registers the movement layout with its SQL, entity and P::Mes parameters, and the quota rule.
constexpr RegistroPrevidencia kRegInvestimentoMovimentacao{
    kInvestimentoMovimentacao, kSqlInvestimentoMovimentacao, {P::Entidade, P::Mes}, &regraMovimentacao};

// ---------------------------------------------------------------------------------------
// RPPS_INVESTIMENTO_RENTABILIDAD: the return of every investment (of every entity in a run
// for all).

constexpr Layout kRentabilidade{
    .nome = u"RPPS_INVESTIMENTO_RENTABILIDAD",
    .saida = u"CdsRPPS_INVESTIMENTO_RENTABILIDAD",
    .campos = {InteiroS(u"TINV_Codigo", 4), S(u"INVS_NumInvestimento", 10),
               V(u"INVRENT_PercRentabilidade", 6)},
};

// There is no WHERE clause and no placeholder, matching the empty parameter list in
// kRegRentabilidade, so the rows of every entity and every period are read.
constexpr auto kSqlRentabilidade = R"(
SELECT B.ENTIDADE AS EMPRESA,
       B.TIPO AS TINV_CODIGO,
       B.NUM_INVEST AS INVS_NUMINVESTIMENTO,
       A.PERCRENTAB AS INVRENT_PERCRENTABILIDADE
  FROM VUVAD_INVEST_RENTAB A
  JOIN VUVAD_INVEST B ON B.CODIGO = A.CODIGO
 ORDER BY A.CODIGO)";

// An empty parameter list, since the SQL has nothing to bind.
constexpr RegistroPrevidencia kRegRentabilidade{kRentabilidade, kSqlRentabilidade, {}};

// ---------------------------------------------------------------------------------------
// RPPS_INVESTIMENTO_RENTABTOTAL: the total return of every exercise against the policy's goal.

constexpr Layout kRentabTotal{
    .nome = u"RPPS_INVESTIMENTO_RENTABTOTAL",
    .saida = u"CdsRPPS_INVESTIMENTO_RENTABTOTAL",
    .campos = {S(u"INVRENTT_Exercicio", 4), V(u"INVRENTT_PercMetaPolExercAnt", 6),
               V(u"INVRENTT_PercMetaPolExercCorr", 6), V(u"INVRENTT_PercRentabilidadeReal", 6)},
};

// Filtered by entity only, so every exercise is listed; "ORDER BY 2" sorts by exercise, and
// DISTINCT drops repeated rows.
constexpr auto kSqlRentabTotal = R"(
SELECT DISTINCT EMPRESA,
       EXERCICIO AS INVRENTT_EXERCICIO,
       PERCMETA AS INVRENTT_PERCMETAPOLEXERCANT,
       PERCMETALIQ AS INVRENTT_PERCMETAPOLEXERCCORR,
       PERCRENTAB AS INVRENTT_PERCRENTABILIDADEREAL
  FROM VUVAD_RPPS_RENTABTOTAL
 WHERE EMPRESA = ?
 ORDER BY 2)";

// Binds only the entity.
constexpr RegistroPrevidencia kRegRentabTotal{kRentabTotal, kSqlRentabTotal, {P::Entidade}};

// ---------------------------------------------------------------------------------------
// RPPS_TITULOS_PUBLICOS: one record per bond bought, registered for the reference month.

constexpr Layout kTitulos{
    .nome = u"RPPS_TITULOS_PUBLICOS",
    .saida = u"CdsRPPS_TITULOS_PUBLICOS",
    .campos = {S(u"TPUBS_NumAPRCompraTitulo", 10), Inteiro(u"TTPUB_Codigo"),
               S(u"TPUBS_CNPJIntermediaria", 20), Inteiro(u"TPUBS_FormaRealizacaoOperacao"),
               D(u"TPUBS_DataEmissao"), D(u"TPUBS_DataNegociacao"), D(u"TPUBS_DataVencimento"),
               VNA(u"TPUBS_PUReferenciaMercado", 25, 10), VNA(u"TPUBS_PUCompra", 25, 10),
               VNA(u"TPUBS_PUAtual", 25, 10), Inteiro(u"TPUBS_QuantidadeCompra"), V(u"TPUBS_TaxaJuros", 6),
               V(u"TPUBS_TaxaJurosOperacao", 6)},
};

// Bonds are selected by the register's own ANO and MES columns, not by any date, and a missing
// intermediary leaves its CNPJ null.
constexpr auto kSqlTitulos = R"(
SELECT A.ENTIDADE AS EMPRESA,
       A.NUMTITULO AS TPUBS_NUMAPRCOMPRATITULO,
       A.TIPOTITULO AS TTPUB_CODIGO,
       B.INSMF AS TPUBS_CNPJINTERMEDIARIA,
       A.TIPOOPE AS TPUBS_FORMAREALIZACAOOPERACAO,
       A.DATAEMISSAO AS TPUBS_DATAEMISSAO,
       A.DATANEG AS TPUBS_DATANEGOCIACAO,
       A.DATAVCTO AS TPUBS_DATAVENCIMENTO,
       A.PRECO_REFERENCIA AS TPUBS_PUREFERENCIAMERCADO,
       A.PRECO_COMPRA AS TPUBS_PUCOMPRA,
       A.PRECO_ATUAL AS TPUBS_PUATUAL,
       A.QTDCOMPRA AS TPUBS_QUANTIDADECOMPRA,
       A.TAXAJURO AS TPUBS_TAXAJUROS,
       A.TAXAJUROOPE AS TPUBS_TAXAJUROSOPERACAO
  FROM VUVAD_RPPS_TITULO A
  LEFT JOIN DESFOR B ON B.CODIF = A.CODIF
 WHERE A.ENTIDADE = ?
   AND A.ANO = ?
   AND A.MES = ?
 ORDER BY A.CODIGO)";

// The month placeholder takes P::MesLeitura.
constexpr RegistroPrevidencia kRegTitulos{kTitulos, kSqlTitulos, {P::Entidade, P::Ano, P::MesLeitura}};

// ---------------------------------------------------------------------------------------
// RPPS_TITULOS_PUBL_DOCUMENTO: the documents of the bonds registered for the reference month.

constexpr Layout kTitulosDocumento{
    .nome = u"RPPS_TITULOS_PUBL_DOCUMENTO",
    .saida = u"CdsRPPS_TITULOS_PUBL_DOCUMENTO",
    .campos = {S(u"TPUBS_NumAPRCompraTitulo", 10), Inteiro(u"TTPUB_Codigo"), Inteiro(u"TDD_Codigo"),
               D(u"TPUBSDOC_Data"), S(u"TPUBSDOC_NomeArqPDF", 25)},
};

// The documents are selected through their bond's ANO and MES, so every document of a bond
// registered in the month is listed, whatever the document's date.
constexpr auto kSqlTitulosDocumento = R"(
SELECT B.ENTIDADE AS EMPRESA,
       B.NUMTITULO AS TPUBS_NUMAPRCOMPRATITULO,
       B.TIPOTITULO AS TTPUB_CODIGO,
       A.TIPODOC AS TDD_CODIGO,
       A.DATADOC AS TPUBSDOC_DATA,
       A.NOMEARQ AS TPUBSDOC_NOMEARQPDF
  FROM VUVAD_RPPS_TITULO_DOC A
  JOIN VUVAD_RPPS_TITULO B ON B.CODIGO = A.CODIGOTITULO
 WHERE B.ENTIDADE = ?
   AND B.ANO = ?
   AND B.MES = ?
 ORDER BY A.CODIGO)";

// The same entity, year and P::MesLeitura binding as the bonds themselves.
constexpr RegistroPrevidencia kRegTitulosDocumento{
    kTitulosDocumento, kSqlTitulosDocumento, {P::Entidade, P::Ano, P::MesLeitura}};

// ---------------------------------------------------------------------------------------
// RPPS_TITULOS_PUBL_MOVIMENTACAO: the operations on the bonds registered for the month; the
// operation type (1 balance, 2 sale, 3 redemption, 4 valuation) decides the fields.

constexpr Layout kTitulosMovimentacao{
    .nome = u"RPPS_TITULOS_PUBL_MOVIMENTACAO",
    .saida = u"CdsRPPS_TITULOS_PUBL_MOVIMENTACAO",
    .campos = {S(u"TPUBS_NumAPRCompraTitulo", 10), Inteiro(u"TTPUB_Codigo"), S(u"TPARES_NumAPR", 10),
               Inteiro(u"TPARES_TipoOperacao"), S(u"TPARES_DataOperacao", 10),
               Inteiro(u"TPARES_FormaRealizacaoOperacao"), S(u"TPARES_NumNotaNegociacaoTitulo", 20),
               VNA(u"TPARES_PUOperacao", 25, 10), V(u"TPARES_PUReferenciaMercado", 17),
               Inteiro(u"TPARES_Quantidade"), V(u"TPARES_TaxaJurosOperacao", 7),
               V(u"TPARES_ValorTotalOperacao", 17)},
};

// The operations are selected through their bond's year and month, like the documents; the binding
// uses P::Mes.
constexpr auto kSqlTitulosMovimentacao = R"(
SELECT B.ENTIDADE AS EMPRESA,
       B.NUMTITULO AS TPUBS_NUMAPRCOMPRATITULO,
       B.TIPOTITULO AS TTPUB_CODIGO,
       A.NUMAUT AS TPARES_NUMAPR,
       A.TIPOOPE AS TPARES_TIPOOPERACAO,
       A.DATAOPE AS TPARES_DATAOPERACAO,
       A.FORMAREA AS TPARES_FORMAREALIZACAOOPERACAO,
       A.NUMNOTA AS TPARES_NUMNOTANEGOCIACAOTITULO,
       A.PRECOUNITARIO AS TPARES_PUOPERACAO,
       A.PRECOREFERENCIA AS TPARES_PUREFERENCIAMERCADO,
       A.QTD AS TPARES_QUANTIDADE,
       A.TAXAJURO AS TPARES_TAXAJUROSOPERACAO,
       A.VALORTOTAL AS TPARES_VALORTOTALOPERACAO
  FROM VUVAD_RPPS_TITULO_MOV A
  JOIN VUVAD_RPPS_TITULO B ON B.CODIGO = A.CODIGOTITULO
 WHERE B.ENTIDADE = ?
   AND B.ANO = ?
   AND B.MES = ?
 ORDER BY A.CODIGO)";

// The operation types a field belongs to ("1234": every one).
constexpr std::pair<const char16_t*, const char16_t*> kTiposDoCampo[] = {
    {u"TPARES_FormaRealizacaoOperacao", u"2"},
    {u"TPARES_NumNotaNegociacaoTitulo", u"23"},
    {u"TPARES_PUOperacao", u"123"},
    {u"TPARES_PUReferenciaMercado", u"2"},
    {u"TPARES_Quantidade", u"123"},
    {u"TPARES_TaxaJurosOperacao", u"2"},
    {u"TPARES_ValorTotalOperacao", u"4"},
};

bool regraTitulosMovimentacao(TdmArqs&, const Fonte& f, Saida& s, QStringView campo)
{
    // Trimmed so that a padded " 2" still matches the single-character codes below.
    const QString tipo = f("TPARES_TIPOOPERACAO").trimmed();
    // For types "1" and "4" only characters 6 to 9 (zero-based) of the register's number are kept,
    // after "00000/". A number shorter than seven characters therefore gives just "00000/". Every
    // other type writes the number unchanged.
    if (campo == u"TPARES_NumAPR") {
        // A balance or a valuation has no authorisation of its own: the year's zero number.
        const QString numero = f("TPARES_NUMAPR");
        s(u"TPARES_NumAPR",
          tipo == u"1" || tipo == u"4" ? QStringLiteral("00000/") + numero.mid(6, 4) : numero);
        return true;
    }
    // A null date writes an empty field; otherwise the date is formatted by port::PtBr::formatDate
    // into the 10-character text field.
    if (campo == u"TPARES_DataOperacao") {
        s(u"TPARES_DataOperacao",
          f.nulo("TPARES_DATAOPERACAO") ? QString() : port::PtBr::formatDate(f.data("TPARES_DATAOPERACAO")));
        return true;
    }
    // A listed field is left to the default writing only when the type is a single character found
    // in that field's list. Otherwise the function returns true without writing, which blanks the
    // field. For example, TPARES_PUReferenciaMercado is written for type "2" and left empty for
    // type "3", for an empty type and for a two-character one.
    for (const auto& [nome, tipos] : kTiposDoCampo) {
        if (campo == QStringView(nome))
            return tipo.size() != 1 || !QStringView(tipos).contains(tipo.at(0));
    }
    // Fields not named in this rule are not handled here.
    return false;
}

// Registers the operations layout with its SQL, entity, year and P::Mes parameters, and the rule
// above.
constexpr RegistroPrevidencia kRegTitulosMovimentacao{
    kTitulosMovimentacao, kSqlTitulosMovimentacao, {P::Entidade, P::Ano, P::Mes}, &regraTitulosMovimentacao};

// ---------------------------------------------------------------------------------------
// RPPS_TITULOS_PUBL_CUSTODIANTE: the custodians of the bonds registered for the month.

constexpr Layout kCustodiante{
    .nome = u"RPPS_TITULOS_PUBL_CUSTODIANTE",
    .saida = u"CdsRPPS_TITULOS_PUBL_CUSTODIANTE",
    .campos = {S(u"TPUBS_NumAPRCompraTitulo", 10), Inteiro(u"TTPUB_Codigo"), S(u"TPUBSCUST_CNPJ", 20),
               D(u"TPUBSCUST_DataInicio"), S(u"TPUBSCUST_NomeArqPDF", 26)},
};

// The inner join to DESFOR drops a custodian with no supplier row. Year and month filter the
// custody row itself (A), while the entity filters the bond (B).
constexpr auto kSqlCustodiante = R"(
SELECT B.ENTIDADE AS EMPRESA,
       B.NUMTITULO AS TPUBS_NUMAPRCOMPRATITULO,
       B.TIPOTITULO AS TTPUB_CODIGO,
       C.INSMF AS TPUBSCUST_CNPJ,
       A.DATAINICIO AS TPUBSCUST_DATAINICIO,
       A.NOMEARQ AS TPUBSCUST_NOMEARQPDF
  FROM VUVAD_RPPS_TITULO_CUSTO A
  JOIN VUVAD_RPPS_TITULO B ON B.CODIGO = A.CODIGOTITULO
  JOIN DESFOR C ON C.CODIF = A.CODIF
 WHERE B.ENTIDADE = ?
   AND A.ANO = ?
   AND A.MES = ?
 ORDER BY A.CODIGO)";

// Binds the entity, the year and P::Mes.
constexpr RegistroPrevidencia kRegCustodiante{kCustodiante, kSqlCustodiante, {P::Entidade, P::Ano, P::Mes}};

// ---------------------------------------------------------------------------------------
// RPPS_POLITICA_ANUAL_INVEST: the investment policy's documents of the reference month.

constexpr Layout kPolitica{
    .nome = u"RPPS_POLITICA_ANUAL_INVEST",
    .saida = u"CdsRPPS_POLITICA_ANUAL_INVEST",
    .campos = {S(u"PAINV_ExercicioReferencia", 4), Inteiro(u"PAINV_TipoDocumento"), D(u"PAINV_DataDocumento"),
               S(u"PAINV_NomeArqPDF", 22)},
};

// One row per policy document that the register holds for the entity, year and month.
constexpr auto kSqlPolitica = R"(
SELECT ENTIDADE AS EMPRESA,
       ANO AS PAINV_EXERCICIOREFERENCIA,
       TIPODOC AS PAINV_TIPODOCUMENTO,
       DATADOC AS PAINV_DATADOCUMENTO,
       NOMEARQ AS PAINV_NOMEARQPDF
  FROM VUVAD_RPPS_POL
 WHERE ENTIDADE = ?
   AND ANO = ?
   AND MES = ?
 ORDER BY CODIGO)";

// The month placeholder takes P::MesLeitura.
constexpr RegistroPrevidencia kRegPolitica{kPolitica, kSqlPolitica, {P::Entidade, P::Ano, P::MesLeitura}};

// ---------------------------------------------------------------------------------------
// RPPS_REL_AVALIACAO_INVEST: the evaluation reports of the month.

constexpr Layout kAvaliacao{
    .nome = u"RPPS_REL_AVALIACAO_INVEST",
    .saida = u"CdsRPPS_REL_AVALIACAO_INVEST",
    .campos = {S(u"RAINV_ExercicioReferencia", 4), Inteiro(u"RAINV_TipoPeriodo"),
               Inteiro(u"RAINV_PeriodoReferencia"), S(u"RAINV_NomeArqPDF", 22)},
};

// Rows are selected by the register's year and month columns, not by the period fields they
// report.
constexpr auto kSqlAvaliacao = R"(
SELECT ENTIDADE AS EMPRESA,
       ANO AS RAINV_EXERCICIOREFERENCIA,
       TIPOPER AS RAINV_TIPOPERIODO,
       PERREF AS RAINV_PERIODOREFERENCIA,
       NOMEARQ AS RAINV_NOMEARQPDF
  FROM VUVAD_RPPS_AVAL
 WHERE ENTIDADE = ?
   AND ANO = ?
   AND MES = ?
 ORDER BY CODIGO)";

// Binds the entity, the year and P::Mes.
constexpr RegistroPrevidencia kRegAvaliacao{kAvaliacao, kSqlAvaliacao, {P::Entidade, P::Ano, P::Mes}};

// ---------------------------------------------------------------------------------------
// RPPS_RESPONSAVEL_INVESTIMENTO: the persons responsible for the investments, by their bare
// registration number, with their certification.

constexpr Layout kResponsavel{
    .nome = u"RPPS_RESPONSAVEL_INVESTIMENTO",
    .saida = u"CdsRPPS_RESPONSAVEL_INVESTIMENTO",
    .campos = {Livre(u"RESP_IdentificResponsavel", 20), S(u"RESPINV_PossuiCertificacao", 1),
               S(u"RESPINV_CNPJEntidadeCertifica", 20), D(u"RESPINV_DataValidadeCertifica"),
               S(u"RESPINV_NomeArqPDF", 24)},
};

// The identification is the stored registration number, and the certifying entity's CNPJ comes
// from a LEFT join, so it can be null.
constexpr auto kSqlResponsavel = R"(
SELECT A.ENTIDADE AS EMPRESA,
       A.PESS_MATRICULA AS RESP_IDENTIFICRESPONSAVEL,
       A.POSSUICERT AS RESPINV_POSSUICERTIFICACAO,
       B.INSMF AS RESPINV_CNPJENTIDADECERTIFICA,
       A.DATAVALCERT AS RESPINV_DATAVALIDADECERTIFICA,
       A.NOMEARQ AS RESPINV_NOMEARQPDF
  FROM VUVAD_RPPS_RESP A
  LEFT JOIN DESFOR B ON B.CODIF = A.CODIF
 WHERE A.ENTIDADE = ?
   AND A.ANO = ?
   AND A.MES = ?
 ORDER BY A.CODIGO)";

// The registration number cut as the kind "S 10" cuts it, in a field of twenty.
bool regraResponsavel(TdmArqs&, const Fonte& f, Saida& s, QStringView campo)
{
    // Only the identification is produced by this rule; returning false leaves every other field
    // alone.
    if (campo != u"RESP_IdentificResponsavel")
        return false;
    // Formato::S with size 10 is applied although the layout declares the field as Livre with 20.
    s(u"RESP_IdentificResponsavel", Ret_MT(Formato::S, f("RESP_IDENTIFICRESPONSAVEL"), 10));
    return true;
}

// Registers the responsibles layout with its SQL, its parameters and the identification rule.
constexpr RegistroPrevidencia kRegResponsavel{
    kResponsavel, kSqlResponsavel, {P::Entidade, P::Ano, P::Mes}, &regraResponsavel};

// ---------------------------------------------------------------------------------------
// RPPS_RESERVAS_CONSTITUIDAS: the reserves constituted, with the minutes that approved them.

constexpr Layout kReservas{
    .nome = u"RPPS_RESERVAS_CONSTITUIDAS",
    .saida = u"CdsRPPS_RESERVAS_CONSTITUIDAS",
    .campos = {S(u"RESC_Exercicio", 4), S(u"RESC_NumAta", 16), V(u"RESC_Valor", 17),
               S(u"RESC_NomeArqPDF", 21)},
};

// One row per reserve registered for the entity, year and month, with the minutes number and file
// name as stored.
constexpr auto kSqlReservas = R"(
SELECT ENTIDADE AS EMPRESA,
       ANORESERVA AS RESC_EXERCICIO,
       NUMATA AS RESC_NUMATA,
       VALORRESERVA AS RESC_VALOR,
       NOMEARQ AS RESC_NOMEARQPDF
  FROM VUVAD_RPPS_RESERVA
 WHERE ENTIDADE = ?
   AND ANO = ?
   AND MES = ?
 ORDER BY CODIGO)";

// Binds the entity, the year and P::Mes.
constexpr RegistroPrevidencia kRegReservas{kReservas, kSqlReservas, {P::Entidade, P::Ano, P::Mes}};

// ---------------------------------------------------------------------------------------
// RPPS_RESULTADO_ATUARIAL: the actuarial result of the exercise and the two before it.

constexpr Layout kResultadoAtuarial{
    .nome = u"RPPS_RESULTADO_ATUARIAL",
    .saida = u"CdsRPPS_RESULTADO_ATUARIAL",
    .campos = {S(u"RATUA_Exercicio", 4), V(u"RATUA_ValorExercicio", 17), V(u"RATUA_ValorExercicioAnt_01", 17),
               V(u"RATUA_ValorExercicioAnt_02", 17), S(u"RATUA_NomeArqPDFAvaliacao", 22),
               S(u"RATUA_NomeArqPDFNotaTecnica", 22), S(u"RATUA_MesReferencia", 2)},
};

// Unlike the other queries there is no ORDER BY. The month is matched against MESREFERENCIA, the
// same column the record writes out.
constexpr auto kSqlResultadoAtuarial = R"(
SELECT EMPRESA,
       EXERCICIO AS RATUA_EXERCICIO,
       VALOREXERCICIO AS RATUA_VALOREXERCICIO,
       VALOREXERCICIOANT_01 AS RATUA_VALOREXERCICIOANT_01,
       VALOREXERCICIOANT_02 AS RATUA_VALOREXERCICIOANT_02,
       NOMEARQPDFAVALIACAO AS RATUA_NOMEARQPDFAVALIACAO,
       NOMEARQPDFNOTATECNICA AS RATUA_NOMEARQPDFNOTATECNICA,
       MESREFERENCIA AS RATUA_MESREFERENCIA
  FROM VUVAD_RPPS_RESULTADO_ATUARIAL
 WHERE EMPRESA = ?
   AND EXERCICIO = ?
   AND MESREFERENCIA = ?)";

// Binds the entity, the year and P::Mes.
constexpr RegistroPrevidencia kRegResultadoAtuarial{
    kResultadoAtuarial, kSqlResultadoAtuarial, {P::Entidade, P::Ano, P::Mes}};

// ---------------------------------------------------------------------------------------
// RPPS_DESPESAS_ADMINISTRATIVAS: the administrative expenses of every exercise registered.

constexpr Layout kDespesasAdm{
    .nome = u"RPPS_DESPESAS_ADMINISTRATIVAS",
    .saida = u"CdsRPPS_DESPESAS_ADMINISTRATIVAS",
    .campos = {Inteiro(u"BCDA_CODIGO"), S(u"DA_EXERCICIO", 4), V(u"DA_VALOR", 17)},
};

// Every exercise registered for the entity is listed with DISTINCT; "ORDER BY 3, 2" sorts by
// exercise and then base of calculation.
constexpr auto kSqlDespesasAdm = R"(
SELECT DISTINCT EMPRESA,
       BASE_CALCULO AS BCDA_CODIGO,
       EXERCICIO AS DA_EXERCICIO,
       VALOR AS DA_VALOR
  FROM VUVAD_RPPS_DESPESAS_ADM
 WHERE EMPRESA = ?
 ORDER BY 3, 2)";

// Binds only the entity.
constexpr RegistroPrevidencia kRegDespesasAdm{kDespesasAdm, kSqlDespesasAdm, {P::Entidade}};

// ---------------------------------------------------------------------------------------
// RPPS_CONTRIB_PREVID_DEVIDO and _PAGO: the contributions due in the month and those paid in
// it, of every unit, reported by the pension-regime entity alone (TABEMPRESA.TIPO 8).

constexpr Layout kDevido{
    .nome = u"RPPS_CONTRIB_PREVID_DEVIDO",
    .saida = u"CdsRPPS_CONTRIB_PREVID_DEVIDO",
    .campos = {Inteiro(u"TCONTRIB_CODIGO"), S(u"UG_CODIGO", 7), S(u"CPD_MESCOMPETENCIA", 2),
               V(u"CPD_VALOR", 17)},
};

// There is no entity filter, so every unit's contributions due in the month are read. The unit
// code is COD_TCE or, when that is null, the company number as text. The month is written as two
// digits, so 3 becomes "03". Rows are ordered by unit and then contribution type.
constexpr auto kSqlDevido = R"(
SELECT DISTINCT A.TIPO_CONTRIBUICAO AS TCONTRIB_CODIGO,
       COALESCE(B.COD_TCE, CAST(B.EMPRESA AS VARCHAR(10))) AS UG_CODIGO,
       LPAD(CAST(A.MES AS VARCHAR(2)), 2, '0') AS CPD_MESCOMPETENCIA,
       A.VALOR AS CPD_VALOR
  FROM VUVAD_RPPS_DEVIDO A
  JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA
 WHERE A.MES = ?
 ORDER BY 2, 1)";

constexpr Layout kPago{
    .nome = u"RPPS_CONTRIB_PREVID_PAGO",
    .saida = u"CdsRPPS_CONTRIB_PREVID_PAGO",
    .campos = {Inteiro(u"TCONTRIB_CODIGO"), S(u"UG_CODIGO", 7), S(u"CPD_MESCOMPETENCIA", 2),
               S(u"CPP_MESPAGAMENTO", 2), V(u"CPP_VALORMULTA", 17), V(u"CPP_VALORJUROS", 17),
               V(u"CPP_VALORPRINCIPAL", 17)},
};

// Selects by payment month, so a contribution paid this month for an earlier competence appears
// here with both months written as two digits.
constexpr auto kSqlPago = R"(
SELECT DISTINCT A.TIPO_CONTRIBUICAO AS TCONTRIB_CODIGO,
       COALESCE(B.COD_TCE, CAST(B.EMPRESA AS VARCHAR(10))) AS UG_CODIGO,
       LPAD(CAST(A.MES AS VARCHAR(2)), 2, '0') AS CPD_MESCOMPETENCIA,
       LPAD(CAST(A.MESPAGTO AS VARCHAR(2)), 2, '0') AS CPP_MESPAGAMENTO,
       A.VALORMULTA AS CPP_VALORMULTA,
       A.VALORJUROS AS CPP_VALORJUROS,
       A.VALORPRINCIPAL AS CPP_VALORPRINCIPAL
  FROM VUVAD_RPPS_PAGO A
  JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA
 WHERE A.MESPAGTO = ?
 ORDER BY 2, 3, 1)";

// The empty parameter list goes unused for binding, because contribuicoes binds the month itself.
constexpr RegistroPrevidencia kRegDevido{kDevido, kSqlDevido, {}};
// Likewise unused for binding; the same template binds the payment month.
constexpr RegistroPrevidencia kRegPago{kPago, kSqlPago, {}};

// Reads the run entity's TIPO, which contribuicoes tests.
constexpr auto kSqlTipoEntidade = "SELECT TIPO FROM TABEMPRESA WHERE EMPRESA = ?";

// A deselected layout returns before anything is opened. A selected one is always closed through
// w.fechar. Rows are written only when the run entity's TIPO is "8"; any other type, or an entity
// missing from TABEMPRESA, gives a closed file with no rows.
template <const RegistroPrevidencia& R> void contribuicoes(TdmArqs& e)
{
    Escrita w(e, R.layout);
    if (!w.selecionada())
        return;
    // The entity is bound as a 64-bit integer to the single placeholder.
    const data::ClientDataSet tipo =
        e.consultar(QString::fromLatin1(kSqlTipoEntidade), {std::int64_t(e.carga().Entidade)});
    // Only the first returned record is read, and its TIPO is trimmed before the comparison.
    if (!tipo.isEmpty() && tipo.recordAt(0).value(QStringLiteral("TIPO")).toString().trimmed() == u"8") {
        // Every unit's rows, whatever the run's entity filter.
        e.abrirFonte(sql(R.sql), false, {std::int64_t(e.carga().Mes.toInt())});
        escreverLinhasDoRegistro(e, R, w.saida());
    }
    // Closing happens on both branches, so the file exists even when no rows were written.
    w.fechar();
}

// ---------------------------------------------------------------------------------------
// RPPS_PLANO_AMORTIZACAO: the amortisation plans whose law is dated in the run month (any
// year), and under the same selection the yearly detail of those plans in a second file.

constexpr Layout kPlano{
    .nome = u"RPPS_PLANO_AMORTIZACAO",
    .saida = u"CdsRPPS_PLANO_AMORTIZACAO",
    .campos = {S(u"LEI_Numero", 10), InteiroS(u"PLA_FormaAmortizacao", 1), S(u"PLA_NomeArqPDF", 20)},
};

// Every entity's plans are read, since there is no entity column in the WHERE clause. The law's
// month is compared as two-digit text across all years.
constexpr auto kSqlPlano = R"(
SELECT EMPRESA,
       LEI AS LEI_NUMERO,
       FORMA AS PLA_FORMAAMORTIZACAO,
       NOMEARQPDF AS PLA_NOMEARQPDF
  FROM VUVAD_RPPS_PLANO_AMORT
 WHERE LPAD(EXTRACT(MONTH FROM DTLEI), 2, '0') = ?
 ORDER BY EMPRESA, DTLEI, LEI)";

// A second output written only by RPPS_PLANO_AMORTIZACAO; it has no entry of its own in
// kEscritores.
constexpr Layout kPlanoDetalhe{
    .nome = u"RPPS_PLANO_AMORTIZACAO_DETALHE",
    .saida = u"CdsRPPS_PLANO_AMORTIZACAO_DETALHE",
    .campos = {S(u"LEI_Numero", 10), S(u"PLAD_Exercicio", 4), V(u"PLAD_AportePeriodico", 17),
               V(u"PLAD_PercAliquotaSuplementar", 6)},
};

// Repeats the plan's month filter and joins on both EMPRESA and LEI, so the detail rows belong to
// exactly the plans listed in the first file.
constexpr auto kSqlPlanoDetalhe = R"(
SELECT A.EMPRESA,
       A.LEI AS LEI_NUMERO,
       B.EXERCICIO AS PLAD_EXERCICIO,
       B.APORTE AS PLAD_APORTEPERIODICO,
       B.ALIQUOTA AS PLAD_PERCALIQUOTASUPLEMENTAR
  FROM VUVAD_RPPS_PLANO_AMORT A
  JOIN VUVAD_RPPS_PLANO_AMORT_DET B ON B.EMPRESA = A.EMPRESA AND B.LEI = A.LEI
 WHERE LPAD(EXTRACT(MONTH FROM A.DTLEI), 2, '0') = ?
 ORDER BY A.EMPRESA, A.DTLEI, A.LEI, B.EXERCICIO)";

// Both registers bind only the month, filling their single placeholder.
constexpr RegistroPrevidencia kRegPlano{kPlano, kSqlPlano, {P::Mes}};
constexpr RegistroPrevidencia kRegPlanoDetalhe{kPlanoDetalhe, kSqlPlanoDetalhe, {P::Mes}};

// The detail is produced only when the plan layout is selected, and only after the plan's file is
// closed. The order matters because the detail then repoints e.ArqXML and opens a new source on
// the same TdmArqs.
void RPPS_PLANO_AMORTIZACAO(TdmArqs& e)
{
    Escrita w(e, kPlano);
    if (!w.selecionada())
        return;
    e.abrirFonte(sql(kRegPlano.sql), true, parametrosDoRegistro(e, kRegPlano));
    escreverLinhasDoRegistro(e, kRegPlano, w.saida());
    w.fechar();
    // The detail file has no selection of its own; its log rows keep the plan's layout name.
    e.ArqXML = QString::fromUtf16(kPlanoDetalhe.nome) + QStringLiteral(".XML");
    // Adds a progress line for the detail file under the run's file type, in the Preenchendo
    // state.
    e.progresso().adicionarLinha(e.ArqXML, e.carga().TipoArq, ImagemEstado::Preenchendo);
    // The detail's output is built directly from its layout, with no Escrita, so no selection
    // check applies to it.
    Saida detalhe(kPlanoDetalhe);
    e.abrirFonte(sql(kRegPlanoDetalhe.sql), true, parametrosDoRegistro(e, kRegPlanoDetalhe));
    escreverLinhasDoRegistro(e, kRegPlanoDetalhe, detalhe);
    // Fecha_Arq receives the detail's record count and its dataset.
    e.Fecha_Arq(detalhe.registros(), detalhe.cds());
}

// ---------------------------------------------------------------------------------------
// The layouts the registers do not feed: their fields and no rows.

constexpr Layout kAportePeriodico{
    .nome = u"RPPS_APORTE_PERIODICO",
    .saida = u"CdsRPPS_APORTE_PERIODICO",
    .campos = {I(u"AP_Tipo"), S(u"AP_Data", 10), S(u"AP_Valor", 17)},
};
// Declared with fields only; escritorSemFonte writes its file with no rows.
constexpr Layout kProvMatematica{
    .nome = u"RPPS_ATUARIAL_PROV_MATEMATICA",
    .saida = u"CdsRPPS_ATUARIAL_PROV_MATEMATICA",
    .campos = {I(u"TRPM_Codigo"), S(u"RAPM_MesCompetencia", 2), S(u"RAPM_Valor", 17)},
};
// Declared with fields only, likewise written with no rows.
constexpr Layout kDebitoAnteriores{
    .nome = u"RPPS_CONTRIB_DEBITO_ANTERIORES",
    .saida = u"CdsRPPS_CONTRIB_DEBITO_ANTERIORES",
    .campos = {S(u"UG_Codigo", 7), S(u"CDA_Exercicio", 4), S(u"CDA_ValExercicioAnteriores", 17),
               S(u"CDA_NomeArqPDF", 20)},
};
// Declared with fields only; its amounts and dates are plain S fields here.
constexpr Layout kParcelamento{
    .nome = u"RPPS_PARCELAMENTO",
    .saida = u"CdsRPPS_PARCELAMENTO",
    .campos = {S(u"LEI_Numero", 10), S(u"UG_Codigo", 7), S(u"PARC_DataInicio", 10), S(u"PARC_DataFim", 10),
               S(u"PARC_ValPrincipalDevido", 17), S(u"PARC_ValEncargosDevido", 17),
               S(u"PARC_TotalDevido", 17), I(u"PARC_QtdeParcelas"), S(u"PARC_NomeArqPDF", 21)},
};
// Declared with fields only, likewise written with no rows.
constexpr Layout kParcelamentoMovimentacao{
    .nome = u"RPPS_PARCELAMENTO_MOVIMENTACAO",
    .saida = u"CdsRPPS_PARCELAMENTO_MOVIMENTACAO",
    .campos = {S(u"LEI_Numero", 10), S(u"UG_Codigo", 7), I(u"PARCMOV_NumParcela"),
               S(u"PARCMOV_DataPagamento", 10), S(u"PARCMOV_ValParcelaDevida", 17),
               S(u"PARCMOV_ValMultaJurosDevido", 17), S(u"PARCMOV_ValPago", 17),
               S(u"PARCMOV_ValMultaJurosPago", 17)},
};

// Each key equals its layout's nome. escritorDeRegistro serves the generic registers,
// contribuicoes the two contribution files, RPPS_PLANO_AMORTIZACAO the plan and its detail, and
// escritorSemFonte the empty files.
const EntradaEscritor kEscritores[] = {
    {u"RPPS_INVESTIMENTO", &escritorDeRegistro<kRegInvestimento>},
    {u"RPPS_INVESTIMENTO_DOCUMENTO", &escritorDeRegistro<kRegInvestimentoDocumento>},
    {u"RPPS_INVESTIMENTO_MOVIMENTACAO", &escritorDeRegistro<kRegInvestimentoMovimentacao>},
    {u"RPPS_INVESTIMENTO_RENTABILIDAD", &escritorDeRegistro<kRegRentabilidade>},
    {u"RPPS_INVESTIMENTO_RENTABTOTAL", &escritorDeRegistro<kRegRentabTotal>},
    {u"RPPS_TITULOS_PUBLICOS", &escritorDeRegistro<kRegTitulos>},
    {u"RPPS_TITULOS_PUBL_DOCUMENTO", &escritorDeRegistro<kRegTitulosDocumento>},
    {u"RPPS_TITULOS_PUBL_MOVIMENTACAO", &escritorDeRegistro<kRegTitulosMovimentacao>},
    {u"RPPS_TITULOS_PUBL_CUSTODIANTE", &escritorDeRegistro<kRegCustodiante>},
    {u"RPPS_POLITICA_ANUAL_INVEST", &escritorDeRegistro<kRegPolitica>},
    {u"RPPS_REL_AVALIACAO_INVEST", &escritorDeRegistro<kRegAvaliacao>},
    {u"RPPS_RESPONSAVEL_INVESTIMENTO", &escritorDeRegistro<kRegResponsavel>},
    {u"RPPS_RESERVAS_CONSTITUIDAS", &escritorDeRegistro<kRegReservas>},
    {u"RPPS_RESULTADO_ATUARIAL", &escritorDeRegistro<kRegResultadoAtuarial>},
    {u"RPPS_DESPESAS_ADMINISTRATIVAS", &escritorDeRegistro<kRegDespesasAdm>},
    {u"RPPS_CONTRIB_PREVID_DEVIDO", &contribuicoes<kRegDevido>},
    {u"RPPS_CONTRIB_PREVID_PAGO", &contribuicoes<kRegPago>},
    {u"RPPS_PLANO_AMORTIZACAO", &RPPS_PLANO_AMORTIZACAO},
    {u"RPPS_APORTE_PERIODICO", &escritorSemFonte<kAportePeriodico>},
    {u"RPPS_ATUARIAL_PROV_MATEMATICA", &escritorSemFonte<kProvMatematica>},
    {u"RPPS_CONTRIB_DEBITO_ANTERIORES", &escritorSemFonte<kDebitoAnteriores>},
    {u"RPPS_PARCELAMENTO", &escritorSemFonte<kParcelamento>},
    {u"RPPS_PARCELAMENTO_MOVIMENTACAO", &escritorSemFonte<kParcelamentoMovimentacao>},
};

} // namespace

// Hands out the table above.
TabelaEscritores escritoresPrevidencia()
{
    return kEscritores;
}

} // namespace layouts
