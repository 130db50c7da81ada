// Accountability layouts: the items of advances and per diems accounted for in the month,
// with their approval, and the documents that support the items of advances.
#include "core/Funcoes.h"
#include "engine/Escrita.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasExecucao.h"

namespace layouts {

using namespace engine;

namespace {

// The items of advances (commitments of type AD outside the per-diem elements) accounted for
// in the month; {DOC} the document columns and {DOCJOIN} their join, when asked for.
constexpr auto kSqlItensAdiantamento = R"(
SELECT C.EMPRESA,
       B.NEMPG AS SOLIC_NUMPROCESSO,
       EXTRACT(YEAR FROM B.DATAE) AS ANOEMP,
       SUBSTRING(E.MATRICULA FROM 1 FOR 10) AS PESS_MATRICULA,
       {TIPO_ADTO} AS ADTO_TIPO,
       A.DTPRESTACAO AS PCAD_DATA,
       COALESCE(A.APROVADA, 'S') AS PCAD_APROVADA,
       A.MOTIVO_NAO_APROVACAO AS PCAD_MOTIVONAOAPROVACAO,
       A.PROVIDENCIAS AS PCAD_PROVIDENCIAS{DOC}
  FROM DESPESAD A
  JOIN DESPES B ON B.PKEMP = A.PKEMP
  JOIN DESDIS C ON C.FICHA = B.FICHA
  LEFT JOIN DESFOR E ON E.CODIF = B.CODIF{DOCJOIN}
 WHERE {MES}
   AND B.TPEM = 'AD'
   AND NOT {ELEMENTO_DIARIA}
 ORDER BY A.DTPRESTACAO, B.NEMPG, A.PKEMP, A.NUMSUB{DOCORDEM})";

// Starts with a comma because it is spliced in at {DOC}, straight after PCAD_PROVIDENCIAS; its
// PCADDOC_* aliases are the names the PRESTACAO_CONTAS_ADIANT_DOC writer reads.
constexpr auto kSqlColunasDocumento = R"(,
       D.DOCUM AS PCADDOC_NUMDOCUMENTO,
       D.TIPODOC AS PCADDOC_TIPODOCUMENTO,
       D.CPF_CNPJ_NF AS PCADDOC_CPF_CNPJ,
       D.NOME AS PCADDOC_CREDOR,
       D.PRODU AS PCADDOC_OBJETODESPESA,
       D.TOTAL AS PCADDOC_VALOR)";
// A LEFT JOIN on both PKEMP and NUMSUB, so an item with no document still yields one row whose D
// columns are null; the "9" fallback in the document writer depends on that row.
constexpr auto kSqlJuncaoDocumento = R"(
  LEFT JOIN DESPESADDOC D ON D.PKEMP = A.PKEMP AND D.NUMSUB = A.NUMSUB)";

// With documentos false every document placeholder becomes an empty string and the query gives one
// row per item; with true it adds the columns, the join and the ", D.ITEM" ordering, giving one
// row per document. Every placeholder has to be replaced either way, or the braces reach the
// database as SQL text.
Consulta consultaItensAdiantamento(TdmArqs& e, bool documentos)
{
    // The month condition comes back as SQL text plus the values for its placeholders; both parts
    // must travel together, which is why mes.parametros is returned with the query.
    const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("A.DTPRESTACAO"));
    QString t = sql(kSqlItensAdiantamento);
    // "{DOC}" ends in a brace, so it cannot match inside "{DOCJOIN}" or "{DOCORDEM}", and the
    // order of these replacements does not matter. The aliases handed over, B for DESPES and C for
    // DESDIS, must name tables in the FROM clause above.
    t.replace(QStringLiteral("{TIPO_ADTO}"), sqlTipoAdiantamento(QStringLiteral("B")))
        .replace(QStringLiteral("{DOC}"), documentos ? sql(kSqlColunasDocumento) : QString())
        .replace(QStringLiteral("{DOCJOIN}"), documentos ? sql(kSqlJuncaoDocumento) : QString())
        .replace(QStringLiteral("{DOCORDEM}"), documentos ? QStringLiteral(", D.ITEM") : QString())
        .replace(QStringLiteral("{MES}"), mes.texto)
        .replace(QStringLiteral("{ELEMENTO_DIARIA}"), sqlElementoDeDiaria(QStringLiteral("C")));
    // The query is returned flagged porEntidade, carrying the month condition's parameters in the
    // order of their placeholders.
    return {.sql = t, .porEntidade = true, .parametros = mes.parametros};
}

// ---------------------------------------------------------------------------------------
// PRESTACAO_CONTAS_ADIANTAMENTO: one record per accountability item of an advance.

