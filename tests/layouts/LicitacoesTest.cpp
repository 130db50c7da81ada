/*
 * Tests the generation of the bidding-process layouts: commissions, processes, situations,
 * openings, documents, invitations, members and limits. The fixture builds on CargaDeLayouts, and
 * its constructor writes the court's document-type table before each test. The helpers turn a
 * local Rodada into a run, execute it, and read back either one field's values from a generated
 * XML file or a single value from the database. Tests compare files with golden copies, check the
 * expected log lines per layout, and check the sequence counters kept in PR_SEQGERENCIA.
 */
#include "CargaDeLayouts.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>

#include "db/Transaction.h"

namespace {

using namespace engine;
using namespace cargas;

// Test-side description of a run whose defaults are an immediate-send load for month 5, entity 1
// and send date 20/05/2019; designated initializers override only the fields a test names.
struct Rodada {
    IndiceCarga carga = IndiceCarga::EnvioImediato;
    int mes = 5;
    int entidade = 1;
    // LimitesDaLeiMaisNovaDaEntidade passes {} here, so its monthly runs carry a null QDate.
    QDate envio = QDate(2019, 5, 20);
    QStringList layouts;
};

// The nine layouts run together by executarComSituacoes; PROCESSO_LICITATORIO_LIMITES is not among
// them and is run on its own.
const QStringList kFamilia = {"COMISSAO_PROC_LICIT",
                              "PROCESSO_LICITATORIO",
                              "PROCESSO_LICITATORIO_DOTACAO",
                              "PROCESSO_LICITATORIO_SITUACAO",
                              "PROC_LICIT_ABERTURA_RETIFIC",
                              "PROC_LICIT_ORGAO_DEMANDANTE",
                              "PROCESSO_LICITATORIO_DOCUMENTO",
                              "CONVIDADO_PROC_LICIT",
                              "MEMBRO_COMISSAO_PROC_LICIT"};

// The court's document types: 6 and 12 need no publication, 11 is missing.
void gravarTiposDeDocumento(const QString& pasta)
{
    // Two fields: the integer type code and a one-character publication flag of "S" or "N".
    data::ClientDataSet tipos({data::integerField(QStringLiteral("PLICTDOC_CODIGO")),
                               data::stringField(QStringLiteral("PLICTDOC_PUBLICACAOOBRIGATORIA"), 1)});
    tipos.createDataSet();
    // Because code 11 is absent, document type 11 in FamiliaDoDia yields error
    // PROCESSO_LICITATORIO_DOCUMENTO.00004.
    for (const auto& [codigo, obrigatoria] : {std::pair{6, "N"}, {7, "S"}, {8, "S"}, {10, "S"}, {12, "N"}})
        tipos.appendRecord({db::Value(codigo), db::Value(QString::fromLatin1(obrigatoria))});
    data::savePacket(tipos, pasta + QStringLiteral("/PROC_LICIT_TIPO_DOCUMENTO.XML"));
}

// CRTP fixture; the base reads the static constexpr members below to set up the script, the
// database and the court tables.
class LicitacoesTest : public CargaDeLayouts<LicitacoesTest> {
public:
    // Each test has a database of its own: the documents are numbered and named.
    static constexpr const char* kScript = "tests/layouts/dados_licitacoes.sql";
    static constexpr bool kBancoPorTeste = true;
    static constexpr bool kTabelasDoTribunal = true;

protected:
    // Runs before every test body, so each run sees the same five document types in the tabelas
    // folder.
    LicitacoesTest() { gravarTiposDeDocumento(tabelas.path()); }

