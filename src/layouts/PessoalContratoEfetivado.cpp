// Personnel layouts.
#include "engine/Escrita.h"
#include "layouts/RegistroLayouts.h"

namespace layouts {

using namespace engine;

namespace {

// PESSOAL_CONTRATO_EFETIVADO: one record per effective temporary-personnel contract. The
// accounting product keeps no such contracts: the source asks for entity 99999, so the file
// is written, without rows, only when empty files are requested.

constexpr Layout kPessoalContratoEfetivado{
    .nome = u"PESSOAL_CONTRATO_EFETIVADO",
    .saida = u"CdsPESSOAL_CONTRATO_EFETIVADO",
    .campos = {S(u"PESS_Matricula", 10), S(u"CONTP_Numero", 16), S(u"CONTP_NumAditivo", 16),
               S(u"CONTE_DataEfetivacao", 10), S(u"CONTE_NumProtocoloTCE", 16), I(u"CONTE_RegimePrevidencia"),
               S(u"CONTE_NomeArqPDF", 22)},
};

constexpr auto kSqlPessoalContratoEfetivado = R"(
SELECT TE.EMPRESA,
       '' AS PESS_MATRICULA,
       '' AS CONTP_NUMERO,
       '' AS CONTP_NUMADITIVO,
       '' AS CONTE_DATAEFETIVACAO,
       '' AS CONTE_NUMPROTOCOLOTCE,
       '' AS CONTE_REGIMEPREVIDENCIA,
       '' AS CONTE_NOMEARQPDF
  FROM TABEMPRESA TE
 WHERE TE.EMPRESA = 99999
)";

void mapearPessoalContratoEfetivado(Saida& s, const Fonte& f)
{
    s(u"PESS_Matricula", f("PESS_MATRICULA"));
    s(u"CONTP_Numero", f("CONTP_NUMERO"));
    s(u"CONTP_NumAditivo", f("CONTP_NUMADITIVO"));
    s(u"CONTE_DataEfetivacao", f("CONTE_DATAEFETIVACAO"));
    s(u"CONTE_NumProtocoloTCE", f("CONTE_NUMPROTOCOLOTCE"));
    s(u"CONTE_RegimePrevidencia", f("CONTE_REGIMEPREVIDENCIA"));
    s(u"CONTE_NomeArqPDF", f("CONTE_NOMEARQPDF"));
}

void PESSOAL_CONTRATO_EFETIVADO(TdmArqs& e)
{
    escrever(e, kPessoalContratoEfetivado, {.sql = sql(kSqlPessoalContratoEfetivado), .porEntidade = true},
             [](const Fonte& f, Saida& s) { mapearPessoalContratoEfetivado(s, f); });
}

const EntradaEscritor kEscritores[] = {
    {u"PESSOAL_CONTRATO_EFETIVADO", &PESSOAL_CONTRATO_EFETIVADO},
};

} // namespace

TabelaEscritores escritoresPessoal()
{
    return kEscritores;
}

} // namespace layouts