constexpr Layout kPrestacaoContasAdiantamento{
    .nome = u"PRESTACAO_CONTAS_ADIANTAMENTO",
    .saida = u"CdsPrestacao_Contas_Adiantamento",
    .campos = {Livre(u"SOLIC_NumProcesso", 16), S(u"PESS_Matricula", 10), S(u"ADTO_Tipo", 1), D(u"PCAD_Data"),
               S(u"PCAD_Aprovada", 1), S(u"PCAD_MotivoNaoAprovacao", 250), S(u"PCAD_Providencias", 250)},
};

// Raised from the ADIANTAMENTO writer when an item's supplier has no registration; the third text
// is the screen path where that registration is entered.
const Checagem kPrestacaoContasAdiantamento00001{
    "PRESTACAO_CONTAS_ADIANTAMENTO.00001", u"Matrícula do Servidor",
    u"Módulo Contas > Cadastros Auxiliares > Fornecedores > Aba Outras Opções > Matricula"};

// Uses the item query without documents, so each accountability item produces exactly one record.
void PRESTACAO_CONTAS_ADIANTAMENTO(TdmArqs& e)
{
    escrever(
        e, kPrestacaoContasAdiantamento, [&] { return consultaItensAdiantamento(e, false); },
        [&](const Fonte& f, Saida& s) {
            // Only logs. The record is still written below with whatever matriculaServidor makes
            // of the empty value. The message names the commitment so the user can find the
            // supplier.
            if (f.vazio("PESS_MATRICULA"))
                logar(e, kPrestacaoContasAdiantamento00001,
                      QStringLiteral("Matrícula do Fornecedor/Servidor não pode ser vazia (Empenho n.º ") +
                          f("SOLIC_NUMPROCESSO") + u')');
            // Only an explicit "N" counts as rejected. The SQL turns a null APROVADA into 'S', so
            // an item with no approval recorded is written as approved.
            const bool reprovada = f("PCAD_APROVADA") == u"N";
            // The process number is built from the commitment number and the year of the
            // commitment date (B.DATAE), not the year of the accountability.
            s(u"SOLIC_NumProcesso", numeroProcesso(f("SOLIC_NUMPROCESSO"), f("ANOEMP")));
            s(u"PESS_Matricula", matriculaServidor(f("PESS_MATRICULA")));
            s(u"ADTO_Tipo", f("ADTO_TIPO"));
            s(u"PCAD_Data", f.data("PCAD_DATA"));
            s(u"PCAD_Aprovada", f("PCAD_APROVADA"));
            // The reason and the measures taken go out only for a rejected item; for an approved
            // one these fields stay unset even when the register holds text.
            if (reprovada) {
                s(u"PCAD_MotivoNaoAprovacao", f("PCAD_MOTIVONAOAPROVACAO"));
                s(u"PCAD_Providencias", f("PCAD_PROVIDENCIAS"));
            }
        });
}

// ---------------------------------------------------------------------------------------
// PRESTACAO_CONTAS_ADIANT_DOC: one record per document of an advance's accountability item,
// and one of type 9 for an item without documents.

constexpr Layout kPrestacaoContasAdiantDoc{
    .nome = u"PRESTACAO_CONTAS_ADIANT_DOC",
    .saida = u"CdsPRESTACAO_CONTAS_ADIANT_DOC",
    .campos = {Livre(u"SOLIC_NumProcesso", 16), S(u"PESS_Matricula", 10), S(u"PCADDOC_NumDocumento", 44),
               Inteiro(u"PCADDOC_TipoDocumento"), S(u"ADTO_Tipo", 1), D(u"PCAD_Data"),
               S(u"PCADDOC_CPF_CNPJ", 20), S(u"PCADDOC_Credor", 80), S(u"PCADDOC_ObjetoDespesa", 255),
               V(u"PCADDOC_Valor", 17)},
};

