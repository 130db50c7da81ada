// Daily accounting entries: every line of the court journal of the load's period, under its
// entry number, with the current-account detail its account's type asks for. The journal is
// repaired first (entry numbers, document year, contract kind), so the entries balance.
#include <optional>

#include "core/Funcoes.h"
#include "db/Query.h"
#include "engine/ErroGeracao.h"
#include "engine/Escrita.h"
#include "engine/Formatacao.h"
#include "engine/ReparoDiario.h"
#include "engine/TdmArqs.h"
#include "layouts/ContaCorrenteDiario.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasPlanejamento.h"
#include "port/MessageService.h"

namespace layouts {

using namespace engine;

namespace {

// ---------------------------------------------------------------------------------------
// LANCAMENTO_CONTABIL_DIARIO_TCE: one record per journal line.

// MCC_Data is the date's text with "." turned into "/", shaped by the writer.
constexpr Layout kLancamento{
    .nome = u"LANCAMENTO_CONTABIL_DIARIO_TCE",
    .saida = u"CdsLANCAMENTO_CONTABIL_DIARIO_TCE",
    .campos = {S(u"ECTCE_Codigo", 11), I(u"LCDTCE_NUMLANCAMENTO"), I(u"LCDTCE_NumSequencial"),
               Livre(u"MCC_Data", 10), S(u"TMC_Codigo", 1), S(u"LCDTCE_ContaCorrente", 255),
               S(u"LCDTCE_Historico", 255), V(u"LCDTCE_ValorCredito", 17), V(u"LCDTCE_ValorDebito", 17)},
};

// Read once by lerContexto. alteracao uses this law, not the change's own, for change types 5 to
// 8.
constexpr auto kSqlLeiOrcamentaria = R"(
SELECT FIRST 1
       LEI,
       DTLEI
  FROM PARAMORC)";
// lerContexto passes this through cnpjDaInstalacao. pessoaDoMovimento uses the result when a
// movement's person is empty or all zeros.
constexpr auto kSqlCnpj = R"(
select first 1 cgc from cadcli)";
// consultaLancamentos reads only the first row, and only the value "M" matters there: it drops the
// remanejamento lines.
constexpr auto kSqlNivelDetalhamento = R"(
SELECT VUVAD_NIVELDETALHA FROM CADCLI)";

// %1 the date, %2 the movement type, %3 the unit and %4 the project/activity of the
// classification, %5 the conditions. Bound: the exercise year of the competence, the year of
// CADCLI, then the conditions' values.
constexpr auto kSqlLancamentos = R"(
SELECT A.SEQUENCIA,
       A.IE,
       A.UG AS EMPRESA,
       A.SEQ_SAGRES,
       %1 AS MCC_DATA,
       %2 AS TMC_CODIGO,
       COALESCE(CAST(A.DEBIT AS NUMERIC(18,2)),0) AS MCC_VALORDEBITO,
       COALESCE(CAST(A.CREDI AS NUMERIC(18,2)),0) AS MCC_VALORCREDITO,
       A.DISCRI AS LCDTCE_HISTORICO,
       A.BALCO AS ECTCE_CODIGO,
       B.TAG,
       SUBSTRING(A.CODLO FROM 3 FOR 2)||'.'||
       %3
       A.CDFUNCAO||'.'||A.CDSUBFUNCAO||'.'||A.CDPROGRAMA||'.'||
       %4
       CASE
         WHEN (CLI.VUVAD_NIVELDETALHA = 'M') AND (B.TAG IN (10,11,40)) THEN SUBSTRING(A.CDCATEC FROM 1 FOR 7) || '00.00'
         WHEN (CLI.VUVAD_NIVELDETALHA = 'E') AND (B.TAG IN (10,11,40)) THEN SUBSTRING(A.CDCATEC FROM 1 FOR 10) || '00'
         ELSE A.CDCATEC
       END ||'.'||Coalesce(A.FONINDUSO, '')||'.'||A.FONGRUPO||'.'||A.FONCODIGO||'.' AS DOT_CODIGORESUMIDO,
       COALESCE(A.FONRO, '0') AS DESTREC_CODIGO,
       A.GRUPO_DES AS NDESP_CODIGO,
       SUBSTRING(A.CDCATEC FROM 1 FOR 1) AS CTEC_CODIGO,
       SUBSTRING(A.CDCATEC FROM 3 FOR 1) AS NDESP_CODIGO2,
       SUBSTRING(A.CDCATEC FROM 5 FOR 2) AS MDAP_CODIGO,
       SUBSTRING(A.CDCATEC FROM 8 FOR 2) AS ELDE_CODIGO,
       A.CODRE AS ESPRC_CODIGO,
       A.CDFUNCAO AS FN_CODIGO,
       A.CDSUBFUNCAO AS SFN_CODIGO,
       A.CDPROGRAMA AS PRG_CODIGO,
       A.CDPROJATIV AS PRAT_NUMERO,
       COALESCE(A.EXERC_COMPET, CAST(? AS VARCHAR(4))) AS PPA_EXERCICIO,
       A.EXERC_COMPET,
       A.MES,
       COALESCE(A.FONINDUSO, '') AS DRIDS_CODIGO,
       A.FONGRUPO AS DRGRP_CODIGO,
       A.FONCODIGO AS DRESP_CODIGO,
       A.FORN_TIPO,
       A.FORN_IDENT AS CG_IDENTIFICACAO,
       COALESCE(A.BANCO, D.BANCO) AS BCO_CODIGO,
       COALESCE(A.AGENCIA, D.AGENCIA) AS AGN_CODIGO,
       G.AGENCIA_XML,
       CASE
         WHEN ((A.CONTA_XML IS NULL) OR (A.CONTA_XML = '')) AND (CHAR_LENGTH(D.CONTAC) > 1)
           THEN REPLACE(SUBSTRING(D.CONTAC FROM 1 FOR CHAR_LENGTH(D.CONTAC) - 1), '-', '')
         ELSE A.CONTA_XML
       END AS CCBCO_NUMERO,
       CASE
         WHEN ((A.CONTA_XML IS NULL) OR (A.CONTA_XML = '')) AND (CHAR_LENGTH(D.CONTAC) > 1)
           THEN SUBSTRING(D.CONTAC FROM CHAR_LENGTH(D.CONTAC) FOR 1)
         ELSE A.DVCONTA_XML
       END AS CCBCO_DIG,
       COALESCE(A.CONTA_TIPO, D.CLASSPI) AS CCBCO_TIPO,
       COALESCE(A.NDOC, '0') AS NDOC,
       A.ANO_DOC,
       SUBSTRING(A.CODLO FROM 3 FOR 2) AS ORG_CODIGO,
       SUBSTRING(A.CODLO FROM 5 FOR 2) AS UNOR_CODIGO,
       A.GRUPO_PAT||A.CHAPA_PAT AS IMOV_MATRICULA,
       A.GRUPO_PAT||A.CHAPA_PAT AS MOV_NUMRP,
       A.GRUPO_PAT,
       A.CHAPA_PAT,
       COALESCE(A.ANO_CONTRATO,'0000') AS ANO_CONTRATO,
       SUBSTRING(A.CONTRATO FROM 1 FOR 4) AS CONT_NUMERO,
       A.CONTRATO_XML,
       A.CONTRATO_ADIT||'/'||A.CONTRATO_ADIT_ANO AS CONT_NUMADITIVO,
       COALESCE(A.CONTRATO_ADIT_ANO,'0000') AS ANO_CONTRATO_ADIT,
       A.CONTRATO_TIPO AS CONT_TIPO,
       A.NUMCONV AS CONV_NUMERO,
       A.ANO_CONV,
       A.CONVENIO_ADIT AS CONV_NUMADITIVO,
       A.CONVENIO_ADIT_ANO,
       A.DOC_FIN AS PGTODOC_NUMDOCUMENTO,
       A.DOC_FIN_TIPO AS PGTODOC_TIPODOCUMENTO,
       A.ORDPGSEQ AS PGTO_NUMERO,
       A.OBRA_NUMERO AS EMPOP_CODIGO,
       A.OBRA_ANO AS EMPOP_ANO,
       CASE
         WHEN (A.BALCO LIKE '211420%') OR (A.BALCO LIKE '221420%') OR (A.BALCO LIKE '31212%') OR (A.BALCO LIKE '1138217%')
           THEN (SELECT FIRST 1 COALESCE(P.COD_TCE, CAST(A.UG AS VARCHAR(10)))
                   FROM TABEMPRESA P WHERE P.TIPO = '8' ORDER BY P.EMPRESA)
         WHEN B.TAG IN (6, 37, 44)
           THEN COALESCE((SELECT FIRST 1 COALESCE(P.COD_TCE, CAST(A.UG AS VARCHAR(10)))
                            FROM TABEMPRESA P WHERE P.CODIF = A.CODIF ORDER BY P.EMPRESA), C.COD_TCE)
         ELSE COALESCE(C.COD_TCE, CAST(A.UG AS VARCHAR(10)))
       END AS COD_TCE,
       A.ORGAORECEBEDOR,
       A.ORGAOCONCESSOR,
       A.DESALD,
       A.CODDIVIDA_FUNDADA,
       A.PKEMP,
       A.NDOC_TIPO,
       A.TIPO_MOV,
       A.NUMLIQ,
       A.EVENTO,
       A.NUMEROATO,
       CLI.VUVAD_NIVELDETALHA
  FROM CONDIA_TCE A
  INNER JOIN CONPLA_TCE B ON B.BALCO = A.BALCO
  LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG
  LEFT JOIN DESCON D ON D.CONTA = A.CONTA
  LEFT JOIN AGENCIA G ON G.AGENCIA = D.AGENCIA
  LEFT JOIN CADCLI CLI ON CLI.MEXER = ?
 WHERE %5
   AND ((A.EVENTO IS NULL) OR (A.EVENTO <> '9.14-03'))
 ORDER BY A.SEQ_SAGRES, A.SEQUENCIA ASC)";

