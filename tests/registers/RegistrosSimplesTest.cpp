/*
 * Tests for the simple register windows of the "Lançamento Manual" tree (estimate, non-official
 * bank, risks, legislative decree, consortium, documents), each built over the fixture's database
 * handle `m_dm` and, where it reads court tables, pointed at the fixture's court folder. A shared
 * harness is run on each with one row of typed values, and then single tests pin what each
 * register does on opening, on a refused save and on a save. A `port::RecordingMessageService` is
 * created before the window in each test, and its `texts()` and `messages()` are what the
 * assertions read. The file also checks that court tables fill lists by code, that tree codes map
 * to registers, and that Enter and arrow keys move the focus.
 */
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QPushButton>

#include "BaseRegistrosDiversos.h"
#include "HarnessRegistro.h"
#include "core/TabelaTribunal.h"
#include "port/MessageService.h"
#include "registers/FrmBcoNOficial.h"
#include "registers/FrmConsorcio.h"
#include "registers/FrmDecretoLegislativo.h"
#include "registers/FrmDocumentosDiversos.h"
#include "registers/FrmEstimativa.h"
#include "registers/FrmLdoRisco.h"
#include "registers/ListaManual.h"
#include "registers/ListaTribunal.h"
#include "support/FixtureDb.h"

using namespace registers;

