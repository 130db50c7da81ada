// Layouts of the complementary registers of the monthly load: municipal councils, their
// members and meetings (the minutes exported beside the files), inter-municipal consortia,
// and the internal-control system with its norms and plan. The registers keep coded values
// as text beginning with the court's code; the writers take its leading characters.
#include "core/Funcoes.h"
#include "engine/Escrita.h"
#include "engine/ExportaAnexos.h"
#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasExecucao.h"
#include "port/PtBr.h"

namespace layouts {

using namespace engine;

namespace {

// A query whose one condition, %1, is "in the run month" of `coluna` (exercise year).
std::function<Consulta()> consultaDoMes(TdmArqs& e, const char* texto, const char* coluna)
{
    // The query is not built when consultaDoMes returns but each time the returned function is
    // called. The lambda holds e by reference, so the function must be called while that TdmArqs
    // is alive. The two texts are held as pointers, which the constexpr literals of this file
    // satisfy.
    return [&e, texto, coluna] {
        // condicaoMesDaCarga is given the column named by the caller and returns both the
        // condition's text and its parameters. The condition filters on whichever date column the
        // caller passes: DATAINICIO, DATACADASTRO, DATAREUNIAO or DATAFIM.
        const TrechoSelect mes = condicaoMesDaCarga(e, QString::fromLatin1(coluna));
        // The condition's text replaces %1, and its parameters become the query's only parameters.
        // A text passed here must therefore hold its "?" only inside what replaces %1, and it must
        // hold no placeholder other than %1.
        return Consulta{.sql = sql(texto).arg(mes.texto), .porEntidade = true, .parametros = mes.parametros};
    };
}

// A query over a register kept by month and year as texts (the run's).
Consulta consultaMesAno(const TdmArqs& e, const char* texto)
{
    // The month and then the year are bound in that order. kSqlNormas, kSqlPlano and kSqlSci each
    // have exactly two "?", month first. Both values go in as the run's texts, and no padding or
    // conversion is done here.
    return {.sql = sql(texto), .porEntidade = true, .parametros = {e.carga().Mes, e.carga().Ano}};
}

// Used for log messages and for the member's term-of-office date. That date is declared as a
// 10-character text field, not a date field, so it goes out through this function.
QString textoData(const QDate& data)
{
    return port::PtBr::formatDate(data);
}

// ---------------------------------------------------------------------------------------
// CONSELHO_MUNICIPAL: one record per council created in the month, with its law.

constexpr Layout kConselho{
    .nome = u"CONSELHO_MUNICIPAL",
    .saida = u"CdsConselho_Municipal",
    .campos = {S(u"TCMUNIC_Codigo", 2), S(u"CMUNIC_NaturezaCodigo", 2), D(u"CMUNIC_DataInicio"),
               S(u"LEI_Numero", 10)},
};

// Each coded register value keeps only its first two characters. The join on TABEMPRESA drops any
// council whose EMPRESA has no row there.
constexpr auto kSqlConselho = R"(
SELECT A.EMPRESA,
       SUBSTRING(A.TIPO_CONSELHO FROM 1 FOR 2) AS TCMUNIC_CODIGO,
       SUBSTRING(A.NATUREZA FROM 1 FOR 2) AS CMUNIC_NATUREZACODIGO,
       A.DATAINICIO AS CMUNIC_DATAINICIO,
       A.LEI_NUMERO,
       A.ANOLEI
  FROM VUVAD_CONSMUNIC A
  JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA
 WHERE %1
 ORDER BY A.CODIGO)";

// The law column is whatever e.VerificaLEI returns for the context "CONSELHO", the stored law
// number, its year and the entity, with a null text and true as the last arguments. The raw
// LEI_NUMERO is never written directly.
void CONSELHO_MUNICIPAL(TdmArqs& e)
{
    escrever(e, kConselho, consultaDoMes(e, kSqlConselho, "A.DATAINICIO"), [&e](const Fonte& f, Saida& s) {
        s(u"TCMUNIC_Codigo", f("TCMUNIC_CODIGO"));
        s(u"CMUNIC_NaturezaCodigo", f("CMUNIC_NATUREZACODIGO"));
        s(u"CMUNIC_DataInicio", f.data("CMUNIC_DATAINICIO"));
        s(u"LEI_Numero", e.VerificaLEI(QStringLiteral("CONSELHO"), f("LEI_NUMERO"), f("ANOLEI"), f("EMPRESA"),
                                       QString(), true));
    });
}

// ---------------------------------------------------------------------------------------
// MEMBRO_CONSELHO_MUNICIPAL: one record per member registered in the month.

constexpr Layout kMembro{
    .nome = u"MEMBRO_CONSELHO_MUNICIPAL",
    .saida = u"CdsMembro_Conselho_Municipal",
    .campos = {S(u"TCMUNIC_Codigo", 2), D(u"CMUNIC_DataInicio"), S(u"CMUNIC_NaturezaCodigo", 2),
               S(u"MCMUNIC_CPF", 14), S(u"MCMUNIC_NumDocumento", 16), S(u"MCMUNIC_TipoDocumento", 1),
               D(u"MCMUNIC_DataDocumento"), S(u"MCMUNIC_DataVigencia", 10), Inteiro(u"MCMUNIC_IdentificTipo"),
               S(u"MCMUNIC_Tipo", 1), S(u"MCMUNIC_Representatividade", 120), S(u"MCMUNIC_NomeArqPDF", 24)},
};

// The court's council start date of a member is the member's registration date.
constexpr auto kSqlMembro = R"(
SELECT A.EMPRESA,
       SUBSTRING(B.TIPO_CONSELHO FROM 1 FOR 2) AS TCMUNIC_CODIGO,
       A.DATACADASTRO AS CMUNIC_DATAINICIO,
       SUBSTRING(B.NATUREZA FROM 1 FOR 2) AS CMUNIC_NATUREZACODIGO,
       A.CPF AS MCMUNIC_CPF,
       A.NUMDOCUMENTO AS MCMUNIC_NUMDOCUMENTO,
       SUBSTRING(A.TIPODOCUMENTO FROM 1 FOR 1) AS MCMUNIC_TIPODOCUMENTO,
       A.DATADOCUMENTO AS MCMUNIC_DATADOCUMENTO,
       A.DATAVIGENCIA AS MCMUNIC_DATAVIGENCIA,
       A.SERVIDOR AS MCMUNIC_IDENTIFICTIPO,
       SUBSTRING(A.TIPO_MEMBRO FROM 1 FOR 1) AS MCMUNIC_TIPO,
       A.REPRESENTATIVIDADE AS MCMUNIC_REPRESENTATIVIDADE
  FROM VUVAD_CONSMEMBRO A
  LEFT JOIN VUVAD_CONSMUNIC B ON B.CODIGO = A.COD_CONSELHO
 WHERE %1
 ORDER BY A.COD_CONSELHO, A.DATACADASTRO, A.CPF)";

