/*
 * Runs the debt and document layouts of a CargaDeLayouts load against the data of
 * dados_dividas.sql and checks what the runs produce: XML files against golden folders, single
 * field values row by row, and the log rows with their help texts. Before each test the fixture
 * writes a small revenue specification table as an XML packet under tabelas.path(). Each test
 * first calls rodarCarga (or usarBanco and then rodarCarga), and only then reads pasta or cdsLog,
 * because those checks look at what that run left behind.
 */
#include "CargaDeLayouts.h"

#include <gtest/gtest.h>

#include "data/ClientDataSet.h"
#include "data/Packet.h"
#include "support/PrintQt.h"

namespace {

using namespace engine;
using namespace cargas;

// The court's revenue codes of the tests and their kind: analytic ("A") or synthetic.
struct CodigoTce {
    // Dotted revenue code, stored in ESPRC_CODIGO, a 30-character field.
    const char* codigo;
    // Single letter stored in ESPRC_TIPO_CONTA, a field one character wide.
    const char* tipo;
};
// The four rows of the packet the constructor writes. Codes left out here, such as
// 1.1.1.2.01.0.0.00.00.00 or 9.9.9.9.99.9.9.00.00.00, are the ones DividaAtivaDoMes expects to be
// logged as not found.
const CodigoTce kCodigosTce[] = {
    {"1.1.1.2.00.0.0.00.00.00", "S"},
    {"1.1.1.2.02.0.0.00.00.00", "A"},
    {"1.9.2.1.06.5.1.00.00.00", "A"},
    {"1.9.9.0.99.0.0.00.00.00", "A"},
};

const QStringList kDividaPublica = {"DIVIDA_PUBLICA", "DIVIDA_PUBLICA_SALDO", "MOVIMENTO_DIVIDA_PUBLICA"};
// The order matters: DividaAtivaInicial takes mid(0, 4), which gives the two inscription and the
// two execution layouts and leaves out both write-offs.
const QStringList kDividaAtiva = {"INSCRICAO_DIV_ATIVA_NAO_TRIBUT", "INSCRICAO_DIV_ATIVA_TRIBUT",
                                  "EXECUCAO_DIV_ATIVA_NAO_TRIBUT",  "EXECUCAO_DIV_ATIVA_TRIBUTARIA",
                                  "BAIXA_DIV_ATIVA_NAO_TRIBUT",     "BAIXA_DIV_ATIVA_TRIBUT"};
const QStringList kDocumentos = {"DOCUMENTO_DIVERSO", "DOCUMENTO_DIVERSO_PUBLICACAO", "DECRETO_LEGISLATIVO"};

class DividasTest : public CargaDeLayouts<DividasTest> {
public:
    // SQL data that every expected sequence, code and value below is written against.
    static constexpr const char* kScript = "tests/layouts/dados_dividas.sql";
    static constexpr bool kTabelasDoTribunal = true;

protected:
    // gtest builds a new fixture for each TEST_F, so the revenue table is written again before
    // every test. For {"1.1.1.2.02.0.0.00.00.00", "A"} the row is that code, the description
    // "RECEITA 1.1.1.2.02.0.0.00.00.00" and the kind "A".
    DividasTest()
    {
        data::ClientDataSet cds({data::stringField(QStringLiteral("ESPRC_CODIGO"), 30),
                                 data::stringField(QStringLiteral("ESPRC_DESCRICAO"), 100),
                                 data::stringField(QStringLiteral("ESPRC_TIPO_CONTA"), 1)});
        // Creates the dataset from the three field definitions; the appendRecord calls below come
        // after it.
        cds.createDataSet();
        for (const CodigoTce& c : kCodigosTce)
            cds.appendRecord({QString::fromLatin1(c.codigo),
                              QStringLiteral("RECEITA ") + QString::fromLatin1(c.codigo),
                              QString::fromLatin1(c.tipo)});
        // Saved as an ANSI XML packet in the court tables folder, under the file name
        // ESPECIFICACAO_RECEITA_2019.xml.
        data::savePacket(cds, tabelas.path() + QStringLiteral("/ESPECIFICACAO_RECEITA_2019.xml"),
                         data::PacketFormat::AnsiXml);
    }