// Fragments put in as %3: both give a three-character unit. For CODLO positions 5–6 equal to "12",
// the zero-on-the-right form gives "120." and the zero-on-the-left form gives "012.".
constexpr auto kUnidadeZeroADireita = "SUBSTRING(A.CODLO FROM 5 FOR 2)||'0.'||";
constexpr auto kUnidadeZeroAEsquerda = "'0'||SUBSTRING(A.CODLO FROM 5 FOR 2)||'.'||";
// Fragments put in as %4: both give five characters. For CDPROJATIV "2001", the right form builds
// "2" + "0" + "001" = "20001." and the left form builds "02001.".
constexpr auto kAcaoZeroADireita =
    "SUBSTRING(A.CDPROJATIV FROM 1 FOR 1)||'0'||SUBSTRING(A.CDPROJATIV FROM 2 FOR 3)||'.'||";
constexpr auto kAcaoZeroAEsquerda = "'0'||A.CDPROJATIV||'.'||";

// Used in annual and initial loads: the date is bound as the first parameter ("31.12." of the
// previous year for the initial load, "01.01." of the year otherwise).
constexpr auto kDataPorCarga = "CAST(? AS VARCHAR(10))";
constexpr auto kTipoAnual = "'1'";
// Checked in order, so an IE of 32, 33 or 34 gives '3' even when the line is a reversal; other
// reversals give '6' and the rest give '2'.
constexpr auto kTipoMensal = R"(CASE
         WHEN A.IE IN (32, 33, 34) THEN '3'
         WHEN A.ESTORNO = 'S' THEN '6'
         ELSE '2'
       END)";
constexpr auto kDataMensal = "A.DATAE";

// Initial load: IE 0 or 1, plus IE 2 lines only when their event is '0.I.0001'.
constexpr auto kPeriodoInicial = "  ( (A.IE IN ('0','1')) OR ((A.IE = '2') AND (A.EVENTO = '0.I.0001')) ) ";
constexpr auto kPeriodoPlanejamento = "  A.IE IN ('2') ";
// Monthly load: two bound dates, the first and the last day of the month, followed by one of the
// two IE ranges below.
constexpr auto kPeriodoMensal = " (A.DATAE BETWEEN ? AND ? ) ";
// January to November: IE from 3 to 29. December (next line) drops the upper bound, so IE 30 and
// above also count.
constexpr auto kIeMensal = "  AND ( A.IE > 2 AND A.IE < 30 ) ";
constexpr auto kIeDezembro = "  AND ( A.IE > 2 ) ";
// Appended only when the run has one entity (Entidade > 0), with the entity bound last.
constexpr auto kDaEntidade = " AND (C.EMPRESA = ?)";
// Lines without event stay: only the remanejamento event is left out.
constexpr auto kSemRemanejamento = " AND ((A.EVENTO IS NULL) OR (A.EVENTO <> '10.R.009')) ";

// Lookups of the current-account detail, each prepared once for the run.
constexpr auto kSqlCodigoOrigem = R"(
select first 1 CODRE_ORIGEM from recTab where CODRE = ?)";
// The previous category of a commitment from an earlier year, matched by entity, number and
// residue year; when several rows match, the one with the lowest ficha is taken.
constexpr auto kSqlCategoriaAnterior = R"(
select first 1 despes.catec_ant2
  from despes
 inner join desdis on desdis.ficha = despes.ficha
 where desdis.empresa = ?
   and despes.nempg = ?
   and despes.Ano_Resto = ?
   and despes.tpem = 'EX'
   and despes.catec_ant2 is not null
 order by despes.ficha)";
constexpr auto kSqlDesdobro = R"(
select first 1 DESDOBRO from despes where pkemp = ? order by ficha)";
// The smallest non-blank SEQ_TCE of the asset with that group and plate.
constexpr auto kSqlBemPatrimonial = R"(
SELECT FIRST 1 SEQ_TCE
  FROM PT_CADPAT
 WHERE GRUPO_PAT = ?
   AND CHAPA_PAT = ?
   AND SEQ_TCE IS NOT NULL
   AND TRIM(SEQ_TCE) <> ''
 ORDER BY SEQ_TCE)";
constexpr auto kSqlObra = R"(
SELECT FIRST 1 COD_GEOOBRA
  FROM CADOBRA
 WHERE NUMERO = ?
   AND ANO = ?)";
// The previous organ and unit of a commitment, found by its key; the form below finds them by
// number and year instead.
constexpr auto kSqlClassificacaoAnteriorPorChave = R"(
SELECT FIRST 1
       SUBSTRING(A.CODLO_ANT FROM 3 FOR 2) AS ORG_CODIGO,
       SUBSTRING(A.CODLO_ANT FROM 5 FOR 2) AS UNOR_CODIGO
  FROM DESPES A
 WHERE A.PKEMP = ?)";
constexpr auto kSqlClassificacaoAnteriorPorNumero = R"(
SELECT FIRST 1
       SUBSTRING(A.CODLO_ANT FROM 3 FOR 2) AS ORG_CODIGO,
       SUBSTRING(A.CODLO_ANT FROM 5 FOR 2) AS UNOR_CODIGO
  FROM DESPES A
 WHERE A.NEMPG = ?
   AND A.TPEM  = 'EX'
   AND EXTRACT(YEAR FROM A.DATAE) = ?
 ORDER BY A.FICHA)";