    // rodadaDe builds the run and the send date is then set on it explicitly; the returned QString
    // from executar is ignored by every test here.
    QString executarConcluida(const Rodada& r)
    {
        cargas::Rodada rodada = rodadaDe(r);
        rodada.envio = r.envio;
        return executar(rodada);
    }
    // Runs the whole kFamilia on 20/05/2019 with a thirteen-character situation selector. With
    // "0000000000000" eight documents are numbered, while "1100000000000" numbers only those of
    // situations 1 and 2.
    QString executarComSituacoes(const QString& situacoes)
    {
        cargas::Rodada rodada =
            rodadaDe(Rodada{.layouts = kFamilia}, [situacoes](OpcoesGeracao& o) { o.Situacoes = situacoes; });
        rodada.envio = QDate(2019, 5, 20);
        return executar(rodada);
    }
    QString ler(const QString& sql)
    {
        db::Transaction t(conexao, db::Transaction::Mode::ReadOnly);
        data::ClientDataSet cds;
        cds.openFromQuery(t, sql, {});
        if (cds.isEmpty())
            return QStringLiteral("<none>");
        const db::Value v = cds.recordAt(0).value(0);
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
    // Concatenates pasta and the file name with no separator, so pasta must already end in one, as
    // the expected document paths assume. Returns the field's value for each record in file order.
    QStringList valores(const char* arquivo, const char* campo) const
    {
        return valoresDoCampo(pasta + QString::fromLatin1(arquivo), QString::fromLatin1(campo));
    }
};

// Log texts append the quoted ordinance and its year, e.g. "\"s/n\" (Ano: 2019)".
const char* const kPortariaInvalida = "Número da Portaria da Comissão de Licitação inválido: ";

// Expected as the second text of VALIDA_CHAVE.00002 in FamiliaDoDia.
const char* const kIntegridade =
    "Esta é uma ocorrencia de verificação da existencia do registro em outras "
    "tabelas. Se houver problemas de envio referente a este registro, verificar tais "
    "registros nos arquivos sendo enviado ou ja enviado.";

// A warning of a key missing from the parent file.
LinhaLog semPai(const char* filho, int linha, const char* pai, const char* campos, const char* valores)
{
    // Builds a kind "A" line in which the field names and the searched values are each joined by
    // ";" in the same order, e.g. "PLIC_Numero;MLIC_Codigo" against "00000000101/2019;13".
    return L("VALIDA_CHAVE.00002", "A", linha,
             QStringLiteral("Advertência de Integridade Referencial - Lançamento feito no XML \"%1.XML\" não "
                            "encontrado no XML Pai \"%2\". Campos: \"%3\" - Resultado Procurado: \"%4\"")
                 .arg(QString::fromLatin1(filho), QString::fromLatin1(pai), QString::fromLatin1(campos),
                      QString::fromLatin1(valores)));
}

// Kind "E" line for an opening row whose process has no situation; in the log it always precedes
// situacaoInvalida on the same line.
LinhaLog semSituacao(int linha, const char* processo)
{
    return L("ACHA_SITUACAO_PUBLIC.00001", "E", linha,
             QStringLiteral("Situação da Licitação Nº.: \"%1\" não Informado e é necessário.")
                 .arg(QString::fromLatin1(processo)));
}

LinhaLog situacaoInvalida(int linha)
{
    // The current situation prints as empty quotes because the row carries none.
    return L(
        "PROC_LICIT_ABERTURA_RETIFIC.00001", "E", linha,
        "Tipo de Situação inválida para este XML. (Valido somente Situações: 1-Abertura e 2-Retificação) "
        "Situação Atual: \"\"");
}

// Runs the whole family once and checks the nine XML files and four attachments against the golden
// copies, every layout's log, the help texts, selected field values and the counters.
TEST_F(LicitacoesTest, FamiliaDoDia)
{
    executarComSituacoes(QStringLiteral("0000000000000"));
    conferirGolden(QStringLiteral("licitacoes"),
                   {"COMISSAO_PROC_LICIT.XML", "CONVIDADO_PROC_LICIT.XML", "MEMBRO_COMISSAO_PROC_LICIT.XML",
                    "PROCESSO_LICITATORIO.XML", "PROCESSO_LICITATORIO_DOCUMENTO.XML",
                    "PROCESSO_LICITATORIO_DOTACAO.XML", "PROCESSO_LICITATORIO_SITUACAO.XML",
                    "PROC_LICIT_ABERTURA_RETIFIC.XML", "PROC_LICIT_ORGAO_DEMANDANTE.XML"});
    // Attachment names are prefix, year and month of the send, and a five-digit number. Document
    // 13 becomes PLICDOC_201905_00013.PDF, and the month's first invitation becomes
    // CVLIC_201905_00001.PDF.
    compararComGolden(QStringLiteral("licitacoes"), {"PLICDOC_201905_00013.PDF", "PLICDOC_201905_00014.PDF",
                                                     "PLICDOC_201905_00018.RTF", "CVLIC_201905_00001.PDF"});
    // CADASTRO_GERAL is not generated in this run, so each invitation line gets this
    // VALIDA_CHAVE.00001 warning.
    const QString semCadastro = QStringLiteral("Arquivo XML \"CADASTRO_GERAL\" não encontrado e é necessário "
                                               "para validar a integridade dos dados deste XML Filho "
                                               "\"CONVIDADO_PROC_LICIT.XML\"");
    // Each entry maps a layout to its expected lines of code, kind ("E" error, "A" warning), line
    // number and text, in log order.
    conferirLog({
        {"COMISSAO_PROC_LICIT",
         {
             L("COMISSAO_PROC_LICIT.00001", "E", 3,
               QString::fromUtf8(kPortariaInvalida) + QStringLiteral("\"99999999999\" (Ano: 2019)")),
             L("COMISSAO_PROC_LICIT.00001", "E", 4,
               QString::fromUtf8(kPortariaInvalida) + QStringLiteral("\"s/n\" (Ano: 2019)")),
         }},
        {"PROCESSO_LICITATORIO_DOTACAO",
         {L("PROCESSO_LICITATORIO_DOTACAO.00001", "E", 2,
            "Dotação do processo licitatório precisa ser preenchido por completo.")}},
        {"PROCESSO_LICITATORIO_SITUACAO",
         {L("PROCESSO_LICITATORIO_SITUACAO.00001", "E", 3,
            "Data do Julgamento da Proposta não pode ser vazio")}},
        // Only L101 (rectified) and L104 have an opening; L104's number was written for L101;
        // L104 and L109 have no commission.
        {"PROC_LICIT_ABERTURA_RETIFIC",
         {
             semSituacao(2, "000102"),
             situacaoInvalida(2),
             L("PROC_LICIT_ABERTURA_RETIFIC.00002", "E", 2,
               "Data de Limite das Propostas não pode ser vazio"),
             semSituacao(3, "000103"),
             situacaoInvalida(3),
             semPai("PROC_LICIT_ABERTURA_RETIFIC", 4, "PROCESSO_LICITATORIO", "PLIC_Numero;MLIC_Codigo",
                    "00000000101/2019;13"),
             semPai("PROC_LICIT_ABERTURA_RETIFIC", 4, "COMISSAO_PROC_LICIT", "CMPLIC_NumPortaria",
                    "00000000000/"),
             semSituacao(5, "000105"),
             situacaoInvalida(5),
             semSituacao(6, "000108"),
             situacaoInvalida(6),
             semSituacao(7, "000109"),
             situacaoInvalida(7),
             semPai("PROC_LICIT_ABERTURA_RETIFIC", 7, "COMISSAO_PROC_LICIT", "CMPLIC_NumPortaria",
                    "00000000000/"),
         }},
        {"PROCESSO_LICITATORIO_DOCUMENTO",
         {
             L("PROCESSO_LICITATORIO_DOCUMENTO.00002", "A", 3,
               QStringLiteral("Arquivo ") + pasta +
                   QStringLiteral("PLICDOC_201904_00001.PDF referente ao texto de Processo Licitatório não "
                                  "encontrado (Licitação n.º 000102)")),
             L("PROCESSO_LICITATORIO_DOCUMENTO.00004", "E", 4,
               "Código do Tipo de Documento não encontrado nas Tabela de Bancos do Aplic - Tipo do "
               "Documento: 11"),
             L("PROCESSO_LICITATORIO_DOCUMENTO.00001", "A", 5,
               "Parametrização dos Documentos para Licitação incompleto! Código: 18"),
             // The adhesion of kind 17 is written in situation 12.
             semPai("PROCESSO_LICITATORIO_DOCUMENTO", 7, "PROCESSO_LICITATORIO_SITUACAO",
                    "PLIC_Numero;MLIC_Codigo;PLIC_Situacao;PLIC_DataSituacao",
                    "00000000108/2019;17;3;15/05/2019"),
             L("PROCESSO_LICITATORIO_DOCUMENTO.00003", "E", 8,
               "Tipo de Documento do TCE não informado no código do Documento do KORV Nº.: 17 e é "
               "necessário."),
             semPai("PROCESSO_LICITATORIO_DOCUMENTO", 8, "PROCESSO_LICITATORIO_SITUACAO",
                    "PLIC_Numero;MLIC_Codigo;PLIC_Situacao;PLIC_DataSituacao",
                    "00000000108/2019;17;3;15/05/2019"),
         }},
        {"CONVIDADO_PROC_LICIT",
         {
             L("VALIDA_CHAVE.00001", "A", 1, semCadastro),
             L("CONVIDADO_PROC_LICIT.00001", "E", 0, "O conteúdo do campo CVLIC_NomeArqPDF é obrigatório"),
             L("VALIDA_CHAVE.00001", "A", 2, semCadastro),
         }},
        {"MEMBRO_COMISSAO_PROC_LICIT",
         {L("MEMBRO_COMISSAO_PROC_LICIT.00001", "E", 4,
            QString::fromUtf8(kPortariaInvalida) + QStringLiteral("\"s/n\" (Ano: 2019)"))}},
    });
    // textosDe yields a pair: the short title first, then the instruction, which names process
    // 000103, the one whose judgement date is missing.
    EXPECT_EQ(
        textosDe(QStringLiteral("PROCESSO_LICITATORIO_SITUACAO.00001")),
        Textos(QStringLiteral("Data do Julgamento"),
               QStringLiteral("Entre no Módulo Compras > Menu Licitações > Fases da Licitações e altere a "
                              "licitação: 000103")));
    // "\r" separates the lines of the instruction text.
    EXPECT_EQ(
        textosDe(QStringLiteral("CONVIDADO_PROC_LICIT.00001")),
        Textos(QStringLiteral("Sem Dados"),
               QStringLiteral("Certifique do pdf relacionado na licitação, com os modelos de documento do "
                              "tce: \r6-Abertura do Certame; ou\r7-Edital de Abertura;")));
    EXPECT_EQ(textosDe(QStringLiteral("VALIDA_CHAVE.00002")).second, QString::fromUtf8(kIntegridade));

    // L104 repeats L101's number with another modality: the first process read keeps it. The
    // auction without court kind is "07"; 23 and 17 carry the adhesion fields, 31 its own.
    EXPECT_EQ(valores("PROCESSO_LICITATORIO.XML", "PLIC_Numero"),
              QStringList({"00000000101/2019", "00000000102/2019", "00000000103/2019", "00000000105/2019",
                           "00000000108/2019", "00000000109/2019"}));
    // The codes line up by position with the numbers above, so L101 is "07" and L109 is "09".
    EXPECT_EQ(valores("PROCESSO_LICITATORIO.XML", "MLIC_Codigo"),
              QStringList({"07", "23", "02", "31", "17", "09"}));
    // Only the adhesion modalities 23 and 17 fill the minute number, and 17's is sixteen zeros.
    EXPECT_EQ(valores("PROCESSO_LICITATORIO.XML", "PLIC_NUMATA"),
              QStringList({"", "00000000007/2019", "", "", "0000000000000000", ""}));
    // Only modality 31, the fourth process, fills this field.
    EXPECT_EQ(valores("PROCESSO_LICITATORIO.XML", "PLIC_NUMPMIMPI"),
              QStringList({"", "", "", "0000000000000044", "", ""}));

    // Situations 6 (adjudicated: date and total), 3 (neither), 4 and, for the adhesion of
    // kind 17, always 12; the suspended "02" without judgement date writes "00/00/0000".
    EXPECT_EQ(valores("PROCESSO_LICITATORIO_SITUACAO.XML", "PLIC_Situacao"),
              QStringList({"6", "3", "4", "12"}));
    // Positions follow the situations above: situation 6 has 10/05/2019, 3 and 12 are empty, and 4
    // writes "00/00/0000".
    EXPECT_EQ(valores("PROCESSO_LICITATORIO_SITUACAO.XML", "PLIC_DataJulgamentoProposta"),
              QStringList({"10/05/2019", "", "00/00/0000", ""}));
    EXPECT_EQ(valores("PROCESSO_LICITATORIO_SITUACAO.XML", "PLIC_DataAdjudicacao"),
              QStringList({"15/05/2019", "", "", ""}));
    EXPECT_EQ(valores("PROCESSO_LICITATORIO_SITUACAO.XML", "PLIC_ValTotalHomologado"),
              QStringList({"12345.67", "", "", ""}));

    // One commission for L101 and L102; the ordinance "s/n" and the one too long for a number
    // are written as their digits, and the run goes on. Members of this year's commissions:
    // presidente 2, secretária 3, apoio 1, pregoeiro 2.
    EXPECT_EQ(valores("COMISSAO_PROC_LICIT.XML", "CMPLIC_NumPortaria"),
              QStringList({"00000122019/2019", "00000000045/2018", "99999999999/2019", "00000000000/2019"}));
    // One function code per member in file order; 2 appears for both the first and the fourth
    // member.
    EXPECT_EQ(valores("MEMBRO_COMISSAO_PROC_LICIT.XML", "MCMPLIC_Funcao"), QStringList({"2", "3", "1", "2"}));
    // The first and fourth members share one identification, so one person sits in two
    // commissions.
    EXPECT_EQ(valores("MEMBRO_COMISSAO_PROC_LICIT.XML", "CG_Identificacao"),
              QStringList({"529.982.247-25", "111.444.777-35", "390.533.447-05", "529.982.247-25"}));

    // The rectified L101 is situation 2 of its rectification date; the inexigibility L109 has
    // type 0, its object as motive and no deadline nor price registration.
    EXPECT_EQ(valores("PROC_LICIT_ABERTURA_RETIFIC.XML", "PLIC_Situacao").at(0), "2");
    // Row 0 is L101, whose opening is dated by its rectification.
    EXPECT_EQ(valores("PROC_LICIT_ABERTURA_RETIFIC.XML", "PLIC_Data").at(0), "09/05/2019");
    // Decimal values are written with two places and a dot.
    EXPECT_EQ(valores("PROC_LICIT_ABERTURA_RETIFIC.XML", "PLIC_ValorEstimado").at(0), "25.00");
    EXPECT_EQ(valores("PROC_LICIT_ABERTURA_RETIFIC.XML", "PLIC_NumOAB").at(0), "0000012345");
    EXPECT_EQ(valores("PROC_LICIT_ABERTURA_RETIFIC.XML", "PLIC_Tipo").at(6), "0");
    EXPECT_EQ(valores("PROC_LICIT_ABERTURA_RETIFIC.XML", "PLIC_Motivo").at(6), "Objeto do processo L109");

    // The documents carry this run's numbers and files, from the earlier day's 12.
    EXPECT_EQ(valores("PROCESSO_LICITATORIO_DOCUMENTO.XML", "PLICDOC_NumeroDocumento"),
              QStringList({"13", "14", "15", "16", "17", "18", "19", "20"}));
    // The eighth document, number 20, has no communication vehicle.
    EXPECT_EQ(valores("PROCESSO_LICITATORIO_DOCUMENTO.XML", "PLICDOC_VeicComunicacao").at(7), "");
    // The first document belongs to situation 2, the rectified opening of L101.
    EXPECT_EQ(valores("PROCESSO_LICITATORIO_DOCUMENTO.XML", "PLIC_Situacao").at(0), "2");
    // The month's counter for entity 20 ends at 20, the last of the eight numbers written from 13.
    EXPECT_EQ(ler("SELECT ULTSEQ FROM PR_SEQGERENCIA WHERE IDPESSOA = 20 AND MES = '05' AND TABELA = "
                  "'PROCESSO_LICITATORIO_DOCUMENTO.XML'"),
              "20");
    // A counter of another table and entity is expected to read 3 after the run.
    EXPECT_EQ(ler("SELECT ULTSEQ FROM PR_SEQGERENCIA WHERE TABELA = 'Contrato.xml' AND IDPESSOA = 4711"),
              "3");
    // A month's first invitation makes its counter at 1.
    EXPECT_EQ(
        ler("SELECT ULTSEQ FROM PR_SEQGERENCIA WHERE TABELA = 'Convidado_Proc_Licit.xml' AND MES = '05'"),
        "1");
}

// A second run on the same day must reuse the first run's numbers and file names instead of taking
// new ones.
TEST_F(LicitacoesTest, DocumentosDeNovoNoMesmoDiaComOsMesmosNumeros)
{
    executarComSituacoes(QStringLiteral("0000000000000"));
    // Captured after the first run so that the second run, which rewrites the same file, can be
    // compared with it.
    const QStringList primeira = valores("PROCESSO_LICITATORIO_DOCUMENTO.XML", "PLICDOC_NumeroDocumento");
    const QStringList nomes = valores("PROCESSO_LICITATORIO_DOCUMENTO.XML", "PLICDOC_NomeArqPDF");
    executarComSituacoes(QStringLiteral("0000000000000"));
    EXPECT_EQ(valores("PROCESSO_LICITATORIO_DOCUMENTO.XML", "PLICDOC_NumeroDocumento"), primeira);
    EXPECT_EQ(valores("PROCESSO_LICITATORIO_DOCUMENTO.XML", "PLICDOC_NomeArqPDF"), nomes);
    // The table still has two counter rows after both runs, so the repeat added none.
    EXPECT_EQ(ler("SELECT COUNT(*) FROM PR_SEQGERENCIA WHERE TABELA = 'PROCESSO_LICITATORIO_DOCUMENTO.XML'"),
              "2");
}

TEST_F(LicitacoesTest, SoAsSituacoesEscolhidasSaoNumeradas)
{
    // Situations 1 and 2: the openings of L101 (rectified) and L104.
    executarComSituacoes(QStringLiteral("1100000000000"));
    // With only two situations chosen, numbering starts at 13 as before and stops at 14.
    EXPECT_EQ(valores("PROCESSO_LICITATORIO_DOCUMENTO.XML", "PLICDOC_NumeroDocumento"),
              QStringList({"13", "14"}));
    // Only the second document has an RTF file name; the first has a PDF.
    EXPECT_EQ(valores("PROCESSO_LICITATORIO_DOCUMENTO.XML", "PLICDOC_NOMEARQRTF"),
              QStringList({"", "PLICDOC_201905_00014.RTF"}));
    EXPECT_TRUE(QFile::exists(pasta + QStringLiteral("PLICDOC_201905_00013.PDF")));
    // DOCUMENTOS_RTF row 2 keeps a null court number while row 3 receives 1.
    EXPECT_EQ(ler("SELECT NUMERODOCUMENTO_TCE FROM DOCUMENTOS_RTF WHERE ID_DOC = 2"), "<null>");
    EXPECT_EQ(ler("SELECT NUMERODOCUMENTO_TCE FROM DOCUMENTOS_RTF WHERE ID_DOC = 3"), "1");
}

TEST_F(LicitacoesTest, SemConvidadosAvisa)
{
    // Entity 2 invited no one.
    executarConcluida({.entidade = 2, .layouts = {"CONVIDADO_PROC_LICIT"}});
    EXPECT_EQ(
        logDe(QStringLiteral("CONVIDADO_PROC_LICIT")),
        std::vector<LinhaLog>({L("CONVIDADO_PROC_LICIT.00002", "A", 0, "Arquivo gerado sem dados ! ")}));
}

TEST_F(LicitacoesTest, OutraEntidadeSoOsSeusProcessosMasTodasAsComissoes)
{
    // Entity 2's run sees only its own process 106, with modality "08", but all four commissions.
    executarConcluida({.entidade = 2, .layouts = {"COMISSAO_PROC_LICIT", "PROCESSO_LICITATORIO"}});
    EXPECT_EQ(valores("PROCESSO_LICITATORIO.XML", "PLIC_Numero"), QStringList({"00000000106/2019"}));
    EXPECT_EQ(valores("PROCESSO_LICITATORIO.XML", "MLIC_Codigo"), QStringList({"08"}));
    EXPECT_EQ(valores("COMISSAO_PROC_LICIT.XML", "CMPLIC_NumPortaria").size(), 4);
}

TEST_F(LicitacoesTest, SituacaoSemOArquivoDoProcesso)
{
    // Only the situation layout runs, so its parent process file is absent.
    executarConcluida({.layouts = {"PROCESSO_LICITATORIO_SITUACAO"}});
    const std::vector<LinhaLog> log = logDe(QStringLiteral("PROCESSO_LICITATORIO_SITUACAO"));
    // Five lines, the first being the missing-parent-file warning VALIDA_CHAVE.00001.
    ASSERT_EQ(log.size(), 5U);
    EXPECT_EQ(std::get<0>(log.front()), "VALIDA_CHAVE.00001");
}

// For each entity, the monthly limits file must carry the newest law and its six limits, with an
// empty log.
TEST_F(LicitacoesTest, LimitesDaLeiMaisNovaDaEntidade)
{
    struct Caso {
        const char* nome;
        int entidade;
        // Seven entries, one per name in campos and in the same order.
        QStringList valores; // Lei_Numero, then the six limits
    };
    const Caso casos[] = {
        {"entidade 1",
         1,
         {"00120/2019", "330000.00", "3300000.00", "3300001.00", "176000.00", "1430000.00", "1430001.50"}},
        {"entidade 2", 2, {"00200/2019", "10.00", "20.00", "30.00", "40.00", "50.00", "60.00"}},
    };
    const char* const campos[] = {"Lei_Numero",
                                  "PLICLIM_ObraConvite",
                                  "PLICLIM_ObraTomadaPreco",
                                  "PLICLIM_ObraConcorrencia",
                                  "PLICLIM_ComprasConvite",
                                  "PLICLIM_ComprasTomadaPreco",
                                  "PLICLIM_ComprasConcorrencia"};
    for (const Caso& c : casos) {
        // Labels failures with the entity case, since both cases share one test.
        SCOPED_TRACE(c.nome);
        executarConcluida({.carga = IndiceCarga::Mensal,
                           .entidade = c.entidade,
                           .envio = {},
                           .layouts = {"PROCESSO_LICITATORIO_LIMITES"}});
        QStringList lidos;
        // append(QStringList) concatenates, so lidos only matches when every field has exactly one
        // row.
        for (const char* campo : campos)
            lidos.append(valores("PROCESSO_LICITATORIO_LIMITES.XML", campo));
        EXPECT_EQ(lidos, c.valores);
        EXPECT_TRUE(logDe(QStringLiteral("PROCESSO_LICITATORIO_LIMITES")).empty());
    }
}

} // namespace