void MEMBRO_CONSELHO_MUNICIPAL(TdmArqs& e)
{
    // Members are chosen by their own registration date, not the council's start. A member added
    // in the run month to an older council is therefore written. The LEFT JOIN keeps members whose
    // council row is missing, and such a member's council codes come out null.
    escrever(e, kMembro, consultaDoMes(e, kSqlMembro, "A.DATACADASTRO"), [&e](const Fonte& f, Saida& s) {
        // A servant's column holds the registration number, padded to ten.
        const bool servidor = f("MCMUNIC_IDENTIFICTIPO") == u"1";
        s(u"TCMUNIC_Codigo", f("TCMUNIC_CODIGO"));
        s(u"CMUNIC_DataInicio", f.data("CMUNIC_DATAINICIO"));
        s(u"CMUNIC_NaturezaCodigo", f("CMUNIC_NATUREZACODIGO"));
        // Only an identification type of exactly "1" pads this column. Any other value writes the
        // CPF column as stored.
        s(u"MCMUNIC_CPF", servidor ? core::STRZERO(f("MCMUNIC_CPF"), 10) : f("MCMUNIC_CPF"));
        s(u"MCMUNIC_NumDocumento", f("MCMUNIC_NUMDOCUMENTO"));
        s(u"MCMUNIC_TipoDocumento", f("MCMUNIC_TIPODOCUMENTO"));
        s(u"MCMUNIC_DataDocumento", f.data("MCMUNIC_DATADOCUMENTO"));
        // The term date is written as text through textoData rather than through f.data.
        s(u"MCMUNIC_DataVigencia", textoData(f.data("MCMUNIC_DATAVIGENCIA")));
        // This field is declared with Inteiro rather than I, and it is filled through campoInteiro
        // with the same column that decides the servant case above.
        campoInteiro(e, s, u"MCMUNIC_IdentificTipo", f("MCMUNIC_IDENTIFICTIPO"));
        s(u"MCMUNIC_Tipo", f("MCMUNIC_TIPO"));
        s(u"MCMUNIC_Representatividade", f("MCMUNIC_REPRESENTATIVIDADE"));
        // No minutes are exported for members, so the PDF name is always empty.
        s(u"MCMUNIC_NomeArqPDF", QString());
    });
}