// %1: the side of the counterpart line (it moved the other way).
constexpr auto kSqlContrapartida = R"(
SELECT FIRST 1
       A.BANCO AS BCO_CODIGO,
       A.AGENCIA AS AGN_CODIGO,
       G.AGENCIA_XML,
       A.CONTA_XML AS CCBCO_NUMERO,
       A.DVCONTA_XML AS CCBCO_DIG,
       COALESCE(A.CONTA_TIPO, D.CLASSPI) AS CCBCO_TIPO
  FROM CONDIA_TCE A
  LEFT JOIN DESCON D ON D.CONTA = A.CONTA
  LEFT JOIN AGENCIA G ON G.AGENCIA = D.AGENCIA
 WHERE A.NDOC = ?
   AND %1 AND (A.BALCO LIKE '1%')
   AND A.UG = ?
 ORDER BY A.SEQUENCIA)";
constexpr auto kContrapartidaDebito = "(A.DEBIT > 0 )";
constexpr auto kContrapartidaCredito = "(A.CREDI > 0 )";
// The budget change of a line; the second form also gives the resource type.
constexpr auto kSqlAlteracao = R"(
SELECT FIRST 1
       COALESCE(EXTRACT(YEAR FROM B.DTLEI), '0000') AS ANOLEI,
       COALESCE(B.LEI, '00000') AS LEI,
       COALESCE(EXTRACT(YEAR FROM B.DTLAN), '0000') AS ANODECRETO,
       COALESCE(B.DECRETONUM, '00000') AS DECRETO,
       COALESCE(SUBSTRING(A.TIPO_MS FROM 1 FOR 2), '0') AS TIPOALTERACAO,
       CAST(SUBSTRING(A.TIPO_RECURSO FROM 1 FOR 1) AS VARCHAR(1)) AS ALTLOA_TIPORECURSOS
  FROM DESALD A
 INNER JOIN CADDECRETO B ON B.DECRETO = A.DECRETO
 %1
 WHERE A.NLANC = ?
 ORDER BY A.FICHA)";
// Put in as %1 only for the full form, so that form only finds changes that have a DESDIS row for
// their ficha.
constexpr auto kComDotacao = "INNER JOIN DESDIS C ON C.FICHA = A.FICHA";

// Problems the current-account detail reports through engine::logar; each gives a code, a title
// and where to correct the data, and the line is still written.
const Checagem kLancamento00001{"LANCAMENTO_CONTABIL_DIARIO_TCE.0001", u"Tipo de Fornecedor",
                                u"Módulo Contas > Fornecedores > Tipo de Fornecedor > Informe. (Obs.: Se for "
                                u"Carga Inicial, será preciso corrigir o fornecedor no contas e no diário "
                                u"informar o cnpj correto na geração dos lançamentos iniciais)"};
const Checagem kLancamento00002{"LANCAMENTO_CONTABIL_DIARIO_TCE.0002", u"Cód. Receita Não Informada (tag 13)",
                                u"Completar categoria de receita no Diário > Manutenção de Lançamentos ou "
                                u"Lançamentos Independentes",
                                u"A"};
const Checagem kLancamento00003{"LANCAMENTO_CONTABIL_DIARIO_TCE.0003", u"Cód. Receita Não Informada (tag 14)",
                                kLancamento00002.solucao, u"A"};
const Checagem kLancamento00004{"LANCAMENTO_CONTABIL_DIARIO_TCE.0004", u"Código da GeoObra",
                                u"Módulo Contas > Cad.Auxiliar > Cad de Obras"};
const Checagem kLancamento00005{"LANCAMENTO_CONTABIL_DIARIO_TCE.0005", u"Código da Obra",
                                u"Módulo Contas > Cad.Auxiliar > Cad de Obras"};
const Checagem kLancamento00006{"LANCAMENTO_CONTABIL_DIARIO_TCE.0006", u"Código da Obra",
                                u"Módulo Diário > Lcto Inicial > Obras - Saldo Inicial", u"A"};
const Checagem kLancamento00007{"LANCAMENTO_CONTABIL_DIARIO_TCE.0007", u"Cód. Receita",
                                kLancamento00002.solucao};
const Checagem kLancamento00008{"LANCAMENTO_CONTABIL_DIARIO_TCE.0008", u"Cód. Receita",
                                u"Módulo Diario > Lançamento de Rotina > Manutenção > Procure o lançamento e "
                                u"insira uma descrição."};
// Bad source data that would otherwise stop the run: the line is written without its detail
// (its act, for the number of an act).
const Checagem kLancamento00009{
    "LANCAMENTO_CONTABIL_DIARIO_TCE.0009", u"Tipo de Conta Corrente",
    u"Módulo Diário > Plano de Contas TCE > Informe o tipo de conta corrente (TAG) "
    u"da conta contábil."};
const Checagem kLancamento00010{"LANCAMENTO_CONTABIL_DIARIO_TCE.0010", u"Número do Ato",
                                u"Módulo Diário > Lançamento de Rotina > Manutenção > Procure o lançamento e "
                                u"informe o número do ato como número/ano."};

// The text for "no person". pessoaDoMovimento also treats a person equal to it as empty.
constexpr auto kCnpjZero = u"00.000.000/0000-00";

QString entreAspas(const QString& texto)
{
    // Quotes codes and sequence numbers inside log messages.
    return u'"' + texto + u'"';
}

bool soDigitos(const QString& texto)
{
    // True only for non-empty, all-digit text. The lookups check their keys with it and fall back
    // to their defaults instead of querying with anything else.
    return !texto.isEmpty() && somenteDigitos(texto) == texto;
}

// What the writer holds for the whole run besides the source row.
struct Contexto {
    QString leiNumero; // PARAMORC.LEI, empty without budget parameters
    QString leiData;   // PARAMORC.DTLEI as the dataset shows it (DD/MM/YYYY)
    QString cnpj;      // the installation's CNPJ
    // Set by the first tag with no format, so its warning shows once per run. Every ContaCorrente
    // of the run shares this Contexto by reference.
    bool tagAvisada = false;
};

// Composes the current-account detail of the current source row.
class ContaCorrente {
public:
    // Built anew for each source row and holding references to that row, the run and the shared
    // context, so it must not outlive the row.
    ContaCorrente(TdmArqs& e, Contexto& c, const Fonte& f) : m_e(e), m_c(c), m_f(f) {}

    // Returns the detail text for the row's TAG, empty when the tag is empty, not numeric or has
    // no format.
    QString compor();

private:
    QString v(const char* coluna) const { return m_f(coluna); }
    bool vazio(const char* coluna) const { return m_f.vazio(coluna); }
    void logar(const Checagem& c, const QString& problema) { engine::logar(m_e, c, problema); }

    // The resource part, built from its identifier, group, specification and destination columns.
    QString fonte() const
    {
        return fonteDoLancamento(v("DRIDS_CODIGO"), v("DRGRP_CODIGO"), v("DRESP_CODIGO"),
                                 v("DESTREC_CODIGO"));
    }
    QString empenho() const { return empenhoDoLancamento(v("NDOC"), v("ANO_DOC")); }
    QString pessoa() const { return MascaraCnpjCpfCei(v("CG_IDENTIFICACAO")); }
    // The unit code, with the zero put on whichever side the load's option chooses.
    QString unidade(const QString& u) const { return codigoUnidade(u, m_e.carga().CkZeroADireitaNaUnidade); }
    QString unidade() const { return unidade(v("UNOR_CODIGO")); }
    QString banco() const
    {
        return bancoDoLancamento(v("BCO_CODIGO"), v("AGN_CODIGO"), v("AGENCIA_XML"), v("CCBCO_NUMERO"),
                                 v("CCBCO_DIG"), v("CCBCO_TIPO"), m_e.carga().CkZeroAEsquerdaNaContaBancaria);
    }
    // Gives "organ|unit|commitment" for the row itself; empenhoAnterior may swap in the previous
    // organ and unit instead.
    QString orgaoUnidadeEmpenho() const { return v("ORG_CODIGO") + u'|' + unidade() + u'|' + empenho(); }

