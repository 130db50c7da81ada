/*
 * Tests the public-bond register and its three child registers: custodians, documents and
 * movements. Before each test the fixture writes two lookup packets into the court folder, one of
 * bond types and one of miscellaneous document types. The forms use these to fill combos and
 * stored type names. The bond tests cover stored codes and names, exit handlers that pad numbers
 * and default the interest, validators, key-driven focus, the entity check on leaving the year,
 * and deletes against rows changed outside the form. The child tests seed bond 7 and cover attach
 * naming, the custodian search, document-type filtering and the required APR number.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>

#include "BasePrevidencia.h"
#include "HarnessRegistro.h"
#include "port/MessageService.h"
#include "registers/pension/FrmRPPSTitulo.h"
#include "registers/pension/FrmRPPSTitulo_Custodiante.h"
#include "registers/pension/FrmRPPSTitulo_Mov.h"

using namespace registers;

namespace {

// The court's bond types: 1 and 2, with the names the bonds get on show.
class Titulos : public previdenciatest::BasePrevidencia {
protected:
    // Builds both packets in memory and saves each one as XML under the court folder. Each record
    // is appended, filled and posted before the next one starts.
    void SetUp() override
    {
        BasePrevidencia::SetUp();
        // Bond types keyed by an integer code, with a description of up to 60 characters.
        data::ClientDataSet tipos(
            {data::FieldDef{QStringLiteral("TTPUB_CODIGO"), data::FieldType::Integer},
             data::FieldDef{QStringLiteral("TTPUB_DESCRICAO"), data::FieldType::String, 60}});
        tipos.createDataSet();
        for (const auto& [codigo, descricao] :
             {std::pair{1, "LTN - LETRA DO TESOURO"}, std::pair{2, "NTN-B"}}) {
            tipos.append();
            tipos.setValue(QStringLiteral("TTPUB_CODIGO"), db::Value(codigo));
            tipos.setValue(QStringLiteral("TTPUB_DESCRICAO"), db::Value(QString::fromLatin1(descricao)));
            tipos.post();
        }
        data::savePacket(tipos, m_tribunal.filePath(QStringLiteral("TIPO_TITULO_PUBLICO.XML")));
        // Document types keyed by a string code of up to five characters. Some codes and
        // descriptions carry stray spaces, and 123 is one the document form must leave out.
        data::ClientDataSet documentos(
            {data::FieldDef{QStringLiteral("TDD_CODIGO"), data::FieldType::String, 5},
             data::FieldDef{QStringLiteral("TDD_DESCRICAO"), data::FieldType::String, 80}});
        documentos.createDataSet();
        for (const auto& [codigo, descricao] : {std::pair{"120", " NOTA DE NEGOCIACAO "},
                                                std::pair{"123", "OUTRO"}, std::pair{" 121", "EXTRATO"}}) {
            documentos.append();
            documentos.setValue(QStringLiteral("TDD_CODIGO"), db::Value(QString::fromLatin1(codigo)));
            documentos.setValue(QStringLiteral("TDD_DESCRICAO"), db::Value(QString::fromLatin1(descricao)));
            documentos.post();
        }
        data::savePacket(documentos, m_tribunal.filePath(QStringLiteral("TIPO_DOCUMENTO_DIVERSO.XML")));
    }
    // Sets only the court folder before showing the form, so tests that attach set pastaDados
    // themselves before calling this.
    template <class Form> void abrir(Form& f)
    {
        f.pastaTribunal = pastaTribunal();
        f.FormShow();
    }
};

// Sample bond. TIPOTITULO is combo text, stored as code 2 with the text kept in TIPOTITULONOME,
// and TIPOOPE is stored as its leading 4.
const registrostest::Amostra kTitulo = {
    {QStringLiteral("NUMTITULO"), QStringLiteral("00012/2019")},
    {QStringLiteral("ENTIDADE"), QStringLiteral("1")},
    {QStringLiteral("MES"), QStringLiteral("03")},
    {QStringLiteral("ANO"), QStringLiteral("2019")},
    {QStringLiteral("TIPOTITULO"), QStringLiteral("NTN-B")},
    {QStringLiteral("DATAEMISSAO"), QStringLiteral("01/02/2019")},
    {QStringLiteral("DATAVCTO"), QStringLiteral("01/02/2029")},
    {QStringLiteral("DATANEG"), QStringLiteral("05/03/2019")},
    {QStringLiteral("CODIF"), QStringLiteral("501")},
    {QStringLiteral("QTDCOMPRA"), QStringLiteral("10")},
    {QStringLiteral("PRECO_COMPRA"), QStringLiteral("1,5000000000")},
    {QStringLiteral("PRECO_REFERENCIA"), QStringLiteral("1,2500000000")},
    {QStringLiteral("PRECO_ATUAL"), QStringLiteral("1,7500000000")},
    {QStringLiteral("TAXAJURO"), QStringLiteral("6,50")},
    {QStringLiteral("TAXAJUROOPE"), QStringLiteral("6,25")},
    {QStringLiteral("TIPOOPE"), QStringLiteral("4 – Ofertas públicas do Tesouro Nacional")},
};

TEST_F(Titulos, PassesTheRegisterHarness)
{
    TFrmRPPSTitulo f(*m_dm);
    f.pastaTribunal = pastaTribunal();
    registrostest::rodarHarness(f, kTitulo);
}

// The combo holds both packet entries, with code 1's description first. The saved row joins to
// "2|4|NTN-B": type code, operation code and type name.
TEST_F(Titulos, TheRowKeepsTheCodesAndTheTypeName)
{
    port::RecordingMessageService msgs;
    TFrmRPPSTitulo f(*m_dm);
    abrir(f);
    auto* tipos = qobject_cast<QComboBox*>(f.campo(QStringLiteral("TIPOTITULO")));
    EXPECT_EQ(tipos->count(), 2);
    EXPECT_EQ(tipos->itemText(0), QStringLiteral("LTN - LETRA DO TESOURO"));
    f.incluir();
    registrostest::preencher(f, kTitulo);
    ASSERT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT TIPOTITULO || '|' || TIPOOPE || '|' || TIPOTITULONOME FROM "
                                   "VUVAD_RPPS_TITULO")),
              QStringLiteral("2|4|NTN-B"));
}

// saidaNumero pads "7/20" to five digits before the slash and four after ("00007/0020") and leaves
// "12345/2020" unchanged. saidaJuros turns blank interest into "0,00" and keeps a typed "3,5" as
// typed.
TEST_F(Titulos, FieldExitsFillTheNumberAndTheInterest)
{
    TFrmRPPSTitulo f(*m_dm);
    abrir(f);
    f.incluir();
    const std::pair<const char*, const char*> numeros[] = {{"7/20", "00007/0020"},
                                                           {"12345/2020", "12345/2020"}};
    for (const auto& [digitado, fica] : numeros) {
        f.setTexto(QStringLiteral("NUMTITULO"), QString::fromLatin1(digitado));
        f.saidaNumero();
        EXPECT_EQ(f.texto(QStringLiteral("NUMTITULO")), QString::fromLatin1(fica));
    }
    f.setTexto(QStringLiteral("TAXAJURO"), QStringLiteral("  "));
    f.saidaJuros(QStringLiteral("TAXAJURO"));
    EXPECT_EQ(f.texto(QStringLiteral("TAXAJURO")), QStringLiteral("0,00"));
    f.setTexto(QStringLiteral("TAXAJUROOPE"), QStringLiteral("3,5"));
    f.saidaJuros(QStringLiteral("TAXAJUROOPE"));
    EXPECT_EQ(f.texto(QStringLiteral("TAXAJUROOPE")), QStringLiteral("3,5"));
}

// With every field but TIPOOPE filled, the save is refused with one message naming that field,
// focus moves to it and nothing is stored.
TEST_F(Titulos, AllButTheWayOfOperationIsRefused)
{
    port::RecordingMessageService msgs;
    TFrmRPPSTitulo f(*m_dm);
    abrir(f);
    f.incluir();
    registrostest::preencher(f, kTitulo);
    f.setTexto(QStringLiteral("TIPOOPE"), {});
    EXPECT_FALSE(f.confirmar());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Campo Tipo da Operação Obrigatório!")});
    EXPECT_EQ(f.campoFocado(), QStringLiteral("TIPOOPE"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM VUVAD_RPPS_TITULO")), QStringLiteral("0"));
}

// Showing the form rewrites TIPOTITULONOME from the type packet for codes found there. Codes 1 and
// 2 get the packet names over an old name or a null, while code 9 is not in the packet and keeps
// "TIPO ANTIGO". Deleting the located row 2 then removes only that row.
TEST_F(Titulos, ShowRenamesEveryBondOfATypeAndDeleteRemovesOneRow)
{
    // RDB$DATABASE is Firebird's one-row system table, so each SELECT in the UNION ALL inserts
    // exactly one row.
    executarSql(QStringLiteral(
        "INSERT INTO VUVAD_RPPS_TITULO (CODIGO, ENTIDADE, ANO, MES, NUMTITULO, TIPOTITULO, TIPOTITULONOME) "
        "SELECT 1, 1, '2019', '03', '00001/2019', 1, 'LTN' FROM RDB$DATABASE UNION ALL "
        "SELECT 2, 1, '2019', '03', '00002/2019', 1, 'LTN' FROM RDB$DATABASE UNION ALL "
        "SELECT 3, 1, '2019', '03', '00003/2019', 9, 'TIPO ANTIGO' FROM RDB$DATABASE UNION ALL "
        "SELECT 4, 1, '2019', '03', '00004/2019', 2, NULL FROM RDB$DATABASE"));
    port::RecordingMessageService msgs;
    TFrmRPPSTitulo f(*m_dm);
    abrir(f);
    // Showing the form raises no message, even for code 9, which is not in the packet.
    EXPECT_TRUE(msgs.texts().isEmpty());
    const std::pair<int, const char*> nomes[] = {
        {1, "LTN - LETRA DO TESOURO"}, {2, "LTN - LETRA DO TESOURO"}, {3, "TIPO ANTIGO"}, {4, "NTN-B"}};
    for (const auto& [codigo, nome] : nomes)
        EXPECT_EQ(
            valor(
                QStringLiteral("SELECT TIPOTITULONOME FROM VUVAD_RPPS_TITULO WHERE CODIGO = %1").arg(codigo)),
            QString::fromLatin1(nome))
            << codigo;

    ASSERT_TRUE(f.cds().locate(QStringLiteral("CODIGO"), db::Value(2)));
    // Queues Yes as the answer to the next question, so excluir goes ahead without user input.
    msgs.queueAnswer(port::MsgButton::Yes);
    f.excluir();
    EXPECT_EQ(
        valor(QStringLiteral("SELECT LIST(CODIGO) FROM (SELECT CODIGO FROM VUVAD_RPPS_TITULO ORDER BY 1)")),
        QStringLiteral("1,3,4"));
}

// Bond 7 for the registers attached to a bond.
TEST_F(Titulos, FieldsAcceptWhatTheirColumnsHold)
{
    // The validators are called directly without showing the form. Any result other than Invalid
    // counts as accepted, so Intermediate input passes too. A five-digit year, a letter in a
    // number, a minus sign or a decimal comma in the quantity, and six digits with no slash are
    // all rejected.
    TFrmRPPSTitulo f(*m_dm);
    struct Caso {
        const char* coluna;
        const char* digitado;
        bool aceito;
    };
    const Caso casos[] = {
        {"ANO", "2019", true},
        {"ANO", "20a9", false},
        {"ANO", "20190", false},
        {"NUMTITULO", "7/20", true},
        {"NUMTITULO", "12345/2020", true},
        {"NUMTITULO", "123456", false},
        {"NUMTITULO", "1a/2019", false},
        {"CODIF", "501", true},
        {"CODIF", "5-1", false},
        {"QTDCOMPRA", "10", true},
        {"QTDCOMPRA", "-1", false},
        {"QTDCOMPRA", "1,5", false},
    };
    for (const Caso& c : casos) {
        auto* e = qobject_cast<QLineEdit*>(f.campo(QString::fromLatin1(c.coluna)));
        ASSERT_TRUE(e && e->validator()) << c.coluna;
        QString t = QString::fromLatin1(c.digitado);
        // pos is an in/out cursor position for validate, set here to just after the last typed
        // character.
        int pos = int(t.size());
        EXPECT_EQ(e->validator()->validate(t, pos) != QValidator::Invalid, c.aceito)
            << c.coluna << " " << c.digitado;
    }
}

TEST_F(Titulos, OnlyYearNumberBrokerAndPriceMoveTheFocusByKey)
{
    port::RecordingMessageService msgs;
    TFrmRPPSTitulo f(*m_dm);
    // Shown and activated first, because focus is only granted to visible widgets in an active
    // window.
    f.show();
    f.activateWindow();
    abrir(f);
    f.incluir();
    QCoreApplication::processEvents();
    const std::pair<const char*, bool> casos[] = {
        {"ANO", true},       {"NUMTITULO", true},  {"CODIF", true},        {"PRECO_COMPRA", true},
        {"ENTIDADE", false}, {"QTDCOMPRA", false}, {"PRECO_ATUAL", false}, {"TAXAJURO", false}};
    // ANO, NUMTITULO, CODIF and PRECO_COMPRA move focus on Down; the other four keep it.
    for (const auto& [coluna, move] : casos) {
        QWidget* campo = f.campo(QString::fromLatin1(coluna));
        campo->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), campo) << coluna;
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(campo, &tecla);
        EXPECT_EQ(QApplication::focusWidget() != campo, move) << coluna;
    }
}

// escolherEntidade is replaced by a lambda that counts its calls and returns "1". Leaving ANO with
// entity 1 asks nothing; with 987 it asks once and writes the returned "1" into ENTIDADE.
TEST_F(Titulos, LeavingTheYearChecksTheEntity)
{
    TFrmRPPSTitulo f(*m_dm);
    int escolhas = 0;
    f.escolherEntidade = [&escolhas]() -> std::optional<QString> {
        ++escolhas;
        return QStringLiteral("1");
    };
    abrir(f);
    f.incluir();
    auto* ano = qobject_cast<QLineEdit*>(f.campo(QStringLiteral("ANO")));
    f.setTexto(QStringLiteral("ENTIDADE"), QStringLiteral("1"));
    // editingFinished is emitted by hand to run the year's exit handler without real focus
    // changes.
    emit ano->editingFinished();
    EXPECT_EQ(escolhas, 0);
    f.setTexto(QStringLiteral("ENTIDADE"), QStringLiteral("987"));
    emit ano->editingFinished();
    EXPECT_EQ(escolhas, 1);
    EXPECT_EQ(f.texto(QStringLiteral("ENTIDADE")), QStringLiteral("1"));
}

// After excluir the dataset matches the database. The row inserted by SQL after the form opened is
// present, the deleted row 1 is gone, and two rows remain.
TEST_F(Titulos, DeleteShowsTheRowsTheDatabaseHoldsNow)
{
    executarSql(
        QStringLiteral("INSERT INTO VUVAD_RPPS_TITULO (CODIGO, ENTIDADE, ANO, MES, NUMTITULO, TIPOTITULO) "
                       "SELECT 1, 1, '2019', '03', '00001/2019', 1 FROM RDB$DATABASE UNION ALL "
                       "SELECT 2, 1, '2019', '03', '00002/2019', 2 FROM RDB$DATABASE"));
    port::RecordingMessageService msgs;
    TFrmRPPSTitulo f(*m_dm);
    abrir(f);
    // Another user adds a bond while the window is open.
    executarSql(QStringLiteral("INSERT INTO VUVAD_RPPS_TITULO (CODIGO, ENTIDADE, ANO, MES, NUMTITULO, "
                               "TIPOTITULO) VALUES (3, 1, '2019', '04', '00003/2019', 1)"));
    ASSERT_TRUE(f.cds().locate(QStringLiteral("CODIGO"), db::Value(1)));
    msgs.queueAnswer(port::MsgButton::Yes);
    f.excluir();
    EXPECT_EQ(f.cds().recordCount(), 2);
    EXPECT_TRUE(f.cds().locate(QStringLiteral("CODIGO"), db::Value(3)));
    EXPECT_FALSE(f.cds().locate(QStringLiteral("CODIGO"), db::Value(1)));
}

// Adds bond 7 of type 2, which every child sample points to through CODIGOTITULO.
class FilhosDoTitulo : public Titulos {
protected:
    void SetUp() override
    {
        Titulos::SetUp();
        executarSql(QStringLiteral(
            "INSERT INTO VUVAD_RPPS_TITULO (CODIGO, ENTIDADE, ANO, MES, NUMTITULO, "
            "TIPOTITULO, TIPOTITULONOME) VALUES (7, 1, '2019', '03', '00007/2019', 2, 'NTN-B')"));
    }
};

// Custodian sample. NOMEARQ follows ANO 2020, MES 03 and NUMDOC 45 padded to five digits.
const registrostest::Amostra kCustodiante = {
    {QStringLiteral("NUMDOC"), QStringLiteral("45")},
    {QStringLiteral("MES"), QStringLiteral("03")},
    {QStringLiteral("ANO"), QStringLiteral("2020")},
    {QStringLiteral("NOMEARQ"), QStringLiteral("TPUBSCUST_202003_00045.PDF")},
    {QStringLiteral("CODIGOTITULO"), QStringLiteral("7")},
    {QStringLiteral("DATAINICIO"), QStringLiteral("02/03/2020")},
    {QStringLiteral("CODIF"), QStringLiteral("502")},
};

// Document sample. TIPODOC is the trimmed description of code 121 from the packet.
const registrostest::Amostra kDocumento = {
    {QStringLiteral("NUMDOC"), QStringLiteral("46")},
    {QStringLiteral("MES"), QStringLiteral("04")},
    {QStringLiteral("ANO"), QStringLiteral("2020")},
    {QStringLiteral("NOMEARQ"), QStringLiteral("TPUBSDOC_202004_00046.PDF")},
    {QStringLiteral("CODIGOTITULO"), QStringLiteral("7")},
    {QStringLiteral("DATADOC"), QStringLiteral("03/04/2020")},
    {QStringLiteral("TIPODOC"), QStringLiteral("EXTRATO")},
};

// Movement sample. NUMAUT is already in the padded form saidaNumero gives, and TIPOOPE and
// FORMAREA are stored as their leading digits 4 and 5.
const registrostest::Amostra kMovimento = {
    {QStringLiteral("NUMNOTA"), QStringLiteral("NN-881")},
    {QStringLiteral("MES"), QStringLiteral("05")},
    {QStringLiteral("ANO"), QStringLiteral("2019")},
    {QStringLiteral("CODIGOTITULO"), QStringLiteral("7")},
    {QStringLiteral("DATAOPE"), QStringLiteral("06/05/2019")},
    {QStringLiteral("NUMAUT"), QStringLiteral("00031/2021")},
    {QStringLiteral("TIPOOPE"), QStringLiteral("4 – Valorização/Desvalorização")},
    {QStringLiteral("FORMAREA"), QStringLiteral("5 – Balcão – negociação direta com DTVM")},
    {QStringLiteral("PRECOUNITARIO"), QStringLiteral("1,2345678901")},
    {QStringLiteral("PRECOREFERENCIA"), QStringLiteral("1,20")},
    {QStringLiteral("QTD"), QStringLiteral("100")},
    {QStringLiteral("TAXAJURO"), QStringLiteral("5,75")},
    {QStringLiteral("VALORTOTAL"), QStringLiteral("123,46")},
};

// Each form lives in its own block, so it is destroyed before the next one is built.
TEST_F(FilhosDoTitulo, CustodiansDocumentsAndMovementsPassTheRegisterHarness)
{
    {
        TFrmRPPSTitulo_Custodiante f(*m_dm);
        f.pastaTribunal = pastaTribunal();
        registrostest::rodarHarness(f, kCustodiante);
    }
    {
        TFrmRPPSTitulo_Doc f(*m_dm);
        f.pastaTribunal = pastaTribunal();
        registrostest::rodarHarness(f, kDocumento);
    }
    {
        TFrmRPPSTitulo_Mov f(*m_dm);
        f.pastaTribunal = pastaTribunal();
        registrostest::rodarHarness(f, kMovimento);
    }
}

// The attach names the PDF TPUBSCUST with year, month and padded number, and the saved row keeps
// that name. The CODIGOTITULO lookup label shows bond 7's number and type name joined by " - ".
TEST_F(FilhosDoTitulo, TheCustodianPdfIsNamedAfterYearMonthAndNumber)
{
    port::RecordingMessageService msgs;
    TFrmRPPSTitulo_Custodiante f(*m_dm);
    f.pastaDados = [this] { return m_dados.path(); };
    abrir(f);
    f.incluir();
    registrostest::preencher(f, kCustodiante);
    f.setTexto(QStringLiteral("NOMEARQ"), {});
    const QString origem = m_dados.filePath(QStringLiteral("custodia.pdf"));
    QFile arquivo(origem);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("%PDF custodia");
    arquivo.close();
    ASSERT_TRUE(f.anexarArquivo(origem));
    EXPECT_EQ(f.texto(QStringLiteral("NOMEARQ")), QStringLiteral("TPUBSCUST_202003_00045.PDF"));
    EXPECT_TRUE(QFile::exists(pastaNotas() + QStringLiteral("TPUBSCUST_202003_00045.PDF")));
    ASSERT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT NOMEARQ FROM VUVAD_RPPS_TITULO_CUSTO")),
              QStringLiteral("TPUBSCUST_202003_00045.PDF"));
    EXPECT_EQ(f.rotuloConsulta(QStringLiteral("CODIGOTITULO"))->text(), QStringLiteral("00007/2019 - NTN-B"));
}

// escolherConsulta is replaced by a lambda that records which field asked and answers "502". A
// blank custodian of only spaces counts as empty and triggers one search, which fills the field
// and its label.
TEST_F(FilhosDoTitulo, LeavingTheCustodianEmptyOpensItsSearch)
{
    TFrmRPPSTitulo_Custodiante f(*m_dm);
    QStringList pesquisas;
    f.escolherConsulta = [&pesquisas](const Consulta& c) -> std::optional<QString> {
        pesquisas << c.campo;
        return QStringLiteral("502");
    };
    abrir(f);
    f.incluir();
    auto* custodiante = qobject_cast<QLineEdit*>(f.campo(QStringLiteral("CODIF")));
    auto* titulo = qobject_cast<QLineEdit*>(f.campo(QStringLiteral("CODIGOTITULO")));
    // An empty bond field is left alone; an empty custodian asks for one.
    emit titulo->editingFinished();
    EXPECT_TRUE(pesquisas.isEmpty());
    f.setTexto(QStringLiteral("CODIF"), QStringLiteral("  "));
    emit custodiante->editingFinished();
    EXPECT_EQ(pesquisas, QStringList{QStringLiteral("CODIF")});
    EXPECT_EQ(f.texto(QStringLiteral("CODIF")), QStringLiteral("502"));
    EXPECT_FALSE(f.rotuloConsulta(QStringLiteral("CODIF"))->text().isEmpty());
    // A known custodian is kept without a search.
    emit custodiante->editingFinished();
    EXPECT_EQ(pesquisas.size(), 1);
}

// Only codes 120 and 121 are offered.
TEST_F(FilhosDoTitulo, DocumentTypesAreTheBondTypesOnly)
{
    TFrmRPPSTitulo_Doc f(*m_dm);
    abrir(f);
    auto* tipos = qobject_cast<QComboBox*>(f.campo(QStringLiteral("TIPODOC")));
    ASSERT_EQ(tipos->count(), 2); // 123 is not a bond document type
    // Packet text is shown trimmed: the description loses its outer spaces and the item data holds
    // the code without its leading space.
    EXPECT_EQ(tipos->itemText(0), QStringLiteral("NOTA DE NEGOCIACAO"));
    EXPECT_EQ(tipos->itemData(1).toString(), QStringLiteral("121"));
}

// The form's own checks let a movement through without NUMAUT, so the dataset throws DataSetError
// instead. No message is shown, the form stays in edit and nothing is stored. Restoring the number
// then saves, storing the leading codes of both combos.
TEST_F(FilhosDoTitulo, AMovementWithoutItsAprNumberIsRefusedByTheDataSet)
{
    port::RecordingMessageService msgs;
    TFrmRPPSTitulo_Mov f(*m_dm);
    abrir(f);
    f.incluir();
    // saidaNumero pads the APR number like the bond number: five digits, a slash, then the year.
    f.setTexto(QStringLiteral("NUMAUT"), QStringLiteral("31/2021"));
    f.saidaNumero();
    EXPECT_EQ(f.texto(QStringLiteral("NUMAUT")), QStringLiteral("00031/2021"));
    registrostest::preencher(f, kMovimento);
    // NUMAUT is cleared after the fill, so the row fails only at the dataset level.
    f.setTexto(QStringLiteral("NUMAUT"), {});
    EXPECT_THROW(f.confirmar(), data::DataSetError);
    EXPECT_TRUE(msgs.texts().isEmpty()); // every check of the form passed
    EXPECT_TRUE(f.emEdicao());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM VUVAD_RPPS_TITULO_MOV")), QStringLiteral("0"));

    f.setTexto(QStringLiteral("NUMAUT"), QStringLiteral("00031/2021"));
    ASSERT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT TIPOOPE || '|' || FORMAREA FROM VUVAD_RPPS_TITULO_MOV")),
              QStringLiteral("4|5"));
}

} // namespace
