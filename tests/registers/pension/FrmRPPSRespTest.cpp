/*
 * Tests the pension responsible-person register and four annual registers. The responsible-person
 * tests cover the certificate rules: a "Não" preset on insert, a required validity date when the
 * answer is "Sim", attach naming from ANO, MES and NUMDOC, and "Não" clearing the certificate
 * columns on save. The annual registers are built from descriptors through the generic
 * FrmRegistro, in a parameterised suite over indices 0 to 3. The key and panel tests use a shown
 * window and compare the focused or enabled widgets after each action.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QToolButton>

#include <functional>

#include "BasePrevidencia.h"
#include "HarnessRegistro.h"
#include "port/MessageService.h"
#include "registers/pension/FrmRPPSResp.h"
#include "registers/pension/RegistrosAnuais.h"

using namespace registers;

namespace {

// Plain fixture; all setup comes from the pension base.
class Responsaveis : public previdenciatest::BasePrevidencia {};

// Sample responsible row. NOMEARQ follows ANO 2019, MES 05 and NUMDOC 31 padded to five digits.
const registrostest::Amostra kResponsavel = {
    {QStringLiteral("PESS_MATRICULA"), QStringLiteral("M-31")},
    {QStringLiteral("ENTIDADE"), QStringLiteral("1")},
    {QStringLiteral("MES"), QStringLiteral("05")},
    {QStringLiteral("ANO"), QStringLiteral("2019")},
    {QStringLiteral("POSSUICERT"), QStringLiteral("Sim")},
    {QStringLiteral("CODIF"), QStringLiteral("501")},
    {QStringLiteral("DATAVALCERT"), QStringLiteral("31/12/2020")},
    {QStringLiteral("NUMDOC"), QStringLiteral("31")},
    {QStringLiteral("NOMEARQ"), QStringLiteral("RESPINV_201905_00031.PDF")},
};

TEST_F(Responsaveis, PassesTheRegisterHarness)
{
    TFrmRPPSResp f(*m_dm);
    f.pastaTribunal = pastaTribunal();
    registrostest::rodarHarness(f, kResponsavel);
}

// Validation, attach and clearing run in order on one form, each stage starting from the state the
// previous one left.
TEST_F(Responsaveis, CertificateRules)
{
    port::RecordingMessageService msgs;
    TFrmRPPSResp f(*m_dm);
    f.pastaDados = [this] { return m_dados.path(); };
    f.FormShow();
    f.incluir();
    EXPECT_EQ(f.texto(QStringLiteral("POSSUICERT")), QStringLiteral("Não")); // preset
    registrostest::preencher(f, kResponsavel);
    // Blanking the validity after a "Sim" fill makes confirmar refuse with one message and move
    // focus to DATAVALCERT.
    f.setTexto(QStringLiteral("DATAVALCERT"), {});
    EXPECT_FALSE(f.confirmar());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Validade do Certificado Obrigatório!")});
    EXPECT_EQ(f.campoFocado(), QStringLiteral("DATAVALCERT"));

    // The attach asks for the validity first, then names the PDF after year and month.
    msgs.clear();
    QFile origem(m_dados.filePath(QStringLiteral("cert.pdf")));
    ASSERT_TRUE(origem.open(QIODevice::WriteOnly));
    origem.write("%PDF");
    origem.close();
    // With the validity still blank the attach is refused, and its message names the document
    // date.
    EXPECT_FALSE(f.anexarArquivo(origem.fileName()));
    EXPECT_EQ(msgs.texts(),
              QStringList{QStringLiteral("Necessário informar a Data do Documento primeiramente.")});
    f.setTexto(QStringLiteral("DATAVALCERT"), QStringLiteral("31/12/2020"));
    // NOMEARQ is emptied so the value checked next comes from the attach, not from the sample.
    f.setTexto(QStringLiteral("NOMEARQ"), {});
    ASSERT_TRUE(f.anexarArquivo(origem.fileName()));
    EXPECT_EQ(f.texto(QStringLiteral("NOMEARQ")), QStringLiteral("RESPINV_201905_00031.PDF"));
    EXPECT_TRUE(QFile::exists(pastaNotas() + QStringLiteral("RESPINV_201905_00031.PDF")));
    ASSERT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();

    // "Não" clears the validity, the number, the name and the institution.
    ASSERT_TRUE(registrostest::acharLinha(f, kResponsavel));
    f.alterar();
    f.setTexto(QStringLiteral("POSSUICERT"), QStringLiteral("Não"));
    ASSERT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();
    // COALESCE turns null columns into empty text, so "N||||" means POSSUICERT stored as N and the
    // other four columns empty or null.
    EXPECT_EQ(valor(QStringLiteral("SELECT POSSUICERT || '|' || COALESCE(CODIF, '') || '|' || "
                                   "COALESCE(DATAVALCERT, '') || '|' || COALESCE(NUMDOC, '') || '|' || "
                                   "COALESCE(NOMEARQ, '') FROM VUVAD_RPPS_RESP")),
              QStringLiteral("N||||"));

    // Without a year, after the certificate: "Ano Obrigatório!".
    msgs.clear();
    // ENTIDADE and MES are set but ANO is not, and POSSUICERT keeps its "Não" preset, so the
    // year's message is the only one.
    f.incluir();
    f.setTexto(QStringLiteral("ENTIDADE"), QStringLiteral("1"));
    f.setTexto(QStringLiteral("MES"), QStringLiteral("05"));
    EXPECT_FALSE(f.confirmar());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Ano Obrigatório!")});
}

// One annual register: a label for traces, the descriptor factory handed to FrmRegistro, its table
// and a sample of its fields.
struct CasoAnual {
    const char* nome;
    DescritorRegistro (*descritor)();
    const char* tabela;
    registrostest::Amostra amostra;
};

// The parameter indexes casoAnual's table, so the Range below must match the table's four entries.
class Anuais : public previdenciatest::BasePrevidencia, public ::testing::WithParamInterface<int> {};

// Returns the case for an index from a static array built once. The index must stay within 0..3.
const CasoAnual& casoAnual(int i)
{
    static const CasoAnual casos[] = {
        {"Adm",
         &descritorRPPSAdm,
         "VUVAD_RPPS_DESPESAS_ADM",
         {{QStringLiteral("BASE_CALCULO"), QStringLiteral("1")},
          {QStringLiteral("EMPRESA"), QStringLiteral("1")},
          {QStringLiteral("VALOR"), QStringLiteral("1500,5")}}},
        {"Rentab",
         &descritorRPPSRentab,
         "VUVAD_RPPS_RENTABTOTAL",
         {{QStringLiteral("PERCMETA"), QStringLiteral("6,5")},
          {QStringLiteral("EMPRESA"), QStringLiteral("1")},
          {QStringLiteral("PERCMETALIQ"), QStringLiteral("5,25")},
          {QStringLiteral("PERCRENTAB"), QStringLiteral("-1,5")}}},
        {"Devido",
         &descritorRPPSDevido,
         "VUVAD_RPPS_DEVIDO",
         {{QStringLiteral("VALOR"), QStringLiteral("100,25")},
          {QStringLiteral("EMPRESA"), QStringLiteral("1")},
          {QStringLiteral("MES"), QStringLiteral("2")},
          {QStringLiteral("TIPO_CONTRIBUICAO"), QStringLiteral("2-Contribuição Previdenciária Patronal")}}},
        {"Pago",
         &descritorRPPSPago,
         "VUVAD_RPPS_PAGO",
         {{QStringLiteral("VALORPRINCIPAL"), QStringLiteral("100,25")},
          {QStringLiteral("EMPRESA"), QStringLiteral("1")},
          {QStringLiteral("MES"), QStringLiteral("2")},
          {QStringLiteral("MESPAGTO"), QStringLiteral("3")},
          {QStringLiteral("VALORJUROS"), QStringLiteral("1,5")},
          {QStringLiteral("TIPO_CONTRIBUICAO"),
           QStringLiteral("3-Contribuição Previdenciária Alíquota Suplementar")}}},
    };
    return casos[i];
}

// After the harness, the test saves a row, sets EXERCICIO to 2018 directly in SQL, then reloads
// and saves the row again. A single "2019" from LIST shows there is one row and that it was
// restamped.
TEST_P(Anuais, PassTheHarnessAndStampTheOpenExercise)
{
    const CasoAnual& c = casoAnual(GetParam());
    SCOPED_TRACE(c.nome);
    FrmRegistro f(*m_dm, c.descritor());
    f.pastaTribunal = pastaTribunal();
    registrostest::rodarHarness(f, c.amostra);

    // A row of another year is stamped with the open database's exercise when saved.
    port::RecordingMessageService msgs;
    f.incluir();
    registrostest::preencher(f, c.amostra);
    ASSERT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();
    executarSql(QStringLiteral("UPDATE %1 SET EXERCICIO = 2018").arg(QString::fromLatin1(c.tabela)));
    ASSERT_TRUE(registrostest::acharLinha(f, c.amostra));
    f.alterar();
    ASSERT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(EXERCICIO) FROM %1").arg(QString::fromLatin1(c.tabela))),
              QStringLiteral("2019"));
}

// Range excludes its end, so this yields indices 0 to 3, one instance per case in casoAnual.
INSTANTIATE_TEST_SUITE_P(Registros, Anuais, ::testing::Range(0, 4));

// With "Sim" set so the certificate fields are enabled, Return or Enter moves focus off the
// entity, month, year, registration, institution and validity fields. Every arrow case stays put,
// and Return leaves focus on POSSUICERT and NUMDOC.
TEST_F(Responsaveis, EnterAloneMovesOnFromItsFields)
{
    port::RecordingMessageService msgs;
    TFrmRPPSResp f(*m_dm);
    f.pastaDados = [this] { return m_dados.path(); };
    f.show();
    f.activateWindow();
    f.FormShow();
    f.incluir();
    f.setTexto(QStringLiteral("POSSUICERT"), QStringLiteral("Sim"));
    QCoreApplication::processEvents();
    struct Caso {
        const char* coluna;
        int tecla;
        bool move;
    };
    const Caso casos[] = {
        {"ENTIDADE", Qt::Key_Return, true},   {"ENTIDADE", Qt::Key_Down, false},
        {"MES", Qt::Key_Return, true},        {"ANO", Qt::Key_Enter, true},
        {"ANO", Qt::Key_Up, false},           {"PESS_MATRICULA", Qt::Key_Return, true},
        {"CODIF", Qt::Key_Return, true},      {"DATAVALCERT", Qt::Key_Return, true},
        {"DATAVALCERT", Qt::Key_Down, false}, {"POSSUICERT", Qt::Key_Return, false},
        {"NUMDOC", Qt::Key_Return, false},    {"NOMEARQ", Qt::Key_Down, false},
    };
    for (const Caso& c : casos) {
        QWidget* campo = f.campo(QString::fromLatin1(c.coluna));
        ASSERT_TRUE(campo->isEnabled()) << c.coluna;
        campo->setFocus();
        QCoreApplication::processEvents();
        // Confirms focus really arrived before the key is sent, so a move check cannot pass on a
        // window that never took focus.
        ASSERT_EQ(QApplication::focusWidget(), campo) << c.coluna;
        QKeyEvent tecla(QEvent::KeyPress, c.tecla, Qt::NoModifier);
        QCoreApplication::sendEvent(campo, &tecla);
        EXPECT_EQ(QApplication::focusWidget() != campo, c.move) << c.coluna << " " << c.tecla;
    }
}

// The four certificate fields and two buttons are enabled only while editing with the answer
// "Sim". Insert starts disabled, "Sim" enables all six and "Não" disables them. After a save they
// are disabled, editing a "Sim" row enables them, and closing disables them again.
TEST_F(Responsaveis, CertificatePanelFollowsTheAnswerInTheEditLookOnly)
{
    port::RecordingMessageService msgs;
    TFrmRPPSResp f(*m_dm);
    f.pastaDados = [this] { return m_dados.path(); };
    f.FormShow();
    // Builds a comma-joined string of the enabled certificate fields, then the enabled LocCODIF
    // and BtnArq buttons, in fixed order. Each step then compares one string.
    auto painel = [&] {
        QStringList usaveis;
        for (const char* c : {"CODIF", "DATAVALCERT", "NUMDOC", "NOMEARQ"})
            if (f.campo(QString::fromLatin1(c))->isEnabled())
                usaveis << QString::fromLatin1(c);
        for (const char* b : {"LocCODIF", "BtnArq"})
            if (f.findChild<QToolButton*>(QString::fromLatin1(b))->isEnabled())
                usaveis << QString::fromLatin1(b);
        return usaveis.join(u',');
    };
    const QString todos = QStringLiteral("CODIF,DATAVALCERT,NUMDOC,NOMEARQ,LocCODIF,BtnArq");
    struct Passo {
        const char* nome;
        std::function<void()> acao;
        QString usaveis;
    };
    // Steps run in order on one form, and each expects the whole enabled set after its action. An
    // empty string means nothing is enabled.
    const Passo passos[] = {
        {"Incluir starts with Não", [&] { f.incluir(); }, QString()},
        {"Sim", [&] { f.setTexto(QStringLiteral("POSSUICERT"), QStringLiteral("Sim")); }, todos},
        {"Não", [&] { f.setTexto(QStringLiteral("POSSUICERT"), QStringLiteral("Não")); }, QString()},
        {"Sim and saved",
         [&] {
             registrostest::preencher(f, kResponsavel);
             // A fatal assertion inside a lambda only returns from the lambda, so a failed save is
             // reported while the remaining steps still run.
             ASSERT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();
         },
         QString()},
        {"Alterar a row with Sim",
         [&] {
             ASSERT_TRUE(registrostest::acharLinha(f, kResponsavel));
             f.alterar();
         },
         todos},
        {"Cancelar", [&] { f.fechar(); }, QString()},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.nome);
        p.acao();
        EXPECT_EQ(painel(), p.usaveis);
    }
    // Nothing is attached while the answer is "Não": the attach button is locked.
    f.alterar();
    f.setTexto(QStringLiteral("POSSUICERT"), QStringLiteral("Não"));
    EXPECT_FALSE(f.findChild<QToolButton*>(QStringLiteral("BtnArq"))->isEnabled());
    f.fechar();
}

} // namespace