    QString classificacao();
    QString receita();
    bool receitaVazia(const QString& codigo) const { return vazio("ESPRC_CODIGO") || codigo.isEmpty(); }
    void avisarReceita(int tag);
    QString alteracao(bool completa);
    QString bemPatrimonial();
    QString bemMovel();
    QString obra();
    QString empenhoAnterior();
    std::pair<QString, QString> classificacaoAnterior(const QString& numero);
    QString pessoaDoMovimento() const;
    bool movimentoDeEmpenho() const;
    bool transferencia() const;
    QString contrapartida();
    QString movimentoFinanceiro();
    QString movimentoFinanceiroCurto();
    QString ato();

    TdmArqs& m_e;
    Contexto& m_c;
    const Fonte& m_f;
};

// Builds the resumed classification followed by the destination padded to six digits, then may
// rewrite the two characters at index 35 (the sub-element).
QString ContaCorrente::classificacao()
{
    const QString dot = v("DOT_CODIGORESUMIDO");
    const QString destinacao = core::STRZERO(v("DESTREC_CODIGO"), 6);
    QString texto = dot + destinacao;
    const QString subelemento = dot.mid(35, 2);
    const QString anoDoc = v("ANO_DOC");
    // Only for documents from an earlier year than the load, and only when the sub-element is not
    // blank. The years are compared as text, which orders four-digit years correctly.
    if (!subelemento.trimmed().isEmpty() && !anoDoc.isEmpty() && anoDoc < m_e.carga().Ano) {
        const QString numero = numeroEmpenhoDoLancamento(v("NDOC"));
        if (soDigitos(numero) && soDigitos(anoDoc)) {
            db::Query& q = m_e.consultaDaRodada(sql(kSqlCategoriaAnterior));
            q.bind(0, m_e.carga().Entidade);
            q.bind(1, numero);
            q.bind(2, anoDoc);
            q.execute();
            const QString anterior = q.next() ? q.value(0).toString() : QString();
            if (!anterior.isEmpty())
                texto = dot.left(35) + anterior.mid(10, 2) + dot.mid(37, 8) + destinacao;
        }
    }
    const QString tag = v("TAG");
    // Only at detail level "E", for tags other than 10, 11 and 40 (the query already truncates
    // those), when the sub-element is "00" and the line has a commitment key.
    if (v("VUVAD_NIVELDETALHA") == u"E" && tag != u"10" && tag != u"11" && tag != u"40" &&
        subelemento == u"00" && !vazio("PKEMP")) {
        db::Query& q = m_e.consultaDaRodada(sql(kSqlDesdobro));
        q.bind(0, v("PKEMP"));
        q.execute();
        const QString desdobro = q.next() ? q.value(0).toString() : QString();
        if (!desdobro.isEmpty())
            texto = texto.left(35) + desdobro + texto.mid(37);
    }
    return texto;
}

// Maps the row's revenue code through its origin code. An empty code gives an empty result without
// a lookup.
QString ContaCorrente::receita()
{
    if (vazio("ESPRC_CODIGO"))
        return {};
    const QString formatado = receitaFormatada(v("ESPRC_CODIGO"));
    db::Query& q = m_e.consultaDaRodada(sql(kSqlCodigoOrigem));
    q.bind(0, formatado);
    q.execute();
    const QString origem = q.next() ? q.value(0).toString() : QString();
    // A known origin is resolved through ProcuraReceitaManual instead of the formatted code.
    if (!origem.isEmpty())
        return m_e.ProcuraReceitaManual(origem);
    m_e.Log(QStringLiteral("RECEITA EM BRANCO"), QStringLiteral("Verificar Receita"), QStringLiteral("A"),
            m_e.Arq,
            QStringLiteral("Cód. Receita em branco envolvendo a conta contábil: ") +
                entreAspas(v("ECTCE_CODIGO")) + u' ',
            QStringLiteral("Analisar evento ") + v("EVENTO") + QStringLiteral(" ou de..para da receita: ") +
                formatado,
            0);
    // With no origin the raw, unformatted code is returned after the log, so a non-empty code
    // still counts as present in receitaVazia.
    return v("ESPRC_CODIGO");
}

// Tags 51–54 and 58–61 get a solution that names the place of their debt kind, with a period added
// to the problem text. Any other tag gets the generic message.
void ContaCorrente::avisarReceita(int tag)
{
    const QString conta = v("ECTCE_CODIGO");
    const QString problema = QStringLiteral("Cód. Receita está vazio (tag %1)").arg(tag);
    QString solucao;
    switch (tag) {
    case 51:
    case 58:
        solucao =
            QStringLiteral("Verifique no T.Contas > Configurações > Lancto Manual > Dívida Ativa Tributária, "
                           "ou nos lançamentos contábeis envolvendo a conta : ");
        break;
    case 52:
    case 59:
        solucao = QStringLiteral("Verifique no T.Contas > Configurações > Lancto Manual > Dívida Ativa Não "
                                 "Tributária, ou no Diario > Manut. de Contas Iniciais ou nos lançamentos "
                                 "contábeis envolvendo a conta : ");
        break;
    case 53:
    case 60:
        solucao =
            QStringLiteral("Verifique no T.Contas > Configurações > Lancto Manual > Dívida Ativa Tributária "
                           "(Baixa), ou nos lançamentos contábeis envolvendo a conta : ");
        break;
    case 54:
    case 61:
        solucao = QStringLiteral("Verifique no T.Contas > Configurações > Lancto Manual > Dívida Ativa Não "
                                 "Tributária (Baixa), ou nos lançamentos contábeis envolvendo a conta : ");
        break;
    default:
        m_e.Log(QStringLiteral("RECEITA"), QStringLiteral("Localizar Receita"), QStringLiteral("A"), m_e.Arq,
                problema, QStringLiteral("Verifique lançamentos envolvendo conta contábil: ") + conta, 0);
        return;
    }
    m_e.Log(QStringLiteral("RECEITA"), QStringLiteral("Localizar Receita"), QStringLiteral("A"), m_e.Arq,
            problema + u'.', solucao + conta, 0);
}

// The short form returns only the change type ("0" when no change is found). The full form returns
// "law|decree|type|resource", with zero placeholders for anything not found.
QString ContaCorrente::alteracao(bool completa)
{
    const QString chave = v("DESALD");
    db::Query& q = m_e.consultaDaRodada(sql(kSqlAlteracao).arg(completa ? sql(kComDotacao) : QString()));
    bool encontrada = false;
    // A DESALD key that is not all digits skips the query, so the change counts as not found.
    if (soDigitos(chave)) {
        q.bind(0, chave);
        q.execute();
        encontrada = q.next();
    }
    const QString tipo = encontrada ? tipoAlteracao(q.value(4).toString()) : QStringLiteral("0");
    if (!completa)
        return tipo;
    QString lei = QStringLiteral("00000/0000");
    QString decreto = QStringLiteral("00000/0000");
    QString recurso = QStringLiteral("0");
    if (encontrada) {
        // Each number is padded to five digits and each year to four: law "123" of 2020 gives
        // "00123/2020".
        lei = core::STRZERO(q.value(1).toString(), 5) + u'/' + core::STRZERO(q.value(0).toString(), 4);
        decreto = core::STRZERO(q.value(3).toString(), 5) + u'/' + core::STRZERO(q.value(2).toString(), 4);
        // For change types 5 to 8 the law is the budget law from PARAMORC. leiData is dd/MM/yyyy,
        // so mid(6, 4) is its year, and an empty date leaves the year empty.
        if (tipo == u"5" || tipo == u"6" || tipo == u"7" || tipo == u"8")
            lei = core::STRZERO(m_c.leiNumero, 5) + u'/' + m_c.leiData.mid(6, 4);
        recurso = Ret_MT(Formato::S, q.value(5).toString(), 1);
    }
    return lei + u'|' + decreto + u'|' + tipo + u'|' + recurso;
}

