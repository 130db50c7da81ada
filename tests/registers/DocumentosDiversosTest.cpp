/*
 * Tests the document register FrmDocumentosDiversos and the model forms FrmParamDocumento over the
 * BaseRegistrosDiversos fixture, whose database already holds documents and models. Document tests
 * fill a new record through novoDocumento and call confirmar, checking the period rules by
 * document type, the publication fields, the codes stored from combo items, the Incluir warning
 * and the grid layout. Model tests build FrmParamDocumento with true or false, and check the rows
 * each shows, the code or null stored for CODIGO_TCE, and that fechar rereads the database.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>

#include "BaseRegistrosDiversos.h"
#include "HarnessRegistro.h"
#include "port/MessageService.h"
#include "registers/FrmDocumentosDiversos.h"
#include "registers/FrmDecretoLegislativo.h"
#include "registers/FrmParamDocumento.h"

using namespace registers;

namespace {

// Fixture shared by the document and model form tests.
class Documentos : public registrostest::BaseRegistrosDiversos {
protected:
    // A new document with every required field; the period as given.
    void novoDocumento(FrmDocumentosDiversos& f, const QString& tipo, const QString& periodo,
                       const QString& numero)
    {
        // pastaTribunal is set before FormShow. Every required field is filled, and only the type,
        // period type and period number come from the caller, since the period rules read just
        // those.
        f.pastaTribunal = pastaTribunal();
        f.FormShow();
        f.incluir();
        registrostest::preencher(f, {{QStringLiteral("DD_NUMERO"), QStringLiteral("00000000001/2019")},
                                     {QStringLiteral("DD_EXERCICIO"), QStringLiteral("2019")},
                                     {QStringLiteral("MES"), QStringLiteral("3")},
                                     {QStringLiteral("DD_NOMEARQPDF"), QStringLiteral("DD_201903_00001.PDF")},
                                     {QStringLiteral("TIPO"), QStringLiteral("CARGA MENSAL")},
                                     {QStringLiteral("TDD_CODIGO"), tipo},
                                     {QStringLiteral("DD_MESCOMPETENCIA"), QStringLiteral("3")},
                                     {QStringLiteral("TIPO_PERIODO"), periodo},
                                     {QStringLiteral("NRO_PERIODO"), numero},
                                     {QStringLiteral("LCPUBL_CODIGO"), QStringLiteral("1 - DIARIO OFICIAL")},
                                     {QStringLiteral("DDP_TIPOPUBLICACAO"), QStringLiteral("5 - Outros")}});
    }

    // Null when the column's widget is not a combo box, as qobject_cast returns.
    QComboBox* lista(FrmRegistro& f, const char* coluna)
    {
        return qobject_cast<QComboBox*>(f.campo(QString::fromLatin1(coluna)));
    }
};

// An immediate load, which fills DATA_TEMP, and a mural publication with every publication field.
TEST_F(Documentos, DocumentRegisterPassesTheHarness)
{
    FrmDocumentosDiversos f(*m_dm);
    f.pastaTribunal = pastaTribunal();
    registrostest::rodarHarness(
        f, {{QStringLiteral("DD_NUMERO"), QStringLiteral("00000000002/2019")},
            {QStringLiteral("DD_EXERCICIO"), QStringLiteral("2019")},
            {QStringLiteral("MES"), QStringLiteral("3")},
            {QStringLiteral("DD_NOMEARQPDF"), QStringLiteral("DD_201903_00002.PDF")},
            {QStringLiteral("TIPO"), QStringLiteral("CARGA DE ENVIO IMEDIATO")},
            {QStringLiteral("DATA_TEMP"), QStringLiteral("05/04/2019")},
            {QStringLiteral("TDD_CODIGO"), QStringLiteral("107 - RREO")},
            {QStringLiteral("DD_MESCOMPETENCIA"), QStringLiteral("3")},
            {QStringLiteral("TIPO_PERIODO"), QStringLiteral("Bim")},
            {QStringLiteral("NRO_PERIODO"), QStringLiteral("2")},
            {QStringLiteral("LCPUBL_CODIGO"), QStringLiteral("2 - MURAL")},
            {QStringLiteral("DDP_LOCALPUBLICACAO"), QStringLiteral("PREFEITURA")},
            {QStringLiteral("DDP_DATAPUBLICACAO"), QStringLiteral("06/04/2019")},
            {QStringLiteral("DDP_NOMEARQPDF"), QStringLiteral("DP_201903_00002.PDF")},
            {QStringLiteral("DDP_NUMDIARIO"), QStringLiteral("1234")},
            {QStringLiteral("DDP_TIPOPUBLICACAO"), QStringLiteral("1 - DOC - Diário Oficial de Contas")},
            {QStringLiteral("DDP_PAGINA"), QStringLiteral("12")}});
}

// Type 107 wants bimesters 1 to 6, 108 quadrimesters or semesters, and 005 neither field. Focus
// goes to TIPO_PERIODO for a period-type message and to NRO_PERIODO for a number message.
TEST_F(Documentos, PeriodRulesByDocumentType)
{
    struct Caso {
        const char* tipo;
        const char* periodo;
        const char* numero;
        QString mensagem; // empty: saves
    };
    const Caso casos[] = {
        {"107 - RREO", "Bim", "6", {}},
        {"107 - RREO", "Qua", "1",
         QStringLiteral("Para Tipo de Documento \"107\" informar Tipo de Período Bimestre.")},
        {"107 - RREO", "Bim", "7",
         QStringLiteral("Para Tipo de Documento \"RREO\" informar Bimestres (1,2,3,4,5 ou 6).")},
        {"108 - RGF", "Sem", "3",
         QStringLiteral("Para Tipo de Período Semestre, informar Semestre (1 ou 2).")},
        {"108 - RGF", "Qua", "3", {}},
        {"108 - RGF", "Bim", "1",
         QStringLiteral("Para Tipo de Documento \"108\" ou \"124\" informar Tipo de Período Quadrimestre ou "
                        "Semestre.")},
        {"005 - OUTROS", "Sem", "",
         QStringLiteral("Para esse Tipo de Documento, Tipo de Período não deve ser informado.")},
        {"005 - OUTROS", "", "1",
         QStringLiteral("Para esse Tipo de Documento, Número do Período não deve ser informado.")},
        {"005 - OUTROS", "", "", {}},
    };
    // One recorder serves all cases and is cleared before each confirmar.
    port::RecordingMessageService msgs;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.periodo + " " + c.numero);
        FrmDocumentosDiversos f(*m_dm);
        novoDocumento(f, QString::fromUtf8(c.tipo), QString::fromLatin1(c.periodo),
                      QString::fromLatin1(c.numero));
        msgs.clear();
        const bool gravou = f.confirmar();
        EXPECT_EQ(gravou, c.mensagem.isEmpty()) << msgs.texts().join(u'|').toStdString();
        if (!c.mensagem.isEmpty()) {
            EXPECT_EQ(msgs.texts(), QStringList{c.mensagem});
            // The semester-number message also contains "Tipo de Período", so it is excluded and
            // sends the expected focus to NRO_PERIODO.
            EXPECT_EQ(f.campoFocado(),
                      c.mensagem.contains(u"Tipo de Período") && !c.mensagem.contains(u"informar Semestre")
                          ? QStringLiteral("TIPO_PERIODO")
                          : QStringLiteral("NRO_PERIODO"));
            f.fechar();
        }
    }
    // The rules alone, for the type 109 and 124.
    EXPECT_TRUE(erroTipoPeriodo(QStringLiteral("109 - X"), QStringLiteral("Qua")).isEmpty());
    EXPECT_EQ(erroNumeroPeriodo(QStringLiteral("109 - X"), QStringLiteral("Qua"), QStringLiteral(",")),
              QStringLiteral("Para Tipo de Documento \"RREO\" informar Quadrimestres (1,2 ou 3)."));
    EXPECT_TRUE(erroTipoPeriodo(QStringLiteral("124 - X"), QStringLiteral("Sem")).isEmpty());
}

// "5 - Outros" locks the gazette number and page, while a DOE publication opens and requires them.
// DATA_TEMP opens only for the immediate load, and a period type set back to blank saves as null.
TEST_F(Documentos, PublicationFieldsAndTimelinessDateFollowTheirLists)
{
    port::RecordingMessageService msgs;
    FrmDocumentosDiversos f(*m_dm);
    novoDocumento(f, QStringLiteral("005 - OUTROS"), {}, {});
    // "5 - Outros": gazette and page disabled and not required.
    EXPECT_FALSE(f.campo(QStringLiteral("DDP_NUMDIARIO"))->isEnabled());
    EXPECT_FALSE(f.campo(QStringLiteral("DDP_PAGINA"))->isEnabled());
    // Choosing DOE opens the gazette number, and leaving it empty blocks the save with its own
    // message.
    f.setTexto(QStringLiteral("DDP_TIPOPUBLICACAO"), QStringLiteral("2 - DOE – Diário Oficial do MT"));
    EXPECT_TRUE(f.campo(QStringLiteral("DDP_NUMDIARIO"))->isEnabled());
    msgs.clear();
    EXPECT_FALSE(f.confirmar());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Campo \"Numero do Diário/Jornal\" Obrigatório!!!")});

    // "Data Tempestivo" only for the immediate load.
    for (const QString& tipo : {QStringLiteral("CARGA MENSAL"), QStringLiteral("CARGA DE ENVIO IMEDIATO"),
                                QStringLiteral("CARGA INICIAL")}) {
        f.setTexto(QStringLiteral("TIPO"), tipo);
        EXPECT_EQ(f.campo(QStringLiteral("DATA_TEMP"))->isEnabled(), tipo == u"CARGA DE ENVIO IMEDIATO")
            << tipo.toStdString();
    }
    f.setTexto(QStringLiteral("DDP_TIPOPUBLICACAO"), QStringLiteral("5 - Outros"));
    // A period type chosen by mistake is taken back with the blank item.
    lista(f, "TIPO_PERIODO")->setCurrentIndex(lista(f, "TIPO_PERIODO")->findText(QStringLiteral("Sem")));
    msgs.clear();
    // Refused because type 005 takes no period type; index 0, set below, is the blank item that
    // takes the choice back.
    EXPECT_FALSE(f.confirmar());
    lista(f, "TIPO_PERIODO")->setCurrentIndex(0);
    msgs.clear();
    ASSERT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();
    // 8 is the code the new record takes, the same code the Incluir test expects.
    EXPECT_EQ(valor(QStringLiteral(
                  "SELECT COALESCE(TIPO_PERIODO, 'nulo') FROM VUVAD_DOCDIVERSOS WHERE CODIGO = 8")),
              QStringLiteral("nulo"));

    // Alterar: the load type of a row never changes.
    f.alterar();
    // After the save, alterar locks both the load type and the key.
    EXPECT_FALSE(f.campo(QStringLiteral("TIPO"))->isEnabled());
    EXPECT_FALSE(f.campo(QStringLiteral("CODIGO"))->isEnabled());
    f.fechar();
}

// The row shown after FormShow has type 5 and shows its combo items by code. Incluir gives one
// information warning and opens record 8 with an empty type and an enabled load type.
TEST_F(Documentos, KeysListsByCodeAndTheIncluirWarning)
{
    port::RecordingMessageService msgs;
    {
        FrmDocumentosDiversos f(*m_dm);
        f.pastaTribunal = pastaTribunal();
        f.FormShow();
        // The row of type 5 shows the item of code 5, the third of the list.
        EXPECT_EQ(f.texto(QStringLiteral("TDD_CODIGO")), QStringLiteral("005 - OUTROS"));
        EXPECT_EQ(f.texto(QStringLiteral("LCPUBL_CODIGO")), QStringLiteral("2 - MURAL"));
        EXPECT_EQ(f.texto(QStringLiteral("DDP_TIPOPUBLICACAO")), QStringLiteral("5 - Outros"));
        msgs.clear();
        f.botao(QStringLiteral("Incluir"))->click();
        ASSERT_EQ(msgs.messages().size(), 1);
        EXPECT_EQ(msgs.messages().front().caption, QStringLiteral("Informação"));
        // Only the caption and the opening of the text are matched; "\r\r" separates the heading
        // from the body.
        EXPECT_TRUE(msgs.messages().front().text.startsWith(QStringLiteral("==> ATENÇÃO\r\rA inserção")));
        EXPECT_EQ(f.cds().value(QStringLiteral("CODIGO")).toInt(), 8);
        EXPECT_TRUE(f.texto(QStringLiteral("TDD_CODIGO")).isEmpty());
        EXPECT_TRUE(f.campo(QStringLiteral("TIPO"))->isEnabled());
        f.fechar();

        msgs.clear();
        f.ajudaMes();
        ASSERT_EQ(msgs.texts().size(), 1);
        EXPECT_TRUE(msgs.texts().front().endsWith(
            QStringLiteral("f) \"24\" para a carga dos decretos legislativos")));
    }
    // With the table empty, proximoCodigoDocumento gives 1. The saved row stores the codes of its
    // items: type 5, place 1, publication 5, hence "1|5|1|5".
    executarSql(QStringLiteral("DELETE FROM VUVAD_DOCDIVERSOS"));
    EXPECT_EQ(proximoCodigoDocumento(*m_dm), 1);
    FrmDocumentosDiversos f(*m_dm);
    novoDocumento(f, QStringLiteral("005 - OUTROS"), {}, {});
    ASSERT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT CODIGO || '|' || TDD_CODIGO || '|' || LCPUBL_CODIGO || '|' || "
                                   "DDP_TIPOPUBLICACAO FROM VUVAD_DOCDIVERSOS")),
              QStringLiteral("1|5|1|5"));
}

// With true, the form shows two models, hides Incluir and Excluir, locks TITULO on alterar and
// focuses CODIGO_TCE. "08 - ..." stores 8 and is shown again, while "00 - Nenhum" stores null.
TEST_F(Documentos, ModelCodesStoreTheCodeOrNull)
{
    port::RecordingMessageService msgs;
    {
        FrmParamDocumento f(*m_dm, true);
        f.FormShow();
        EXPECT_FALSE(f.botao(QStringLiteral("Incluir"))->isVisibleTo(&f));
        EXPECT_FALSE(f.botao(QStringLiteral("Excluir"))->isVisibleTo(&f));
        // The contract models only.
        EXPECT_EQ(f.cds().recordCount(), 2);
        ASSERT_TRUE(f.cds().locate(QStringLiteral("CODIGO"), db::Value(202)));
        f.carregarCampos();
        EXPECT_EQ(f.texto(QStringLiteral("CODIGO_TCE")), QStringLiteral("00 - Nenhum (Deixar vazio)"));
        f.alterar();
        EXPECT_EQ(f.campoFocado(), QStringLiteral("CODIGO_TCE"));
        EXPECT_FALSE(f.campo(QStringLiteral("TITULO"))->isEnabled());
        f.setTexto(QStringLiteral("CODIGO_TCE"), QStringLiteral("08 - Fiscal de Contrato"));
        ASSERT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();
        EXPECT_EQ(valor(QStringLiteral("SELECT CODIGO_TCE FROM MODELO_RTF WHERE CODIGO = 202")),
                  QStringLiteral("8"));
        // Clicking the row shows the item again.
        f.FormShow();
        ASSERT_TRUE(f.cds().locate(QStringLiteral("CODIGO"), db::Value(202)));
        f.carregarCampos();
        EXPECT_EQ(f.texto(QStringLiteral("CODIGO_TCE")), QStringLiteral("08 - Fiscal de Contrato"));
        // "00 - Nenhum" stores null.
        ASSERT_TRUE(f.cds().locate(QStringLiteral("CODIGO"), db::Value(201)));
        f.carregarCampos();
        f.alterar();
        f.setTexto(QStringLiteral("CODIGO_TCE"), QStringLiteral("00 - Nenhum (Deixar vazio)"));
        ASSERT_TRUE(f.confirmar());
        EXPECT_EQ(
            valor(QStringLiteral("SELECT COALESCE(CODIGO_TCE, 'nulo') FROM MODELO_RTF WHERE CODIGO = 201")),
            QStringLiteral("nulo"));
    }
    // The bidding form: its models and those without a family; the list from the court table.
    FrmParamDocumento f(*m_dm, false);
    // With false, the form shows two rows, including 102 but not 201. Its CODIGO_TCE list comes
    // from the court table folder: four items, the fourth being "03 - HOMOLOGACAO".
    f.pastaTribunal = pastaTribunal();
    f.FormShow();
    EXPECT_EQ(f.cds().recordCount(), 2);
    EXPECT_TRUE(f.cds().locate(QStringLiteral("CODIGO"), db::Value(102)));
    EXPECT_FALSE(f.cds().locate(QStringLiteral("CODIGO"), db::Value(201)));
    ASSERT_EQ(lista(f, "CODIGO_TCE")->count(), 4);
    EXPECT_EQ(lista(f, "CODIGO_TCE")->itemText(3), QStringLiteral("03 - HOMOLOGACAO"));
    ASSERT_TRUE(f.cds().locate(QStringLiteral("CODIGO"), db::Value(102)));
    f.carregarCampos();
    f.alterar();
    f.setTexto(QStringLiteral("CODIGO_TCE"), QStringLiteral("03 - HOMOLOGACAO"));
    // Only the number before the hyphen is stored, so "13- ..." stores 13 and the read-back is
    // "3|13".
    f.setTexto(QStringLiteral("SITUACAOTCE"), QStringLiteral("13- Reabertura de Licitação Suspensa"));
    ASSERT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();
    EXPECT_EQ(
        valor(QStringLiteral("SELECT CODIGO_TCE || '|' || SITUACAOTCE FROM MODELO_RTF WHERE CODIGO = 102")),
        QStringLiteral("3|13"));
}

// Each listed column is visible with a bold, centred title, DD_NUMERO is titled "Nº Sequencial
// Doc.", and the status bar follows the grid in the layout.
TEST_F(Documentos, GridTitlesBoldAndCentredWithAStatusBarBelow)
{
    FrmDocumentosDiversos f(*m_dm);
    f.pastaTribunal = pastaTribunal();
    f.FormShow();
    ASSERT_NE(f.barraStatus(), nullptr);
    EXPECT_EQ(f.layout()->indexOf(f.barraStatus()), f.layout()->indexOf(f.grade()) + 1);
    const QAbstractItemModel* m = f.grade()->model();
    for (const char* coluna : {"CODIGO", "DD_NUMERO", "TDD_CODIGO", "DDP_NOMEARQPDF", "NRO_PERIODO"}) {
        SCOPED_TRACE(coluna);
        const int i = f.cds().fieldIndex(QString::fromLatin1(coluna));
        ASSERT_GE(i, 0);
        EXPECT_FALSE(f.grade()->isColumnHidden(i));
        EXPECT_TRUE(m->headerData(i, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        EXPECT_EQ(m->headerData(i, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
                  Qt::AlignCenter);
    }
    EXPECT_EQ(m->headerData(f.cds().fieldIndex(QStringLiteral("DD_NUMERO")), Qt::Horizontal).toString(),
              QStringLiteral("Nº Sequencial Doc."));
    // Registers without one keep the grid down to the bottom bar.
    FrmRegistro outro(*m_dm, descritorDecretoLegislativo());
    // A FrmRegistro built from the decree descriptor has no status bar, neither returned by
    // barraStatus nor as a child widget.
    EXPECT_EQ(outro.barraStatus(), nullptr);
    EXPECT_EQ(outro.findChild<QStatusBar*>(), nullptr);
}

// Each form gets a row by CODIGO and the values to change. For the bidding form the stored codes
// are then read back as "2|12".
TEST_F(Documentos, ModelFormsPassTheAlterarHarness)
{
    {
        SCOPED_TRACE("contrato");
        FrmParamDocumento f(*m_dm, true);
        registrostest::rodarHarnessAlterar(
            f, {{QStringLiteral("CODIGO"), QStringLiteral("202")}},
            {{QStringLiteral("CODIGO_TCE"), QStringLiteral("10 - Apostilamento")}});
    }
    SCOPED_TRACE("licitacao");
    FrmParamDocumento f(*m_dm, false);
    f.pastaTribunal = pastaTribunal();
    registrostest::rodarHarnessAlterar(
        f, {{QStringLiteral("CODIGO"), QStringLiteral("101")}},
        {{QStringLiteral("CODIGO_TCE"), QStringLiteral("02 - ATA")},
         {QStringLiteral("SITUACAOTCE"), QStringLiteral("12- Adesão à ata de registro de preço")}});
    EXPECT_EQ(
        valor(QStringLiteral("SELECT CODIGO_TCE || '|' || SITUACAOTCE FROM MODELO_RTF WHERE CODIGO = 101")),
        QStringLiteral("2|12"));
}

// fechar during an edit drops the typed 08 without a message and rereads the models. Two rows
// remain, the current row is still 202, and it now holds the 5 set by the UPDATE, shown as its
// item.
TEST_F(Documentos, ModelFecharReadsTheModelsAgainKeepingTheFamily)
{
    port::RecordingMessageService msgs;
    FrmParamDocumento f(*m_dm, true);
    f.FormShow();
    ASSERT_TRUE(f.cds().locate(QStringLiteral("CODIGO"), db::Value(202)));
    f.carregarCampos();
    f.alterar();
    f.setTexto(QStringLiteral("CODIGO_TCE"), QStringLiteral("08 - Fiscal de Contrato"));
    // Another user sets the model meanwhile: Fechar shows the model as the database holds it.
    executarSql("UPDATE MODELO_RTF SET CODIGO_TCE = 5 WHERE CODIGO = 202");
    f.fechar();
    EXPECT_FALSE(f.emEdicao());
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(u'|').toStdString();
    EXPECT_EQ(f.cds().recordCount(), 2);
    EXPECT_EQ(f.cds().value(QStringLiteral("CODIGO")).toInt(), 202);
    EXPECT_EQ(f.cds().value(QStringLiteral("CODIGO_TCE")).toInt(), 5);
    EXPECT_EQ(f.texto(QStringLiteral("CODIGO_TCE")),
              QStringLiteral("05 - Publicação de Contrato de Anulação"));
    // The database still holds 5, so fechar wrote nothing.
    EXPECT_EQ(valor(QStringLiteral("SELECT CODIGO_TCE FROM MODELO_RTF WHERE CODIGO = 202")),
              QStringLiteral("5"));
}

} // namespace