    // Fixes the entity at 1 and lets the caller choose the load, the layouts, the month (March by
    // default) and the sending date (a null QDate by default). For example,
    // rodarCarga(IndiceCarga::Mensal, {"DIVIDA_PUBLICA"}) runs a monthly load for month 3 of
    // entity 1. The designated initializers have to follow the member order of the struct that
    // executar takes.
    QString rodarCarga(IndiceCarga carga, const QStringList& layouts, int mes = 3, QDate envio = {})
    {
        return executar({.carga = carga, .mes = mes, .entidade = 1, .envio = envio, .layouts = layouts});
    }
    // Appends the file name to pasta as it stands and returns the field's values in file order, so
    // every expectation below is a list compared position by position.
    QStringList campo(const char* arquivo, const char* nome) const
    {
        return valoresDoCampo(pasta + QString::fromLatin1(arquivo), QString::fromLatin1(nome));
    }
    // The same, "<nulo>" where a row leaves the field out.
    QStringList campoOuNulo(const char* arquivo, const char* nome) const
    {
        // Used where an empty value must be told apart from a field that is left out; in
        // BaixasPorModalidade each expected "" means the field is written empty.
        return valoresOuNulos(pasta + QString::fromLatin1(arquivo), QString::fromLatin1(nome));
    }
};

// ---------------------------------------------------------------------------------------
// Public debt.

TEST_F(DividasTest, DividaPublicaDoMes)
{
    // Only the layout under test is run; the same golden folder dividas_mensal_03 also serves
    // MovimentoDividaPublica and DividaAtivaDoMes, and each test compares only its own files.
    rodarCarga(IndiceCarga::Mensal, {"DIVIDA_PUBLICA"});
    conferirGolden(QStringLiteral("dividas_mensal_03"), {"DIVIDA_PUBLICA.XML"});
    // Debt 3: type 08 without bank and document, authorised value 0; debt 5: type 99 under a
    // contract that is not given, without law or description.
    conferirLog(
        {{"DIVIDA_PUBLICA",
          {L("DIVIDA_PUBLICA.0004", "E", 3,
             "O Número do Termo de Confissão da Divida Fiscal ou Documento do Precatório/ARO/Oper. "
             "Credito da Divida Pública não pode ser vazio. Código: \"3\""),
           L("DIVIDA_PUBLICA.0005", "E", 3, "O Valor Autorizado por Lei não foi Informado. Código: \"3\""),
           L("DIVIDA_PUBLICA.0006", "E", 3, "O Código do Banco não foi Informado. Código: \"3\""),
           L("DIVIDA_PUBLICA.0001", "E", 5,
             "O Número do Contrato da Divida Pública não pode ser vazio quando DVPB_ContratoTitulo for "
             "igual a 1. Código: \"5\""),
           L("VERIF.LEI.00010", "E", 5, "Lei/Ano não pode ser vazio"),
           L("DIVIDA_PUBLICA.0002", "E", 5, "A Lei da Dívida Pública não pode ser vazio. Código: \"5\""),
           L("DIVIDA_PUBLICA.0003", "E", 5,
             "A Identificação do Tipo de Dívida Pública não pode ser vazio. Código: \"5\""),
           L("DIVIDA_PUBLICA.0008", "E", 5,
             "O conteúdo do campo \"CONT_Tipo\" (\"\") não pertence ao intervalo de valores válidos "
             "(\"1...21\"). Código: \"5\"")}}});
    // The pair of help texts on error 0006: the field's label first, then the menu path where the
    // bank is entered.
    EXPECT_EQ(textosDe(QStringLiteral("DIVIDA_PUBLICA.0006")),
              Textos(QStringLiteral("Código do Banco"),
                     QStringLiteral("Menu Aplic > Lançamento Manual > 12-Divida Pública > Inscrição")));
}

// The stored type decides law, authorised value and court-order sequence ("1" is not "01");
// the padded type decides bank, document and creditor.
TEST_F(DividasTest, TipoArmazenadoEPorDoisDigitos)
{
    rodarCarga(IndiceCarga::Mensal, {"DIVIDA_PUBLICA"});
    const char* arquivo = "DIVIDA_PUBLICA.XML";
    // The five debts in file order; each list below gives debt 1 to debt 5 at positions 0 to 4.
    EXPECT_EQ(campo(arquivo, "DVPB_NumSequencial"), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(campo(arquivo, "LEI_Numero"), (QStringList{"", "00123/2018", "00045/2019", "00123/2018", ""}));
    EXPECT_EQ(campo(arquivo, "DVPB_ValorAutorizadoLei"),
              (QStringList{"", "50000.00", "0.00", "1000.00", "10.00"}));
    // Only debt 1 carries a court-order sequence (7), and only debts 1 and 2 carry a bank.
    EXPECT_EQ(campo(arquivo, "DVPB_SeqInscricao"), (QStringList{"7", "", "", "", ""}));
    EXPECT_EQ(campo(arquivo, "BCO_Codigo"), (QStringList{"001", "104", "", "", ""}));
    // Debt 4 is the one with a contract: its ContratoTitulo is 1, CONT_Tipo is 5 and the
    // creditor's registration number is filled. Debt 2, with ContratoTitulo 2, carries the title
    // number 100 instead.
    EXPECT_EQ(campo(arquivo, "CG_Identificacao"), (QStringList{"", "", "", "12.345.678/0001-95", ""}));
    EXPECT_EQ(campo(arquivo, "DVPB_ContratoTitulo"), (QStringList{"", "2", "", "1", "1"}));
    EXPECT_EQ(campo(arquivo, "TIT_NumInicial"), (QStringList{"", "100", "", "", ""}));
    EXPECT_EQ(campo(arquivo, "CONT_Tipo"), (QStringList{"", "", "", "5", ""}));
}

TEST_F(DividasTest, DividaPublicaInicial)
{
    // The initial load runs both the debt layout and the balance layout; conferirLog({}) expects
    // no log row at all.
    rodarCarga(IndiceCarga::Inicial, {"DIVIDA_PUBLICA", "DIVIDA_PUBLICA_SALDO"});
    conferirGolden(QStringLiteral("dividas_inicial"), {"DIVIDA_PUBLICA.XML", "DIVIDA_PUBLICA_SALDO.XML"});
    conferirLog({});
    // Both balances before the exercise of debt 7; January's and entity 2's stay out.
    EXPECT_EQ(campo("DIVIDA_PUBLICA_SALDO.XML", "DVPBS_Saldo"), (QStringList{"1000.00", "900.00"}));
}

// Liquidation and annulment of element 71, the two shares of instalment 3 summed, the
// reversal without instalment data, numbered by date within the entity; March of 2018, element
// 30 and entity 2 stay out.
TEST_F(DividasTest, MovimentoDividaPublica)
{
    rodarCarga(IndiceCarga::Mensal, {"MOVIMENTO_DIVIDA_PUBLICA"});
    conferirGolden(QStringLiteral("dividas_mensal_03"), {"MOVIMENTO_DIVIDA_PUBLICA.XML"});
    const char* arquivo = "MOVIMENTO_DIVIDA_PUBLICA.XML";
    // Six movements in file order; the fourth (type 4, value 500.00, instalment 3) is the one
    // whose two shares are summed.
    EXPECT_EQ(campo(arquivo, "MDVPB_Tipo"), (QStringList{"6", "6", "8", "4", "10", "4"}));
    EXPECT_EQ(campo(arquivo, "MDVPB_NumSequencial"), (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(campo(arquivo, "MDVPB_Valor"),
              (QStringList{"200.00", "1000.00", "1000.00", "500.00", "100.00", "50.00"}));
    EXPECT_EQ(campo(arquivo, "MDVPB_NumParcela"), (QStringList{"", "", "", "3", "", ""}));
    // Only movements 4 and 6 name the commitment 000040/2019; movement 6 is the reversal, which is
    // why the instalment error below points at record 6.
    EXPECT_EQ(campo(arquivo, "EMP_Numero"), (QStringList{"", "", "", "000040/2019", "", "000040/2019"}));
    conferirLog(
        {{"MOVIMENTO_DIVIDA_PUBLICA",
          {L("MOVIMENTO_DIVIDA_PUBLICA.00002", "E", 1,
             "Número da Dívida não pode ser vazio. Empenho: 000041/2019"),
           L("MOVIMENTO_DIVIDA_PUBLICA.00001", "E", 6, "Número da Parcela da Divida não pode ser vazio")}}});
    // The second help text points the user to the instalment of that same commitment, 000040/2019.
    EXPECT_EQ(
        textosDe(QStringLiteral("MOVIMENTO_DIVIDA_PUBLICA.00001")).second,
        QStringLiteral("Entre no Módulo Contas > Parcela > e altere a Parcela do Empenho: 000040/2019"));
}

// ---------------------------------------------------------------------------------------
// Active debt.

LinhaLog naoEncontrada(const char* erro, const char* codigo)
{
    // Expected row for a revenue code missing from the court table: severity "A", record 0, with
    // the code put into the message. The message has to match the logged text character for
    // character, two spaces before "não" included.
    return L(erro, "A", 0,
             QStringLiteral("Cód. Receita \"%1\"  não é valido de acordo com tabela interna do APLIC: "
                            "ESPECIFICAO_RECEITA.")
                 .arg(QString::fromLatin1(codigo)));
}

// The only code in kCodigosTce whose kind is "S".
const char* const kSintetico = "1.1.1.2.00.0.0.00.00.00";

TEST_F(DividasTest, DividaAtivaDoMes)
{
    // All six active-debt layouts are run together, so one run has to produce every log group
    // listed below.
    rodarCarga(IndiceCarga::Mensal, kDividaAtiva);
    conferirGolden(QStringLiteral("dividas_mensal_03"),
                   {"BAIXA_DIV_ATIVA_NAO_TRIBUT.XML", "BAIXA_DIV_ATIVA_TRIBUT.XML",
                    "EXECUCAO_DIV_ATIVA_NAO_TRIBUT.XML", "EXECUCAO_DIV_ATIVA_TRIBUTARIA.XML",
                    "INSCRICAO_DIV_ATIVA_NAO_TRIBUT.XML", "INSCRICAO_DIV_ATIVA_TRIBUT.XML"});
    // The synthetic code is silent in the inscriptions and warned about elsewhere; the two codes
    // missing from the court's table (one read after a synthetic, one after an analytic code)
    // are warned about and skipped alike.
    conferirLog(
        {{"INSCRICAO_DIV_ATIVA_NAO_TRIBUT",
          {L("INSCRICAO_DIV_ATIVA_NAO_TRIBUT.0001", "E", 1,
             "Código do Devedor não pode ser vazio (Código Cadastro:102)"),
           naoEncontrada("INSCRICAO_DIV_ATIVA_NAO_TRIBUT", "1.1.1.2.01.0.0.00.00.00"),
           naoEncontrada("INSCRICAO_DIV_ATIVA_NAO_TRIBUT", "9.9.9.9.99.9.9.00.00.00")}},
         {"INSCRICAO_DIV_ATIVA_TRIBUT",
          {L("RECEITA", "A", 0,
             "Cód. Receita \"8888.88.00\"  não foi parametrizado ou não é valido de acordo com os padrões do "
             "APLIC."),
           naoEncontrada("INSCRICAO_DIV_ATIVA_TRIBUT", "1.1.1.3.99.0.0.00.00.00")}},
         {"EXECUCAO_DIV_ATIVA_NAO_TRIBUT",
          {L("EXECUCAO_DIV_ATIVA_NAO_TRIBUT", "A", 0,
             QStringLiteral("Cód. Receita \"%1\" deve ser Analítica de acordo com tabela interna do APLIC: "
                            "ESPECIFICAO_RECEITA.")
                 .arg(QString::fromLatin1(kSintetico))),
           naoEncontrada("EXECUCAO_DIV_ATIVA_NAO_TRIBUT", "1.1.1.2.01.0.0.00.00.00")}},
         {"EXECUCAO_DIV_ATIVA_TRIBUTARIA",
          {L("EXECUCAO_DIV_ATIVA_TRIBUTARIA", "A", 0,
             QStringLiteral("Cód. Receita \"%1\"  deve ser analítica de acordo com tabela interna do APLIC: "
                            "ESPECIFICAO_RECEITA.")
                 .arg(QString::fromLatin1(kSintetico)))}},
         {"BAIXA_DIV_ATIVA_NAO_TRIBUT",
          {L("BAIXA_DIV_ATIVA_NAO_TRIBUT.00001", "E", 1, "Código do Devedor não pode ser vazio")}},
         {"BAIXA_DIV_ATIVA_TRIBUT",
          {L("BAIXA_DIV_ATIVA_TRIBUT", "A", 0,
             QStringLiteral("Cód. Receita \"%1\"  deve ser analítica de acordo com tabela interna do APLIC: "
                            "ESPECIFICAO_RECEITA.")
                 .arg(QString::fromLatin1(kSintetico)))}}});
    // The help texts of the execution warning: the field's label, then where a valid revenue
    // category is set.
    EXPECT_EQ(
        textosDe(QStringLiteral("EXECUCAO_DIV_ATIVA_TRIBUTARIA")),
        Textos(QStringLiteral("Tipo da Receita"),
               QStringLiteral("Indicar categoria de receita válida em: T.Contas > Configurações > Lancto "
                              "Manual > 09.00-Dívida Ativa > 09.01-Tributária.")));
}

// The origin of RECTAB wins over the code itself; a code without RECTAB row is regrouped; only
// the court codes of the process number carry it.
TEST_F(DividasTest, CodigoDaReceita)
{
    rodarCarga(IndiceCarga::Mensal, {"INSCRICAO_DIV_ATIVA_NAO_TRIBUT"});
    const char* arquivo = "INSCRICAO_DIV_ATIVA_NAO_TRIBUT.XML";
    // Rows keep their register numbers and are not renumbered; the order 102, 101, 106 is the
    // order in which they are written.
    EXPECT_EQ(campo(arquivo, "IDVATN_NumSequencial"), (QStringList{"102", "101", "106"}));
    EXPECT_EQ(campo(arquivo, "ESPRC_Codigo"),
              (QStringList{"1.1.1.2.02.0.0.00.00.00", "1.9.9.0.99.0.0.00.00.00", "1.9.2.1.06.5.1.00.00.00"}));
    // Of the three, only register 106 has a court code that carries the process number 12345/2019.
    EXPECT_EQ(campo(arquivo, "IDVATN_NumProcessoTCE"), (QStringList{"", "", "12345/2019"}));
    EXPECT_EQ(campo(arquivo, "IDVATN_Descricao"),
              (QStringList{"", "Multa de trânsito", "Ressarcimento ao erário"}));
}

// Modality 4 carries the charges only, 1 and 2 law and motive, 7 the motive only, each
// writing the others empty; the tax write-offs of one date keep a row each, the non-tax ones
// of one group are summed.
TEST_F(DividasTest, BaixasPorModalidade)
{
    rodarCarga(IndiceCarga::Mensal, {"BAIXA_DIV_ATIVA_TRIBUT", "BAIXA_DIV_ATIVA_NAO_TRIBUT"});
    const char* tributaria = "BAIXA_DIV_ATIVA_TRIBUT.XML";
    // Tax write-offs in file order: modality 4, then 1, 2 and 7, one row each.
    EXPECT_EQ(campo(tributaria, "BXDVAT_ModalidadeBaixa"), (QStringList{"4", "1", "2", "7"}));
    // Only the modality 4 row has charges (10.00). Modalities 1 and 2 carry law 00012/2019 and a
    // motive, and modality 7 carries only its motive.
    EXPECT_EQ(campoOuNulo(tributaria, "BXDVAT_ValorEncargos"), (QStringList{"10.00", "", "", ""}));
    EXPECT_EQ(campoOuNulo(tributaria, "LEI_Numero"), (QStringList{"", "00012/2019", "00012/2019", ""}));
    EXPECT_EQ(campoOuNulo(tributaria, "BXDVAT_Motivo"),
              (QStringList{"", "Remissão por lei", "Anistia", "Cancelamento administrativo"}));
    const char* naoTributaria = "BAIXA_DIV_ATIVA_NAO_TRIBUT.XML";
    // The non-tax rows after grouping: 20.00 with charges 2.00 and no law, then 50.00 with law and
    // the motive "Remissão".
    EXPECT_EQ(campo(naoTributaria, "BXDVATN_ValorPrincipal"), (QStringList{"20.00", "50.00"}));
    EXPECT_EQ(campoOuNulo(naoTributaria, "BXDVATN_ValorEncargos"), (QStringList{"2.00", ""}));
    EXPECT_EQ(campoOuNulo(naoTributaria, "LEI_Numero"), (QStringList{"", "00012/2019"}));
    EXPECT_EQ(campoOuNulo(naoTributaria, "BXDVATN_Motivo"), (QStringList{"", "Remissão"}));
}

// The initial load lists the inscriptions registered before the exercise; no execution is
// selected, so their files are not written.
TEST_F(DividasTest, DividaAtivaInicial)
{
    rodarCarga(IndiceCarga::Inicial, kDividaAtiva.mid(0, 4));
    // ASSERT rather than EXPECT, so the test stops here when the file list differs, before the
    // reads below open files that may not exist.
    ASSERT_EQ(arquivosXml(pasta),
              (QStringList{"INSCRICAO_DIV_ATIVA_NAO_TRIBUT.XML", "INSCRICAO_DIV_ATIVA_TRIBUT.XML"}));
    EXPECT_EQ(campo("INSCRICAO_DIV_ATIVA_NAO_TRIBUT.XML", "IDVATN_NumSequencial"), (QStringList{"107"}));
    // The operation code is compared as the two-digit text "05".
    EXPECT_EQ(campo("INSCRICAO_DIV_ATIVA_TRIBUT.XML", "TOPR_Codigo"), (QStringList{"05"}));
    conferirLog({});
}

// ---------------------------------------------------------------------------------------
// Miscellaneous documents and the legislative decree.

TEST_F(DividasTest, DocumentoDiversoDaLoa)
{
    // The LOA special load is checked against its own golden folder, with an empty log.
    rodarCarga(IndiceCarga::EspecialLoa, {"DOCUMENTO_DIVERSO"});
    conferirGolden(QStringLiteral("dividas_loa"), {"DOCUMENTO_DIVERSO.XML"});
    conferirLog({});
}

// The month of a period document is its period's number; a quarter is period kind 1, a
// bimester none. Only the publications with a place (not 0) are written, a site (type 5)
// without gazette or pages.
TEST_F(DividasTest, DocumentosDoMes)
{
    rodarCarga(IndiceCarga::Mensal, {"DOCUMENTO_DIVERSO", "DOCUMENTO_DIVERSO_PUBLICACAO"});
    const char* documentos = "DOCUMENTO_DIVERSO.XML";
    // Worked example: "BIM-1/2019" gets month 1 and no period kind; "QUAD-2/2019" gets month 2 and
    // period kind 1; the plain document keeps month 3.
    EXPECT_EQ(campo(documentos, "DD_Numero"), (QStringList{"BIM-1/2019", "DOC-0003/2019", "QUAD-2/2019"}));
    EXPECT_EQ(campo(documentos, "DD_MesCompetencia"), (QStringList{"1", "3", "2"}));
    EXPECT_EQ(campo(documentos, "DD_TipoPeriodo"), (QStringList{"", "", "1"}));
    const char* publicacoes = "DOCUMENTO_DIVERSO_PUBLICACAO.XML";
    // QUAD-2 has no row here because its publication has place 0. BIM-1's site publication has an
    // empty gazette and empty pages.
    EXPECT_EQ(campo(publicacoes, "DD_Numero"), (QStringList{"BIM-1/2019", "DOC-0003/2019"}));
    EXPECT_EQ(campo(publicacoes, "DDP_NumDiario"), (QStringList{"", "1234"}));
    EXPECT_EQ(campo(publicacoes, "DDP_Pagina"), (QStringList{"", "7"}));
    EXPECT_EQ(campo(publicacoes, "DDP_PaginaFinal"), (QStringList{"", "7"}));
    EXPECT_EQ(campo(publicacoes, "DDP_DataPublicacao"), (QStringList{"12/03/2019", "10/03/2019"}));
    conferirLog({});
}

// Each load type writes its own documents: the planning load's type text reaches the database
// with its accents, the immediate load takes the sending date whatever the month, the initial
// load writes none.
TEST_F(DividasTest, DocumentosPorTipoDeCarga)
{
    struct Caso {
        IndiceCarga carga;
        QDate envio;
        QStringList numeros;
    };
    const Caso casos[] = {
        {IndiceCarga::Planejamento, {}, {"PLAN-2019"}},
        {IndiceCarga::EnvioImediato, QDate(2019, 3, 15), {"IMED-15"}},
        {IndiceCarga::Inicial, {}, {}},
    };
    for (const Caso& c : casos) {
        // The load index is printed as a number, so a failing check names the case it came from.
        SCOPED_TRACE(int(c.carga));
        // The month stays 3 in every case; only the immediate load gets a sending date,
        // 15/03/2019, and its document number "IMED-15" follows that day.
        rodarCarga(c.carga, {"DOCUMENTO_DIVERSO"}, 3, c.envio);
        // The initial case expects no XML at all in pasta, so nothing written by the two earlier
        // runs may still be found there at that point.
        if (c.numeros.isEmpty())
            EXPECT_EQ(arquivosXml(pasta), QStringList{});
        else
            EXPECT_EQ(campo("DOCUMENTO_DIVERSO.XML", "DD_Numero"), c.numeros);
    }
}

TEST_F(DividasTest, DecretoLegislativo)
{
    // The decree load writes one row per exercise, 2017 and 2018, with the chamber decisions 1 and
    // 2.
    rodarCarga(IndiceCarga::DecretoLegislativo, {"DECRETO_LEGISLATIVO"});
    const char* arquivo = "DECRETO_LEGISLATIVO.XML";
    EXPECT_EQ(campo(arquivo, "DECRL_Exercicio"), (QStringList{"2017", "2018"}));
    EXPECT_EQ(campo(arquivo, "DECRL_Data"), (QStringList{"20/11/2018", "14/02/2019"}));
    EXPECT_EQ(campo(arquivo, "DECRL_DecisaoCamara"), (QStringList{"1", "2"}));
    conferirLog({});
}

// A register value that is no whole number or no date goes through the conversion guard: the
// field stays empty, the record is written and the run ends.
TEST_F(DividasTest, ValoresInvalidosNaoParamARodada)
{
    // The register is changed before the run, so these values reach the layouts. Document 2 gets a
    // non-numeric period and an impossible date, and its place becomes 4 so its publication is
    // still written. Debt 2 gets a two-letter type, and non-tax write-off 3 a non-numeric
    // modality.
    usarBanco(QStringLiteral("UPDATE VUVAD_DOCDIVERSOS SET NRO_PERIODO = 'X', DDP_DATAPUBLICACAO = "
                             "'31/02/2019' WHERE CODIGO = 2;\n"
                             "UPDATE VUVAD_DOCDIVERSOS SET LCPUBL_CODIGO = 4 WHERE CODIGO = 2;\n"
                             "UPDATE VUVAD_DIVIDAPUBLICA SET TIPO = 'AB' WHERE CODIGO = 2;\n"
                             "UPDATE VUVAD_BXDIVNTRIB SET MODALIDADE = 'X' WHERE CODIGO = 3;\n"));
    rodarCarga(IndiceCarga::Mensal, {"DIVIDA_PUBLICA", "BAIXA_DIV_ATIVA_NAO_TRIBUT", "DOCUMENTO_DIVERSO",
                                     "DOCUMENTO_DIVERSO_PUBLICACAO"});
    // Document 2 now appears third in the file with an empty month; the other two keep months 1
    // and 3.
    EXPECT_EQ(campo("DOCUMENTO_DIVERSO.XML", "DD_MesCompetencia"), (QStringList{"1", "3", ""}));
    EXPECT_EQ(campo("DOCUMENTO_DIVERSO_PUBLICACAO.XML", "DDP_DataPublicacao"),
              (QStringList{"12/03/2019", "10/03/2019", ""}));
    // Debt 2's type code is empty while debts 1 and 3 to 5 keep theirs; write-off 3 is the first
    // row and has no modality.
    EXPECT_EQ(campo("DIVIDA_PUBLICA.XML", "TDVPB_Codigo"), (QStringList{"1", "", "8", "2", "99"}));
    EXPECT_EQ(campo("BAIXA_DIV_ATIVA_NAO_TRIBUT.XML", "BXDVATN_ModalidadeBaixa"), (QStringList{"", "1"}));
    // The guard's rows, each as (file, severity, record, problem).
    std::vector<LinhaLog> conversoes;
    // Keeps only the conversion guard's rows, in log order. The "linha" column is the row's
    // position in the written file and not the register code: document CODIGO 2 is logged as
    // record 3, and write-off CODIGO 3 as record 1.
    for (int i = 0; i < cdsLog.recordCount(); ++i) {
        const data::RecordView r = cdsLog.recordAt(i);
        if (r.value(QStringLiteral("erro")).toString() == u"CONVERSAO.00001")
            conversoes.emplace_back(r.value(QStringLiteral("Arquivo")).toString(),
                                    r.value(QStringLiteral("tipo")).toString(),
                                    int(r.value(QStringLiteral("linha")).toInt()),
                                    r.value(QStringLiteral("problema")).toString());
    }
    EXPECT_EQ(
        conversoes,
        (std::vector<LinhaLog>{
            L("BAIXA_DIV_ATIVA_NAO_TRIBUT", "E", 1,
              "O valor \"X\" do campo BXDVATN_ModalidadeBaixa do layout BAIXA_DIV_ATIVA_NAO_TRIBUT não é um "
              "número inteiro; o campo foi gerado sem valor."),
            L("DIVIDA_PUBLICA", "E", 2,
              "O valor \"AB\" do campo TDVPB_Codigo do layout DIVIDA_PUBLICA não é um número inteiro; o "
              "campo foi gerado sem valor."),
            L("DOCUMENTO_DIVERSO", "E", 3,
              "O valor \"X\" do campo DD_MesCompetencia do layout DOCUMENTO_DIVERSO não é um número "
              "inteiro; o campo foi gerado sem valor."),
            L("DOCUMENTO_DIVERSO_PUBLICACAO", "E", 3,
              "O valor \"X\" do campo DD_MesCompetencia do layout DOCUMENTO_DIVERSO_PUBLICACAO não é um "
              "número inteiro; o campo foi gerado sem valor."),
            L("DOCUMENTO_DIVERSO_PUBLICACAO", "E", 3,
              "O valor \"31/02/2019\" do campo DDP_DataPublicacao do layout DOCUMENTO_DIVERSO_PUBLICACAO "
              "não é uma data; o campo foi gerado sem valor.")}));
}

} // namespace