QString ContaCorrente::bemPatrimonial()
{
    // Both group and plate are needed; without either, no lookup is made and the caller decides
    // the fallback.
    if (vazio("GRUPO_PAT") || vazio("CHAPA_PAT"))
        return {};
    db::Query& q = m_e.consultaDaRodada(sql(kSqlBemPatrimonial));
    q.bind(0, v("GRUPO_PAT"));
    q.bind(1, v("CHAPA_PAT"));
    q.execute();
    return q.next() ? q.value(0).toString() : QString();
}

QString ContaCorrente::bemMovel()
{
    // Builds a 20-character number. MOV_NUMRP "1000123" is padded to 13 zeros and "1000123"; index
    // 13 is '1', giving "103"; characters 14–19, "000123", are padded to "0000123". The result is
    // "0000000000" + "103" + "0000123".
    if (m_e.carga().CkNumeroBemMovelDiferenciado) {
        const QString n = core::STRZERO(v("MOV_NUMRP"), 20);
        const QString final = core::STRZERO(n.mid(14, 6), 7);
        const QChar c = n.size() >= 14 ? n.at(13) : QChar();
        const char* tipo = c == u'1'   ? "103"
                           : c == u'2' ? "104"
                           : c == u'3' ? "101"
                           : c == u'4' ? "102"
                                       : nullptr;
        // An index-13 digit other than 1 to 4 gives no type, and the detail is empty.
        return tipo ? QStringLiteral("0000000000") + QString::fromLatin1(tipo) + final : QString();
    }
    if (vazio("GRUPO_PAT") || vazio("CHAPA_PAT"))
        return {};
    const QString seqTce = bemPatrimonial();
    // Without a sequence from PT_CADPAT, the group and plate joined in MOV_NUMRP are used as they
    // stand.
    return seqTce.isEmpty() ? v("MOV_NUMRP") : seqTce;
}

QString ContaCorrente::obra()
{
    const QString sequencia = entreAspas(v("SEQUENCIA"));
    const QString numero = v("EMPOP_CODIGO");
    const QString ano = v("EMPOP_ANO");
    // A missing number or year logs 0006 and returns "|year", with an empty GeoObra.
    if (vazio("EMPOP_CODIGO") || vazio("EMPOP_ANO")) {
        logar(kLancamento00006,
              QStringLiteral("Código da Obra não informado. Lançto. Sequencial (Diário): ") + sequencia);
        return u'|' + ano;
    }
    const QString obraDoLancamento = QStringLiteral(" Numero/Ano da Obra: ") + numero + u'/' + ano;
    bool achou = false;
    QString geoObra;
    if (soDigitos(numero) && soDigitos(ano)) {
        db::Query& q = m_e.consultaDaRodada(sql(kSqlObra));
        q.bind(0, numero);
        q.bind(1, ano);
        q.execute();
        achou = q.next();
        if (achou)
            geoObra = q.value(0).toString();
    }
    // Non-digit keys or a work not in CADOBRA log 0005 and give an empty detail.
    if (!achou) {
        logar(kLancamento00005, QStringLiteral("Código da Obra invalido. Lançto. Sequencial (Diário): ") +
                                    sequencia + obraDoLancamento);
        return {};
    }
    // A work that is found but has no GeoObra is logged (0004) and still written as "|year".
    if (geoObra.isEmpty())
        logar(kLancamento00004,
              QStringLiteral("Código da GeoObra invalido ou não informado. Lançto. Sequencial "
                             "(Diário): ") +
                  sequencia + obraDoLancamento);
    return geoObra + u'|' + ano;
}

std::pair<QString, QString> ContaCorrente::classificacaoAnterior(const QString& numero)
{
    // Defaults "00" and "000" are kept when the key is not all digits or no commitment matches.
    std::pair<QString, QString> orgaoUnidade{QStringLiteral("00"), QStringLiteral("000")};
    db::Query* q = nullptr;
    // The commitment key, when present, decides alone; the number and year are used only without a
    // key.
    if (!vazio("PKEMP")) {
        if (!soDigitos(v("PKEMP")))
            return orgaoUnidade;
        q = &m_e.consultaDaRodada(sql(kSqlClassificacaoAnteriorPorChave));
        q->bind(0, v("PKEMP"));
    } else {
        if (!soDigitos(numero) || !soDigitos(v("ANO_DOC")))
            return orgaoUnidade;
        q = &m_e.consultaDaRodada(sql(kSqlClassificacaoAnteriorPorNumero));
        q->bind(0, numero);
        q->bind(1, v("ANO_DOC"));
    }
    q->execute();
    if (q->next())
        orgaoUnidade = {q->value(0).toString(), unidade(q->value(1).toString())};
    return orgaoUnidade;
}

QString ContaCorrente::empenhoAnterior()
{
    // Document year 2019, or a line that has its own organ or unit, keeps the row's own
    // classification. Otherwise the digits among the first six characters of NDOC find the
    // previous one.
    if (v("ANO_DOC") == u"2019" || !vazio("ORG_CODIGO") || !vazio("UNOR_CODIGO"))
        return orgaoUnidadeEmpenho();
    const auto [orgao, unid] = classificacaoAnterior(somenteDigitos(v("NDOC").left(6)));
    return orgao + u'|' + unid + u'|' + empenho();
}

bool ContaCorrente::movimentoDeEmpenho() const
{
    const QString tipo = v("TIPO_MOV");
    return tipo == u"201" || tipo == u"151";
}

bool ContaCorrente::transferencia() const
{
    const QString tipo = v("TIPO_MOV");
    // A transfer is a 104 or 204 movement whose document starts with "TR".
    return (tipo == u"104" || tipo == u"204") && v("NDOC").startsWith(u"TR");
}

QString ContaCorrente::pessoaDoMovimento() const
{
    const QString tipo = v("TIPO_MOV");
    // Only movements 151, 152, 201 and 202 carry a person; the others get the zero CNPJ.
    if (tipo != u"151" && tipo != u"152" && tipo != u"201" && tipo != u"202")
        return QString::fromUtf16(kCnpjZero);
    const QString p = pessoa();
    // A person that is empty or all zeros is replaced by the installation's CNPJ.
    return p.isEmpty() || p == kCnpjZero ? m_c.cnpj : p;
}

QString ContaCorrente::contrapartida()
{
    // A line with a positive debit counts as a debit; a line with zero debit looks for the debit
    // side.
    const bool debito = m_f.decimal("MCC_VALORDEBITO") > port::Decimal();
    db::Query& q = m_e.consultaDaRodada(
        sql(kSqlContrapartida).arg(sql(debito ? kContrapartidaCredito : kContrapartidaDebito)));
    q.bind(0, v("NDOC"));
    q.bind(1, m_e.carga().Entidade);
    q.execute();
    // Without a counterpart line in an account starting with "1" for the same document and entity,
    // the bank part is all zeros.
    if (!q.next())
        return QStringLiteral("000|0000000000|0000000000000000|0");
    return bancoDoLancamento(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                             q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                             m_e.carga().CkZeroAEsquerdaNaContaBancaria);
}