// ---------------------------------------------------------------------------------------
// REUNIAO_CONSELHO_MUNICIPAL: one record per meeting held in the month, its minutes exported
// beside the files under the stored name.

constexpr Layout kReuniao{
    .nome = u"REUNIAO_CONSELHO_MUNICIPAL",
    .saida = u"CdsReuniao_Conselho_Municipal",
    .campos = {S(u"TCMUNIC_Codigo", 2), S(u"CMUNIC_NaturezaCodigo", 2), D(u"CMUNIC_DataInicio"),
               D(u"RCMUNIC_Data"), S(u"RCMUNIC_TipoReuniao", 1), S(u"RCMUNIC_NomeArqPDF", 24),
               I(u"RCMUNIC_NumSequencial")},
};

// COD_CONSELHO is selected only for the checks and the minutes' key, and it is not written. A
// missing sequence number reads as 0, which checarReuniao then reports.
constexpr auto kSqlReuniao = R"(
SELECT A.EMPRESA,
       A.COD_CONSELHO,
       SUBSTRING(B.TIPO_CONSELHO FROM 1 FOR 2) AS TCMUNIC_CODIGO,
       SUBSTRING(B.NATUREZA FROM 1 FOR 2) AS CMUNIC_NATUREZACODIGO,
       B.DATAINICIO AS CMUNIC_DATAINICIO,
       A.DATAREUNIAO AS RCMUNIC_DATA,
       SUBSTRING(A.TIPOREUNIAO FROM 1 FOR 1) AS RCMUNIC_TIPOREUNIAO,
       A.NOME_ARQDIGITAL_TCE,
       COALESCE(A.NUMSEQUENCIAL, 0) AS RCMUNIC_NUMSEQUENCIAL
  FROM VUVAD_CONSREUNIAO A
  LEFT JOIN VUVAD_CONSMUNIC B ON B.CODIGO = A.COD_CONSELHO
 WHERE %1
 ORDER BY A.EMPRESA, A.COD_CONSELHO, A.DATAREUNIAO)";

// Binds EMPRESA, COD_CONSELHO and DATAREUNIAO in that order, the same key exportarAta passes.
constexpr auto kSqlAta =
    "SELECT ARQDIGITAL FROM VUVAD_CONSREUNIAO WHERE EMPRESA = ? AND COD_CONSELHO = ? AND DATAREUNIAO = ?";
// The text ends in ". " so that the log and export texts can append their detail directly.
constexpr auto kMenuReuniao = u"Lançto Manual > 05.00 Conselho Municipal > 05.03 Reunião. ";

