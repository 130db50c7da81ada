/*
 * Tests the investment register TFrmRPPSInvest and its documents register TFrmRPPSInvestDoc. The
 * Investimentos fixture relies on the base tables, where type 1 and suppliers 501 to 503 have
 * names. The Anexar fixture builds the documents form with its folders pointing into the test's
 * data directory m_dados, and writes source PDFs there. Tests cover how list items are stored, the
 * investment number checks, the lookup picker injected through escolherConsulta, deletion, the
 * tree code and open year, and attaching a PDF. Attaching copies the file into the notas folder
 * under a name built from the document's date and number.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>

#include "BasePrevidencia.h"
#include "HarnessRegistro.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "port/MessageService.h"
#include "registers/ListaManual.h"
#include "registers/pension/FamiliaPrevidencia.h"
#include "registers/pension/FrmRPPSInvest.h"
#include "registers/pension/FrmRPPSInvestDoc.h"

using namespace registers;

namespace {

class Investimentos : public previdenciatest::BasePrevidencia {};

// List fields are given as item texts such as "2 - Sim em R$". The next test shows they are stored
// as single codes.
const registrostest::Amostra kInvestimento = {
    {QStringLiteral("NUM_INVEST"), QStringLiteral("00042/2019")},
    {QStringLiteral("ENTIDADE"), QStringLiteral("1")},
    {QStringLiteral("MES"), QStringLiteral("03")},
    {QStringLiteral("TIPO"), QStringLiteral("1")},
    {QStringLiteral("CODIF_FUNDO"), QStringLiteral("501")},
    {QStringLiteral("CODIF_FINAN"), QStringLiteral("502")},
    {QStringLiteral("POSSUITAXAINGRESSO"), QStringLiteral("2 - Sim em R$")},
    {QStringLiteral("TIPOTAXAADM"), QStringLiteral("1 - Em percentual")},
    {QStringLiteral("ATIVOEXTERIOR"), QStringLiteral("Não")},
    {QStringLiteral("POSSUIPRAZOCARENCIA"), QStringLiteral("Sim")},
    {QStringLiteral("PRAZOCARENCIA"), QStringLiteral("30")},
    {QStringLiteral("OBSERVACAOCARENCIA"), QStringLiteral("D+30")},
};

TEST_F(Investimentos, PassesTheRegisterHarness)
{
    TFrmRPPSInvest f(*m_dm);
    f.pastaTribunal = pastaTribunal();
    registrostest::rodarHarness(f, kInvestimento);
}

TEST_F(Investimentos, StoresTheCodesOfTheLists)
{
    port::RecordingMessageService msgs;
    TFrmRPPSInvest f(*m_dm);
    f.pastaTribunal = pastaTribunal();
    f.FormShow();
    f.incluir();
    registrostest::preencher(f, kInvestimento);
    ASSERT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();
    // Concatenated, the columns read "21NS00042/2019": 2 from "2 - Sim em R$", 1 from "1 - Em
    // percentual", N from "Não", S from "Sim", then the number.
    EXPECT_EQ(valor(QStringLiteral("SELECT POSSUITAXAINGRESSO || TIPOTAXAADM || ATIVOEXTERIOR || "
                                   "POSSUIPRAZOCARENCIA || NUM_INVEST FROM VUVAD_INVEST")),
              QStringLiteral("21NS00042/2019"));
}

TEST_F(Investimentos, NumberChecks)
{
    struct Caso {
        const char* texto;
        const char* mensagem; // "" = saved
    };
    // An all-zero number, an unpadded number and an empty number are each refused. Only the padded
    // "00042/2019" is saved.
    const Caso casos[] = {
        {"00000/2019", "Campo Numero do Investimento Inválido!"},
        {"123/2019", "Campo Numero do Investimento Inválido!"},
        {"", "Campo Numero do Investimento Obrigatório!"},
        {"00042/2019", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        port::RecordingMessageService msgs;
        TFrmRPPSInvest f(*m_dm);
        f.pastaTribunal = pastaTribunal();
        f.FormShow();
        f.incluir();
        registrostest::preencher(f, kInvestimento);
        f.setTexto(QStringLiteral("NUM_INVEST"), QString::fromLatin1(c.texto));
        const bool salvo = f.confirmar();
        EXPECT_EQ(salvo, *c.mensagem == 0);
        // A refused save leaves the insert open, so fechar closes the form before the next case
        // creates a new one.
        if (!salvo) {
            EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(f.campoFocado(), QStringLiteral("NUM_INVEST"));
            f.fechar();
        }
    }
    // Of the four attempts only the valid one reached the table.
    EXPECT_EQ(valor(QStringLiteral("SELECT NUM_INVEST FROM VUVAD_INVEST")), QStringLiteral("00042/2019"));

    // Leaving the field with a bad number warns and keeps the focus there.
    port::RecordingMessageService msgs;
    TFrmRPPSInvest f(*m_dm);
    f.FormShow();
    f.incluir();
    f.setTexto(QStringLiteral("NUM_INVEST"), QStringLiteral("00000/2019"));
    // The exit handler runs the same validity check as confirmar, and keeps the focus on the
    // field.
    f.saidaNumero();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Campo Numero do Investimento Inválido!")});
    EXPECT_EQ(f.campoFocado(), QStringLiteral("NUM_INVEST"));
}

TEST_F(Investimentos, UnknownTypeOpensItsPickerAndMovesToTheFund)
{
    port::RecordingMessageService msgs;
    TFrmRPPSInvest f(*m_dm);
    f.pastaTribunal = pastaTribunal();
    QStringList titulos;
    // Records the title of each picker opened, and always answers type "4".
    f.escolherConsulta = [&titulos](const Consulta& c) -> std::optional<QString> {
        titulos << c.titulo;
        return QStringLiteral("4");
    };
    f.FormShow();
    f.incluir();
    f.setTexto(QStringLiteral("TIPO"), QStringLiteral("1"));
    f.saidaConsulta(QStringLiteral("TIPO"));
    // Type 1 exists in its table, so leaving the field opens no picker.
    EXPECT_TRUE(titulos.isEmpty()); // a code of the table
    f.setTexto(QStringLiteral("TIPO"), QStringLiteral("9"));
    f.saidaConsulta(QStringLiteral("TIPO"));
    EXPECT_EQ(titulos, QStringList{QStringLiteral("T.I. TIPO DE INVESTIMENTO")});
    // The unknown type 9 opens the type picker once. Its answer replaces the field, and the focus
    // moves to CODIF_FUNDO.
    EXPECT_EQ(f.texto(QStringLiteral("TIPO")), QStringLiteral("4"));
    EXPECT_EQ(f.campoFocado(), QStringLiteral("CODIF_FUNDO"));
    // A supplier of another type typed by hand is accepted.
    titulos.clear();
    f.setTexto(QStringLiteral("CODIF_FUNDO"), QStringLiteral("503"));
    f.saidaConsulta(QStringLiteral("CODIF_FUNDO"));
    EXPECT_TRUE(titulos.isEmpty());
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST_F(Investimentos, DeleteRemovesThatRowOnly)
{
    executarSql(QStringLiteral("INSERT INTO VUVAD_INVEST (CODIGO, ENTIDADE, MES, NUM_INVEST) "
                               "VALUES (1, 1, '03', '00001/2019')"));
    executarSql(QStringLiteral("INSERT INTO VUVAD_INVEST (CODIGO, ENTIDADE, MES, NUM_INVEST) "
                               "VALUES (2, 1, '03', '00002/2019')"));
    executarSql(
        QStringLiteral("INSERT INTO VUVAD_INVEST_DOC (CODIGO, CODIGOINVEST, NUMDOC) VALUES (1, 1, '7')"));
    port::RecordingMessageService msgs;
    TFrmRPPSInvest f(*m_dm);
    // acharLinha places the form on the row with that number before the delete.
    ASSERT_TRUE(registrostest::acharLinha(f, {{QStringLiteral("NUM_INVEST"), QStringLiteral("00001/2019")}}));
    msgs.queueAnswer(port::MsgButton::Yes);
    f.excluir();
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(CODIGO) FROM VUVAD_INVEST")), QStringLiteral("2"));
    // The document row that points to investment 1 is left in place.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM VUVAD_INVEST_DOC")), QStringLiteral("1"));
}

TEST_F(Investimentos, TreeCodeOpensTheRegister)
{
    const auto registros = registrosDoPrograma(*m_dm, [] { return QString(); });
    EXPECT_EQ(registros.count(QStringLiteral("18.01")), 1u);
    // The open year taken from the base data is 2019.
    EXPECT_EQ(exercicioAberto(*m_dm), 2019);
}

// The investment documents register and its attach step.
class Anexar : public previdenciatest::BasePrevidencia {
protected:
    // Both folders are set before FormShow. pastaDados is a callback returning the test's
    // temporary directory.
    std::unique_ptr<TFrmRPPSInvestDoc> documentos()
    {
        auto f = std::make_unique<TFrmRPPSInvestDoc>(*m_dm);
        f->pastaTribunal = pastaTribunal();
        f->pastaDados = [this] { return m_dados.path(); };
        f->FormShow();
        return f;
    }
    // Each call overwrites the same origem.pdf in the data directory and returns its path. Open
    // and write results are not checked.
    QString pdf(const QByteArray& bytes)
    {
        const QString caminho = m_dados.filePath(QStringLiteral("origem.pdf"));
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return caminho;
    }
    // Returns an empty array when the file cannot be opened, so a missing copy fails the
    // comparison instead of throwing.
    static QByteArray ler(const QString& caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(Anexar, DocumentsPassTheRegisterHarness)
{
    executarSql(QStringLiteral(
        "INSERT INTO VUVAD_INVEST (CODIGO, ENTIDADE, NUM_INVEST) VALUES (7, 1, '00007/2019')"));
    auto f = documentos();
    registrostest::rodarHarness(*f, {{QStringLiteral("NUMDOC"), QStringLiteral("12")},
                                     {QStringLiteral("CODIGOINVEST"), QStringLiteral("7")},
                                     {QStringLiteral("TIPODOC"), QStringLiteral("005 - OUTRO DOCUMENTO")},
                                     {QStringLiteral("DATADOC"), QStringLiteral("05/03/2019")},
                                     {QStringLiteral("NOMEARQ"), QStringLiteral("INVDOC_201903_00012.PDF")}});
}

TEST_F(Anexar, TypeListStoresTheCodeOfTheItem)
{
    executarSql(
        QStringLiteral("INSERT INTO VUVAD_INVEST_DOC (CODIGO, CODIGOINVEST, TIPODOC, DATADOC, NUMDOC) "
                       "VALUES (1, 7, 5, '2019-03-05', '1')"));
    executarSql(
        QStringLiteral("INSERT INTO VUVAD_INVEST_DOC (CODIGO, CODIGOINVEST, TIPODOC, DATADOC, NUMDOC) "
                       "VALUES (2, 7, 0, '2019-03-05', '2')"));
    port::RecordingMessageService msgs;
    auto f = documentos();
    ASSERT_TRUE(registrostest::acharLinha(*f, {{QStringLiteral("NUMDOC"), QStringLiteral("1")}}));
    // The stored code 5 is shown as its whole list item.
    EXPECT_EQ(f->texto(QStringLiteral("TIPODOC")), QStringLiteral("005 - OUTRO DOCUMENTO"));
    f->alterar();
    f->setTexto(QStringLiteral("TIPODOC"), QStringLiteral("002 - OUTRAS JUSTIFICATIVAS"));
    ASSERT_TRUE(f->confirmar()) << msgs.texts().join(u'|').toStdString();
    // Picking "002 - OUTRAS JUSTIFICATIVAS" stores only its code, 2.
    EXPECT_EQ(valor(QStringLiteral("SELECT TIPODOC FROM VUVAD_INVEST_DOC WHERE CODIGO = 1")),
              QStringLiteral("2"));
    // A row of a code the list lacks keeps it through a save.
    ASSERT_TRUE(registrostest::acharLinha(*f, {{QStringLiteral("NUMDOC"), QStringLiteral("2")}}));
    f->alterar();
    ASSERT_TRUE(f->confirmar()) << msgs.texts().join(u'|').toStdString();
    // Code 0 matches no list item, yet saving that row unchanged keeps the 0.
    EXPECT_EQ(valor(QStringLiteral("SELECT TIPODOC FROM VUVAD_INVEST_DOC WHERE CODIGO = 2")),
              QStringLiteral("0"));
}

TEST_F(Anexar, CopiesIntoNotasUnderTheGeneratedName)
{
    port::RecordingMessageService msgs;
    auto doc = documentos();
    TFrmRPPSInvestDoc& f = *doc;
    // The length is passed explicitly, so the embedded NUL byte does not end the array and the
    // copy is compared byte for byte.
    const QByteArray bytes("%PDF-1.4\x00\xff\x80 doc", 16);
    const QString origem = pdf(bytes);

    // Browse look: nothing happens.
    EXPECT_FALSE(f.anexarArquivo(origem));
    f.incluir();
    // Cancelled dialog, then an empty number (after the choice).
    EXPECT_FALSE(f.anexarArquivo({}));
    EXPECT_TRUE(msgs.texts().isEmpty());
    // The number is checked only after a file was chosen. The check fails with a message, focus on
    // NUMDOC, and nothing copied into notas.
    EXPECT_FALSE(f.anexarArquivo(origem));
    EXPECT_EQ(msgs.texts(),
              QStringList{QStringLiteral("Necessário informar o Numero do Documento primeiramente.")});
    EXPECT_EQ(f.campoFocado(), QStringLiteral("NUMDOC"));
    EXPECT_TRUE(QDir(pastaNotas()).isEmpty());

    msgs.clear();
    f.setTexto(QStringLiteral("NUMDOC"), QStringLiteral("12"));
    EXPECT_FALSE(f.anexarArquivo(origem));
    EXPECT_EQ(msgs.texts(),
              QStringList{QStringLiteral("Necessário informar a Data do Documento primeiramente.")});

    msgs.clear();
    f.setTexto(QStringLiteral("DATADOC"), QStringLiteral("05/03/2019"));
    // The name is INVDOC_ plus the year and month of DATADOC, plus the number padded to five
    // digits. So 05/03/2019 and 12 give INVDOC_201903_00012.PDF.
    ASSERT_TRUE(f.anexarArquivo(origem));
    EXPECT_EQ(f.texto(QStringLiteral("NOMEARQ")), QStringLiteral("INVDOC_201903_00012.PDF"));
    EXPECT_EQ(ler(pastaNotas() + QStringLiteral("INVDOC_201903_00012.PDF")), bytes);
    // A second attach replaces it; the very file already there is kept.
    ASSERT_TRUE(f.anexarArquivo(pdf("%PDF novo")));
    EXPECT_EQ(ler(pastaNotas() + QStringLiteral("INVDOC_201903_00012.PDF")), QByteArray("%PDF novo"));
    // Attaching the notas file itself, under the same name, must not empty it. Its content stays
    // "%PDF novo".
    ASSERT_TRUE(f.anexarArquivo(pastaNotas() + QStringLiteral("INVDOC_201903_00012.PDF")));
    EXPECT_EQ(ler(pastaNotas() + QStringLiteral("INVDOC_201903_00012.PDF")), QByteArray("%PDF novo"));

    // More than five digits: refused, the name kept.
    f.setTexto(QStringLiteral("NUMDOC"), QStringLiteral("123456"));
    EXPECT_FALSE(f.anexarArquivo(origem));
    EXPECT_EQ(msgs.texts().last(), QStringLiteral("O Numero do Documento deve ter no máximo 5 dígitos!"));
    EXPECT_EQ(f.texto(QStringLiteral("NOMEARQ")), QStringLiteral("INVDOC_201903_00012.PDF"));
    // The successful attaches since the last clear produced no messages, so the digit warning is
    // the only one.
    EXPECT_TRUE(msgs.texts().size() == 1);
}

TEST_F(Anexar, NotasThatIsAPlainFileWarnsAndKeepsTheName)
{
    port::RecordingMessageService msgs;
    auto doc = documentos();
    TFrmRPPSInvestDoc& f = *doc;
    f.incluir();
    f.setTexto(QStringLiteral("NUMDOC"), QStringLiteral("12"));
    f.setTexto(QStringLiteral("DATADOC"), QStringLiteral("05/03/2019"));
    f.setTexto(QStringLiteral("NOMEARQ"), QStringLiteral("ANTIGO.PDF"));
    const QString arquivoNotas = m_dados.filePath(QStringLiteral("NOTASARQ"));
    // Creating a plain file where the notas folder should be makes the copy fail.
    QFile(arquivoNotas).open(QIODevice::WriteOnly);
    // The trailing slash is needed because a file name is appended directly to pastaNotas.
    f.pastaNotas = arquivoNotas + u'/';
    EXPECT_FALSE(f.anexarArquivo(pdf("%PDF")));
    EXPECT_EQ(msgs.texts(),
              QStringList{QStringLiteral("Não foi possível copiar o arquivo para a pasta NOTAS!")});
    // A failed copy leaves the earlier file name in place.
    EXPECT_EQ(f.texto(QStringLiteral("NOMEARQ")), QStringLiteral("ANTIGO.PDF"));
}

} // namespace

namespace {

TEST_F(Investimentos, LabelsFollowTheCurrentRowWithoutOpeningASearch)
{
    executarSql(
        QStringLiteral("INSERT INTO VUVAD_INVEST (CODIGO, ENTIDADE, MES, NUM_INVEST, TIPO, CODIF_FUNDO, "
                       "CODIF_FINAN) VALUES (1, 1, '03', '00001/2019', 1, 501, 503)"));
    executarSql(
        QStringLiteral("INSERT INTO VUVAD_INVEST (CODIGO, ENTIDADE, MES, NUM_INVEST, TIPO, CODIF_FUNDO) "
                       "VALUES (2, 1, '03', '00002/2019', 9, 999)"));
    port::RecordingMessageService msgs;
    TFrmRPPSInvest f(*m_dm);
    f.pastaTribunal = pastaTribunal();
    int buscas = 0;
    // Counts every picker that opens. Moving between rows must open none.
    f.escolherConsulta = [&buscas](const Consulta&) -> std::optional<QString> {
        ++buscas;
        return std::nullopt;
    };
    ASSERT_TRUE(registrostest::acharLinha(f, {{QStringLiteral("NUM_INVEST"), QStringLiteral("00001/2019")}}));
    // The labels show the names of the current row's codes, read from their tables.
    EXPECT_EQ(f.rotuloConsulta(QStringLiteral("TIPO"))->text(), QStringLiteral("FUNDO DE RENDA FIXA"));
    EXPECT_EQ(f.rotuloConsulta(QStringLiteral("CODIF_FUNDO"))->text(), QStringLiteral("BANCO DO FUNDO SA"));
    EXPECT_EQ(f.rotuloConsulta(QStringLiteral("CODIF_FINAN"))->text(), QStringLiteral("PAPELARIA CENTRAL"));
    // A row whose codes the tables lack: empty labels, no search.
    ASSERT_TRUE(registrostest::acharLinha(f, {{QStringLiteral("NUM_INVEST"), QStringLiteral("00002/2019")}}));
    // Row 2's type 9 and fund 999 are not in their tables, and its CODIF_FINAN is null. All three
    // labels are empty, and no picker or message appears.
    EXPECT_TRUE(f.rotuloConsulta(QStringLiteral("TIPO"))->text().isEmpty());
    EXPECT_TRUE(f.rotuloConsulta(QStringLiteral("CODIF_FUNDO"))->text().isEmpty());
    EXPECT_TRUE(f.rotuloConsulta(QStringLiteral("CODIF_FINAN"))->text().isEmpty());
    EXPECT_EQ(buscas, 0);
    EXPECT_TRUE(msgs.texts().isEmpty());
}

} // namespace