// Always "bank|resource|type|", then a counterpart bank, person, organ, unit, commitment,
// liquidation and payment, with zero placeholders for the parts a case lacks.
QString ContaCorrente::movimentoFinanceiro()
{
    const QString inicio = banco() + u'|' + fonte() + u'|' + v("TIPO_MOV") + u'|';
    // IE is read as a number, and text that is not a number gives 0, so such lines also take the
    // all-zero tail.
    if (v("IE").toInt() <= 3)
        return inicio +
               QStringLiteral("000|0000000000|0000000000000000|0|00.000.000/0000-00|00|000|000000/0000|"
                              "000000/0000|00000000000/0000");
    if (transferencia())
        return inicio + contrapartida() +
               QStringLiteral("|00.000.000/0000-00|00|000|000000/0000|000000/0000|00000000000/0000");
    if (movimentoDeEmpenho()) {
        QString orgao = QStringLiteral("00");
        QString unid = QStringLiteral("000");
        QString liquidacao = QStringLiteral("000000/0000");
        QString pagamento = QStringLiteral("00000000000/0000");
        const QString anoDoc = v("ANO_DOC");
        // For 2019 documents, liquidation and payment come from the row, e.g. NUMLIQ "45" gives
        // "000045/2019". Other years keep zero liquidation and payment and take the previous organ
        // and unit from all the digits of NDOC.
        if (anoDoc == u"2019") {
            if (!vazio("NUMLIQ"))
                liquidacao = core::STRZERO(v("NUMLIQ"), 6) + u'/' + anoDoc;
            if (!vazio("PGTO_NUMERO"))
                pagamento = core::STRZERO(v("PGTO_NUMERO"), 11) + u'/' + anoDoc;
            orgao = v("ORG_CODIGO");
            unid = unidade();
        } else {
            std::tie(orgao, unid) = classificacaoAnterior(somenteDigitos(v("NDOC")));
        }
        return inicio + QStringLiteral("000|0000000000|0000000000000000|0|") + pessoa() + u'|' + orgao +
               u'|' + unid + u'|' + empenho() + u'|' + liquidacao + u'|' + pagamento;
    }
    return inicio + QStringLiteral("000|0000000000|0000000000000000|0|") + pessoaDoMovimento() +
           QStringLiteral("|00|000|000000/0000|000000/0000|00000000000/0000");
}

// The short form: "bank|resource|type|person", with no counterpart or commitment part.
QString ContaCorrente::movimentoFinanceiroCurto()
{
    const QString inicio = banco() + u'|' + fonte() + u'|';
    if (v("IE").toInt() <= 3)
        return inicio + (vazio("TIPO_MOV") ? QStringLiteral("102") : v("TIPO_MOV")) +
               QStringLiteral("|00.000.000/0000-00");
    if (transferencia())
        return inicio + v("TIPO_MOV") + QStringLiteral("|00.000.000/0000-00");
    if (movimentoDeEmpenho())
        return inicio + v("TIPO_MOV") + u'|' + pessoa();
    return inicio + v("TIPO_MOV") + u'|' + pessoaDoMovimento();
}

QString ContaCorrente::ato()
{
    const QString numero = v("NUMEROATO");
    // An empty act number and one that formatar_numeroAto rejects both give "00000/0000"; only the
    // rejected one is logged (0010).
    if (vazio("NUMEROATO"))
        return QStringLiteral("00000/0000");
    try {
        return formatar_numeroAto(numero);
    } catch (const ErroConversao&) {
        logar(kLancamento00010, QStringLiteral("Número do Ato invalido. Lançto Sequencial (Diário): ") +
                                    entreAspas(v("SEQUENCIA")) + QStringLiteral(" Número do Ato: ") + numero);
        return QStringLiteral("00000/0000");
    }
}