namespace {

// Empty fixture: `m_dm`, `pastaTribunal()` and the one-value query helper `valor()` all come from
// `BaseRegistrosDiversos`.
class RegistrosSimples : public registrostest::BaseRegistrosDiversos {};

// Each register lives in its own braces, so its window is destroyed before the next one is built,
// and `SCOPED_TRACE` names it in any failure. The bank, decree and consortium windows are given no
// court folder.
TEST_F(RegistrosSimples, EveryRegisterPassesTheHarness)
{
    {
        SCOPED_TRACE("estimativa");
        FrmEstimativa f(*m_dm);
        f.pastaTribunal = pastaTribunal();
        // Pairs of column name and text to type. TIPO is given by its caption, as the clerk would
        // pick it from the list.
        registrostest::rodarHarness(f, {{QStringLiteral("ATO"), QStringLiteral("LEI 9/2019 ART. 2")},
                                        {QStringLiteral("ENTIDADE"), QStringLiteral("1")},
                                        {QStringLiteral("DATA"), QStringLiteral("10/03/2019")},
                                        {QStringLiteral("TIPO"), QStringLiteral("RENUNCIA DE RECEITA")}});
    }
    {
        SCOPED_TRACE("banco");
        FrmBcoNOficial f(*m_dm);
        registrostest::rodarHarness(f, {{QStringLiteral("MESANO"), QStringLiteral("99/2019")},
                                        {QStringLiteral("CODIGO_BANCO"), QStringLiteral("748")},
                                        {QStringLiteral("LEI_NUMERO"), QStringLiteral("45")},
                                        {QStringLiteral("EMPRESA"), QStringLiteral("1")},
                                        {QStringLiteral("ANOLEI"), QStringLiteral("2019")}});
    }
    {
        SCOPED_TRACE("riscos");
        FrmLdoRisco f(*m_dm);
        f.pastaTribunal = pastaTribunal();
        registrostest::rodarHarness(
            f, {{QStringLiteral("PASSIVO"), QStringLiteral("ACAO TRABALHISTA")},
                {QStringLiteral("LEI"), QStringLiteral("12/2018")},
                {QStringLiteral("TIPO"), QStringLiteral("AVAIS")},
                {QStringLiteral("VALOR"), QStringLiteral("1234,56")},
                {QStringLiteral("PROVIDENCIA"), QStringLiteral("RESERVA DE CONTINGENCIA")}});
    }
    {
        SCOPED_TRACE("decreto");
        FrmRegistro f(*m_dm, descritorDecretoLegislativo());
        registrostest::rodarHarness(
            f, {{QStringLiteral("ANO"), QStringLiteral("2018")},
                {QStringLiteral("ENTIDADE"), QStringLiteral("1")},
                {QStringLiteral("DATA"), QStringLiteral("15/05/2019")},
                {QStringLiteral("COD_DECISAO"), QStringLiteral("2 - Decisão favorável a decisão do TCE")},
                {QStringLiteral("COD_JULGAMENTO"), QStringLiteral("1 - Contas Reprovadas")}});
    }
    {
        SCOPED_TRACE("consorcio");
        FrmConsorcio f(*m_dm);
        registrostest::rodarHarness(f, {{QStringLiteral("CODIGOMUNICIPIO"), QStringLiteral("510340")},
                                        {QStringLiteral("EMPRESA"), QStringLiteral("1")},
                                        {QStringLiteral("DATAINICIO"), QStringLiteral("01/01/2019")},
                                        {QStringLiteral("DATAFIM"), QStringLiteral("31/12/2019")}});
    }
}

// The fixture holds two estimates, and the window is expected to show the newest key first.
TEST_F(RegistrosSimples, EstimateStartsWithoutDeclarationSavesWithoutTypeNewestFirst)
{
    port::RecordingMessageService msgs;
    FrmEstimativa f(*m_dm);
    f.pastaTribunal = pastaTribunal();
    f.FormShow();
    // Newest key first; the declaration box follows the row.
    ASSERT_EQ(f.cds().recordCount(), 2);
    EXPECT_EQ(f.texto(QStringLiteral("ATO")), QStringLiteral("DECRETO 2/2019"));
    EXPECT_FALSE(f.declaracao()->isChecked());
    // Once the cursor moves, the fields are reloaded from the new current row before the box and
    // TIPO are read back.
    f.cds().next();
    f.carregarCampos();
    EXPECT_TRUE(f.declaracao()->isChecked());
    EXPECT_EQ(f.texto(QStringLiteral("TIPO")), QStringLiteral("AUMENTO DE DESPESA"));

    f.incluir();
    EXPECT_FALSE(f.declaracao()->isChecked());
    // A new row starts with DECLARACAO as "N" in the dataset before anything is typed.
    EXPECT_EQ(f.cds().value(QStringLiteral("DECLARACAO")).toString(), QStringLiteral("N"));
    f.setTexto(QStringLiteral("ENTIDADE"), QStringLiteral("1"));
    f.setTexto(QStringLiteral("DATA"), QStringLiteral("20/03/2019"));
    f.setTexto(QStringLiteral("ATO"), QStringLiteral("DECRETO 3/2019"));
    ASSERT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();
    // COALESCE turns a NULL TIPO into -1, so "N|-1" shows that the unticked box stored "N" and
    // that no type was stored at all.
    EXPECT_EQ(valor(QStringLiteral("SELECT DECLARACAO || '|' || COALESCE(TIPO, -1) FROM VUVAD_LRF_ESTIMATIVA "
                                   "WHERE ATO = 'DECRETO 3/2019'")),
              QStringLiteral("N|-1"));
    // Read again after the save: the new row heads the list and stays current.
    f.cds().first();
    // After the save the dataset is read again, and the new row must be first in it.
    EXPECT_EQ(f.cds().value(QStringLiteral("ATO")).toString(), QStringLiteral("DECRETO 3/2019"));

    // A ticked box stores "S".
    f.alterar();
    // Ticking the box during Alterar must write "S" on the next save.
    f.declaracao()->setChecked(true);
    ASSERT_TRUE(f.confirmar());
    EXPECT_EQ(
        valor(QStringLiteral("SELECT DECLARACAO FROM VUVAD_LRF_ESTIMATIVA WHERE ATO = 'DECRETO 3/2019'")),
        QStringLiteral("S"));
}

TEST_F(RegistrosSimples, EstimateTypesAreEmptyWithoutTheCourtTable)
{
    // The type table is deleted before the window opens, so its list cannot be filled.
    QFile::remove(pastaTribunal() + QStringLiteral("TIPO_IMPACTO_LRF.XML"));
    port::RecordingMessageService msgs;
    FrmEstimativa f(*m_dm);
    f.pastaTribunal = pastaTribunal();
    f.FormShow();
    // The clerk is told which table is missing and where it was looked for.
    EXPECT_EQ(msgs.texts(), QStringList{core::mensagemTabelaAusente(pastaTribunal(),
                                                                    QStringLiteral("TIPO_IMPACTO_LRF.XML"))});
    // Both rows still load even though the court table is missing.
    EXPECT_EQ(f.cds().recordCount(), 2);
    // The stored code is still shown, so a save keeps it.
    EXPECT_EQ(f.texto(QStringLiteral("TIPO")), QStringLiteral("2"));
}

TEST_F(RegistrosSimples, BankChecksTheLawBeforeTheEntityAndSpeaksInPlainMessages)
{
    port::RecordingMessageService msgs;
    FrmBcoNOficial f(*m_dm);
    f.FormShow();
    // The bank register only takes new rows, so Alterar must not be visible.
    EXPECT_FALSE(f.botao(QStringLiteral("Alterar"))->isVisibleTo(&f));
    f.incluir();
    // "00/2019" is the budget period, and law 10 of 2019 is one the fixture's laws lack, while law
    // 45 is later accepted. With the entity also blank, the single message must be about the law,
    // so the law is checked first.
    f.setTexto(QStringLiteral("MESANO"), QStringLiteral("00/2019"));
    f.setTexto(QStringLiteral("CODIGO_BANCO"), QStringLiteral("748"));
    f.setTexto(QStringLiteral("LEI_NUMERO"), QStringLiteral("10"));
    f.setTexto(QStringLiteral("ANOLEI"), QStringLiteral("2019"));
    msgs.clear();
    EXPECT_FALSE(f.confirmar());
    ASSERT_EQ(msgs.messages().size(), 1);
    EXPECT_EQ(msgs.messages().front().text,
              QStringLiteral("Campo de LEI e Ano da Lei não existem no cadastro de LEIS!!!"));
    EXPECT_EQ(msgs.messages().front().icon, port::MsgIcon::Error);
    // The refused law check must move the focus back to the law number.
    EXPECT_EQ(f.campoFocado(), QStringLiteral("LEI_NUMERO"));

    // With a known law, the next refusal is the entity, shown as a warning under "Atenção" instead
    // of an error.
    f.setTexto(QStringLiteral("LEI_NUMERO"), QStringLiteral("45"));
    msgs.clear();
    EXPECT_FALSE(f.confirmar());
    ASSERT_EQ(msgs.messages().size(), 1);
    EXPECT_EQ(msgs.messages().front().text, QStringLiteral("Informe a Entidade!!!"));
    EXPECT_EQ(msgs.messages().front().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(msgs.messages().front().icon, port::MsgIcon::Warning);

    // The budget period (00) and, below, the initial load (99) both save.
    f.setTexto(QStringLiteral("EMPRESA"), QStringLiteral("1"));
    msgs.clear();
    ASSERT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();
    f.incluir();
    // Month "99" stands for the initial load, and it must save like the budget period.
    f.setTexto(QStringLiteral("MESANO"), QStringLiteral("99/2019"));
    f.setTexto(QStringLiteral("CODIGO_BANCO"), QStringLiteral("748"));
    f.setTexto(QStringLiteral("LEI_NUMERO"), QStringLiteral("45"));
    f.setTexto(QStringLiteral("EMPRESA"), QStringLiteral("1"));
    f.setTexto(QStringLiteral("ANOLEI"), QStringLiteral("2019"));
    msgs.clear();
    ASSERT_TRUE(f.confirmar());
    // A successful save shows exactly one message, with no icon.
    ASSERT_EQ(msgs.messages().size(), 1);
    EXPECT_EQ(msgs.messages().front().text, QStringLiteral("Registro Gravado com Sucesso!!!"));
    EXPECT_EQ(msgs.messages().front().icon, port::MsgIcon::None);
    // The database's LIST aggregate joins the ordered MESANO values, so both rows must exist,
    // "00/2019" before "99/2019".
    EXPECT_EQ(valor(QStringLiteral(
                  "SELECT LIST(MESANO, ',') FROM (SELECT MESANO FROM VUVAD_BCONOF ORDER BY MESANO)")),
              QStringLiteral("00/2019,99/2019"));
}

TEST_F(RegistrosSimples, EmptyRiskRowSavesWithItsKeyAlone)
{
    port::RecordingMessageService msgs;
    FrmLdoRisco f(*m_dm);
    f.pastaTribunal = pastaTribunal();
    f.FormShow();
    // Confirmar straight after Incluir, with nothing typed: the risk register needs no field.
    f.incluir();
    ASSERT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Registro Gravado com Sucesso!!!")});
    // Exactly one row may have a positive key with every other column NULL.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM VUVAD_LDORISCO WHERE CODIGO > 0 AND LEI IS NULL AND "
                             "TIPO IS NULL AND PASSIVO IS NULL AND VALOR IS NULL AND PROVIDENCIA IS NULL")),
        QStringLiteral("1"));
    // Read again: the row has its database key.
    EXPECT_GT(f.cds().value(QStringLiteral("CODIGO")).toInt(), 0);
}