// The minutes' checks; their fix location names the council and the meeting.
void checarReuniao(TdmArqs& e, const Fonte& f, const QString& nome)
{
    // Carriage returns split the council code and the meeting date onto separate lines of the fix
    // location.
    const QString reuniao = QStringLiteral("\rCódigo Conselho n.º: ") + f("COD_CONSELHO") +
                            QStringLiteral("\rData da Reunião: ") + textoData(f.data("RCMUNIC_DATA"));
    const QString menu = QString::fromUtf16(kMenuReuniao);
    // Because of the COALESCE in kSqlReuniao, both a null and a stored zero end up here as "0".
    if (f("RCMUNIC_NUMSEQUENCIAL").trimmed() == u"0")
        e.Log(QStringLiteral("REUNIAO_CONSELHO_MUNICIPAL.00001"), QStringLiteral("Número Sequencial"),
              QStringLiteral("E"), e.Arq, QStringLiteral("Número Sequencial não informado"),
              menu + QStringLiteral("Tipo Conselho n.º: ") + f("TCMUNIC_CODIGO") +
                  QStringLiteral(" - Natureza Conselho n.º: ") + f("CMUNIC_NATUREZACODIGO") +
                  QStringLiteral(" - Data Inicio Conselho n.º: ") + textoData(f.data("CMUNIC_DATAINICIO")),
              e.linhaAtual());
    // Only two outcomes are logged: an empty or blank name, or a name lacking the "RCMUNIC"
    // prefix. Only the prefix is checked, so a name such as "RCMUNIC_X.PDF" passes.
    if (nome.trimmed().isEmpty())
        e.Log(QStringLiteral("REUNIAO_CONSELHO_MUNICIPAL.00002"), QStringLiteral("Arquivo PDF"),
              QStringLiteral("E"), e.Arq, QStringLiteral("Arquivo PDF não informado"),
              QStringLiteral("Verifique em ") + menu + reuniao, e.linhaAtual());
    else if (!nome.startsWith(u"RCMUNIC"))
        e.Log(QStringLiteral("REUNIAO_CONSELHO_MUNICIPAL.00003"), QStringLiteral("Arquivo PDF"),
              QStringLiteral("E"), e.Arq,
              QStringLiteral("Nome do Arquivo PDF fora do padrão do APLIC ( \"RCMUNIC_AAAAMM_99999.PDF\" )"),
              QStringLiteral("Verifique em: ") + menu + reuniao, e.linhaAtual());
}

// The minutes, by the meeting's key, under the stored name (one outside the court's pattern
// too).
void exportarAta(ExportaAnexos& anexos, const Fonte& f, const QString& nome)
{
    // Any empty key part, a null meeting date, or a blank name skips the export silently. The
    // checks above have already logged the blank name. The export's result is discarded.
    if (f.vazio("EMPRESA") || f.vazio("COD_CONSELHO") || f.nulo("RCMUNIC_DATA") || nome.trimmed().isEmpty())
        return;
    (void)anexos.exportar(QString::fromLatin1(kSqlAta),
                          {f("EMPRESA"), f("COD_CONSELHO"), db::Value(f.data("RCMUNIC_DATA"))}, nome);
}