QString ContaCorrente::compor()
{
    if (vazio("TAG"))
        return {};
    // A TAG that is present but not numeric logs 0009 and leaves the line without detail.
    bool numero = false;
    int tag = v("TAG").trimmed().toInt(&numero);
    if (!numero) {
        logar(kLancamento00009, QStringLiteral("Tipo de conta corrente (TAG) invalido na conta contábil: ") +
                                    entreAspas(v("ECTCE_CODIGO")) +
                                    QStringLiteral(". Lançto Sequencial (Diário): ") +
                                    entreAspas(v("SEQUENCIA")));
        return {};
    }
    // The tag is padded to two digits before the lookup, so tag 3 matches "03". The supplier check
    // only logs, and the detail is still composed.
    static const QString kFornecedor = QStringLiteral("03,04,05,24,25,26,27");
    if (kFornecedor.split(u',').contains(core::STRZERO(QString::number(tag), 2)) &&
        (v("FORN_TIPO") == u"3" || vazio("FORN_TIPO")))
        logar(kLancamento00001,
              QStringLiteral("Tipo de Fornecedor invalido ou não informado. Lançto Sequencial (Diário): ") +
                  entreAspas(v("SEQUENCIA")));
    // Tag 2 is formatted as tag 45, the financial movement. The supplier check above has already
    // run on the value 2.
    if (tag == 2)
        tag = 45;

    const QString ano = m_e.carga().Ano;
    const QString mes = m_e.carga().Mes;
    // Calls receita() (which may log its own blank-origin message), then reports an empty code
    // either through the given check or, without one, through avisarReceita for tag t.
    const auto receitaDoTag = [&](int t, const Checagem* checagem) {
        const QString codigo = receita();
        if (receitaVazia(codigo)) {
            if (checagem)
                logar(*checagem,
                      QStringLiteral("Cód. Receita Não Informada para Nro de Controle: ") + v("SEQUENCIA"));
            else
                avisarReceita(t);
        }
        return codigo;
    };

    switch (tag) {
    case 1:
        return banco();
    case 3:
        return pessoa();
    case 4:
        return pessoa() + u'|' + fonte();
    case 5:
        return pessoa() + u'|' + ano + u'|' + mes;
    case 6: {
        const QString conta = v("ECTCE_CODIGO");
        QString x = v("COD_TCE");
        // Accounts starting with 35 use the receiving organ and accounts starting with 45 use the
        // granting organ, each when filled; otherwise COD_TCE is used.
        if (conta.startsWith(u"35") && !vazio("ORGAORECEBEDOR"))
            x = v("ORGAORECEBEDOR");
        else if (conta.startsWith(u"45") && !vazio("ORGAOCONCESSOR"))
            x = v("ORGAOCONCESSOR");
        return x + u'|' + fonte();
    }
    case 7:
        return (vazio("ORGAORECEBEDOR") ? v("COD_TCE") : v("ORGAORECEBEDOR")) + u'|' + fonte() + u'|' +
               v("NDESP_CODIGO") + u'|' + ano + u'|' + mes;
    case 8:
        return fonte();
    case 9:
        return receitaCurta(receitaDoTag(9, nullptr)) + u'|' + fonte();
    case 10:
        // Tag 10 takes only the change type, while tags 30 and 40 take the full
        // "law|decree|type|resource".
        return classificacao() + u'|' + alteracao(false);
    case 11:
    case 31:
        return classificacao();
    case 12:
    case 19:
    case 33:
        return orgaoUnidadeEmpenho();
    case 13:
        return receitaCurta(receitaDoTag(13, &kLancamento00002));
    case 14:
        return receitaCurta(receitaDoTag(14, &kLancamento00003)) + u'|' + fonte() + u'|';
    case 15: {
        const QString seqTce = bemPatrimonial();
        return seqTce.isEmpty() ? v("IMOV_MATRICULA") : seqTce;
    }
    case 16:
        return contratoDoLancamento(m_e.carga().vsVUVAD_Contrato == u"D", v("CONTRATO_XML"), v("CONT_NUMERO"),
                                    v("ANO_CONTRATO"), v("CONT_NUMADITIVO"), v("CONT_TIPO"));
    case 17:
        return convenioDoLancamento(v("CONV_NUMERO"), v("ANO_CONV"), v("CONV_NUMADITIVO"),
                                    v("CONVENIO_ADIT_ANO"));
    case 18:
        return v("PGTODOC_NUMDOCUMENTO") + u'|' + v("PGTODOC_TIPODOCUMENTO") + u'|' + v("PGTO_NUMERO");
    case 20:
        return orgaoUnidadeEmpenho() + u'|' + ano + u'|' + mes;
    case 21:
        return bemMovel();
    case 22:
        return v("FN_CODIGO") + u'|' + v("SFN_CODIGO") + u'|' + v("PRG_CODIGO") + u'|' + v("PPA_EXERCICIO");
    case 23:
        return obra();
    case 24:
    case 25:
    case 32:
        return orgaoUnidadeEmpenho() + u'|' + classificacao() + u'|' + pessoa();
    case 26:
        return pessoa() + u'|' + v("MES") + u'/' + v("EXERC_COMPET") + u'|' + v("FN_CODIGO") + u'|' +
               v("SFN_CODIGO") + u'|' + v("CTEC_CODIGO") + u'|' + v("NDESP_CODIGO2") + u'|' +
               v("MDAP_CODIGO") + u'|' + v("ELDE_CODIGO") + u'|' + fonte();
    case 27:
        return pessoa() + u'|' + fonte();
    case 29:
        return v("CODDIVIDA_FUNDADA");
    case 30:
    case 40:
        return classificacao() + u'|' + alteracao(true);
    case 36:
        // An empty competence year is written as "2016".
        return vazio("EXERC_COMPET") ? QStringLiteral("2016") : v("EXERC_COMPET");
    case 37:
        return v("COD_TCE");
    case 38:
        return v("COD_TCE") + u'|' + receitaCurta(receitaDoTag(38, &kLancamento00007));
    case 39:
        return v("COD_TCE") + u'|' + orgaoUnidadeEmpenho();
    case 41:
        return receitaCompleta(receitaDoTag(41, nullptr)) + u'|' + fonte() + u'|' + bimestreDoMes(v("MES")) +
               u'|' + v("NDOC_TIPO");
    case 42:
        return receitaCompleta(receitaDoTag(42, nullptr)) + u'|' + fonte();
    case 43:
    case 58:
    case 59:
        return receitaCompleta(receitaDoTag(tag, nullptr));
    case 44: {
        // Unlike the other revenue tags, this one skips the origin lookup and resolves the raw
        // code directly; an empty code is reported and left empty.
        QString codigo;
        if (vazio("ESPRC_CODIGO"))
            avisarReceita(44);
        else
            codigo = m_e.ProcuraReceitaManual(v("ESPRC_CODIGO"));
        return v("COD_TCE") + u'|' + codigo;
    }
    case 45:
        return movimentoFinanceiro();
    case 46: {
        const QString tipo = v("TIPO_MOV");
        // The person is written only when it is not empty and the movement is 151, 152, 201 or
        // 202; otherwise the zero CNPJ is written.
        const bool comPessoa =
            !pessoa().isEmpty() && (tipo == u"151" || tipo == u"152" || tipo == u"201" || tipo == u"202");
        return fonte() + u'|' + tipo + u'|' + (comPessoa ? pessoa() : QString::fromUtf16(kCnpjZero)) +
               QStringLiteral("|00|000|000000/0000|000000/0000|00000000000/0000");
    }
    case 47:
        return v("COD_TCE") + u'|' + fonte();
    case 48:
        return empenhoAnterior() + u'|' + fonte();
    case 49:
        return v("COD_TCE") + u'|' + orgaoUnidadeEmpenho() + u'|' + fonte();
    case 50:
        return v("FN_CODIGO") + u'|' + v("SFN_CODIGO") + u'|' + v("PRG_CODIGO") + u'|' + v("PPA_EXERCICIO") +
               u'|' + ato();
    case 51:
    case 52:
        return receitaCompleta(receitaDoTag(tag, nullptr)) + u'|' + v("ANO_DOC");
    case 53:
    case 54:
        return receitaCompleta(receitaDoTag(tag, nullptr)) + u'|' + v("ANO_DOC") + QStringLiteral("|4");
    case 55:
        // Tags 55, 56 and 57 call receita() only for its log; its result is not part of the
        // detail.
        receita();
        return movimentoFinanceiroCurto();
    case 56: {
        receita();
        return fonte() + u'|' + v("TIPO_MOV") + u'|' +
               (pessoa().isEmpty() || (v("TIPO_MOV") != u"151" && v("TIPO_MOV") != u"152" &&
                                       v("TIPO_MOV") != u"201" && v("TIPO_MOV") != u"202")
                    ? QString::fromUtf16(kCnpjZero)
                    : pessoa());
    }
    case 57:
        receita();
        return orgaoUnidadeEmpenho() + u'|' + fonte();
    case 60:
    case 61:
        return receitaCompleta(receitaDoTag(tag, nullptr)) + QStringLiteral("|4");
    // Tags 28, 34 and 35, and any tag outside 1 to 61, have no format and end here.
    default:
        // One message per run: the lines are written without detail.
        if (!m_c.tagAvisada) {
            m_c.tagAvisada = true;
            port::MessageService::current().show(port::Message::of(
                QStringLiteral("Atenção"),
                QStringLiteral("Verificar formatação da ContaCorrente para a tag: ") + QString::number(tag),
                port::MsgIcon::Warning));
        }
        return {};
    }
}

// The period of the load, first in the conditions: text and bound values.
struct Periodo {
    QString texto;
    std::vector<db::Value> valores;
};

// Gives the period's condition text and its bound values in the order the placeholders appear.
Periodo periodoDaCarga(const OpcoesDaCarga& c)
{
    if (c.TipoArq == u"CARGA INICIAL")
        return {sql(kPeriodoInicial), {}};
    if (c.TipoArq == u"PEÇAS DE PLANEJAMENTO")
        return {sql(kPeriodoPlanejamento), {}};
    const int ano = c.Ano.toInt();
    const int mes = c.Mes.toInt();
    const QDate inicio(ano, mes, 1);
    // Month 03 of 2023 binds 2023-03-01 and 2023-03-31. The month is compared as text, so "01" to
    // "11" take the 3–29 IE range and "12" takes the open range.
    return {sql(kPeriodoMensal) + sql(c.Mes < u"12" ? kIeMensal : kIeDezembro),
            {db::Value(inicio), db::Value(inicio.addMonths(1).addDays(-1))}};
}

// Makes the same three-way choice as periodoDaCarga, for the repair.
PeriodoReparo periodoDoReparo(const OpcoesDaCarga& c)
{
    if (c.TipoArq == u"CARGA INICIAL")
        return PeriodoReparo::Inicial;
    if (c.TipoArq == u"PEÇAS DE PLANEJAMENTO")
        return PeriodoReparo::Planejamento;
    return PeriodoReparo::Mensal;
}