TEST_F(RegistrosSimples, DatesShowingOnlyTheirMaskAreEmpty)
{
    port::RecordingMessageService msgs;
    // One case per register: how to build its window, which date column is left blank, and the
    // message its refusal must show.
    struct Caso {
        const char* nome;
        std::function<std::unique_ptr<FrmRegistro>()> criar;
        const char* data;
        QString mensagem;
    };
    const Caso casos[] = {
        {"decreto", [this] { return std::make_unique<FrmRegistro>(*m_dm, descritorDecretoLegislativo()); },
         "DATA", QStringLiteral("Campo Data Obrigatório!!!")},
        {"consorcio", [this] { return std::make_unique<FrmConsorcio>(*m_dm); }, "DATAFIM",
         QStringLiteral("Campo Data Fim Obrigatório!!!")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto f = c.criar();
        f->FormShow();
        f->incluir();
        // One list covers the required fields of both registers, so only the date under test is
        // missing.
        for (const auto& [coluna, texto] :
             std::initializer_list<std::pair<const char*, const char*>>{{"ENTIDADE", "1"},
                                                                        {"EMPRESA", "1"},
                                                                        {"ANO", "2018"},
                                                                        {"CODIGOMUNICIPIO", "510340"},
                                                                        {"DATAINICIO", "01/01/2019"}})
            f->setTexto(QString::fromLatin1(coluna), QString::fromLatin1(texto));
        f->setTexto(QStringLiteral("COD_DECISAO"), QStringLiteral("1 - Decisão contrária a decisão do TCE"));
        f->setTexto(QStringLiteral("COD_JULGAMENTO"), QStringLiteral("2 - Contas Aprovadas"));
        // "  /  /    " is the date mask with no digits in it. It must count as empty, refuse the
        // save and leave the focus on that date.
        f->setTexto(QString::fromLatin1(c.data), QStringLiteral("  /  /    "));
        msgs.clear();
        EXPECT_FALSE(f->confirmar());
        EXPECT_EQ(msgs.texts(), QStringList{c.mensagem});
        EXPECT_EQ(f->campoFocado(), QString::fromLatin1(c.data));
    }
}

TEST_F(RegistrosSimples, DecreeListsStoreOneAndTwo)
{
    port::RecordingMessageService msgs;
    FrmRegistro f(*m_dm, descritorDecretoLegislativo());
    f.FormShow();
    f.incluir();
    f.setTexto(QStringLiteral("ENTIDADE"), QStringLiteral("1"));
    f.setTexto(QStringLiteral("ANO"), QStringLiteral("2018"));
    f.setTexto(QStringLiteral("DATA"), QStringLiteral("15/05/2019"));
    // Lists take their caption text, and the leading numbers are what must reach the database, as
    // "1|2" below.
    f.setTexto(QStringLiteral("COD_DECISAO"), QStringLiteral("1 - Decisão contrária a decisão do TCE"));
    f.setTexto(QStringLiteral("COD_JULGAMENTO"), QStringLiteral("2 - Contas Aprovadas"));
    ASSERT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COD_DECISAO || '|' || COD_JULGAMENTO FROM VUVAD_DECRETO_LEGISLATIVO")),
        QStringLiteral("1|2"));
}

