// Personnel layouts.
#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"

namespace layouts {

namespace {

// PESSOAL_CONTRATO_EFETIVADO: one record per effective temporary-personnel contract. The
// accounting product keeps no such contracts: the source asks for entity 99999, so the file
// is written, without rows, only when empty files are requested.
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

const std::vector<data::FieldDef> kCamposPessoalContratoEfetivado = {
    data::stringField(QStringLiteral("PESS_Matricula"), 10),
    data::stringField(QStringLiteral("CONTP_Numero"), 16),
    data::stringField(QStringLiteral("CONTP_NumAditivo"), 16),
    data::stringField(QStringLiteral("CONTE_DataEfetivacao"), 10),
    data::stringField(QStringLiteral("CONTE_NumProtocoloTCE"), 16),
    data::integerField(QStringLiteral("CONTE_RegimePrevidencia")),
    data::stringField(QStringLiteral("CONTE_NomeArqPDF"), 22),
};

} // namespace

void PESSOAL_CONTRATO_EFETIVADO(engine::TdmArqs& e)
{
    using engine::Ret_MT;
    if (!e.iniciarArquivo(QStringLiteral("PESSOAL_CONTRATO_EFETIVADO")))
        return;
    data::ClientDataSet cds;
    cds.setName(QStringLiteral("CdsPESSOAL_CONTRATO_EFETIVADO"));
    engine::TdmArqs::prepararSaida(cds, kCamposPessoalContratoEfetivado);
    e.SQL(QString::fromUtf8(kSqlPessoalContratoEfetivado), true);
    const data::ClientDataSet& g = e.CdsGeral;
    auto s = [&g](const char* campo) { return g.value(QString::fromLatin1(campo)).toString(); };
    while (!g.eof()) {
        cds.append();
        cds.setValue(QStringLiteral("PESS_Matricula"), Ret_MT(u"S", s("PESS_MATRICULA"), 10));
        cds.setValue(QStringLiteral("CONTP_Numero"), Ret_MT(u"S", s("CONTP_NUMERO"), 16));
        cds.setValue(QStringLiteral("CONTP_NumAditivo"), Ret_MT(u"S", s("CONTP_NUMADITIVO"), 16));
        cds.setValue(QStringLiteral("CONTE_DataEfetivacao"), Ret_MT(u"S", s("CONTE_DATAEFETIVACAO"), 10));
        cds.setValue(QStringLiteral("CONTE_NumProtocoloTCE"), Ret_MT(u"S", s("CONTE_NUMPROTOCOLOTCE"), 16));
        cds.setValue(QStringLiteral("CONTE_RegimePrevidencia"),
                     Ret_MT(u"I", s("CONTE_REGIMEPREVIDENCIA"), 1));
        cds.setValue(QStringLiteral("CONTE_NomeArqPDF"), Ret_MT(u"S", s("CONTE_NOMEARQPDF"), 22));
        cds.post();
        e.Incrementar();
    }
    e.Fecha_Arq(cds.recordCount(), cds);
}

} // namespace layouts