void REUNIAO_CONSELHO_MUNICIPAL(TdmArqs& e)
{
    // Escrita is used directly instead of escrever so that the attachment exporter is created only
    // after the layout is known to be selected.
    Escrita w(e, kReuniao);
    if (!w.selecionada())
        return;
    // The trailing () builds the month query at once. The query's parameters therefore come from
    // the load as it stands here.
    w.SQL(consultaDoMes(e, kSqlReuniao, "A.DATAREUNIAO")());
    // A single exporter serves every row of the loop.
    ExportaAnexos anexos(e, QString::fromUtf16(kMenuReuniao) + QStringLiteral("Arquivo Digital"));
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        const QString nome = f("NOME_ARQDIGITAL_TCE");
        // For each row, checks and export run before any field is written, and both use the
        // untrimmed stored name.
        checarReuniao(e, f, nome);
        exportarAta(anexos, f, nome);
        s(u"TCMUNIC_Codigo", f("TCMUNIC_CODIGO"));
        s(u"CMUNIC_NaturezaCodigo", f("CMUNIC_NATUREZACODIGO"));
        s(u"CMUNIC_DataInicio", f.data("CMUNIC_DATAINICIO"));
        s(u"RCMUNIC_Data", f.data("RCMUNIC_DATA"));
        s(u"RCMUNIC_TipoReuniao", f("RCMUNIC_TIPOREUNIAO"));
        // A meeting without minutes carries a single blank.
        s(u"RCMUNIC_NomeArqPDF", nome.trimmed().isEmpty() ? QStringLiteral(" ") : nome);
        // Written as read, including the 0 that replaced a missing number.
        s(u"RCMUNIC_NumSequencial", f("RCMUNIC_NUMSEQUENCIAL"));
    });
}

// ---------------------------------------------------------------------------------------
// CONSORCIO_MUNICIPIOS_INICIO and CONSORCIO_MUNICIPIOS_FIM: the consortium participations
// that begin, respectively end, in the month.

constexpr Layout kConsorcioInicio{
    .nome = u"CONSORCIO_MUNICIPIOS_INICIO",
    .saida = u"CdsConsorcio_Municipios_Inicio",
    .campos = {S(u"CMI_CodigoMunicipio", 6), D(u"CMI_DataInicio")},
};

// Shares kSqlConsorcio with the start layout. Only the date column given to consultaDoMes differs,
// which makes a participation ending in the month a row here.
constexpr Layout kConsorcioFim{
    .nome = u"CONSORCIO_MUNICIPIOS_FIM",
    .saida = u"CdsConsorcio_Municipios_Fim",
    .campos = {S(u"CMI_CodigoMunicipio", 6), D(u"CMI_DataInicio"), D(u"CMF_DataFim")},
};

constexpr auto kSqlConsorcio = R"(
SELECT A.EMPRESA,
       A.CODIGOMUNICIPIO AS CMI_CODIGOMUNICIPIO,
       A.DATAINICIO AS CMI_DATAINICIO,
       A.DATAFIM AS CMF_DATAFIM
  FROM VUVAD_CONSORCIO A
 WHERE %1
 ORDER BY A.EMPRESA, A.CODIGOMUNICIPIO, A.DATAINICIO)";

// Rows are chosen by DATAINICIO in the run month.
void CONSORCIO_MUNICIPIOS_INICIO(TdmArqs& e)
{
    escrever(e, kConsorcioInicio, consultaDoMes(e, kSqlConsorcio, "A.DATAINICIO"),
             [](const Fonte& f, Saida& s) {
                 s(u"CMI_CodigoMunicipio", f("CMI_CODIGOMUNICIPIO"));
                 s(u"CMI_DataInicio", f.data("CMI_DATAINICIO"));
             });
}

void CONSORCIO_MUNICIPIOS_FIM(TdmArqs& e)
{
    // Rows are chosen by DATAFIM, so a participation appears here in its ending month whatever its
    // start.
    escrever(e, kConsorcioFim, consultaDoMes(e, kSqlConsorcio, "A.DATAFIM"), [](const Fonte& f, Saida& s) {
        s(u"CMI_CodigoMunicipio", f("CMI_CODIGOMUNICIPIO"));
        s(u"CMI_DataInicio", f.data("CMI_DATAINICIO"));
        s(u"CMF_DataFim", f.data("CMF_DATAFIM"));
    });
}

// ---------------------------------------------------------------------------------------
// CONTROLE_INTERNO_NORMAS: one record per norm of the internal-control system registered in
// the month, with the name its document must bear (the user supplies the file).