// Reads the demo installation's court tables straight from the source tree;
// `coretest::aplicacao()` runs before any widget is built.
TEST(ListaTribunal, DemoCourtTablesFillTheListsByCode)
{
    coretest::aplicacao();
    const QString demo = testsupport::FixtureDb::sourceDir() + QStringLiteral("/scripts/demo/");
    struct Caso {
        const char* arquivo;
        const char* coluna;
        const char* codigo;
    };
    const Caso casos[] = {{"TIPO_IMPACTO_LRF.XML", "TIMPLRF_CODIGO", "3"},
                          {"TIPO_PASSIVO_CONTINGENTE.XML", "TPC_CODIGO", "4"},
                          {"TIPO_DOCUMENTO_DIVERSO.XML", "TDD_CODIGO", "107"},
                          {"LOCAL_PUBLICACAO.XML", "LCPUBL_CODIGO", "2"},
                          {"PROC_LICIT_TIPO_DOCUMENTO.XML", "PLICTDOC_CODIGO", "13"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        QComboBox lista;
        // The caption lambda returns "item" for every row, so only the codes are checked.
        // `itemDoCodigo` must find each case's code at an index of zero or more.
        ASSERT_TRUE(
            preencherListaTribunal(lista, demo, QString::fromLatin1(c.arquivo), QString::fromLatin1(c.coluna),
                                   [](const data::ClientDataSet&) { return QStringLiteral("item"); }));
        EXPECT_GE(itemDoCodigo(lista, QString::fromLatin1(c.codigo)), 0);
    }
    // A missing table leaves the list empty and is passed on for the register's window to tell.
    QComboBox lista;
    // A leftover item proves that the list is cleared even when the table is missing and the call
    // throws `core::TabelaTribunalAusente`.
    lista.addItem(QStringLiteral("antigo"));
    EXPECT_THROW(preencherListaTribunal(lista, demo, QStringLiteral("NAO_EXISTE.XML"), QStringLiteral("X"),
                                        [](const data::ClientDataSet&) { return QString(); }),
                 core::TabelaTribunalAusente);
    EXPECT_EQ(lista.count(), 0);
}

TEST_F(RegistrosSimples, TreeCodesOpenTheRegisters)
{
    // The map from tree code to register factory must hold each listed code exactly once; the
    // empty court folder does not matter here.
    const auto r = registrosDoPrograma(*m_dm, [] { return QString(); });
    for (const char* codigo : {"02.03", "03.00", "04.00", "13.00", "15.01", "15.02", "15.03", "22.00"})
        EXPECT_EQ(r.count(QString::fromLatin1(codigo)), 1u) << codigo;
}

TEST_F(RegistrosSimples, EnterAndArrowsMoveTheFocusOnlyFromTheFieldsThatHaveThem)
{
    using Fabrica = std::function<std::unique_ptr<FrmRegistro>(core::TDM&)>;
    const Fabrica risco = [](core::TDM& dm) { return std::make_unique<FrmLdoRisco>(dm); };
    const Fabrica documentos = [](core::TDM& dm) { return std::make_unique<FrmDocumentosDiversos>(dm); };
    const Fabrica decreto = [](core::TDM& dm) {
        return std::make_unique<FrmRegistro>(dm, descritorDecretoLegislativo());
    };
    // Each case names a window factory, a field, a key sent to it, and whether the focus must
    // leave that field.
    struct Caso {
        const char* nome;
        Fabrica criar;
        const char* campo;
        int tecla;
        bool move;
    };
    const Caso casos[] = {
        {"risco: Lei", risco, "LEI", Qt::Key_Return, false},
        {"risco: Passivo", risco, "PASSIVO", Qt::Key_Down, false},
        {"documentos: PDF", documentos, "DD_NOMEARQPDF", Qt::Key_Return, true},
        {"documentos: comprovante", documentos, "DDP_NOMEARQPDF", Qt::Key_Up, true},
        {"documentos: sequencial", documentos, "DD_NUMERO", Qt::Key_Return, false},
        {"decreto: every field", decreto, "ANO", Qt::Key_Return, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::unique_ptr<FrmRegistro> f = c.criar(*m_dm);
        f->pastaTribunal = pastaTribunal();
        // The window is shown, activated and given a pass of the event loop so that `setFocus` can
        // take effect.
        f->show();
        f->activateWindow();
        QCoreApplication::processEvents();
        f->incluir();
        QWidget* campo = f->campo(QString::fromLatin1(c.campo));
        ASSERT_NE(campo, nullptr);
        campo->setFocus();
        QCoreApplication::processEvents();
        // Precondition: the field really holds the focus before the key is sent, so a focus change
        // afterwards comes from the key.
        ASSERT_EQ(QApplication::focusWidget(), campo);
        QKeyEvent tecla(QEvent::KeyPress, c.tecla, Qt::NoModifier);
        // `sendEvent` hands the key to the field directly. The focus leaving the field is what
        // counts as a move, for Return as for Up and Down.
        QCoreApplication::sendEvent(campo, &tecla);
        EXPECT_EQ(QApplication::focusWidget() != campo, c.move);
        f->fechar();
        f->fechar();
    }
}

} // namespace
