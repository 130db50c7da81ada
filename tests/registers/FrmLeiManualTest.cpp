/*
 * Tests the law register form and the free functions it uses: field-exit helpers, court file
 * names, attaching and viewing files, importing laws, checking that a law exists and building the
 * natures list. The Leis fixture mostly drives the form through its methods. The LeisUtf8 fixture
 * opens a database with a UTF8 character set and drives the real window with mouse clicks and keys
 * through QTest. There, a text that another program stored must be shown and kept byte for byte,
 * and a pasted text of the same kind must be stored exactly.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "Base.h"
#include "support/PrintQt.h"
#include "HarnessRegistro.h"
#include "registers/Anexos.h"
#include "registers/FrmLeiManual.h"

using namespace registers;

namespace {

class Leis : public registrostest::BaseRegistros {};

TEST_F(Leis, FieldExits)
{
    // The number exit drops a leading minus sign, and the year exit pads to four digits: "19"
    // gives "0019".
    EXPECT_EQ(saidaNumeroLei(QStringLiteral("-12")), QStringLiteral("12"));
    EXPECT_EQ(saidaAnoLei(QStringLiteral("19")), QStringLiteral("0019"));
    EXPECT_EQ(saidaAnoLei(QStringLiteral("2019")), QStringLiteral("2019"));
}

TEST_F(Leis, CourtNameAndAttachmentBytesUnchanged)
{
    // Prefix, then year and month, then the number padded to five digits. A six-digit number is
    // kept whole, and empty parts become zeros.
    EXPECT_EQ(nomeArquivoTce(QStringLiteral("LEI_"), QStringLiteral("2019"), QStringLiteral("04"),
                             QStringLiteral("123")),
              QStringLiteral("LEI_201904_00123.PDF"));
    EXPECT_EQ(nomeArquivoTce(QStringLiteral("LEI_"), QStringLiteral("2019"), QStringLiteral("04"),
                             QStringLiteral("123456")),
              QStringLiteral("LEI_201904_123456.PDF"));
    EXPECT_EQ(nomeArquivoTce(QStringLiteral("RESPPA_"), {}, {}, {}),
              QStringLiteral("RESPPA_000000_00000.PDF"));

    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("lei.pdf"));
    // A file with a NUL and bytes past ASCII: its bytes counted from the literal (less its own NUL).
    static constexpr char kPdf[] = "%PDF-1.4\x00\xff\x80\r\n fim";
    const QByteArray bytes(kPdf, sizeof kPdf - 1);
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    port::RecordingMessageService msgs;
    FrmLeiManual f(*m_dm);
    f.FormShow();
    f.incluir();
    f.setTexto(QStringLiteral("EMPRESA"), QStringLiteral("1"));
    f.setTexto(QStringLiteral("LEI_NUMERO"), QStringLiteral("123"));
    f.setTexto(QStringLiteral("lei_ano"), QStringLiteral("2019"));
    f.setTexto(QStringLiteral("ESFERA"), QStringLiteral("1-Federal"));
    f.setTexto(QStringLiteral("NATUREZA"), QStringLiteral("01-Lei Ordinária"));
    f.setTexto(QStringLiteral("DATAAPROVACAO"), QStringLiteral("20/04/2019"));
    f.setTexto(QStringLiteral("LEI_ALTERA"), QStringLiteral("N"));
    f.setTexto(QStringLiteral("LEI_DATAPUBLICACAO"), QStringLiteral("21/04/2019"));
    f.setTexto(QStringLiteral("DATACADASTRO"), QStringLiteral("22/04/2019"));
    // An empty path stands for a cancelled file dialog: the call returns false and leaves the type
    // field NULL.
    EXPECT_FALSE(anexarArquivo(f.cds(), QString(), QStringLiteral("X"))); // a cancelled dialog ends it
    EXPECT_TRUE(f.cds().isNull(QStringLiteral("TPARQDIGITAL")));
    // The month is taken from characters 3 and 4 of the approval date: "20/04/2019" gives "04".
    const QString nome = nomeArquivoTce(QStringLiteral("LEI_"), f.texto(QStringLiteral("lei_ano")),
                                        f.texto(QStringLiteral("DATAAPROVACAO")).mid(3, 2),
                                        f.texto(QStringLiteral("LEI_NUMERO")));
    f.setTexto(QStringLiteral("NOME_ARQDIGITAL_TCE"), nome);
    ASSERT_TRUE(anexarArquivo(f.cds(), arquivo, nome));
    ASSERT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString(); // federal: no medium needed
    f.FormShow();
    ASSERT_EQ(f.cds().recordCount(), 1);
    EXPECT_EQ(f.cds().value(QStringLiteral("ARQDIGITAL")).toBytes(), bytes);
    EXPECT_EQ(f.cds().value(QStringLiteral("TPARQDIGITAL")).toString(), QStringLiteral("PDF"));
    EXPECT_EQ(f.cds().value(QStringLiteral("NOME_ARQDIGITAL_TCE")).toString(),
              QStringLiteral("LEI_201904_00123.PDF"));

    QTemporaryDir pasta;
    // Writes the stored attachment into the given folder and returns the file's path. Reading it
    // back must give the bytes that were attached.
    const QString vista = visualizarAnexo(f.cds(), pasta.path() + u'/', false);
    ASSERT_FALSE(vista.isEmpty());
    QFile lido(vista);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_EQ(lido.readAll(), bytes);
}

// A new law whose number the database's generator gives to a law already stored (one a script
// stored with its own number): Confirmar keeps the form's text and adds the cause in Portuguese.
// The failed try used that number; a refusal of another kind then keeps the form's text alone,
// and the corrected law saves.
TEST_F(Leis, ASaveOnAKeyAlreadyStoredTellsItsCause)
{
    // GEN_ID with an increment of 0 reads the generator without advancing it. This row therefore
    // takes the code the next generated value will have, and the form's first save collides with
    // it.
    executarSql("INSERT INTO VUVAD_LEI (CODIGO, EMPRESA, LEI_NUMERO, LEI_ANO, ESFERA, NATUREZA, DATACADASTRO) "
                "SELECT GEN_ID(GEN_VUVAD_LEI, 0) + 1, 1, 76, 2019, '1-Federal', '01', '2019-04-01' "
                "FROM RDB$DATABASE");
    const QString contagem = QStringLiteral("SELECT COUNT(*) FROM VUVAD_LEI WHERE LEI_NUMERO = 77");
    port::RecordingMessageService msgs;
    FrmLeiManual f(*m_dm);
    // Answers the entity chooser with no choice, so no dialog opens during the clicks.
    f.escolherEntidade = [] { return std::optional<QString>(); };
    f.show();
    // Clicks and keys are only delivered once the window is actually exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QTest::mouseClick(f.botao(QStringLiteral("Incluir")), Qt::LeftButton);
    ASSERT_TRUE(f.emEdicao());
    const std::pair<const char*, const char*> digitados[] = {
        {"EMPRESA", "1"},
        {"LEI_NUMERO", "77"},
        {"lei_ano", "2019"},
        {"DATAAPROVACAO", "20042019"},
        {"LEI_DATAPUBLICACAO", "21042019"},
        {"LEI_VEICCOMUNICACAO", "DIARIO OFICIAL"},
        {"DATACADASTRO", "22042019"},
    };
    // A click at the field's right end, then the keys.
    auto digitar = [&f](const QString& coluna, const QString& teclas) {
        auto* e = qobject_cast<QLineEdit*>(f.campo(coluna));
        ASSERT_NE(e, nullptr) << coluna.toStdString();
        // The click puts the cursor at the end of the field, and selectAll makes the keys replace
        // the text. Date fields take digits only, as their masks fill in the slashes.
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() - 4, e->height() / 2));
        e->selectAll();
        QTest::keyClicks(e, teclas);
    };
    for (const auto& [coluna, teclas] : digitados)
        digitar(QString::fromLatin1(coluna), QString::fromLatin1(teclas));
    // The lists' items are chosen, as from their drop-downs.
    f.setTexto(QStringLiteral("ESFERA"), QStringLiteral("3-Municipal"));
    f.setTexto(QStringLiteral("NATUREZA"), QStringLiteral("01-Lei Ordinária"));
    f.setTexto(QStringLiteral("LEI_ALTERA"), QStringLiteral("N"));
    QPushButton* confirmar = f.BtnConfirma();

    msgs.clear();
    QTest::mouseClick(confirmar, Qt::LeftButton);
    // A primary-key refusal is reported with its cause added to the generic error text.
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Erro ao Gravar o Registro!!!\r\r"
                                                       "Violação de Chave Primária! Registro já Existe...")});
    // The form stays in editing, so the typed values survive for the next try.
    ASSERT_TRUE(f.emEdicao());
    EXPECT_EQ(valor(contagem), QStringLiteral("0"));

    // The table's own check refuses this place of publication: no cause is named.
    digitar(QStringLiteral("LEI_VEICCOMUNICACAO"), QStringLiteral("RECUSADO"));
    msgs.clear();
    QTest::mouseClick(confirmar, Qt::LeftButton);
    // Only the generic text appears, with no cause, and the form again stays in editing.
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Erro ao Gravar o Registro!!!")});
    ASSERT_TRUE(f.emEdicao());

    digitar(QStringLiteral("LEI_VEICCOMUNICACAO"), QStringLiteral("DIARIO OFICIAL"));
    msgs.clear();
    QTest::mouseClick(confirmar, Qt::LeftButton);
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Registro Gravado com Sucesso!!!")});
    // The corrected law saves with no further change to its code, leaving one law 77.
    EXPECT_EQ(valor(contagem), QStringLiteral("1"));
}

TEST_F(Leis, ViewWithoutAttachment)
{
    port::RecordingMessageService msgs;
    data::ClientDataSet cds(std::vector<data::FieldDef>{});
    FrmLeiManual f(*m_dm);
    f.FormShow();
    f.incluir();
    // An empty attachment gives an empty path and a message, and no file is written.
    EXPECT_TRUE(visualizarAnexo(f.cds(), QDir::tempPath() + u'/', false).isEmpty());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Não existe anexo para visualizar!")});
}

// Municipal laws require a place of publication; the failed save moves focus to that field.
TEST_F(Leis, MunicipalNeedsPublicationMedium)
{
    port::RecordingMessageService msgs;
    FrmLeiManual f(*m_dm);
    f.FormShow();
    f.incluir();
    f.setTexto(QStringLiteral("DATACADASTRO"), QStringLiteral("22/04/2019"));
    f.setTexto(QStringLiteral("EMPRESA"), QStringLiteral("1"));
    f.setTexto(QStringLiteral("LEI_NUMERO"), QStringLiteral("9"));
    f.setTexto(QStringLiteral("lei_ano"), QStringLiteral("2019"));
    f.setTexto(QStringLiteral("ESFERA"), QStringLiteral("3-Municipal"));
    EXPECT_FALSE(f.confirmar());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Local de Publicação Obrigatório!!!")});
    EXPECT_EQ(f.campoFocado(), QStringLiteral("LEI_VEICCOMUNICACAO"));
}

// importarLeis returns how many laws it added. A second run adds none and leaves the row count
// unchanged, so laws already imported are recognised.
TEST_F(Leis, ImportTakesDigitLawsOnceAndSkipsBadOnes)
{
    port::RecordingMessageService msgs;
    EXPECT_GE(importarLeis(*m_dm), 2);
    EXPECT_EQ(msgs.texts().last(), QStringLiteral("Importação Efetuada com Sucesso!!!"));
    // Law 45 is stored with its list fields as item texts and its approval date as a date value.
    EXPECT_EQ(
        valor(
            "SELECT LEI_ANO || ' ' || ESFERA || ' ' || NATUREZA || ' ' || LEI_ALTERA || ' ' || DATAAPROVACAO "
            "FROM VUVAD_LEI WHERE LEI_NUMERO = 45"),
        QStringLiteral("2019 3-Municipal 5-Outros N 2019-01-05"));
    const QString total = valor("SELECT COUNT(*) FROM VUVAD_LEI");
    EXPECT_EQ(importarLeis(*m_dm), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM VUVAD_LEI"), total);
}

TEST_F(Leis, LawExistenceCheckBindsItsValues)
{
    // The law is stored under entity 2; only number and year are passed to the check.
    executarSql("INSERT INTO VUVAD_LEI (EMPRESA, LEI_NUMERO, LEI_ANO, CODIGO) VALUES (2, 10, 2019, 0)");
    EXPECT_TRUE(leiExiste(*m_dm, QStringLiteral("10"), QStringLiteral("2019")));
    EXPECT_FALSE(leiExiste(*m_dm, QStringLiteral("10"), QStringLiteral("2018")));
    // A number holding quote characters matches nothing, because it is compared as a plain value.
    EXPECT_FALSE(leiExiste(*m_dm, QStringLiteral("10' OR '1'='1"), QStringLiteral("2019")));
}

TEST_F(Leis, NaturesListHasTwoDigitCodesAndShortTexts)
{
    // Items are sorted by code, with the code padded to two digits. Each item is cut to 30
    // characters, so "12-" keeps 27 characters of the description.
    data::ClientDataSet t({data::FieldDef{QStringLiteral("NLEI_CODIGO"), data::FieldType::Integer},
                           data::FieldDef{QStringLiteral("NLEI_DESCRICAO"), data::FieldType::String, 100}});
    t.createDataSet();
    t.appendRecord({db::Value(12), db::Value("Lei Complementar de Diretrizes Orçamentárias Anuais")});
    t.appendRecord({db::Value(1), db::Value("Lei Ordinária")});
    const QStringList itens = naturezasLei(t);
    ASSERT_EQ(itens.size(), 2);
    EXPECT_EQ(itens[0], QStringLiteral("01-Lei Ordinária"));
    EXPECT_EQ(itens[1], QStringLiteral("12-Lei Complementar de Diretri"));
    EXPECT_LE(itens[1].size(), 30);
}

// anexar with an empty path changes neither the court name nor the stored file. With a real file,
// it builds the name from number, year and approval month, and stores the bytes and the type.
TEST_F(Leis, AttachButtonBuildsTheCourtNameAndACancelledDialogChangesNothing)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("texto.pdf"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("abc");
    }
    port::RecordingMessageService msgs;
    FrmLeiManual f(*m_dm);
    f.FormShow();
    f.incluir();
    f.setTexto(QStringLiteral("LEI_NUMERO"), QStringLiteral("123"));
    f.setTexto(QStringLiteral("lei_ano"), QStringLiteral("2019"));
    f.setTexto(QStringLiteral("DATAAPROVACAO"), QStringLiteral("20/04/2019"));
    f.anexar(QString());
    EXPECT_TRUE(f.texto(QStringLiteral("NOME_ARQDIGITAL_TCE")).isEmpty());
    EXPECT_TRUE(f.cds().isNull(QStringLiteral("ARQDIGITAL")));
    f.anexar(arquivo);
    EXPECT_EQ(f.texto(QStringLiteral("NOME_ARQDIGITAL_TCE")), QStringLiteral("LEI_201904_00123.PDF"));
    EXPECT_EQ(f.cds().value(QStringLiteral("TPARQDIGITAL")).toString(), QStringLiteral("PDF"));
    EXPECT_EQ(f.cds().value(QStringLiteral("ARQDIGITAL")).toBytes(), QByteArray("abc"));
}

// On leaving the altered-law year, the law with that number and year is looked up. When none
// exists, a message is shown, the year is cleared and focus returns to the altered-law number.
TEST_F(Leis, AlteredLawNotFoundClearsItsYear)
{
    executarSql("INSERT INTO VUVAD_LEI (EMPRESA, LEI_NUMERO, LEI_ANO, CODIGO) VALUES (1, 10, 2018, 0)");
    port::RecordingMessageService msgs;
    FrmLeiManual f(*m_dm);
    f.FormShow();
    f.incluir();
    f.setTexto(QStringLiteral("LEI_NUMEROALT"), QStringLiteral("10"));
    f.setTexto(QStringLiteral("lei_anoalt"), QStringLiteral("2018"));
    f.saidaAnoAlterado();
    // Law 10 of 2018 exists, so leaving the field is silent.
    EXPECT_TRUE(msgs.texts().isEmpty());
    f.setTexto(QStringLiteral("lei_anoalt"), QStringLiteral("2017"));
    f.saidaAnoAlterado();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Nº e Ano da Lei não encontrado!")});
    EXPECT_TRUE(f.texto(QStringLiteral("lei_anoalt")).isEmpty());
    EXPECT_EQ(f.campoFocado(), QStringLiteral("LEI_NUMEROALT"));
}

// Runs the law form through the shared register harness with a full municipal law.
TEST_F(Leis, HarnessPasses)
{
    FrmLeiManual f(*m_dm);
    registrostest::rodarHarness(
        f, {{QStringLiteral("LEI_NUMERO"), QStringLiteral("123")},
            {QStringLiteral("EMPRESA"), QStringLiteral("1")},
            {QStringLiteral("lei_ano"), QStringLiteral("2019")},
            {QStringLiteral("ESFERA"), QStringLiteral("3-Municipal")},
            {QStringLiteral("NATUREZA"), QStringLiteral("05-Outros")},
            {QStringLiteral("DATAAPROVACAO"), QStringLiteral("20/04/2019")},
            {QStringLiteral("LEI_ALTERA"), QStringLiteral("N")},
            {QStringLiteral("LEI_DATAPUBLICACAO"), QStringLiteral("21/04/2019")},
            {QStringLiteral("LEI_VEICCOMUNICACAO"), QStringLiteral("DIARIO OFICIAL")},
            {QStringLiteral("DATACADASTRO"), QStringLiteral("22/04/2019")},
            {QStringLiteral("LIMLIC_COD"), QStringLiteral("01")},
            {QStringLiteral("NOME_ARQDIGITAL_TCE"), QStringLiteral("LEI_201904_00123.PDF")}});
}

// A city's database that another program made in UTF8, with the register's rows.
class LeisUtf8 : public coretest::ModuloComBanco<LeisUtf8> {
public:
    static constexpr const char* kScript = "tests/registers/registros_data.sql";
    static constexpr const char* kConjunto = "UTF8";

protected:
    // "Diário Oficial ő😀<U+200B>": letters Windows-1252 lacks, a character outside the 16-bit
    // range and one that does not show, as UTF-8 bytes.
    static constexpr const char* kTextoForaHex = "4469C3A172696F204F66696369616C20C591F09F9880E2808B";
    // Turns the hex constant back into its UTF-8 bytes and reads them as a QString, the form in
    // which the window shows the text.
    static QString textoFora() { return QString::fromUtf8(QByteArray::fromHex(kTextoForaHex)); }

    void SetUp() override
    {
        ModuloComBanco::SetUp();
        // A law of entity 1 the program saved, and one of entity 2 whose place of publication
        // another program wrote through its own UTF8 attachment.
        executarSql("INSERT INTO VUVAD_LEI (CODIGO, EMPRESA, LEI_NUMERO, LEI_ANO, ESFERA, NATUREZA, "
                    "DATAAPROVACAO, LEI_ALTERA, LEI_DATAPUBLICACAO, LEI_VEICCOMUNICACAO, DATACADASTRO) "
                    "VALUES (0, 1, 10, 2019, '1-Federal', '01-Lei Ordinária', '2019-03-01', 'N', "
                    "'2019-03-02', 'DIARIO OFICIAL', '2019-03-03')");
        // Inserted with a placeholder place that the next statement overwrites with the exact
        // bytes of the hex constant, cast as UTF8 text.
        executarSql("INSERT INTO VUVAD_LEI (CODIGO, EMPRESA, LEI_NUMERO, LEI_ANO, ESFERA, NATUREZA, "
                    "DATAAPROVACAO, LEI_ALTERA, LEI_DATAPUBLICACAO, LEI_VEICCOMUNICACAO, DATACADASTRO) "
                    "VALUES (0, 2, 20, 2019, '3-Municipal', '01-Lei Ordinária', '2019-04-01', 'N', "
                    "'2019-04-02', 'A', '2019-04-03')");
        executarSql(QStringLiteral("UPDATE VUVAD_LEI SET LEI_VEICCOMUNICACAO = CAST(x'%1' AS VARCHAR(255) "
                                   "CHARACTER SET UTF8) WHERE EMPRESA = 2 AND LEI_NUMERO = 20")
                        .arg(QLatin1String(kTextoForaHex)));
    }

    // Whether the stored place of publication of the law is byte for byte `hex` (UTF-8).
    QString mesmosBytes(int empresa, int numero, const QString& hex)
    {
        // Casting to OCTETS compares raw bytes instead of characters, so the count is "1" only
        // when the stored text matches the hex byte for byte.
        return valor(
            QStringLiteral("SELECT COUNT(*) FROM VUVAD_LEI WHERE EMPRESA = %1 AND LEI_NUMERO = %2 AND "
                           "CAST(LEI_VEICCOMUNICACAO AS VARCHAR(1020) CHARACTER SET OCTETS) = x'%3'")
                .arg(empresa)
                .arg(numero)
                .arg(hex));
    }

    // The grid's row of the law, or -1.
    static int linhaDaLei(FrmLeiManual& f, int empresa, int numero)
    {
        const data::ClientDataSet& cds = f.cds();
        // Linear scan over the grid's records; it matches on entity and number together because
        // numbers can repeat across entities.
        for (int i = 0; i < cds.recordCount(); ++i) {
            const data::RecordView r = cds.recordAt(i);
            if (r.value(QStringLiteral("EMPRESA")).toInt() == empresa &&
                r.value(QStringLiteral("LEI_NUMERO")).toInt() == numero)
                return i;
        }
        return -1;
    }

    // The clerk clicks the law's row in the grid, then Alterar.
    static void alterarLei(FrmLeiManual& f, int empresa, int numero)
    {
        // scrollTo makes the cell visible, so its rectangle is a valid click point. The assertion
        // checks that the click loaded the law into the fields before Alterar is pressed.
        QTableView* grade = f.grade();
        const int linha = linhaDaLei(f, empresa, numero);
        ASSERT_GE(linha, 0);
        const int coluna = f.cds().fieldIndex(QStringLiteral("LEI_NUMERO"));
        const QModelIndex celula = grade->model()->index(linha, coluna);
        grade->scrollTo(celula);
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(celula).center());
        ASSERT_EQ(f.texto(QStringLiteral("LEI_NUMERO")), QString::number(numero));
        QTest::mouseClick(f.botao(QStringLiteral("Alterar")), Qt::LeftButton);
        ASSERT_TRUE(f.emEdicao());
    }

    // Keys typed over a field's text, after a click at its right end.
    static void digitar(FrmLeiManual& f, const QString& coluna, const QString& teclas)
    {
        // Same steps as the lambda in the key test: click at the right end, select all, then type
        // over the text.
        auto* e = qobject_cast<QLineEdit*>(f.campo(coluna));
        ASSERT_NE(e, nullptr) << coluna.toStdString();
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() - 4, e->height() / 2));
        e->selectAll();
        QTest::keyClicks(e, teclas);
    }
};

// The window lists every law, the text another program wrote shown as it is under the window's
// own captions; the clerk alters another field of that law by keys and saves: the date changes,
// the text stays byte for byte what the other program wrote.
TEST_F(LeisUtf8, ALawWithATextTheCodePageLacksIsShownAndKeptWhenAnotherFieldChanges)
{
    port::RecordingMessageService msgs;
    FrmLeiManual f(*m_dm);
    registrostest::mostrarAtiva(f);
    QTableView* grade = f.grade();
    const QAbstractItemModel* modelo = grade->model();

    // The grid shows every law in the table, including the one whose text came from the other
    // program.
    EXPECT_EQ(QString::number(modelo->rowCount()), valor(QStringLiteral("SELECT COUNT(*) FROM VUVAD_LEI")));
    const int linha = linhaDaLei(f, 2, 20);
    ASSERT_GE(linha, 0);
    ASSERT_GE(linhaDaLei(f, 1, 10), 0);
    const int veiculo = f.cds().fieldIndex(QStringLiteral("LEI_VEICCOMUNICACAO"));
    ASSERT_GE(veiculo, 0);
    EXPECT_EQ(modelo->index(linha, veiculo).data(Qt::DisplayRole).toString(), textoFora());
    EXPECT_EQ(modelo->headerData(veiculo, Qt::Horizontal).toString(), QStringLiteral("Local de Publicação"));
    EXPECT_EQ(modelo->headerData(f.cds().fieldIndex(QStringLiteral("EMPRESA")), Qt::Horizontal).toString(),
              QStringLiteral("Entidade"));
    // Every visible column has a caption of its own instead of the raw field name.
    for (int i = 0; i < modelo->columnCount(); ++i)
        if (!grade->isColumnHidden(i)) {
            const QString titulo = modelo->headerData(i, Qt::Horizontal).toString();
            EXPECT_NE(titulo, f.cds().field(i).name);
        }

    alterarLei(f, 2, 20);
    // An assertion inside alterarLei only leaves that helper, so the test checks for it and stops
    // here.
    if (HasFatalFailure())
        return;
    EXPECT_EQ(f.texto(QStringLiteral("LEI_VEICCOMUNICACAO")), textoFora());
    // Only the date is typed; the place-of-publication field is left as loaded.
    digitar(f, QStringLiteral("DATACADASTRO"), QStringLiteral("15052019"));
    msgs.clear();
    QTest::mouseClick(f.BtnConfirma(), Qt::LeftButton);
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Registro Gravado com Sucesso!!!")});
    EXPECT_FALSE(f.emEdicao());

    EXPECT_EQ(
        valor(QStringLiteral("SELECT DATACADASTRO FROM VUVAD_LEI WHERE EMPRESA = 2 AND LEI_NUMERO = 20")),
        QStringLiteral("15/05/2019"));
    // The untouched text was written back byte for byte, not changed by the save of another field.
    EXPECT_EQ(mesmosBytes(2, 20, QLatin1String(kTextoForaHex)), QStringLiteral("1"));
    // No stored place of publication contains a question mark, the character a lossy conversion
    // would leave.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM VUVAD_LEI WHERE LEI_VEICCOMUNICACAO CONTAINING '?'")),
        QStringLiteral("0"));
}

// Such a text pasted into a field of that database is taken and stored exactly.
TEST_F(LeisUtf8, ATextTheCodePageLacksPastedIsStoredExactly)
{
    port::RecordingMessageService msgs;
    FrmLeiManual f(*m_dm);
    registrostest::mostrarAtiva(f);
    alterarLei(f, 1, 10);
    if (HasFatalFailure())
        return;
    auto* e = qobject_cast<QLineEdit*>(f.campo(QStringLiteral("LEI_VEICCOMUNICACAO")));
    ASSERT_NE(e, nullptr);
    QTest::mouseClick(e, Qt::LeftButton);
    e->selectAll();
    // The text goes through the clipboard and Ctrl+V, as a paste by the clerk would.
    QGuiApplication::clipboard()->setText(textoFora());
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e->text(), textoFora());
    msgs.clear();
    QTest::mouseClick(f.BtnConfirma(), Qt::LeftButton);
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Registro Gravado com Sucesso!!!")});
    EXPECT_EQ(mesmosBytes(1, 10, QLatin1String(kTextoForaHex)), QStringLiteral("1"));
}

} // namespace