constexpr Layout kNormas{
    .nome = u"CONTROLE_INTERNO_NORMAS",
    .saida = u"CdsControle_Interno_Normas",
    .campos = {S(u"CIN_Codigo", 10), I(u"CIN_SistemaAdministrativo"), S(u"CIN_AssuntoNorma", 255),
               S(u"CIN_NomeArqPDF", 20)},
};

// The registration date's month and year are compared with the two bound texts of consultaMesAno.
constexpr auto kSqlNormas = R"(
SELECT A.EMPRESA,
       A.CODIGO AS CIN_CODIGO,
       A.SADM AS CIN_SISTEMAADMINISTRATIVO,
       A.ASSUNTO AS CIN_ASSUNTONORMA
  FROM VUVAD_CINORMAS A
 WHERE EXTRACT(MONTH FROM A.DATA_CADASTRO) = ?
   AND EXTRACT(YEAR FROM A.DATA_CADASTRO) = ?
 ORDER BY A.CODIGO)";

// Prefix, the run's year and month, "_", the number padded to five and ".PDF".
QString nomeDocumentoControle(const TdmArqs& e, const char* prefixo, const QString& numero)
{
    // With prefix "CIN_" and number "7", the result is "CIN_" followed by the run's year text, its
    // month text, "_00007.PDF". The month is used as given, so its width sets the name's width.
    return QString::fromLatin1(prefixo) + e.carga().Ano + e.carga().Mes + u'_' + core::STRZERO(numero, 5) +
           QStringLiteral(".PDF");
}

void CONTROLE_INTERNO_NORMAS(TdmArqs& e)
{
    escrever(e, kNormas, consultaMesAno(e, kSqlNormas), [&e](const Fonte& f, Saida& s) {
        const QString codigo = f("CIN_CODIGO");
        // The same code is padded to six here but to five in the PDF name. For code 42 this gives
        // "SCI-000042" and "CIN_…_00042.PDF".
        s(u"CIN_Codigo", QStringLiteral("SCI-") + core::STRZERO(codigo, 6));
        s(u"CIN_SistemaAdministrativo", f("CIN_SISTEMAADMINISTRATIVO"));
        s(u"CIN_AssuntoNorma", f("CIN_ASSUNTONORMA"));
        // The name comes from the run and the code alone, and nothing checks that such a file
        // exists.
        s(u"CIN_NomeArqPDF", nomeDocumentoControle(e, "CIN_", codigo));
    });
}

// ---------------------------------------------------------------------------------------
// CONTROLE_INTERNO_PLANO: the completion of the control plan per administrative system in
// the month, with the name its document must bear.

constexpr Layout kPlano{
    .nome = u"CONTROLE_INTERNO_PLANO",
    .saida = u"CdsControle_Interno_Plano",
    .campos = {I(u"CIP_SistemaAdministrativo"), S(u"CIP_MesReferencia", 2), V(u"CIP_PercentualConclusao", 6),
               S(u"CIP_NomeArqPDF", 20)},
};

// MES and ANO are stored columns compared directly with the run's texts.
constexpr auto kSqlPlano = R"(
SELECT A.EMPRESA,
       A.SADM AS CIP_SISTEMAADMINISTRATIVO,
       A.MES AS CIP_MESREFERENCIA,
       A.PERC AS CIP_PERCENTUALCONCLUSAO
  FROM VUVAD_CIPLANO A
 WHERE A.MES = ?
   AND A.ANO = ?
 ORDER BY A.CODIGO)";

void CONTROLE_INTERNO_PLANO(TdmArqs& e)
{
    escrever(e, kPlano, consultaMesAno(e, kSqlPlano), [&e](const Fonte& f, Saida& s) {
        // The administrative system number is both written and used to name the document. System 3
        // gives "CIP_", year, month, "_00003.PDF".
        const QString sistema = f("CIP_SISTEMAADMINISTRATIVO");
        s(u"CIP_SistemaAdministrativo", sistema);
        s(u"CIP_MesReferencia", f("CIP_MESREFERENCIA"));
        // Read through f.decimal so the percentage reaches the V field as a decimal.
        s(u"CIP_PercentualConclusao", f.decimal("CIP_PERCENTUALCONCLUSAO"));
        s(u"CIP_NomeArqPDF", nomeDocumentoControle(e, "CIP_", sistema));
    });
}

