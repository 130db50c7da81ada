/*
 * Exercises FrmRespAtiv, the form for periods in which a person holds a responsibility, against
 * the shared responsibles fixture. Tests drive the form as a user would. FormShow opens the data,
 * incluir starts a new row, and setTexto and saidaConsulta fill and validate fields. confirmar or
 * excluir then commit, and the results are read back with the valor query helper. The
 * escolherConsulta callback is replaced so pickers can be observed without dialogs. A
 * RecordingMessageService captures message boxes, and queued answers stand in for the user's
 * confirmations.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include "BaseResponsaveis.h"
#include "HarnessRegistro.h"
#include "port/MessageService.h"
#include "registers/FrmRespAtiv.h"
#include "registers/ListaManual.h"

using namespace registers;

namespace {

class Periodos : public registrostest::BaseResponsaveis {
protected:
    // Moves the form to the row whose CODIGO equals codigo and loads it into the fields. Returns
    // false when no such row exists, so callers can stop with ASSERT_TRUE.
    bool irPara(FrmRespAtiv& f, int codigo)
    {
        // FormShow comes first so the data set is open before locate searches it.
        f.FormShow();
        if (!f.cds().locate(QStringLiteral("CODIGO"), db::Value(codigo)))
            return false;
        // Loads the located row into the fields and labels that the tests then read.
        f.carregarCampos();
        return true;
    }
};

TEST_F(Periodos, NewRowStartsAtTheBeginningAndNotAuthorising)
{
    FrmRespAtiv f(*m_dm);
    f.pastaTribunal = pastaTribunal();
    f.FormShow();
    // TIPO_ATIV is locked while browsing and only becomes editable once a new row is being
    // inserted.
    EXPECT_FALSE(f.campo(QStringLiteral("TIPO_ATIV"))->isEnabled());
    f.incluir();
    EXPECT_TRUE(f.campo(QStringLiteral("TIPO_ATIV"))->isEnabled());
    // A new row defaults to Início with ORDENADOR set to NÃO, and focus starts on the person's
    // number.
    EXPECT_EQ(f.texto(QStringLiteral("TIPO_ATIV")), QStringLiteral("Início"));
    EXPECT_EQ(f.texto(QStringLiteral("ORDENADOR")), QStringLiteral("NÃO"));
    EXPECT_EQ(f.campoFocado(), QStringLiteral("PESS_MATRICULA"));
}

TEST_F(Periodos, UnknownPersonOpensThePickerAndTheChoiceFillsNumberAndName)
{
    FrmRespAtiv f(*m_dm);
    f.pastaTribunal = pastaTribunal();
    QStringList abertos;
    // Records which field opened a picker. Only PESS_MATRICULA gets an answer (200); any other
    // picker returns nullopt, as if cancelled.
    f.escolherConsulta = [&](const Consulta& c) -> std::optional<QString> {
        abertos << c.campo;
        return c.campo == u"PESS_MATRICULA" ? std::optional<QString>(QStringLiteral("200")) : std::nullopt;
    };
    f.FormShow();
    f.incluir();
    f.setTexto(QStringLiteral("PESS_MATRICULA"), QStringLiteral("100"));
    // 100 is a known person, so leaving the field fills the name label without opening the picker.
    f.saidaConsulta(QStringLiteral("PESS_MATRICULA"));
    EXPECT_TRUE(abertos.isEmpty());
    EXPECT_EQ(f.rotuloNome()->text(), QStringLiteral("JOSE DA SILVA"));
    f.setTexto(QStringLiteral("PESS_MATRICULA"), QStringLiteral("777"));
    // 777 is not found, so the picker opens once. Its answer 200 replaces the typed number, and
    // that person's name is shown.
    f.saidaConsulta(QStringLiteral("PESS_MATRICULA"));
    EXPECT_EQ(abertos, QStringList{QStringLiteral("PESS_MATRICULA")});
    EXPECT_EQ(f.texto(QStringLiteral("PESS_MATRICULA")), QStringLiteral("200"));
    EXPECT_EQ(f.rotuloNome()->text(), QStringLiteral("ANA SOUZA"));

    // A type the court table lacks opens its picker; cancelling keeps the code, no description.
    f.setTexto(QStringLiteral("TIPO_RESP"), QStringLiteral("09"));
    f.saidaConsulta(QStringLiteral("TIPO_RESP"));
    EXPECT_EQ(abertos.last(), QStringLiteral("TIPO_RESP"));
    EXPECT_EQ(f.texto(QStringLiteral("TIPO_RESP")), QStringLiteral("09"));
    EXPECT_TRUE(f.rotuloTipo()->text().isEmpty());
}

TEST_F(Periodos, LabelsFollowTheCurrentRow)
{
    FrmRespAtiv f(*m_dm);
    f.pastaTribunal = pastaTribunal();
    ASSERT_TRUE(irPara(f, 1));
    EXPECT_EQ(f.rotuloNome()->text(), QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(f.rotuloTipo()->text(), QStringLiteral("Prefeito"));
    EXPECT_EQ(f.rotuloOrgao()->text(), QStringLiteral("CAMARA MUNICIPAL"));
    ASSERT_TRUE(irPara(f, 2));
    EXPECT_EQ(f.rotuloNome()->text(), QStringLiteral("ANA SOUZA"));
    EXPECT_EQ(f.rotuloTipo()->text(), QStringLiteral("Contador"));
    EXPECT_EQ(f.rotuloOrgao()->text(), QStringLiteral("PREFEITURA MUNICIPAL"));
    // Besides the labels, the data set's NOME column also reflects row 2's person.
    EXPECT_EQ(f.cds().value(QStringLiteral("NOME")).toString(), QStringLiteral("ANA SOUZA"));
}

TEST_F(Periodos, ActAttachedIsNamedByThePeriodsMonth)
{
    // The file name embeds DATA_REF as YYYYMM: 10/02/2019 gives 201902, while a blank masked date
    // gives 000000.
    EXPECT_EQ(nomeAtoResponsavel(QStringLiteral("10/02/2019")), QStringLiteral("RESPPA_201902_00000.PDF"));
    EXPECT_EQ(nomeAtoResponsavel(QStringLiteral("  /  /    ")), QStringLiteral("RESPPA_000000_00000.PDF"));

    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("ato qualquer.pdf"));
    // The explicit length 14 keeps the embedded zero byte and the bytes after it, which a plain
    // char-pointer constructor would cut at the zero.
    const QByteArray bytes("%PDF-1.4\x00\xff fim", 14);
    {
        QFile a(arquivo);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        a.write(bytes);
    }
    port::RecordingMessageService msgs;
    FrmRespAtiv f(*m_dm);
    f.pastaTribunal = pastaTribunal();
    f.FormShow();
    f.incluir();
    f.setTexto(QStringLiteral("PESS_MATRICULA"), QStringLiteral("200"));
    f.setTexto(QStringLiteral("TIPO_RESP"), QStringLiteral("02"));
    f.setTexto(QStringLiteral("DATA_REF"), QStringLiteral("10/02/2019"));
    f.setTexto(QStringLiteral("ORG_CODIGO"), QStringLiteral("02"));
    // Attaching names the file from the DATA_REF typed above, not from the chosen file's own name.
    f.anexar(arquivo);
    EXPECT_EQ(f.texto(QStringLiteral("NOME_ARQDIGITAL_TCE")), QStringLiteral("RESPPA_201902_00000.PDF"));
    ASSERT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT NOME_ARQDIGITAL_TCE || '|' || TPARQDIGITAL FROM VUVAD_RESPATIV"
                                   " WHERE DATA_REF = '2019-02-10'")),
              QStringLiteral("RESPPA_201902_00000.PDF|PDF"));
    // The stored content must have the file's full length, including the bytes after the zero.
    EXPECT_EQ(valor(QStringLiteral(
                  "SELECT OCTET_LENGTH(ARQDIGITAL) FROM VUVAD_RESPATIV WHERE DATA_REF = '2019-02-10'")),
              QString::number(bytes.size()));
}

TEST_F(Periodos, PeriodNamedByDebtBalancesIsNotDeleted)
{
    port::RecordingMessageService msgs;
    FrmRespAtiv f(*m_dm);
    f.pastaTribunal = pastaTribunal();
    ASSERT_TRUE(irPara(f, 1));
    // The queued Yes answers the delete confirmation, so any later message is the form's reaction
    // to that choice.
    msgs.queueAnswer(port::MsgButton::Yes);
    f.excluir();
    // Row 1 is referenced by debt balances. The confirmation plus a Dependência warning make
    // exactly two messages, and the row stays.
    ASSERT_EQ(msgs.messages().size(), 2);
    EXPECT_EQ(msgs.messages().at(1).caption, QStringLiteral("Dependência"));
    EXPECT_TRUE(msgs.messages().at(1).text.startsWith(
        QStringLiteral("Existem registros para excluir no Menu Saldo Dívida.")));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM VUVAD_RESPATIV WHERE CODIGO = 1")),
              QStringLiteral("1"));

    // Row 2 has no such dependency, so the same steps delete it and report success.
    ASSERT_TRUE(irPara(f, 2));
    msgs.clear();
    msgs.queueAnswer(port::MsgButton::Yes);
    f.excluir();
    EXPECT_EQ(msgs.texts().last(), QStringLiteral("Registro Excluído com Sucesso!!!"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM VUVAD_RESPATIV WHERE CODIGO = 2")),
              QStringLiteral("0"));
}

TEST_F(Periodos, DeleteRefusedByTheDatabaseIsReportedAndKeepsTheRow)
{
    port::RecordingMessageService msgs;
    FrmRespAtiv f(*m_dm);
    f.pastaTribunal = pastaTribunal();
    // For row 3 the database refuses the delete. The error is shown, the row survives, and the
    // data set can still locate it.
    ASSERT_TRUE(irPara(f, 3));
    msgs.queueAnswer(port::MsgButton::Yes);
    f.excluir();
    EXPECT_EQ(msgs.texts().last(), QStringLiteral("Erro ao Excluir o Registro!!!"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM VUVAD_RESPATIV WHERE CODIGO = 3")),
              QStringLiteral("1"));
    EXPECT_TRUE(f.cds().locate(QStringLiteral("CODIGO"), db::Value(3)));
}

TEST_F(Periodos, HarnessPassesAndTreeCodeOpensIt)
{
    FrmRespAtiv f(*m_dm);
    f.pastaTribunal = pastaTribunal();
    registrostest::rodarHarness(
        f, {{QStringLiteral("DATA_REF"), QStringLiteral("15/06/2019")},
            {QStringLiteral("PESS_MATRICULA"), QStringLiteral("200")},
            {QStringLiteral("TIPO_RESP"), QStringLiteral("01")},
            {QStringLiteral("TIPO_ATIV"), QStringLiteral("Permanece")},
            {QStringLiteral("ORDENADOR"), QStringLiteral("SIM")},
            {QStringLiteral("ORG_CODIGO"), QStringLiteral("01")},
            {QStringLiteral("NOME_ARQDIGITAL_TCE"), QStringLiteral("RESPPA_201906_00000.PDF")}});
    // A count of exactly 1 means each listed tree code is registered once among the program's
    // registers.
    const auto r = registrosDoPrograma(*m_dm, [] { return QString(); });
    for (const char* codigo : {"11.01", "11.02", "11.03", "11.05"})
        EXPECT_EQ(r.count(QString::fromLatin1(codigo)), 1u) << codigo;
}

} // namespace