// Runs the item query with documents, so an item gets one record per document, or a single record
// with empty document columns when the LEFT JOIN finds none.
void PRESTACAO_CONTAS_ADIANT_DOC(TdmArqs& e)
{
    escrever(
        e, kPrestacaoContasAdiantDoc, [&] { return consultaItensAdiantamento(e, true); },
        [&](const Fonte& f, Saida& s) {
            // Only the first character of the document type is kept, so "12" becomes "1". A null
            // type, as on an item without documents, gives an empty string, and that empty value
            // becomes "9".
            QString tipo = f("PCADDOC_TIPODOCUMENTO").left(1);
            if (core::Empty(tipo))
                tipo = QStringLiteral("9");
            s(u"SOLIC_NumProcesso", numeroProcesso(f("SOLIC_NUMPROCESSO"), f("ANOEMP")));
            // Here the registration is padded with STRZERO directly, whereas the ADIANTAMENTO
            // writer uses matriculaServidor, and no empty-registration check is logged here.
            s(u"PESS_Matricula", core::STRZERO(f("PESS_MATRICULA"), 10));
            s(u"PCADDOC_NumDocumento", f("PCADDOC_NUMDOCUMENTO"));
            campoInteiro(e, s, u"PCADDOC_TipoDocumento", Ret_MT(u"I", tipo, 0));
            s(u"ADTO_Tipo", f("ADTO_TIPO"));
            s(u"PCAD_Data", f.data("PCAD_DATA"));
            // The CPF/CNPJ is written, masked, only for type "1"; every other type, including the
            // "9" fallback, gets an empty field.
            s(u"PCADDOC_CPF_CNPJ", tipo == u"1" ? core::MascaraCnpjCpfCei(f("PCADDOC_CPF_CNPJ")) : QString());
            s(u"PCADDOC_Credor", f("PCADDOC_CREDOR"));
            s(u"PCADDOC_ObjetoDespesa", f("PCADDOC_OBJETODESPESA"));
            s(u"PCADDOC_Valor", f.decimal("PCADDOC_VALOR"));
        });
}

// ---------------------------------------------------------------------------------------
// PRESTACAO_CONTAS_DIARIA: one record per accountability item of a per diem (per detail).

constexpr Layout kPrestacaoContasDiaria{
    .nome = u"PRESTACAO_CONTAS_DIARIA",
    .saida = u"CdsPRESTACAO_CONTAS_DIARIA",
    .campos = {Livre(u"SOLIC_NumProcesso", 16), S(u"DIAR_IdentificBeneficiado", 20), D(u"PCDIARIA_Data"),
               V(u"PCDIARIA_Valor", 17), S(u"PCDIARIA_Aprovada", 1), S(u"PCDIARIA_MotivoNaoAprovacao", 250),
               S(u"PCDIARIA_Providencias", 250)},
};

// The inner join to TCMCE_DIARIA on PKEMP and NUMSUB keeps only details that have a per-diem row,
// and A.ITEM in the ordering means a detail with several such rows gives several records. DESPES
// and DESDIS are LEFT joined. The year comes from the departure date A.DT_SAIDA.
constexpr auto kSqlPrestacaoContasDiaria = R"(
SELECT B.EMPRESA,
       D.NEMPG AS SOLIC_NUMPROCESSO,
       EXTRACT(YEAR FROM A.DT_SAIDA) AS ANOEMPENHO,
       A.TIPO_IDENTIF,
       A.CPF,
       A.MATRICULA,
       AD.DTPRESTACAO AS PCDIARIA_DATA,
       AD.TOTALPRESTACAO AS PCDIARIA_VALOR,
       COALESCE(AD.APROVADA, 'S') AS PCDIARIA_APROVADA,
       AD.MOTIVO_NAO_APROVACAO AS PCDIARIA_MOTIVONAOAPROVACAO,
       AD.PROVIDENCIAS AS PCDIARIA_PROVIDENCIAS
  FROM DESPESAD AD
  JOIN TCMCE_DIARIA A ON A.PKEMP = AD.PKEMP AND A.NUMSUB = AD.NUMSUB
  LEFT JOIN DESPES D ON D.PKEMP = AD.PKEMP
  LEFT JOIN DESDIS B ON B.FICHA = D.FICHA
 WHERE {MES}
   AND {ELEMENTO_DIARIA}
 ORDER BY AD.DTPRESTACAO, D.NEMPG, AD.PKEMP, AD.NUMSUB, A.ITEM)";

// The shared solution path for the three per-diem checks below.
constexpr auto kSolucaoDiaria = u"Módulo Contas > Liquidação > Diárias";
// Raised when the beneficiary's identification type is empty.
const Checagem kPrestacaoContasDiaria00001{"PRESTACAO_CONTAS_DIARIA.00001", u"Identificação do Funcionário",
                                           kSolucaoDiaria};
// Raised when a type is set but yields no registration or CPF.
const Checagem kPrestacaoContasDiaria00002{"PRESTACAO_CONTAS_DIARIA.00002", u"Matrícula do Funcionário",
                                           kSolucaoDiaria};
// Raised once for each mandatory rejection field that is empty.
const Checagem kPrestacaoContasDiaria00003{"PRESTACAO_CONTAS_DIARIA.00003", u"Conteúdo de Campo",
                                           kSolucaoDiaria};

// The beneficiary as the accountability file writes it: a servant's registration padded to
// ten, anyone else's bare CPF digits; no fallback from one to the other.
QString identificacaoPrestacao(const QString& tipo, const QString& cpf, const QString& matricula)
{
    // Type "1" uses the registration's digits. When nothing numeric is left, it returns empty
    // rather than padding, so STRZERO never turns a missing registration into zeros.
    if (tipo == u"1") {
        const QString digitos = core::OnlyDigit(matricula);
        return digitos.isEmpty() ? QString() : core::STRZERO(digitos, 10);
    }
    // Type "2" uses the CPF's digits without padding. Any other type, for example "3" or an empty
    // one, falls through to an empty result.
    if (tipo == u"2")
        return core::OnlyDigit(cpf);
    return {};
}