// ---------------------------------------------------------------------------------------
// CONTROLE_INTERNO_SCI: the state of the internal-control system in the month and, when it
// was implanted by law, that law.

constexpr Layout kSci{
    .nome = u"CONTROLE_INTERNO_SCI",
    .saida = u"CdsControle_Interno_Sci",
    .campos = {S(u"CIS_Mes", 2), S(u"CIS_SCIImplantadoLei", 1), S(u"CIS_UCIOrgaoCentral", 1),
               S(u"LEI_Numero", 10)},
};

// The aliases begin with CIN_, not CIS_, and the writer reads those CIN_ names. The law's year is
// taken from its date DTLEI.
constexpr auto kSqlSci = R"(
SELECT A.EMPRESA,
       A.MES AS CIN_MES,
       SUBSTRING(A.IMPLANTADO FROM 1 FOR 1) AS CIN_SCIIMPLANTADOLEI,
       A.ORGAO AS CIN_UCIORGAOCENTRAL,
       A.LEI,
       EXTRACT(YEAR FROM A.DTLEI) AS ANOLEI
  FROM VUVAD_SCI A
 WHERE A.MES = ?
   AND A.ANO = ?
 ORDER BY A.CODIGO)";

void CONTROLE_INTERNO_SCI(TdmArqs& e)
{
    escrever(e, kSci, consultaMesAno(e, kSqlSci), [&e](const Fonte& f, Saida& s) {
        // The flag is first passed through Ret_MT with Formato::S and width 1. Both the test below
        // and the written column use that result, not the raw column.
        const QString implantado = Ret_MT(Formato::S, f("CIN_SCIIMPLANTADOLEI"), 1);
        // Only a system implanted by law has its law checked and cited.
        const QString lei = implantado == u"S" ? e.VerificaLEI(QStringLiteral("SCI"), f("LEI"), f("ANOLEI"),
                                                               f("EMPRESA"), QString(), true)
                                               : QString();
        // Written as stored in the register's MES column.
        s(u"CIS_Mes", f("CIN_MES"));
        s(u"CIS_SCIImplantadoLei", implantado);
        s(u"CIS_UCIOrgaoCentral", f("CIN_UCIORGAOCENTRAL"));
        // Empty unless the system was implanted by law.
        s(u"LEI_Numero", lei);
    });
}

// Maps each layout name to its writer. The names match the nome of each Layout.
const EntradaEscritor kEscritores[] = {
    {u"CONSELHO_MUNICIPAL", &CONSELHO_MUNICIPAL},
    {u"MEMBRO_CONSELHO_MUNICIPAL", &MEMBRO_CONSELHO_MUNICIPAL},
    {u"REUNIAO_CONSELHO_MUNICIPAL", &REUNIAO_CONSELHO_MUNICIPAL},
    {u"CONSORCIO_MUNICIPIOS_INICIO", &CONSORCIO_MUNICIPIOS_INICIO},
    {u"CONSORCIO_MUNICIPIOS_FIM", &CONSORCIO_MUNICIPIOS_FIM},
    {u"CONTROLE_INTERNO_NORMAS", &CONTROLE_INTERNO_NORMAS},
    {u"CONTROLE_INTERNO_PLANO", &CONTROLE_INTERNO_PLANO},
    {u"CONTROLE_INTERNO_SCI", &CONTROLE_INTERNO_SCI},
};

} // namespace

TabelaEscritores escritoresConselhos()
{
    // Returns the file's static table, which lives for the whole program.
    return kEscritores;
}

} // namespace layouts
