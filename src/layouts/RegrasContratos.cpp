/*
 * Holds the checks and query pieces shared by the contract writers. The contract type is read as
 * text: tipoContratoInteiro parses it, tipoContratoValido logs a type that is no whole number, and
 * mapearTipoContrato writes the field only when the type passes. noMes and diasDoMes build the
 * month conditions and their values. consultaDocumentos fills the documents query and appends the
 * entity as its last value.
 */
#include "layouts/RegrasContratos.h"

#include "core/Funcoes.h"
#include "engine/ErroGeracao.h"
#include "engine/TdmArqs.h"
#include "layouts/RegrasExecucao.h"

namespace layouts {

using namespace engine;

namespace {

const Checagem kTipoContrato{"CONTRATO.TIPO.00001", u"Tipo de Contrato",
                             u"Módulo Contas > Cadastros Auxiliares > 12 - Contratos"};

constexpr auto kSqlDocumentos = R"(
SELECT B.NUMERO, B.TIPO, B.CHAVE, B.ID_DOC, B.TPARQDIGITAL,
       COALESCE(SUBSTRING(A.CODIGO FROM 1 FOR 4), 'INEXISTENTE') AS PLICDOC_NUMERODOCUMENTO,
       SUBSTRING(A.CODIGO FROM 6 FOR 2) AS PLICDOC_ANODOCUMENTO
  FROM DOCUMENTOS_RTF B
  JOIN CONTRATOS A ON B.CHAVE = A.CODIGO
  JOIN MODELO_RTF C ON C.CODIGO = B.TIPO
  %1
 WHERE %2
   AND A.EMPRESA = ?
 ORDER BY B.CHAVE, B.ID_DOC)";

} // namespace

// An empty text returns false without touching valor. A text that lerInteiro rejects with
// ErroConversao also returns false.
bool tipoContratoInteiro(const QString& tipo, int& valor)
{
    if (core::Empty(tipo))
        return false;
    try {
        valor = lerInteiro(tipo);
        return true;
    } catch (const ErroConversao&) {
        return false;
    }
}

bool tipoContratoValido(TdmArqs& e, const Fonte& f)
{
    const QString tipo = f("CONT_TIPO");
    int valor = 0;
    // An empty type counts as valid, so the mapping writes it as it is. For example, "12" passes,
    // while "1A" logs the contract number with the bad type and returns false.
    if (core::Empty(tipo) || tipoContratoInteiro(tipo, valor))
        return true;
    logar(e, kTipoContrato,
          QStringLiteral("Tipo do Contrato n.º ") + f("CONT_NUMERO") + QStringLiteral(" inválido (") + tipo +
              QStringLiteral(")"));
    return false;
}

void mapearTipoContrato(TdmArqs& e, Saida& s, const Fonte& f)
{
    if (tipoContratoValido(e, f))
        s(u"CONT_Tipo", f("CONT_TIPO"));
}

void logarEm(TdmArqs& e, const Checagem& c, const QString& problema, const QString& solucao)
{
    // Uses the same fields as a plain log row, with the current file and line, except that the fix
    // location is solucao.
    e.Log(QString::fromLatin1(c.erro), QString::fromUtf16(c.descricao), QString::fromUtf16(c.tipo), e.Arq,
          problema, solucao, e.linhaAtual());
}

QString noMes(const char* coluna)
{
    // Both %1 are replaced by the same column. The year comes from CADCLI.MEXER, so the month is
    // the only value the caller binds.
    return QStringLiteral(
               "EXTRACT(MONTH FROM %1) = ? AND EXTRACT(YEAR FROM %1) = (SELECT CADCLI.MEXER FROM CADCLI)")
        .arg(QString::fromLatin1(coluna));
}

std::vector<db::Value> diasDoMes(TdmArqs& e, int vezes)
{
    const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("X"));
    std::vector<db::Value> dias;
    // Appends the month condition's values once for each BETWEEN. For example, with two dates and
    // vezes 2, the list is first, last, first, last.
    for (int i = 0; i < vezes; ++i)
        dias.insert(dias.end(), mes.parametros.begin(), mes.parametros.end());
    return dias;
}

Consulta consultaDocumentos(const TdmArqs& e, const QString& juncao, const QString& condicao,
                            std::vector<db::Value> parametros)
{
    // The entity goes last because its "?" (A.EMPRESA) comes after the placeholders of %1 and %2
    // in the SQL text. It is bound as text.
    parametros.emplace_back(QString::number(e.carga().Entidade));
    return {.sql = sql(kSqlDocumentos).arg(juncao, condicao), .parametros = std::move(parametros)};
}

} // namespace layouts