// The message quotes the field name and then an empty pair of quotes, standing for the blank
// content found.
QString campoObrigatorio(const char16_t* campo)
{
    return QStringLiteral("O conteúdo do campo \"") + QString::fromUtf16(campo) +
           QStringLiteral("\" (\"\") é obrigatório e deve estar preenchido com um valor válido");
}

// Builds its own query inline, filtered by the month of AD.DTPRESTACAO, with the per-diem element
// condition applied through alias D.
void PRESTACAO_CONTAS_DIARIA(TdmArqs& e)
{
    escrever(
        e, kPrestacaoContasDiaria,
        [&] {
            const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("AD.DTPRESTACAO"));
            QString t = sql(kSqlPrestacaoContasDiaria);
            t.replace(QStringLiteral("{MES}"), mes.texto)
                .replace(QStringLiteral("{ELEMENTO_DIARIA}"), sqlElementoDeDiaria(QStringLiteral("D")));
            return Consulta{.sql = t, .porEntidade = true, .parametros = mes.parametros};
        },
        [&](const Fonte& f, Saida& s) {
            // Computed once, before the checks, so the emptiness test below judges exactly the
            // value written to DIAR_IdentificBeneficiado.
            const QString identificacao = identificacaoPrestacao(f("TIPO_IDENTIF"), f("CPF"), f("MATRICULA"));
            const bool reprovada = f("PCDIARIA_APROVADA") == u"N";
            // The else-if logs at most one of 00001 and 00002 per row. An empty type logs only
            // 00001, even though the identification is then empty too. A type of "3" logs 00002.
            if (f.vazio("TIPO_IDENTIF"))
                logar(
                    e, kPrestacaoContasDiaria00001,
                    QStringLiteral("Tipo de Identificação do Funcionário não pode ser vazio (Nº Empenho: ") +
                        f("SOLIC_NUMPROCESSO") + QStringLiteral(" - CPF: ") + f("CPF") +
                        QStringLiteral("). Alguns campos deste xml necessitam desta informação para serem "
                                       "preenchidos."));
            else if (identificacao.isEmpty())
                logar(e, kPrestacaoContasDiaria00002,
                      QStringLiteral("A Matrícula ou CPF do Funcionário não pode ser vazio (CPF: ") +
                          f("CPF") + u')');
            // The two checks are independent, so a rejected row with neither text logs 00003
            // twice. The record is written in every case.
            if (reprovada && f.vazio("PCDIARIA_MOTIVONAOAPROVACAO"))
                logar(e, kPrestacaoContasDiaria00003, campoObrigatorio(u"PCDIARIA_MotivoNaoAprovacao"));
            if (reprovada && f.vazio("PCDIARIA_PROVIDENCIAS"))
                logar(e, kPrestacaoContasDiaria00003, campoObrigatorio(u"PCDIARIA_Providencias"));
            // The year comes from ANOEMPENHO, which the SQL takes from the departure date.
            s(u"SOLIC_NumProcesso", numeroProcesso(f("SOLIC_NUMPROCESSO"), f("ANOEMPENHO")));
            s(u"DIAR_IdentificBeneficiado", identificacao);
            s(u"PCDIARIA_Data", f.data("PCDIARIA_DATA"));
            s(u"PCDIARIA_Valor", f.decimal("PCDIARIA_VALOR"));
            s(u"PCDIARIA_Aprovada", f("PCDIARIA_APROVADA"));
            // As for advances, the rejection texts are written only when the approval is "N".
            if (reprovada) {
                s(u"PCDIARIA_MotivoNaoAprovacao", f("PCDIARIA_MOTIVONAOAPROVACAO"));
                s(u"PCDIARIA_Providencias", f("PCDIARIA_PROVIDENCIAS"));
            }
        });
}

// Maps each layout name, identical to that layout's nome, to the function that writes it;
// escritoresPrestacaoContas hands this table out.
constexpr EntradaEscritor kEscritores[] = {
    {u"PRESTACAO_CONTAS_ADIANTAMENTO", &PRESTACAO_CONTAS_ADIANTAMENTO},
    {u"PRESTACAO_CONTAS_ADIANT_DOC", &PRESTACAO_CONTAS_ADIANT_DOC},
    {u"PRESTACAO_CONTAS_DIARIA", &PRESTACAO_CONTAS_DIARIA},
};

} // namespace

TabelaEscritores escritoresPrestacaoContas()
{
    return kEscritores;
}

} // namespace layouts