// Repairs the entity's journal before it is read. A run over every entity repairs nothing.
void repararDiario(TdmArqs& e)
{
    const OpcoesDaCarga& c = e.carga();
    // With no single entity (Entidade 0 or less), nothing is repaired.
    if (c.Entidade <= 0)
        return;
    OpcoesReparo o;
    o.periodo = periodoDoReparo(c);
    // Only the monthly repair has a month; the other periods pass 0.
    o.mes = o.periodo == PeriodoReparo::Mensal ? c.Mes.toInt() : 0;
    o.ano = c.Ano.toInt();
    o.entidade = c.Entidade;
    // Fontes and Evento5R006 run for every period; the initial period adds FontesIniciais, and the
    // monthly period adds Divergentes, Inscricao and TipoContrato.
    o.passos = {PassoReparo::Fontes, PassoReparo::Evento5R006};
    o.checagemPorEstorno = true;
    if (o.periodo == PeriodoReparo::Inicial)
        o.passos.insert(PassoReparo::FontesIniciais);
    if (o.periodo == PeriodoReparo::Mensal)
        o.passos.insert({PassoReparo::Divergentes, PassoReparo::Inscricao, PassoReparo::TipoContrato});
    try {
        ReparoDiario(e.conexao(), o).executar();
    } catch (const ErroReparo& erro) {
        port::MessageService::current().show(
            port::Message::of(QStringLiteral("Atenção"), erro.mensagem(), port::MsgIcon::Error));
        // The database's error goes on as what it is: the run tells it in its own words (the
        // places of a text that a character set cannot hold, say).
        if (erro.causa())
            std::rethrow_exception(erro.causa());
        // Without an underlying cause, the repair's own message stops the run as a generation
        // error, after it has been shown.
        throw ErroGeracao(erro.mensagem());
    }
}

Contexto lerContexto(TdmArqs& e)
{
    Contexto c;
    const data::ClientDataSet lei = e.consultar(sql(kSqlLeiOrcamentaria));
    // Empty datasets leave the law and the CNPJ empty; their users then fall back to "/" pieces or
    // to the row's person.
    if (!lei.isEmpty()) {
        c.leiNumero = lei.value(QStringLiteral("LEI")).toString();
        c.leiData = lei.value(QStringLiteral("DTLEI")).toDate().toString(QStringLiteral("dd/MM/yyyy"));
    }
    const data::ClientDataSet cli = e.consultar(sql(kSqlCnpj));
    if (!cli.isEmpty())
        c.cnpj = cnpjDaInstalacao(cli.value(QStringLiteral("CGC")).toString());
    return c;
}

// The parameters must follow the order of the "?" marks in kSqlLancamentos. A monthly run for
// entity 5, March 2023, binds [2023, 2023, 2023-03-01, 2023-03-31, 5]. An initial load of 2023 for
// all entities binds ["31.12.2022", 2023, 2023].
Consulta consultaLancamentos(TdmArqs& e)
{
    const OpcoesDaCarga& c = e.carga();
    Periodo periodo = periodoDaCarga(c);
    std::vector<db::Value> parametros;
    QString data;
    QString tipo;
    // The monthly form takes the line's own date and type, with no parameter; annual loads bind
    // one fixed date and use type '1'.
    if (c.cargaMensal()) {
        data = sql(kDataMensal);
        tipo = sql(kTipoMensal);
    } else {
        data = sql(kDataPorCarga);
        tipo = sql(kTipoAnual);
        const QString dataMovimento = c.TipoArq == u"CARGA INICIAL"
                                          ? QStringLiteral("31.12.") + QString::number(c.Ano.toInt() - 1)
                                          : QStringLiteral("01.01.") + c.Ano;
        parametros.emplace_back(dataMovimento);
    }
    // The first is the fallback competence year (PPA_EXERCICIO); the second selects the CADCLI row
    // joined for the detail level.
    parametros.emplace_back(c.Ano);
    parametros.emplace_back(c.Ano);
    QString condicao = periodo.texto;
    parametros.insert(parametros.end(), periodo.valores.begin(), periodo.valores.end());
    if (c.Entidade > 0) {
        condicao += sql(kDaEntidade);
        parametros.emplace_back(c.Entidade);
    }
    // From 2019 on, outside the initial load, detail level "M" drops the remanejamento event
    // lines.
    if (c.Ano.toInt() > 2018 && c.TipoArq != u"CARGA INICIAL") {
        const data::ClientDataSet nivel = e.consultar(sql(kSqlNivelDetalhamento));
        if (!nivel.isEmpty() && nivel.value(QStringLiteral("VUVAD_NIVELDETALHA")).toString() == u"M")
            condicao += sql(kSemRemanejamento);
    }
    const bool zeroUnidade = c.CkZeroADireitaNaUnidade;
    const bool zeroAcao = c.CkZeroADireitaNoProjetoAtividade;
    // The five fragments fill %1 to %5 in order. porEntidade is false because the entity filter,
    // when there is one, is already part of the condition.
    return {.sql = sql(kSqlLancamentos)
                       .arg(data, tipo, sql(zeroUnidade ? kUnidadeZeroADireita : kUnidadeZeroAEsquerda),
                            sql(zeroAcao ? kAcaoZeroADireita : kAcaoZeroAEsquerda), condicao),
            .porEntidade = false,
            .parametros = parametros};
}

void LANCAMENTO_CONTABIL_DIARIO_TCE(TdmArqs& e)
{
    Escrita w(e, kLancamento);
    if (!w.selecionada())
        return;
    // The context is read before the journal is repaired, then the journal is repaired before the
    // query runs, so the entries are read with their repaired numbers.
    Contexto contexto = lerContexto(e);
    repararDiario(e);
    // The ESPECIFICACAO_RECEITA_2019 file is loaded into CdsVer before the query runs.
    e.ArqAplic(QStringLiteral("ESPECIFICACAO_RECEITA_2019"), e.CdsVer);
    w.SQL(consultaLancamentos(e));

    // Position of each line inside its entry number; lines without number are one group.
    QString anterior;
    int posicao = 0;
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        // A null entry number is handled as "0", so all lines without a number share one group.
        const QString numero = f.nulo("SEQ_SAGRES") ? QStringLiteral("0") : f("SEQ_SAGRES");
        if (anterior == u"0") {
            anterior = numero;
        } else if (anterior != numero) {
            anterior = numero;
            posicao = 0;
        }
        ++posicao;

        // The detail is composed before the history check, so its logs come first; an empty
        // history is logged and the line is still written.
        const QString detalhe = ContaCorrente(e, contexto, f).compor();
        if (f.vazio("LCDTCE_HISTORICO"))
            logar(e, kLancamento00008,
                  QStringLiteral("Descrição do Lançamento ") + entreAspas(f("SEQUENCIA")) +
                      QStringLiteral(" não pode ser vazio"));

        s(u"ECTCE_Codigo", f("ECTCE_CODIGO"));
        s(u"LCDTCE_NUMLANCAMENTO", numero);
        s(u"LCDTCE_NumSequencial", QString::number(posicao));
        // The date's dots become slashes: "31.12.2022" is written as "31/12/2022".
        s(u"MCC_Data", f("MCC_DATA").replace(u'.', u'/'));
        s(u"TMC_Codigo", f("TMC_CODIGO"));
        s(u"LCDTCE_ContaCorrente", detalhe);
        s(u"LCDTCE_Historico", f("LCDTCE_HISTORICO"));
        s(u"LCDTCE_ValorCredito", f.decimal("MCC_VALORCREDITO"));
        s(u"LCDTCE_ValorDebito", f.decimal("MCC_VALORDEBITO"));
    });
}

// Maps the layout name to its writer, the only entry in this table.
const EntradaEscritor kEscritores[] = {
    {u"LANCAMENTO_CONTABIL_DIARIO_TCE", &LANCAMENTO_CONTABIL_DIARIO_TCE},
};

} // namespace

TabelaEscritores escritoresLancamentosDiario()
{
    return kEscritores;
}

} // namespace layouts
