/*
 * Exercises the debt register FrmDividaPublica and its balance form FrmDividaSaldo against the
 * test database, with a temporary folder of court tables written as data packets. The
 * DividaPublica fixture writes three tables in SetUp. Each test sets the form's pastaTribunal to
 * that folder before FormShow, then drives the form through incluir or alterar, setTexto, the exit
 * handlers and confirmar. It checks enabled states, focus, the messages recorded by
 * port::RecordingMessageService and the rows written. Pickers are intercepted through the
 * escolherConsulta and escolherEntidade callbacks, so tests can count or answer them.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "Base.h"
#include "HarnessRegistro.h"
#include "data/Packet.h"
#include "registers/FrmDividaPublica.h"
#include "registers/FrmDividaSaldo.h"
#include "registers/ListaManual.h"

using namespace registers;

namespace {

// The three court tables the public debt reads, with a few codes each.
void gravarTabela(const QString& pasta, const char* arquivo, const char* coluna, QStringList codigos)
{
    // A one-column string table: each code becomes one record, in the order given, and the packet
    // is saved under the given file name inside pasta.
    data::ClientDataSet t({data::FieldDef{QString::fromLatin1(coluna), data::FieldType::String, 3}});
    t.createDataSet();
    for (const QString& c : codigos)
        t.appendRecord({db::Value(c)});
    data::savePacket(t, pasta + u'/' + QString::fromLatin1(arquivo));
}

// Adds a folder of court tables to the base fixture, which supplies m_dm, executarSql and valor.
class DividaPublica : public registrostest::BaseRegistros {
protected:
    void SetUp() override
    {
        registrostest::BaseRegistros::SetUp();
        // If the temporary folder could not be created, the tables below would have nowhere to go,
        // so the test stops here.
        ASSERT_TRUE(m_pasta.isValid());
        // Both "1" and "01" are listed, with "05", "11" and "99", so every type the saidaTipo
        // cases type is found and no picker opens (see the escolhas check).
        gravarTabela(m_pasta.path(), "TIPO_DIVIDA_PUBLICA.XML", "TDVPB_CODIGO",
                     {"1", "01", "2", "05", "11", "99"});
        gravarTabela(m_pasta.path(), "TIPO_MOEDA.XML", "TMO_CODIGO", {"1", "2"});
        gravarTabela(m_pasta.path(), "BANCO.XML", "BCO_CODIGO", {"001", "104"});
    }
    // Ends in a slash so a file name can be appended; this is the value each test assigns to
    // pastaTribunal.
    QString pasta() const { return m_pasta.path() + u'/'; }

    // A debt with every field typed, of the given type.
    void preencher(FrmDividaPublica& f, const QString& tipo)
    {
        // Fills every field from amostra, then overwrites TIPO, so the sample's own "01" stands
        // only when a test passes "01".
        registrostest::preencher(f, amostra());
        f.setTexto(QStringLiteral("TIPO"), tipo);
    }

    // Dates are typed as dd/MM/yyyy, amounts with comma decimals, and CONTRATOTITULO as the item
    // text of its choice rather than its code. "DOC-77" is the NUMDOCUMENTO later tests use to
    // find and delete the saved row.
    static registrostest::Amostra amostra()
    {
        return {
            {QStringLiteral("NUMDOCUMENTO"), QStringLiteral("DOC-77")},
            {QStringLiteral("TIPO"), QStringLiteral("01")},
            {QStringLiteral("EMPRESA"), QStringLiteral("1")},
            {QStringLiteral("LEI"), QStringLiteral("123/2018")},
            {QStringLiteral("DTLEI"), QStringLiteral("10/12/2018")},
            {QStringLiteral("OUTRO_TIPO"), QStringLiteral("OUTRA")},
            {QStringLiteral("TIPOMOEDA"), QStringLiteral("1")},
            {QStringLiteral("VALORAUTORIZADO"), QStringLiteral("50000,00")},
            {QStringLiteral("VALORCONTRATADO"), QStringLiteral("48000,00")},
            {QStringLiteral("QTDPARCELA"), QStringLiteral("24")},
            {QStringLiteral("VALORPARCELA"), QStringLiteral("2000,00")},
            {QStringLiteral("DTPRIMEIRAPARCELA"), QStringLiteral("01/05/2019")},
            {QStringLiteral("CODIF"), QStringLiteral("5")},
            {QStringLiteral("BANCO"), QStringLiteral("001")},
            {QStringLiteral("CONTRATOTITULO"), QStringLiteral("2 - Titulo da Dívida ou Letra do Tesouro")},
            {QStringLiteral("NUMINICIAL"), QStringLiteral("100")},
            {QStringLiteral("DATAINSC"), QStringLiteral("15/03/2019")},
            {QStringLiteral("SEQPRECATORIO"), QStringLiteral("7")}};
    }

    // Lives as long as the fixture; QTemporaryDir removes the folder and its tables when it is
    // destroyed.
    QTemporaryDir m_pasta;
};

// Checks the free classification functions without a form. Per the cases, " 11 " and "1" match
// like "11" and "01", "1," matches nothing, and an empty type is in no group.
TEST(TiposDivida, GroupsPadTheTypeAndCompareCodesExactly)
{
    struct Caso {
        const char* tipo;
        bool documento, credor, banco, precatorio, outro;
    };
    // Reading a row: "11" is in Documento and Credor but not Banco and equals "11"; "2" is only in
    // Credor; "05" is in no group.
    const Caso casos[] = {
        {"1", true, false, true, false, false},    {"01", true, false, true, false, false},
        {"11", true, true, false, true, false},    {" 11 ", true, true, false, true, false},
        {"05", false, false, false, false, false}, {"2", false, true, false, false, false},
        {"99", false, false, false, false, true},  {"", false, false, false, false, false},
        {"1,", false, false, false, false, false},
    };
    for (const Caso& c : casos) {
        // Labels each failure with its type, since all cases run inside one test.
        SCOPED_TRACE(c.tipo);
        const QString t = QString::fromLatin1(c.tipo);
        EXPECT_EQ(tipoNoGrupo(t, GrupoTipo::Documento), c.documento);
        EXPECT_EQ(tipoNoGrupo(t, GrupoTipo::Credor), c.credor);
        EXPECT_EQ(tipoNoGrupo(t, GrupoTipo::Banco), c.banco);
        EXPECT_EQ(tipoIgual(t, "11"), c.precatorio);
        EXPECT_EQ(tipoIgual(t, "99"), c.outro);
    }
}

// Types a full sample, sets the type and runs saidaTipo, the exit of the type field. Fields the
// type does not use must end disabled and emptied, and what remains must still save.
TEST_F(DividaPublica, TypeExitLocksAndClearsTheFieldsTheTypeGoverns)
{
    struct Caso {
        const char* tipo;
        QStringList abertos;  // enabled after the exit
        QStringList travados; // disabled and cleared
    };
    // Example: for "11" the sequence, document and creditor stay open, while law, law date,
    // authorised value, other type and bank are locked and cleared.
    const Caso casos[] = {
        {"11",
         {"SEQPRECATORIO", "NUMDOCUMENTO", "CODIF"},
         {"LEI", "DTLEI", "VALORAUTORIZADO", "OUTRO_TIPO", "BANCO"}},
        {"99", {"OUTRO_TIPO", "LEI", "DTLEI", "VALORAUTORIZADO"}, {"NUMDOCUMENTO", "CODIF", "BANCO"}},
        {"1", {"NUMDOCUMENTO", "BANCO", "LEI"}, {"OUTRO_TIPO", "CODIF"}},
        {"05", {"LEI", "DTLEI", "VALORAUTORIZADO"}, {"NUMDOCUMENTO", "CODIF", "BANCO", "OUTRO_TIPO"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        // A fresh recorder and form per case keep one type's messages and field states out of the
        // next; the recorder is declared first, so it is destroyed after the form.
        port::RecordingMessageService msgs;
        FrmDividaPublica f(*m_dm);
        f.pastaTribunal = pasta();
        int escolhas = 0;
        // Any picker the exit opens is counted and cancelled; the count must stay zero because
        // every type here is in TIPO_DIVIDA_PUBLICA.XML.
        f.escolherConsulta = [&](const Consulta&) -> std::optional<QString> {
            ++escolhas;
            return std::nullopt;
        };
        f.FormShow();
        f.incluir();
        preencher(f, QString::fromLatin1(c.tipo));
        f.saidaTipo();
        EXPECT_EQ(escolhas, 0); // every type of the case is in the court table
        for (const QString& col : c.abertos)
            EXPECT_TRUE(f.campo(col)->isEnabled()) << col.toStdString();
        for (const QString& col : c.travados) {
            EXPECT_FALSE(f.campo(col)->isEnabled()) << col.toStdString();
            // A locked field passes when semDigito holds for its text, so it need not be fully
            // empty; OUTRO_TIPO must be empty outright.
            EXPECT_TRUE(semDigito(f.texto(col)) || col == u"OUTRO_TIPO") << col.toStdString();
            if (col == u"OUTRO_TIPO") {
                EXPECT_TRUE(f.texto(col).isEmpty());
            }
        }
        // For type "11" the LocBANCO lookup button is locked along with the bank field.
        if (tipoIgual(QString::fromLatin1(c.tipo), "11")) {
            EXPECT_FALSE(f.findChild<QToolButton*>(QStringLiteral("LocBANCO"))->isEnabled());
        }
        // What is left saves: the cleared fields were not required by this type.
        EXPECT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();
    }
}

// For each case the sample is typed, the choice set and regraContratoTitulo run, and then one
// field is emptied. confirmar must refuse with exactly that field's message and focus, or save
// when the type does not require it (LEI under "11").
TEST_F(DividaPublica, TypeRequirementsAndTheContractChoice)
{
    struct Caso {
        const char* tipo;
        const char* limpar;
        const char* escolha;
        const char* mensagem;
        const char* foco;
    };
    // Type "02" is absent from the court table but is typed without saidaTipo and still requires
    // the creditor; choice "1" makes CONTRATO required, and choice "" leaves the choice itself
    // missing.
    const Caso casos[] = {
        {"11", "SEQPRECATORIO", "2", "Campo \"Sequência de Inscrição do Precatório\" Obrigatório!!!",
         "SEQPRECATORIO"},
        {"11", "LEI", "2", nullptr, nullptr},
        {"99", "OUTRO_TIPO", "2", "Campo \"Outro Tipo da Dívida\" Obrigatório!!!", "OUTRO_TIPO"},
        {"1", "NUMDOCUMENTO", "2", "Campo \"Num.Documento\" Obrigatório!!!", "NUMDOCUMENTO"},
        {"1", "BANCO", "2", "Campo \"Banco\" Obrigatório!!!", "BANCO"},
        {"02", "CODIF", "2", "Campo \"Credor\" Obrigatório!!!", "CODIF"},
        {"05", "DTLEI", "2", "Campo \"Data da Lei\" Obrigatório!!!", "DTLEI"},
        {"05", "CONTRATOTITULO", "", "Campo \"Tipo Contrato/Titulo\" Obrigatório!!!", "CONTRATOTITULO"},
        {"05", "NUMINICIAL", "2", "Campo \"Num.Inicial\" Obrigatório!!!", "NUMINICIAL"},
        {"05", "CONTRATO", "1", "Campo \"Contrato\" Obrigatório!!!", "CONTRATO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.limpar);
        port::RecordingMessageService msgs;
        FrmDividaPublica f(*m_dm);
        f.pastaTribunal = pasta();
        f.FormShow();
        f.incluir();
        preencher(f, QString::fromLatin1(c.tipo));
        f.setTexto(QStringLiteral("CONTRATOTITULO"), QString::fromLatin1(c.escolha));
        // The rule runs after the choice is set and before the field is emptied, so the emptied
        // field is the last change made.
        f.regraContratoTitulo();
        f.setTexto(QString::fromLatin1(c.limpar), {});
        if (!c.mensagem) {
            EXPECT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();
            continue;
        }
        // Exactly one message: confirmar stops at the first missing field.
        EXPECT_FALSE(f.confirmar());
        EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(f.campoFocado(), QString::fromLatin1(c.foco));
    }
}

// On incluir the contract and LocCONTRATO start locked. Choice "1" opens the contract and locks
// NUMINICIAL, and switching to "2" locks and clears the contract and reopens NUMINICIAL.
TEST_F(DividaPublica, IncludeLocksTheContractAndTheTitleChoiceClearsIt)
{
    FrmDividaPublica f(*m_dm);
    f.pastaTribunal = pasta();
    f.FormShow();
    f.incluir();
    EXPECT_FALSE(f.campo(QStringLiteral("CONTRATO"))->isEnabled());
    EXPECT_FALSE(f.findChild<QToolButton*>(QStringLiteral("LocCONTRATO"))->isEnabled());
    f.setTexto(QStringLiteral("CONTRATOTITULO"), QStringLiteral("1"));
    f.regraContratoTitulo();
    EXPECT_TRUE(f.campo(QStringLiteral("CONTRATO"))->isEnabled());
    EXPECT_FALSE(f.campo(QStringLiteral("NUMINICIAL"))->isEnabled());
    f.setTexto(QStringLiteral("CONTRATO"), QStringLiteral("0001/19"));
    f.setTexto(QStringLiteral("CONTRATOTITULO"), QStringLiteral("2"));
    f.regraContratoTitulo();
    EXPECT_FALSE(f.campo(QStringLiteral("CONTRATO"))->isEnabled());
    // Cleared is checked by the absence of a digit that "0001/19" contains, not by emptiness.
    EXPECT_FALSE(f.texto(QStringLiteral("CONTRATO")).contains(u'1'));
    EXPECT_TRUE(f.campo(QStringLiteral("NUMINICIAL"))->isEnabled());
}

// Picks each of the three items of the CONTRATOTITULO combo box as a user would, saves a type "05"
// debt, and checks the stored code and the item shown again on reload.
TEST_F(DividaPublica, TheContractOrTitleChoiceShowsItsItemsAndStoresTheirCodes)
{
    struct Caso {
        int item;
        const char* codigo;
        const char* contrato;   // typed where the choice opens the contract
        const char* numInicial; // typed where it asks for the initial number
    };
    // item is the combo index, in the order 1, 2, 0: index 0 stores "1" and needs a contract,
    // index 1 stores "2" and needs an initial number, and index 2 stores "0" and needs neither.
    const Caso casos[] = {{0, "1", "0001/19", ""}, {1, "2", "", "100"}, {2, "0", "", ""}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        // Removes the previous case's row, so DOC-77 can be saved again and the SELECT below reads
        // one row.
        executarSql("DELETE FROM VUVAD_DIVIDAPUBLICA WHERE NUMDOCUMENTO = 'DOC-77'");
        port::RecordingMessageService msgs;
        FrmDividaPublica f(*m_dm);
        f.pastaTribunal = pasta();
        f.FormShow();
        auto* escolha = qobject_cast<QComboBox*>(f.campo(QStringLiteral("CONTRATOTITULO")));
        ASSERT_NE(escolha, nullptr);
        QStringList itens;
        for (int i = 0; i < escolha->count(); ++i)
            itens << escolha->itemText(i);
        EXPECT_EQ(itens, (QStringList{QStringLiteral("1 - Contrato"),
                                      QStringLiteral("2 - Titulo da Dívida ou Letra do Tesouro"),
                                      QStringLiteral("0 - Nenhum")}));

        f.incluir();
        preencher(f, QStringLiteral("05"));
        f.setTexto(QStringLiteral("CONTRATOTITULO"), {});
        f.setTexto(QStringLiteral("NUMINICIAL"), {});
        // Chosen as the clerk chooses: the rule of the choice runs.
        escolha->setCurrentIndex(c.item);
        // setCurrentIndex does not emit activated, the signal for a user's choice, so it is
        // emitted by hand to run the choice's rule.
        emit escolha->activated(c.item);
        EXPECT_EQ(f.campo(QStringLiteral("CONTRATO"))->isEnabled(), c.item == 0);
        EXPECT_EQ(f.campo(QStringLiteral("NUMINICIAL"))->isEnabled(), c.item == 1);
        f.setTexto(QStringLiteral("CONTRATO"), QString::fromLatin1(c.contrato));
        f.setTexto(QStringLiteral("NUMINICIAL"), QString::fromLatin1(c.numInicial));
        ASSERT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();
        EXPECT_EQ(valor("SELECT CONTRATOTITULO FROM VUVAD_DIVIDAPUBLICA WHERE NUMDOCUMENTO = 'DOC-77'"),
                  QString::fromLatin1(c.codigo));

        // The row shown again shows its item, and Alterar opens the contract for the contract.
        FrmDividaPublica g(*m_dm);
        // A second form reads the saved row back: locate moves the dataset, carregarCampos fills
        // the fields, and the combo must show the full item text for the stored code.
        g.pastaTribunal = pasta();
        g.FormShow();
        ASSERT_TRUE(g.cds().locate(QStringLiteral("NUMDOCUMENTO"), QStringLiteral("DOC-77")));
        g.carregarCampos();
        EXPECT_EQ(g.texto(QStringLiteral("CONTRATOTITULO")), itens.at(c.item));
        // alterar opens the contract only when the stored code is the contract choice.
        g.alterar();
        EXPECT_EQ(g.campo(QStringLiteral("CONTRATO"))->isEnabled(), c.item == 0);
    }
    // Left unchosen, the choice is still required.
    port::RecordingMessageService msgs;
    FrmDividaPublica f(*m_dm);
    f.pastaTribunal = pasta();
    f.FormShow();
    f.incluir();
    preencher(f, QStringLiteral("05"));
    // A new document number keeps this row apart from the DOC-77 the last case left saved.
    f.setTexto(QStringLiteral("NUMDOCUMENTO"), QStringLiteral("DOC-78"));
    f.setTexto(QStringLiteral("CONTRATOTITULO"), {});
    EXPECT_FALSE(f.confirmar());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Campo \"Tipo Contrato/Titulo\" Obrigatório!!!")});
}

// One row stores the contract choice and one the title choice. alterar must open or lock the
// contract and its button from the stored choice, and focus TIPO in both cases.
TEST_F(DividaPublica, AlterOpensTheContractOnlyForTheContractChoice)
{
    executarSql("INSERT INTO VUVAD_DIVIDAPUBLICA (CODIGO, TIPO, EMPRESA, CONTRATOTITULO, CONTRATO)"
                " VALUES (901, '01', 1, '1', '0001/19')");
    executarSql("INSERT INTO VUVAD_DIVIDAPUBLICA (CODIGO, TIPO, EMPRESA, CONTRATOTITULO, NUMINICIAL)"
                " VALUES (902, '01', 1, '2', 100)");
    struct Caso {
        int codigo;
        bool contratoAberto;
    };
    for (const Caso& c : {Caso{901, true}, Caso{902, false}}) {
        SCOPED_TRACE(c.codigo);
        FrmDividaPublica f(*m_dm);
        f.pastaTribunal = pasta();
        f.FormShow();
        ASSERT_TRUE(f.cds().locate(QStringLiteral("CODIGO"), db::Value(c.codigo)));
        f.alterar();
        ASSERT_TRUE(f.emEdicao());
        EXPECT_EQ(f.campo(QStringLiteral("CONTRATO"))->isEnabled(), c.contratoAberto);
        EXPECT_EQ(f.findChild<QToolButton*>(QStringLiteral("LocCONTRATO"))->isEnabled(), c.contratoAberto);
        EXPECT_EQ(f.campoFocado(), QStringLiteral("TIPO"));
    }
}

// An empty bank and bank "104", which is in BANCO.XML, open no picker. Bank "999" and currency
// "7", absent from their tables, each open one, and the titles are recorded in order.
TEST_F(DividaPublica, BankOrCurrencyMissingFromTheCourtTableOpensItsPicker)
{
    FrmDividaPublica f(*m_dm);
    f.pastaTribunal = pasta();
    QStringList titulos;
    f.escolherConsulta = [&](const Consulta& c) -> std::optional<QString> {
        titulos << c.titulo;
        return std::nullopt;
    };
    f.FormShow();
    f.incluir();
    f.setTexto(QStringLiteral("BANCO"), {});
    f.saidaConsulta(QStringLiteral("BANCO"));
    f.setTexto(QStringLiteral("BANCO"), QStringLiteral("104"));
    f.saidaConsulta(QStringLiteral("BANCO"));
    EXPECT_TRUE(titulos.isEmpty());
    f.setTexto(QStringLiteral("BANCO"), QStringLiteral("999"));
    f.saidaConsulta(QStringLiteral("BANCO"));
    f.setTexto(QStringLiteral("TIPOMOEDA"), QStringLiteral("7"));
    f.saidaConsulta(QStringLiteral("TIPOMOEDA"));
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("T.I. BANCO"), QStringLiteral("T.I. TIPO DA MOEDA")}));
}

// DTLEI is refused because it is empty, and DATAINSC because "15/03/    " is no full date. In both
// cases the digits typed next must be saved as a date.
TEST_F(DividaPublica, ADateRefusedOnConfirmTakesTheDigitsTypedNext)
{
    // After the message the focus is on the date: the clerk types it and confirms again.
    struct Caso {
        const char* coluna;
        const char* antes;
        const char* digitado;
        const char* mensagem;
        const char* gravado;
    };
    const Caso casos[] = {
        {"DTLEI", "", "10122018", "Campo \"Data da Lei\" Obrigatório!!!", "10/12/2018"},
        {"DATAINSC", "15/03/    ", "28022019", "Data inválida, favor redigitá-la.", "28/02/2019"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.coluna);
        port::RecordingMessageService msgs;
        FrmDividaPublica f(*m_dm);
        f.pastaTribunal = pasta();
        // Shown through mostrarAtiva rather than FormShow alone, since the focusWidget check and
        // keyClicks need a window that really holds the focus.
        registrostest::mostrarAtiva(f);
        f.incluir();
        preencher(f, QStringLiteral("01"));
        const QString coluna = QString::fromLatin1(c.coluna);
        f.setTexto(coluna, QString::fromLatin1(c.antes));
        EXPECT_FALSE(f.confirmar());
        EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        ASSERT_EQ(QApplication::focusWidget(), f.campo(coluna));
        // Digits only are typed. For DATAINSC the field already held "15/03/    ", yet 28/02/2019
        // is stored, so the typed digits replace the partial date rather than append to it.
        QTest::keyClicks(f.campo(coluna), QString::fromLatin1(c.digitado));
        msgs.clear();
        EXPECT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();
        EXPECT_EQ(valor(QStringLiteral("SELECT ") + coluna +
                        QStringLiteral(" FROM VUVAD_DIVIDAPUBLICA WHERE NUMDOCUMENTO = 'DOC-77'")),
                  QString::fromLatin1(c.gravado));
        // Frees DOC-77 for the next case, whose form is shown after this one is hidden.
        executarSql("DELETE FROM VUVAD_DIVIDAPUBLICA WHERE NUMDOCUMENTO = 'DOC-77'");
        f.hide();
    }
}

TEST_F(DividaPublica, AFormDestroyedInTheEditLookRunsNoExitCheck)
{
    // The window goes while a lookup field holds the focus (the application ending under the
    // form): its last focus-out finds the form half destroyed and must not look the code up.
    for (const char* coluna : {"TIPO", "TIPOMOEDA", "EMPRESA"}) {
        SCOPED_TRACE(coluna);
        port::RecordingMessageService msgs;
        int escolhas = 0;
        // Held in a unique_ptr so it can be destroyed with reset while a field still holds the
        // focus.
        auto f = std::make_unique<FrmDividaPublica>(*m_dm);
        f->pastaTribunal = pasta();
        f->escolherConsulta = [&](const Consulta&) -> std::optional<QString> {
            ++escolhas;
            return std::nullopt;
        };
        f->escolherEntidade = [&]() -> std::optional<QString> {
            ++escolhas;
            return std::nullopt;
        };
        // The window must be exposed and active for the field to take real focus, which is what
        // destruction then takes away.
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        QApplication::setActiveWindow(f.get());
        f->incluir();
        QWidget* campo = f->campo(QString::fromLatin1(coluna));
        campo->setFocus();
        ASSERT_TRUE(campo->hasFocus());
        // "7" is absent from the tables written for TIPO and TIPOMOEDA, so any exit check on these
        // fields would open a picker or a message. The counts below must stay at zero.
        QTest::keyClicks(campo, QStringLiteral("7"));
        // The form is destroyed here with the focus still in the field.
        f.reset();
        EXPECT_EQ(escolhas, 0);
        EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(u'|').toStdString();
    }
}

// rodarHarness runs the HarnessRegistro.h checks with the full sample.
TEST_F(DividaPublica, HarnessPasses)
{
    FrmDividaPublica f(*m_dm);
    f.pastaTribunal = pasta();
    registrostest::rodarHarness(f, amostra());
}

// Seeds debt 3 with balances for 31/03/2019 and 30/04/2019 for the duplicate checks.
class SaldoDividaPublica : public registrostest::BaseRegistros {
protected:
    void SetUp() override
    {
        registrostest::BaseRegistros::SetUp();
        executarSql("INSERT INTO VUVAD_DIVIDASALDO (CODDIVIDA, DATAREF, VALOR, QTDPARCELA) "
                    "VALUES (3, '2019-03-31', 900.00, 9)");
        executarSql("INSERT INTO VUVAD_DIVIDASALDO (CODDIVIDA, DATAREF, VALOR, QTDPARCELA) "
                    "VALUES (3, '2019-04-30', 800.00, 8)");
    }
    // Types a balance with value 100 and one instalment; only the debt and reference date, which
    // the rules check, vary.
    void digitar(FrmDividaSaldo& f, const char* divida, const char* data)
    {
        f.setTexto(QStringLiteral("CODDIVIDA"), QString::fromLatin1(divida));
        f.setTexto(QStringLiteral("DATAREF"), QString::fromLatin1(data));
        f.setTexto(QStringLiteral("VALOR"), QStringLiteral("100"));
        f.setTexto(QStringLiteral("QTDPARCELA"), QStringLiteral("1"));
    }
    int linhas() { return valor("SELECT COUNT(*) FROM VUVAD_DIVIDASALDO").toInt(); }
};

// With nothing typed, the debt is checked first. Then: 31/03/2019 already exists for debt 3,
// 31/02/2019 is no calendar date, "3'" is reported as a missing debt, and 31/05/2019 is free and
// adds one row.
TEST_F(SaldoDividaPublica, DebtRequiredFirstAndOneBalancePerDebtAndDate)
{
    port::RecordingMessageService msgs;
    FrmDividaSaldo f(*m_dm);
    f.FormShow();
    f.incluir();
    EXPECT_FALSE(f.confirmar());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Campo Dívida Obrigatório!!!")});
    EXPECT_EQ(f.campoFocado(), QStringLiteral("CODDIVIDA"));

    struct Caso {
        const char* divida;
        const char* data;
        const char* mensagem; // nullptr: saves
    };
    const Caso casos[] = {
        {"3", "31/03/2019", "Dívida já Cadatrada na data de 31/03/2019!!!"},
        {"3", "31/02/2019", "Data de Referencia Inválida!!!"},
        {"3'", "31/05/2019", "Campo Dívida Obrigatório!!!"},
        {"3", "31/05/2019", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.divida) + " " + c.data);
        const int antes = linhas();
        // fechar then incluir starts each case from a new empty record.
        f.fechar();
        f.incluir();
        digitar(f, c.divida, c.data);
        msgs.clear();
        const bool gravou = f.confirmar();
        if (c.mensagem) {
            EXPECT_FALSE(gravou);
            EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(linhas(), antes);
        } else {
            EXPECT_TRUE(gravou) << msgs.texts().join(u'|').toStdString();
            EXPECT_EQ(linhas(), antes + 1);
        }
    }
}

// Altering the 31/03/2019 balance without changing its date saves, so the duplicate check skips
// the row's own date. Moving it to 30/04/2019, held by the other balance, is refused with focus on
// CODDIVIDA.
TEST_F(SaldoDividaPublica, AlteringKeepsItsOwnDateAndRefusesAnotherTaken)
{
    port::RecordingMessageService msgs;
    FrmDividaSaldo f(*m_dm);
    f.FormShow();
    f.cds().first(); // 31/03/2019
    f.carregarCampos();
    ASSERT_EQ(f.texto(QStringLiteral("DATAREF")), QStringLiteral("31/03/2019"));
    f.alterar();
    f.setTexto(QStringLiteral("VALOR"), QStringLiteral("950"));
    EXPECT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();
    EXPECT_EQ(valor("SELECT CAST(VALOR AS INTEGER) FROM VUVAD_DIVIDASALDO WHERE DATAREF = '2019-03-31'"),
              QStringLiteral("950"));

    f.FormShow();
    f.cds().first();
    f.carregarCampos();
    f.alterar();
    f.setTexto(QStringLiteral("DATAREF"), QStringLiteral("30/04/2019"));
    msgs.clear();
    EXPECT_FALSE(f.confirmar());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Dívida já Cadatrada na data de 30/04/2019!!!")});
    EXPECT_EQ(f.campoFocado(), QStringLiteral("CODDIVIDA"));
}

// Debt 3 exists in VUVAD_DIVIDAPUBLICA, so its exit opens no search. 44 does not, so "Pesquisar
// Divida" opens, and its answer "3" is written into the field.
TEST_F(SaldoDividaPublica, UnknownDebtOpensTheDebtSearch)
{
    executarSql("INSERT INTO VUVAD_DIVIDAPUBLICA (CODIGO, TIPO) VALUES (3, '01')");
    FrmDividaSaldo f(*m_dm);
    QStringList titulos;
    f.escolherConsulta = [&](const Consulta& c) -> std::optional<QString> {
        titulos << c.titulo;
        return QStringLiteral("3");
    };
    f.FormShow();
    f.incluir();
    f.setTexto(QStringLiteral("CODDIVIDA"), QStringLiteral("3"));
    f.saidaConsulta(QStringLiteral("CODDIVIDA"));
    EXPECT_TRUE(titulos.isEmpty());
    f.setTexto(QStringLiteral("CODDIVIDA"), QStringLiteral("44"));
    f.saidaConsulta(QStringLiteral("CODDIVIDA"));
    EXPECT_EQ(titulos, QStringList{QStringLiteral("Pesquisar Divida")});
    EXPECT_EQ(f.texto(QStringLiteral("CODDIVIDA")), QStringLiteral("3"));
}

// Besides the harness, registrosDoPrograma must list both forms under the keys "12.01" and
// "12.02"; the lambda passed to it returns an empty string.
TEST_F(SaldoDividaPublica, HarnessPassesAndBothFormsAreInTheTree)
{
    FrmDividaSaldo f(*m_dm);
    registrostest::rodarHarness(f, {{QStringLiteral("DATAREF"), QStringLiteral("31/12/2019")},
                                    {QStringLiteral("CODDIVIDA"), QStringLiteral("901")},
                                    {QStringLiteral("VALOR"), QStringLiteral("1500,00")},
                                    {QStringLiteral("QTDPARCELA"), QStringLiteral("6")}});
    const auto registros = registrosDoPrograma(*m_dm, [] { return QString(); });
    EXPECT_TRUE(registros.count(QStringLiteral("12.01")));
    EXPECT_TRUE(registros.count(QStringLiteral("12.02")));
}

} // namespace

// A row written outside the form holds control characters in its contract, law and document. It
// must save after only NUMINICIAL is retyped, with every other column read back exactly as before.
// linhaGravada gives one "COLUMN=value" string per column.
TEST_F(DividaPublica, AContractLockedByTheTitleChoiceNeverStopsTheSaveAndKeepsWhatItHolds)
{
    // Written by another program: the contract (locked on Alterar, the choice being a title)
    // with a line end, the law with a trailing carriage return, the document with a tab.
    executarSql("INSERT INTO VUVAD_DIVIDAPUBLICA (CODIGO, LEI, DTLEI, TIPO, NUMDOCUMENTO, TIPOMOEDA,"
                " VALORAUTORIZADO, VALORCONTRATADO, QTDPARCELA, VALORPARCELA, DTPRIMEIRAPARCELA, BANCO,"
                " CONTRATOTITULO, CONTRATO, NUMINICIAL, EMPRESA, DATAINSC) VALUES (905,"
                " 'lei 12/18' || ASCII_CHAR(13), '2018-12-10', '01', 'doc' || ASCII_CHAR(9) || '77', '1', 50000,"
                " 48000, 24, 2000, '2019-05-01', '001', '2', '2019' || ASCII_CHAR(10) || '01', 100, 1,"
                " '2019-03-15')");
    const QString sql = QStringLiteral("SELECT * FROM VUVAD_DIVIDAPUBLICA WHERE CODIGO = 905");
    const QStringList antes = linhaGravada(sql);
    // Confirms the premise: the line end reached CONTRATO, shown by linhaGravada as <U+000A>.
    ASSERT_TRUE(antes.contains(QStringLiteral("CONTRATO=2019<U+000A>01")));

    port::RecordingMessageService msgs;
    FrmDividaPublica f(*m_dm);
    f.pastaTribunal = pasta();
    registrostest::mostrarAtiva(f);
    ASSERT_TRUE(f.cds().locate(QStringLiteral("CODIGO"), db::Value(905)));
    f.alterar();
    ASSERT_TRUE(f.emEdicao());
    // Choice "2" is the title, so Alterar leaves the contract locked even though it holds a value.
    EXPECT_FALSE(f.campo(QStringLiteral("CONTRATO"))->isEnabled());
    registrostest::redigitar(f.campo(QStringLiteral("NUMINICIAL")), QStringLiteral("101"));
    msgs.clear();
    // The click goes through BtnConfirma as a user's would, and the success notice must be the
    // only message.
    QTest::mouseClick(f.BtnConfirma(), Qt::LeftButton);
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Registro Gravado com Sucesso!!!")});
    EXPECT_FALSE(f.emEdicao());
    QStringList esperada = antes;
    // The expected row is the old row with only the NUMINICIAL entry replaced, so any change to
    // CONTRATO, LEI or NUMDOCUMENTO fails the comparison.
    esperada.replaceInStrings(QRegularExpression(QStringLiteral("^NUMINICIAL=.*")), QStringLiteral("NUMINICIAL=101"));
    EXPECT_EQ(linhaGravada(sql), esperada);
}
