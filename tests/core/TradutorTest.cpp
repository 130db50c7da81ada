/*
 * Checks how database and dataset errors become the Portuguese boxes a user sees. traduzirExcecao
 * turns an exception class and its message into at most one box plus a reconnect flag.
 * traduzirErroBanco turns a database message into a list of boxes plus an end-the-program flag,
 * using two injected lookups. causaFalhaConexao, causaErroGravacao and causaNoServidor return only
 * the cause lines for an attachment, a save or a server-side event. The inputs are literal engine
 * texts, the data layer's error factories, a real query against a fixture database, and status
 * vectors turned into layer messages by test helpers; many tests expect one message to read the
 * same through every path.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>

#include "TestApp.h"
#include "core/Excecoes.h"
#include "core/TrataErros.h"
#include "core/uAppException.h"
#include "data/DataSetError.h"
#include "data/Packet.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/EngineTexts.h"
#include "db/EngineWait.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/FixtureDb.h"
#include "support/StatusDoMotor.h"

using namespace core;

namespace {

// Shared pieces of the structure-error texts. The expected texts below join them as A, \r, B,
// \r\r, C, then a tail that differs per case, so a change to one of these lines changes every
// structure case at once.
const QString A = QStringLiteral("Atualize a estrutura dos arquivos!!!");
const QString B =
    QStringLiteral("Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!");
const QString C =
    QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"");

// One row of the table-driven test: the class and message given to traduzirExcecao, and the
// caption, text, icon and reconnect flag expected back. The icon defaults to Information and
// reconectar to false, so only the rows that differ name them, in that order after the text.
struct CasoHandler {
    // Label passed to SCOPED_TRACE, so a failing row is named in the test output instead of only
    // its index.
    const char* nome;
    ClasseExcecao classe;
    QString msg;
    QString caption;
    QString texto;
    port::MsgIcon icone = port::MsgIcon::Information;
    bool reconectar = false;
};

TEST(AppException, EveryBranchGivesItsBox)
{
    // The two captions the expected boxes use: a plain warning for most dataset messages, and the
    // structure caption for a missing field, table or column or a changed field type.
    const QString atencao = QStringLiteral("Atenção");
    const QString estrutura = QStringLiteral("ERRO DE ESTRUTURA");
    // A connection that is gone is said in Portuguese only, and reconnected.
    const QString perdida =
        QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!\rA conexão com a Base de Dados foi perdida.");
    // The message text alone picks the branch. For example 'CdsCliente: Field 'MEXER' not found'
    // yields the field MEXER and the dataset before the colon, while without a colon the name is
    // blank and the text reads 'tabela !!'. An exact 'Key violation' gets a Warning icon and a
    // fixed text, while a longer key message repeats itself after a different text. The range case
    // shows PercConsumo under a readable name and adds % to the value and the upper bound. Only
    // the lost-connection rows set reconectar.
    const std::vector<CasoHandler> casos{
        {"field not found", ClasseExcecao::Dados, QStringLiteral("CdsCliente: Field 'MEXER' not found"),
         estrutura,
         QStringLiteral("O Campo \"MEXER\" não foi encontrado na tabela CdsCliente!! \r") + A + u'\r' + B +
             QStringLiteral("\r\r") + C +
             QStringLiteral("-\"TABDEF\" pelo \"ATUALIZADOR AUTOMÁTICO\" ou pela internet no site.")},
        {"field not found without dataset", ClasseExcecao::Dados, QStringLiteral("Field 'MEXER' not found"),
         estrutura,
         QStringLiteral("O Campo \"MEXER\" não foi encontrado na tabela !! \r") + A + u'\r' + B +
             QStringLiteral("\r\r") + C +
             QStringLiteral("-\"TABDEF\" pelo \"ATUALIZADOR AUTOMÁTICO\" ou pela internet no site.")},
        {"field of another type", ClasseExcecao::Dados,
         QStringLiteral("Type mismatch for field 'VALOR', Field 'VALOR' is not of the expected type"),
         estrutura,
         QStringLiteral("O Tipo do Campo \"VALOR\" foi modificado !!  \r") + A +
             QStringLiteral(
                 "\rEntre no \"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção da Base de Dados\" - "
                 "\"Correção da Estrutura\"!!!\r\r") +
             C + QStringLiteral(" pela internet no site.")},
        {"key violation alone", ClasseExcecao::Dados, QStringLiteral("Key violation"), atencao,
         QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!"),
         port::MsgIcon::Warning},
        {"key violation inside", ClasseExcecao::Dados, QStringLiteral("Key violation on CODIGO"), atencao,
         QStringLiteral(
             "Violação de chave primária! Código já existe! Verifique! \rKey violation on CODIGO")},
        {"master has detail", ClasseExcecao::Dados,
         QStringLiteral("Master has detail records. Cannot delete or modify."), atencao,
         QStringLiteral(
             "Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) cadastro(s).\r\r"
             "Verifique e tente novamente...")},
        {"date", ClasseExcecao::Dados, QStringLiteral("'31/02' is not a valid date"), atencao,
         QStringLiteral("Data inválida, favor redigitá-la.")},
        {"required", ClasseExcecao::Dados, data::DataSetError::fieldRequired(QStringLiteral("X")).message(),
         atencao, QStringLiteral("O Campo 'X' deve ser preenchido!!")},
        {"locked", ClasseExcecao::Dados, QStringLiteral("Record locked by another user."), atencao,
         QStringLiteral("Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\r"
                        "Verifique, ou tente mais tarde.")},
        {"deleted", ClasseExcecao::Dados, QStringLiteral("Record/Key deleted"), atencao,
         QStringLiteral("Este registro foi excluído por outro usuário!!")},
        {"closed", ClasseExcecao::Dados, data::DataSetError::closed().message(), atencao,
         QStringLiteral("Um Arquivo utilizado por esta janela não está Aberto!!")},
        {"table does not exist", ClasseExcecao::Dados,
         QStringLiteral("Table does not exist. File: ENTIDADE.DB"), atencao,
         QStringLiteral("O Arquivo não existe. -> ENTIDADE.DB")},
        {"not editing", ClasseExcecao::Dados, data::DataSetError::notEditing().message(), atencao,
         QStringLiteral("O Arquivo não está em modo edição ou inserção!!")},
        {"empty", ClasseExcecao::Dados, data::DataSetError::empty().message(), atencao,
         QStringLiteral("Operação inválida em uma tabela vazia!!")},
        {"float", ClasseExcecao::Dados, QStringLiteral("'1,2,3' is not a valid floating point value"),
         atencao, QStringLiteral("Número inválido favor redigitá-lo!")},
        // The data layer's other conversions, recognised as the same classes.
        {"whole number", ClasseExcecao::Dados,
         data::DataSetError::invalidValue(QStringLiteral("1a"), QStringLiteral("integer")).message(), atencao,
         QStringLiteral("Número inválido favor redigitá-lo!")},
        {"exact decimal", ClasseExcecao::Dados,
         data::DataSetError::invalidValue(QStringLiteral("12a,5"), QStringLiteral("BCD")).message(), atencao,
         QStringLiteral("Número inválido favor redigitá-lo!")},
        {"0/1", ClasseExcecao::Dados,
         data::DataSetError::invalidValue(QStringLiteral("talvez"), QStringLiteral("boolean")).message(),
         atencao, QStringLiteral("Número inválido favor redigitá-lo!")},
        {"date of the data layer", ClasseExcecao::Dados,
         data::DataSetError::invalidDate(QStringLiteral("31/02/2019")).message(), atencao,
         QStringLiteral("Data inválida, favor redigitá-la.")},
        {"a character the code page lacks", ClasseExcecao::Dados,
         data::DataSetError::charNotInCodePage(QStringLiteral("NOME"), 0x2212, 3).message(), atencao,
         QStringLiteral(
             "O Campo \"NOME\" contém o caractere \"\u2212\" (U+2212) na posição 3, que o banco de "
             "dados não aceita!!\rApague-o ou troque-o e confirme novamente."),
         port::MsgIcon::Warning},
        {"a tab in a cell of one line", ClasseExcecao::Dados,
         data::DataSetError::charNotInCodePage(QStringLiteral("NOME"), 0x09, 4).message(), atencao,
         QStringLiteral(
             "O Campo \"NOME\" contém o caractere U+0009 (tabulação) na posição 4, que um campo de "
             "uma linha não aceita!!\rApague-o ou troque-o e confirme novamente."),
         port::MsgIcon::Warning},
        {"time", ClasseExcecao::Dados, QStringLiteral("'25:61' is not a valid time"), atencao,
         QStringLiteral("Data inválida, favor redigitá-la.")},
        {"date and time", ClasseExcecao::Dados, QStringLiteral("'x' is not a valid date and time"), atencao,
         QStringLiteral("Data inválida, favor redigitá-la.")},
        {"range", ClasseExcecao::Dados,
         data::DataSetError::outOfRange(QStringLiteral("150"), QStringLiteral("PercConsumo"),
                                        QStringLiteral("0"), QStringLiteral("100"))
             .message(),
         atencao,
         QStringLiteral(
             "O Valor Informado de: <150%> é Inválido!!  O Valor do Campo  <Percentual de Consumo>  deve "
             "estar entre  <0>  e  <100%>")},
        {"range, field with 'to'", ClasseExcecao::Dados,
         QStringLiteral("7 is not a valid value for field 'TOTAL_TO'. The allowed range is 1 to 5"), atencao,
         QStringLiteral(
             "O Valor Informado de: <7%> é Inválido!!  O Valor do Campo  <TOTAL_TO>  deve estar entre  "
             "<1>  e  <5%>")},
        {"lost connection (dataset)", ClasseExcecao::Dados,
         QStringLiteral("unable to complete network request"), atencao,
         QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!unable to complete network request"),
         port::MsgIcon::Information, true},
        {"anything else (dataset)", ClasseExcecao::Dados, QStringLiteral("Something odd"), atencao,
         QStringLiteral("Something odd")},
        {"conversion", ClasseExcecao::Conversao, QStringLiteral("'x' is not a valid integer value"), atencao,
         QStringLiteral(
             "Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa permitida! "
             "O seguinte Erro Ocorreu:'x' is not a valid integer value")},
        {"table unknown", ClasseExcecao::Outra,
         QStringLiteral("Table unknown\nVUVAD_LEI\nAt line 1, column 15"), estrutura,
         QStringLiteral("A Tabela \"VUVAD_LEI\" não foi encontrada no banco de dados !! \r") + A + u'\r' + B +
             QStringLiteral("\r\r") + C +
             QStringLiteral("-\"TABDEF\" pelo atualizador automático ou pela internet no site. ")},
        {"column unknown", ClasseExcecao::Outra,
         QStringLiteral("Dynamic SQL Error\nColumn unknown\nA.TIPO_NOVO\nAt line 1"), estrutura,
         QStringLiteral("O Campo \"A.TIPO_NOVO\" não foi encontrado na tabela !! \r") + A + u'\r' + B +
             QStringLiteral("\r\r") + C +
             QStringLiteral(
                 "-\"TABDEF\" através do módulo \"atualizador automático via internet\" ou pelo site.")},
        {"lost connection", ClasseExcecao::Outra,
         QStringLiteral("Unable to complete network request to host \"srv\"."), atencao,
         QStringLiteral(
             "FALHA DE CONEXÃO. TENTE NOVAMENTE!!Unable to complete network request to host \"srv\"."),
         port::MsgIcon::Information, true},
        {"handle of a connection the engine cut", ClasseExcecao::Outra,
         QStringLiteral("invalid database handle (no active connection)"), atencao, perdida,
         port::MsgIcon::Information, true},
        {"connection shut down", ClasseExcecao::Outra,
         QStringLiteral("connection shutdown\nDatabase is shutdown."), atencao, perdida,
         port::MsgIcon::Information, true},
        {"broken link", ClasseExcecao::Outra, QStringLiteral("Error reading data from the connection."),
         atencao, perdida, port::MsgIcon::Information, true},
        {"connection lost", ClasseExcecao::Outra,
         QStringLiteral("Connection lost to database\nunsuccessful metadata update"), atencao, perdida,
         port::MsgIcon::Information, true},
        {"connection gone (dataset)", ClasseExcecao::Dados,
         QStringLiteral("Error writing data to the connection."), atencao, perdida,
         port::MsgIcon::Information, true},
        {"other", ClasseExcecao::Outra, QStringLiteral("arithmetic exception"), atencao,
         QStringLiteral("O seguinte erro ocorreu...\rErro:arithmetic exception")},
    };
    // Each row is checked field by field under its own trace. The ASSERT on the optional ends the
    // whole test at the first row with no box, before caixa would be dereferenced.
    for (const CasoHandler& c : casos) {
        SCOPED_TRACE(c.nome);
        // Only the class and the message text go in. The result is plain data, so no message
        // service is needed to see what would be shown.
        const TraducaoExcecao t = traduzirExcecao(c.classe, c.msg);
        ASSERT_TRUE(t.caixa.has_value());
        EXPECT_EQ(t.caixa->caption, c.caption);
        EXPECT_EQ(t.caixa->text, c.texto);
        EXPECT_EQ(t.caixa->icon, c.icone);
        EXPECT_EQ(t.reconectar, c.reconectar);
    }
    // An empty message gives no box at all, not a box with an empty text.
    EXPECT_FALSE(traduzirExcecao(ClasseExcecao::Dados, QString()).caixa.has_value());
}

// Same translation fed by a genuine engine error. A SELECT on a missing table through the fixture
// database must throw db::DbError, be classed Outra, and give the structure box naming the table
// the engine reported.
TEST(AppException, TableUnknownFromTheRealEngine)
{
    testsupport::FixtureDb banco;
    // The connection is opened with the fixture's parameters before the transaction is built on
    // it, and the query runs inside that transaction.
    db::Connection conexao;
    conexao.open(banco.params());
    db::Transaction t(conexao);
    try {
        db::Query q(t, QStringLiteral("SELECT * FROM TABELA_QUE_NAO_EXISTE"));
        q.execute();
        // Reached only if execute did not throw; FAIL ends the test as a failure, since a missing
        // table must raise an error.
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        // classeDe and mensagemDe turn the caught exception into the pair of class and text that
        // traduzirExcecao takes.
        EXPECT_EQ(classeDe(e), ClasseExcecao::Outra);
        const TraducaoExcecao tr = traduzirExcecao(classeDe(e), mensagemDe(e));
        ASSERT_TRUE(tr.caixa.has_value());
        EXPECT_EQ(tr.caixa->caption, QStringLiteral("ERRO DE ESTRUTURA"));
        // Only the opening sentence is compared, because the rest is the shared structure advice.
        // The full text is printed if it does not match.
        EXPECT_TRUE(tr.caixa->text.startsWith(
            QStringLiteral("A Tabela \"TABELA_QUE_NAO_EXISTE\" não foi encontrada no banco de dados !! \r")))
            << tr.caixa->text.toStdString();
    }
}

// QObject whose event handler runs the stored action on a QEvent::User and reports it handled, so
// a test can throw from inside event delivery. Other event types go to the base handler unchanged.
class Lancador : public QObject {
public:
    std::function<void()> acao;
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User) {
            // acao is not checked before the call. It must be set before a User event is sent,
            // because calling an empty std::function throws std::bad_function_call.
            acao();
            return true;
        }
        return QObject::event(e);
    }
};

// Every error reaching the event loop is one box; a lost connection is attached again by the
// database layer at the clerk's next action, never inside the handler (a server still out of
// reach would cost a second wait and a second box).
TEST(AppException, ApplicationCatchesAtDispatchOneBoxEach)
{
    // Called before any event is sent. The assertions below count the boxes shown while exceptions
    // thrown during dispatch do not escape sendEvent.
    coretest::aplicacao();
    // Collects each box shown while it is alive, in order, so the four throws below can be checked
    // by index.
    port::RecordingMessageService mensagens;
    Lancador alvo;
    // Each action throws a different kind of value: a data-layer error, a conversion error, a
    // database error and a plain int, one for each way a throw can reach dispatch.
    alvo.acao = [] { throw data::DataSetError::fieldRequired(QStringLiteral("NOME")); };
    QEvent evento(QEvent::User);
    // false because the throw leaves event() before it can return true. The exception does not
    // reach this test, so the sends that follow still run.
    EXPECT_FALSE(QCoreApplication::sendEvent(&alvo, &evento));
    alvo.acao = [] { throw ErroConversao(QStringLiteral("'a' is not a valid integer value")); };
    QCoreApplication::sendEvent(&alvo, &evento);
    alvo.acao = [] {
        throw db::DbError(QStringLiteral("Unable to complete network request to host \"srv\"."));
    };
    QCoreApplication::sendEvent(&alvo, &evento);
    // A value that is not an exception still gives a box, with 'Erro desconhecido.' standing in as
    // the message.
    alvo.acao = [] { throw 42; };
    QCoreApplication::sendEvent(&alvo, &evento);

    // Exactly four boxes, one per throw. The lost connection adds no second box from a reconnect
    // attempt.
    ASSERT_EQ(mensagens.messages().size(), 4);
    EXPECT_EQ(mensagens.messages()[0].text, QStringLiteral("O Campo 'NOME' deve ser preenchido!!"));
    EXPECT_TRUE(mensagens.messages()[1].text.startsWith(QStringLiteral("Data ou Número Inválido.")));
    EXPECT_TRUE(
        mensagens.messages()[2].text.startsWith(QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!")));
    EXPECT_EQ(mensagens.messages()[3].text,
              QStringLiteral("O seguinte erro ocorreu...\rErro:Erro desconhecido."));
}

// A packet file that is damaged or missing is an error of the dataset layer: its Portuguese
// text is shown as it stands, never the reader's English detail.
TEST(AppException, PacketFilesInPortuguese)
{
    // QTemporaryDir removes the folder and what it holds when it goes out of scope. One file is
    // written damaged and the other path is never created.
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("ASSINATURA_RELATORIO.XML"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length 10 is given because the literal holds zero bytes that would otherwise end the
    // QByteArray at the first one. The expected defect position 8 is where the cut field count
    // starts, just after the eight signature bytes.
    f.write(QByteArray("ZDSPKT1\0\x01\0", 10)); // the signature, then half a field count
    f.close();
    // Each path is paired with the exact text its failed load must translate to, including the
    // full path between quotes.
    const std::vector<std::pair<QString, QString>> casos{
        {arquivo,
         QStringLiteral("O arquivo \"") + arquivo +
             QStringLiteral("\" está danificado ou não é um pacote de dados válido (defeito na posição "
                            "8). O arquivo não foi lido nem alterado.")},
        {dir.filePath(QStringLiteral("NADA.XML")), QStringLiteral("O arquivo \"") +
                                                       dir.filePath(QStringLiteral("NADA.XML")) +
                                                       QStringLiteral("\" não foi encontrado.")},
    };
    // Each path must throw data::PacketError, classed as a dataset error, and its box must equal
    // the layer's Portuguese text exactly, with the Atenção caption and no reconnect.
    for (const auto& [caminho, texto] : casos) {
        SCOPED_TRACE(caminho.toStdString());
        try {
            (void)data::loadPacket(caminho);
            // ADD_FAILURE rather than FAIL, so a load that succeeds is reported and the loop still
            // checks the other path.
            ADD_FAILURE() << "loaded";
        } catch (const data::PacketError& e) {
            EXPECT_EQ(classeDe(e), ClasseExcecao::Dados);
            const TraducaoExcecao tr = traduzirExcecao(classeDe(e), mensagemDe(e));
            ASSERT_TRUE(tr.caixa);
            EXPECT_EQ(tr.caixa->caption, QStringLiteral("Atenção"));
            EXPECT_EQ(tr.caixa->text, texto);
            EXPECT_FALSE(tr.reconectar);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Tratar_Erro

ConsultasErro semBanco()
{
    // Lookups that find nothing: both lambdas return an empty optional, as if neither the detail
    // settings nor the lock row could be read. Tests replace one lambda at a time on top of this.
    ConsultasErro c;
    c.configDetalhe = [] { return std::optional<ConfigDetalhe>(); };
    c.bloqueio = [] { return std::optional<BloqueioBanco>(); };
    return c;
}

// Flattens the boxes to their texts in order, so a whole result can be compared with one
// QStringList.
QStringList textos(const TraducaoErroBanco& t)
{
    QStringList r;
    for (const port::Message& m : t.caixas)
        r << m.text;
    return r;
}

// A connection the database layer lost keeps its Portuguese lines, naming the server, after the
// handler's own two, and is reconnected.
TEST(AppException, ALostServerConnectionNamesTheServer)
{
    // The handler's two fixed lines that open a lost-connection box. The layer's Portuguese lines,
    // if any, follow after a \r.
    const QString cabeca =
        QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!\rA conexão com a Base de Dados foi perdida.");
    // The engine messages separate lines with \n and the boxes with \r, and the trailing English
    // lines are dropped. For example, the first case keeps its two Portuguese lines and loses 'The
    // Firebird server stopped answering'. When kCommitOutcomeUnknown is among the lines, the
    // heading loses 'TENTE NOVAMENTE' and the marker line itself is dropped.
    const std::pair<QString, QString> casos[] = {
        {QStringLiteral("O servidor do Firebird \"srv\" deixou de responder: a operação com a base de dados "
                        "srv:/b/K.FDB foi interrompida depois de 50 segundos sem resposta.\nVerifique a rede.\n"
                        "The Firebird server stopped answering"),
         cabeca + QStringLiteral("\rO servidor do Firebird \"srv\" deixou de responder: a operação com a base "
                                 "de dados srv:/b/K.FDB foi interrompida depois de 50 segundos sem resposta.\r"
                                 "Verifique a rede.")},
        {QStringLiteral("A conexão com o servidor do Firebird \"srv\" foi interrompida (base de dados "
                        "srv:/b/K.FDB).\nVerifique a rede.\nError reading data from the connection."),
         cabeca + QStringLiteral("\rA conexão com o servidor do Firebird \"srv\" foi interrompida (base de dados "
                                 "srv:/b/K.FDB).\rVerifique a rede.")},
        // A link the engine could not use: its English lines follow the layer's, and stay out of the box.
        {QStringLiteral("A conexão com o servidor do Firebird \"srv/3051\" foi interrompida (base de dados "
                        "srv/3051:/b/K.FDB).\nVerifique a rede.\nUnable to complete network request to host "
                        "\"srv\".\nError reading data from the connection."),
         cabeca + QStringLiteral("\rA conexão com o servidor do Firebird \"srv/3051\" foi interrompida (base de "
                                 "dados srv/3051:/b/K.FDB).\rVerifique a rede.")},
        {QStringLiteral("Error reading data from the connection."), cabeca},
        // A save whose answer never came may have been made: the box asks to look, not to try again.
        {QStringLiteral("O servidor do Firebird \"srv\" deixou de responder: a operação com a base de dados "
                        "srv:/b/K.FDB foi interrompida depois de 41 segundos sem resposta.\nA gravação pode ter "
                        "sido concluída: confira antes de digitar outra vez.\nVerifique a rede.\n") +
             db::engine::kCommitOutcomeUnknown + QStringLiteral("\nThe Firebird server stopped answering"),
         QStringLiteral("FALHA DE CONEXÃO!!\rA conexão com a Base de Dados foi perdida.\rO servidor do Firebird "
                        "\"srv\" deixou de responder: a operação com a base de dados srv:/b/K.FDB foi "
                        "interrompida depois de 41 segundos sem resposta.\rA gravação pode ter sido concluída: "
                        "confira antes de digitar outra vez.\rVerifique a rede.")},
    };
    for (const auto& [msg, texto] : casos) {
        SCOPED_TRACE(msg.toStdString());
        // Both classes must give the same box and ask to reconnect, so the outcome does not depend
        // on whether the dataset or the database layer raised it.
        for (const ClasseExcecao classe : {ClasseExcecao::Outra, ClasseExcecao::Dados}) {
            const TraducaoExcecao t = traduzirExcecao(classe, msg);
            ASSERT_TRUE(t.caixa);
            EXPECT_EQ(t.caixa->text, texto);
            EXPECT_TRUE(t.reconectar);
        }
    }
}

// A database file of a newer Firebird: the clerk reads the layer's lines in Portuguese alone, and
// how to name the server where the program takes it: the keys of KORV.INI for the module, the
// command line's servidor:caminho for a run without a window.
TEST(TratarErro, ANewerFirebirdsFileSaysHowToNameTheServer)
{
    // Two Portuguese lines and one English line from the layer. The expected text puts the line
    // naming the path first, keeps the two Portuguese lines, drops the English one, and ends with
    // advice that depends on how the database was being opened.
    const QString motor = QStringLiteral(
        "O arquivo da base de dados \"/b/K.FDB\" foi gravado pelo Firebird 4 (estrutura 13.0), mais novo que o "
        "Firebird 3 deste computador, que não o abre.\nAbra a base de dados pelo servidor do Firebird 4 que a "
        "gravou, ou peça ao responsável por esse servidor uma cópia feita por um backup que o Firebird 3 "
        "restaure.\nunsupported on-disk structure for file /b/K.FDB; found 13.0, support 12.2");
    const QString inicio = QStringLiteral(
        "Não foi possível abrir a base de dados /b/K.FDB\rO arquivo da base de dados \"/b/K.FDB\" foi gravado pelo "
        "Firebird 4 (estrutura 13.0), mais novo que o Firebird 3 deste computador, que não o abre.\rAbra a base de "
        "dados pelo servidor do Firebird 4 que a gravou, ou peça ao responsável por esse servidor uma cópia feita "
        "por um backup que o Firebird 3 restaure.\rPara abri-la pelo servidor, ");
    // Ending shared by both kinds of module opening, first start and reconnection: the settings
    // keys that name the server and the folder.
    const QString chaves = QStringLiteral(
        "informe o servidor na chave \"Servidor\" do arquivo \"KORV.INI\" e a pasta das bases de dados no "
        "servidor na chave \"Caminho_Base_Dados\".");
    const std::pair<AberturaBanco, QString> casos[] = {
        {AberturaBanco::Modulo, chaves},
        {AberturaBanco::ModuloReconexao, chaves},
        {AberturaBanco::GeracaoSemJanela, QStringLiteral("informe a base de dados como servidor:caminho.")},
    };
    // Each kind of opening gets the same start, and only the ending chosen by quem differs.
    for (const auto& [quem, fim] : casos)
        EXPECT_EQ(causaFalhaConexao(motor, QStringLiteral("/b/K.FDB"), quem), inicio + fim);
}

// A server that does not answer an attachment: at start-up the module ends and is opened again;
// later the module stays open and the clerk tries again once the server answers; a run without a
// window is run again. Each names the network as well as the server.
TEST(TratarErro, AServerThatDoesNotAnswerSaysWhatToDo)
{
    // The server name in the expected text comes from the database argument, not from the engine
    // text. With this same message, 'srv/3051:/b/K.FDB' gives "srv/3051" below, and 'srv:/b/K.FDB'
    // gives "srv".
    const QString motor = QStringLiteral("The Firebird engine did not answer within 30 seconds\nsrv:/b/K.FDB");
    const QString inicio = QStringLiteral(
        "\" não respondeu em 30 segundos ao abrir a base de dados srv:/b/K.FDB.\rVerifique a conexão deste "
        "computador com o servidor (a rede, a VPN) e peça ao responsável pelo servidor para verificar o serviço do "
        "Firebird; depois ");
    const std::pair<AberturaBanco, QString> casos[] = {
        {AberturaBanco::Modulo, QStringLiteral("abra este módulo novamente.")},
        {AberturaBanco::ModuloReconexao, QStringLiteral("tente novamente quando o servidor responder.")},
        {AberturaBanco::GeracaoSemJanela, QStringLiteral("rode a geração novamente.")},
    };
    // The engine wait is global, so it is saved in milliseconds and put back at the end. It is set
    // to 30 seconds so that it agrees with the 30 in the message and in the expected text. A
    // failing EXPECT does not return, so the restore still runs.
    const qint64 antes = db::engineWait().count();
    db::setEngineWait(std::chrono::seconds(30));
    for (const auto& [quem, fim] : casos)
        EXPECT_EQ(causaFalhaConexao(motor, QStringLiteral("srv:/b/K.FDB"), quem),
                  QStringLiteral("O servidor do Firebird \"srv") + inicio + fim);
    // With the port the settings give, so that two servers on one host are told apart.
    EXPECT_TRUE(causaFalhaConexao(motor, QStringLiteral("srv/3051:/b/K.FDB"), AberturaBanco::Modulo)
                    .startsWith(QStringLiteral("O servidor do Firebird \"srv/3051\" não respondeu")));
    // Restores the wait saved above, so later tests see the value they started with.
    db::setEngineWait(std::chrono::milliseconds(antes));
}

// The cause a register's failed save adds to its message: a key that already exists, and the
// database layer's own lines (a save cut while it waited on another clerk's lock because the
// server stopped answering names the server, as every call the watch gives up).
TEST(TratarErro, SaveCauseForAKeyThatExistsOrALostServer)
{
    const QString existe = QStringLiteral("Violação de Chave Primária! Registro já Existe...");
    // Any primary or unique key violation, or a duplicate in a unique index, gives the fixed
    // 'already exists' cause. A foreign key, a check, the bare word deadlock and a bare lost
    // connection give an empty string. A server that stopped answering gives its Portuguese lines
    // joined by \r, without the English one.
    const std::pair<const char*, QString> casos[] = {
        {"violation of PRIMARY or UNIQUE KEY constraint \"PK_VUVAD_LEI\" on table \"VUVAD_LEI\"\n"
         "Problematic key value is (\"CODIGO\" = 3)",
         existe},
        {"violation of PRIMARY or UNIQUE KEY constraint \"INTEG_12\" on table \"VUVAD_RESP\"", existe},
        {"attempt to store duplicate value (visible to active transactions) in unique index \"IX_A\"", existe},
        {"violation of FOREIGN KEY constraint \"FK_EMPENHO_1\" on table \"EMPENHO\"", {}},
        {"Operation violates CHECK constraint CK_TESTE_LEI_RECUSA on view or table VUVAD_LEI", {}},
        {"deadlock", {}},
        {"O servidor do Firebird \"srv/3051\" deixou de responder: a operação com a base de dados "
         "srv/3051:/b/K.FDB foi interrompida depois de 50 segundos sem resposta.\nVerifique a rede.\n"
         "The Firebird server stopped answering",
         QStringLiteral("O servidor do Firebird \"srv/3051\" deixou de responder: a operação com a base de dados "
                        "srv/3051:/b/K.FDB foi interrompida depois de 50 segundos sem resposta.\rVerifique a rede.")},
        {"Error reading data from the connection.", {}},
    };
    // Messages are UTF-8 literals converted here. The raw message is streamed on failure, so the
    // failing row is visible.
    for (const auto& [mensagem, causa] : casos)
        EXPECT_EQ(causaErroGravacao(QString::fromUtf8(mensagem)), causa) << mensagem;
}

TEST(TratarErro, RulesEachShowTheirBox)
{
    const ConsultasErro c = semBanco();
    const QString fk =
        QStringLiteral("violation of FOREIGN KEY constraint \"FK_EMPENHO_1\" on table \"EMPENHO\"");
    // A foreign key gives one box with the Error caption and icon. It ends with the text from
    // 'FK_' up to and including the next double quote, here FK_EMPENHO_1 followed by its closing
    // quote.
    TraducaoErroBanco t = traduzirErroBanco(fk, c);
    ASSERT_EQ(t.caixas.size(), 1);
    EXPECT_EQ(t.caixas[0].caption, QStringLiteral("Erro"));
    EXPECT_EQ(t.caixas[0].icon, port::MsgIcon::Error);
    EXPECT_EQ(
        t.caixas[0].text,
        QStringLiteral("Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando "
                       "alterar ou excluir...\rA Operação será cancelada.\r\r Erro de chave estrangeira:\n"
                       "FK_EMPENHO_1\""));

    // "PK_" and "FK_" in one message: the foreign-key box, then the primary-key box.
    t = traduzirErroBanco(QStringLiteral("PK_X and FK_Y\" here"), c);
    // Foreign-key box first. The primary-key box that follows ends with the whole message in upper
    // case: 'PK_X AND FK_Y" HERE'.
    ASSERT_EQ(t.caixas.size(), 2);
    EXPECT_TRUE(t.caixas[0].text.contains(QStringLiteral("chave estrangeira")));
    EXPECT_EQ(t.caixas[1].text,
              QStringLiteral("Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\r"
                             "A Operação será cancelada.\rPK_X AND FK_Y\" HERE"));

    // A required-field message gives only the fixed box, without the field's name.
    t = traduzirErroBanco(QStringLiteral("Field 'X' must have a value"), c);
    EXPECT_EQ(textos(t),
              QStringList{QStringLiteral(
                  "Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!\r\rFavor Informar um Valor")});

    // The check box ends with ' Checagem:' and the message cut just after its first double quote,
    // so 'valor "x"' becomes 'valor "'.
    t = traduzirErroBanco(QStringLiteral("exception 1\nVALOR_MENOR_ANULADO\nvalor \"x\""), c);
    ASSERT_EQ(t.caixas.size(), 1);
    EXPECT_TRUE(t.caixas[0].text.endsWith(QStringLiteral(" Checagem:\nVALOR_MENOR_ANULADO\nvalor \"")));

    // The unknown-column box ends with the whole message in upper case after 'Erro Campo Não
    // Encontrado:'.
    t = traduzirErroBanco(QStringLiteral("Column unknown\nXYZ"), c);
    ASSERT_EQ(t.caixas.size(), 1);
    EXPECT_TRUE(t.caixas[0].text.endsWith(QStringLiteral("Erro Campo Não Encontrado:COLUMN UNKNOWN\nXYZ")));

    // Firebird's "deadlock" is another clerk's row: told as such, and the program goes on.
    t = traduzirErroBanco(QStringLiteral("deadlock\nupdate conflicts with concurrent update"), c);
    // One box with the Atenção caption and the row-in-use text, and encerrar stays false, so the
    // program keeps running.
    ASSERT_EQ(t.caixas.size(), 1);
    EXPECT_FALSE(t.encerrar);
    EXPECT_EQ(t.caixas[0].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(t.caixas[0].text, QStringLiteral("Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro "
                                               "usuário.\r\rVerifique, ou tente mais tarde."));

    // A message that matches no rule gets 'Ocorreram Problemas...' plus the raw text, and does not
    // end the program.
    t = traduzirErroBanco(QStringLiteral("something else"), c);
    EXPECT_EQ(textos(t), QStringList{QStringLiteral("Ocorreram Problemas...\rsomething else")});
    EXPECT_FALSE(t.encerrar);

    // The database layer's lines in Portuguese alone: the engine's English goes to the log.
    t = traduzirErroBanco(QStringLiteral("O servidor do Firebird \"srv\" deixou de responder.\nVerifique a rede.\n"
                                         "The Firebird server stopped answering"),
                          c);
    // The layer's lines keep their Portuguese with \n turned into \r, after the generic heading;
    // the English last line is left out.
    EXPECT_EQ(textos(t), QStringList{QStringLiteral("Ocorreram Problemas...\rO servidor do Firebird \"srv\" deixou "
                                                    "de responder.\rVerifique a rede.")});
}

TEST(TratarErro, DetailUniquenessAsksTheSettings)
{
    // A unique-key violation on the detail constraint, with extra words after the quoted name that
    // the box repeats in full at its end.
    const QString msg = QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint "
                                       "\"UNQ1_DESCON_DETALHE\" _RECEIT_DESCON_DETALHE _DESCSUB _SUBORD");
    ConsultasErro c = semBanco();
    int consultas = 0;
    // Counts calls, to show that the settings are read exactly once for one translation.
    c.configDetalhe = [&] {
        ++consultas;
        // With 'N' in the first field, the specific detail-uniqueness box is shown. With 'S'
        // there, as below, the message falls through to the generic box.
        return std::optional<ConfigDetalhe>(ConfigDetalhe{QStringLiteral("N"), QStringLiteral("S")});
    };
    TraducaoErroBanco t = traduzirErroBanco(msg, c);
    EXPECT_EQ(consultas, 1);
    ASSERT_EQ(t.caixas.size(), 1);
    EXPECT_EQ(t.caixas[0].caption, QStringLiteral("Atenção"));
    EXPECT_TRUE(t.caixas[0].text.startsWith(
        QStringLiteral("Violação de Chave Única de Detalhamento ao inserir descontos de pagamento!\r\r")));
    EXPECT_TRUE(t.caixas[0].text.endsWith(QStringLiteral("Descrição do problema: ") + msg));

    c.configDetalhe = [] {
        return std::optional<ConfigDetalhe>(ConfigDetalhe{QStringLiteral("S"), QStringLiteral("S")});
    };
    t = traduzirErroBanco(msg, c);
    EXPECT_EQ(textos(t), QStringList{QStringLiteral("Ocorreram Problemas...\r") + msg});
}

TEST(TratarErro, DatabaseLockedNamesWhoLockedIt)
{
    const QString msg = QStringLiteral("exception 3\nOperação não permitida, banco de dados bloqueado!");
    ConsultasErro c = semBanco();
    // The lock row returns the flag 'S', the user and the user's note. The box names both, then
    // 'Erro:' followed by the full message.
    c.bloqueio = [] {
        return std::optional<BloqueioBanco>(
            BloqueioBanco{QStringLiteral("S"), QStringLiteral("JOÃO"), QStringLiteral("Fechamento do mês")});
    };
    TraducaoErroBanco t = traduzirErroBanco(msg, c);
    ASSERT_EQ(t.caixas.size(), 1);
    EXPECT_EQ(
        t.caixas[0].text,
        QStringLiteral("Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\r"
                       "A Operação será cancelada.\r\rUsuário responsável pelo bloqueio: JOÃO\r"
                       "Mensagem do usuário: Fechamento do mês\r\rErro:") +
            msg);

    // A failed lookup clears the flag: rule 9 shows even after the foreign-key box.
    const QString comFk = QStringLiteral("FK_A\" falha catastrófica");
    // With the empty lock lookup, the second box, after the foreign-key box built from 'FK_A"', is
    // the generic one, not the lock box.
    t = traduzirErroBanco(comFk, semBanco());
    ASSERT_EQ(t.caixas.size(), 2);
    EXPECT_EQ(t.caixas[1].text, QStringLiteral("Ocorreram Problemas...\r") + comFk);
}

} // namespace

namespace {

// Every case below names the same server and database, so only the status items vary. Only the
// message text is kept, since that is all the translators take.
QString mensagemDoStatus(std::vector<ISC_STATUS> itens)
{
    return testsupport::erroDoMotor(std::move(itens), QStringLiteral("srv/3051"),
                                    QStringLiteral("srv/3051:/dados/ARQ2019/KORV2019.FDB"))
        .message();
}

// Turns a C string into a status item, for the isc_arg_string and isc_arg_interpreted arguments in
// the vectors below.
ISC_STATUS texto(const char* t)
{
    return testsupport::textoDoStatus(t);
}

} // namespace

// What the server's administrator, the server's disk or a character set did, as Firebird 3 and
// Firebird 4 servers give it through this program's Firebird 3 client (Firebird 4's own codes come
// out as "unknown ISC error"): the database layer tells each by its codes, and the program's error
// handler, a save's message and the translator of the grids show its Portuguese lines alone, in one
// box, without the engine's English and without sending the clerk to the network.
TEST(TratarErro, WhatTheServersAdministratorOrDiskDidIsToldInPortuguese)
{
    // The path on the server, used both as a status argument and inside the expected texts.
    const char* arquivo = "/dados/ARQ2019/KORV2019.FDB";
    // Expected cause texts. Each is the exact output of causaNoServidor for its cases, and the
    // loop checks that none holds 'ISC' or 'Verifique a rede'.
    const QString fechou = QStringLiteral(
        "O administrador do servidor do Firebird \"srv/3051\" fechou a base de dados "
        "srv/3051:/dados/ARQ2019/KORV2019.FDB (para manutenção, ou enquanto a restaura de uma cópia).\rNada da "
        "operação interrompida foi gravado. Tente novamente quando o administrador reabrir a base de dados.");
    const QString encerrou = QStringLiteral(
        "O administrador do servidor do Firebird \"srv/3051\" encerrou a conexão deste programa com a base de "
        "dados srv/3051:/dados/ARQ2019/KORV2019.FDB.\rNada da operação interrompida foi gravado. Tente novamente: "
        "o programa se conecta outra vez.");
    const QString recusou = QStringLiteral(
        "O servidor do Firebird \"srv/3051\" recusou o usuário \"QNBKORV8\" ou a senha com que o programa entra "
        "na base de dados srv/3051:/dados/ARQ2019/KORV2019.FDB.\rO programa entra com o usuário \"QNBKORV8\", o "
        "do sistema, e com a senha da chave \"SenhaBanco\" da seção [KORV] do arquivo \"KORV.INI\" (sem a "
        "chave, a senha padrão do sistema).\rPeça ao administrador do servidor do Firebird para definir esse "
        "usuário com essa senha (ou informe na chave \"SenhaBanco\" a senha definida no servidor); depois tente "
        "novamente.");
    const QString leitura = QStringLiteral(
        "A base de dados srv/3051:/dados/ARQ2019/KORV2019.FDB está somente para leitura no servidor do Firebird "
        "\"srv/3051\": nada foi gravado.\rPeça ao administrador do servidor para liberar a gravação na base de "
        "dados; depois tente novamente.");
    const QString cheio = QStringLiteral(
        "O servidor do Firebird \"srv/3051\" não conseguiu gravar na base de dados "
        "srv/3051:/dados/ARQ2019/KORV2019.FDB: o disco do servidor está cheio.\rNada foi gravado. Peça ao "
        "administrador do servidor para liberar espaço no disco; depois tente novamente.");
    const QString falhou = QStringLiteral(
        "O servidor do Firebird \"srv/3051\" não conseguiu gravar ou ler o arquivo da base de dados "
        "srv/3051:/dados/ARQ2019/KORV2019.FDB: o disco do servidor falhou.\rNada foi gravado. Peça ao "
        "administrador do servidor para verificar o disco e a base de dados; depois tente novamente.");
    const QString incerto = QStringLiteral(
        "O servidor do Firebird \"srv/3051\" não conseguiu gravar ou ler o arquivo da base de dados "
        "srv/3051:/dados/ARQ2019/KORV2019.FDB: o disco do servidor pode estar cheio ou com defeito.\rNada foi "
        "gravado. Peça ao administrador do servidor para verificar o espaço livre e o disco do servidor e a base "
        "de dados; depois tente novamente.");
    const QString limite = QStringLiteral(
        "O servidor do Firebird \"srv/3051\" recusou a conexão com a base de dados "
        "srv/3051:/dados/ARQ2019/KORV2019.FDB: o limite de conexões foi atingido.\rTente novamente quando outros "
        "usuários saírem do sistema, ou peça ao administrador do servidor para aumentar o limite.");
    const QString caractere = QStringLiteral(
        "Um texto tem um caractere que o conjunto de caracteres da base de dados "
        "srv/3051:/dados/ARQ2019/KORV2019.FDB não comporta, ou que o programa (Windows-1252) não comporta.\rTroque "
        "esse caractere (aspas, travessões ou símbolos copiados de outro programa, por exemplo) e tente novamente.");
    // One status vector, a label for the trace, and the Portuguese lines every path must show for
    // it.
    struct Caso {
        const char* nome;
        std::vector<ISC_STATUS> status;
        QString linhas;
    };
    // Several vectors map to one text. Every shutdown variant gives fechou, except where the code
    // after isc_att_shutdown selects encerrou. For isc_io_write_err, ENOSPC or a worded no-space
    // or quota message gives cheio, EIO or 'Input/output error' gives falhou, and a wording the
    // program does not recognise gives incerto.
    const std::vector<Caso> casos = {
        {"Firebird 3, attaching to a database shut down", {isc_arg_gds, isc_shutdown, isc_arg_string, texto(arquivo)},
         fechou},
        {"Firebird 3 and 4, a shutdown under way", {isc_arg_gds, isc_shutinprog}, fechou},
        {"the mapping cache while shut down",
         {isc_arg_gds, isc_map_load, isc_arg_string, texto("IProvider::attachDatabase"), isc_arg_gds, isc_shutdown,
          isc_arg_string, texto(arquivo)},
         fechou},
        {"Firebird 4, a forced shutdown", {isc_arg_gds, isc_att_shutdown, isc_arg_gds, 335545132}, fechou},
        {"Firebird 4, an attachment ended", {isc_arg_gds, isc_att_shutdown, isc_arg_gds, 335545130}, encerrou},
        {"Firebird 3, an attachment shut down", {isc_arg_gds, isc_att_shutdown}, encerrou},
        {"Firebird 3, a login refused", {isc_arg_gds, isc_login_error}, recusou},
        {"Firebird 4, a login refused", {isc_arg_gds, isc_login}, recusou},
        {"a read-only database", {isc_arg_gds, isc_read_only_database}, leitura},
        {"the server's disk full",
         {isc_arg_gds, isc_io_error, isc_arg_string, texto("write"), isc_arg_string, texto(arquivo), isc_arg_gds,
          isc_io_write_err, isc_arg_unix, ENOSPC},
         cheio},
        {"the server's disk failed",
         {isc_arg_gds, isc_io_error, isc_arg_string, texto("write"), isc_arg_string, texto(arquivo), isc_arg_gds,
          isc_io_write_err, isc_arg_unix, EIO},
         falhou},
        // A server sends its system's error as text, never as a code (as a Linux server and a
        // Windows one, in English or Portuguese, word it).
        {"a server's disk full, as the server sends it",
         {isc_arg_gds, isc_io_error, isc_arg_string, texto("write"), isc_arg_string, texto(arquivo), isc_arg_gds,
          isc_io_write_err, isc_arg_interpreted, texto("No space left on device")},
         cheio},
        {"a server's quota exceeded",
         {isc_arg_gds, isc_io_error, isc_arg_string, texto("write"), isc_arg_string, texto(arquivo), isc_arg_gds,
          isc_io_write_err, isc_arg_interpreted, texto("Disk quota exceeded")},
         cheio},
        {"a Windows server's disk full",
         {isc_arg_gds, isc_io_error, isc_arg_string, texto("write"), isc_arg_string, texto(arquivo), isc_arg_gds,
          isc_io_write_err, isc_arg_interpreted, texto("There is not enough space on the disk.")},
         cheio},
        {"a Windows server's disk full, in Portuguese",
         {isc_arg_gds, isc_io_error, isc_arg_string, texto("write"), isc_arg_string, texto(arquivo), isc_arg_gds,
          isc_io_write_err, isc_arg_interpreted, texto("Não há espaço suficiente no disco.")},
         cheio},
        {"a server's disk failed, as the server sends it",
         {isc_arg_gds, isc_io_error, isc_arg_string, texto("read"), isc_arg_string, texto(arquivo), isc_arg_gds,
          isc_io_read_err, isc_arg_interpreted, texto("Input/output error")},
         falhou},
        {"a server's disk, for a reason the program does not know",
         {isc_arg_gds, isc_io_error, isc_arg_string, texto("write"), isc_arg_string, texto(arquivo), isc_arg_gds,
          isc_io_write_err, isc_arg_interpreted, texto("Stale file handle")},
         incerto},
        {"too many attachments", {isc_arg_gds, isc_max_att_exceeded}, limite},
        {"a text a character set cannot hold",
         {isc_arg_gds, isc_arith_except, isc_arg_gds, isc_transliteration_failed}, caractere},
    };
    coretest::aplicacao();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The layer's message for this vector. The same text is fed to all four paths below.
        const QString mensagem = mensagemDoStatus(c.status);
        EXPECT_EQ(causaNoServidor(mensagem), c.linhas) << mensagem.toStdString();
        // The built message must not hold 'unknown ISC error', so every code used here got its own
        // wording from the layer.
        EXPECT_FALSE(mensagem.contains(QStringLiteral("unknown ISC error"))) << mensagem.toStdString();
        // A failed save shows the same lines as the server cause.
        EXPECT_EQ(causaErroGravacao(mensagem), c.linhas);
        // The program's error handler: one box, no reconnection that would show a second one.
        for (ClasseExcecao classe : {ClasseExcecao::Outra, ClasseExcecao::Dados}) {
            // The same lines and no reconnect for either class, because a reconnect would show a
            // second box.
            const TraducaoExcecao t = traduzirExcecao(classe, mensagem);
            ASSERT_TRUE(t.caixa);
            EXPECT_EQ(t.caixa->text, c.linhas);
            EXPECT_FALSE(t.reconectar);
        }
        // With default lookups, traduzirErroBanco gives one generic box ending with the same
        // lines.
        const TraducaoErroBanco grade = traduzirErroBanco(mensagem, {});
        ASSERT_EQ(grade.caixas.size(), 1);
        EXPECT_EQ(grade.caixas[0].text, QStringLiteral("Ocorreram Problemas...\r") + c.linhas);
        EXPECT_FALSE(c.linhas.contains(QStringLiteral("ISC"))) << c.linhas.toStdString();
        EXPECT_FALSE(c.linhas.contains(QStringLiteral("Verifique a rede")));
    }
    // At the program's start and in a generation without a window, the cause follows the line that
    // names the database; the generation names its own password.
    const QString recusa = mensagemDoStatus({isc_arg_gds, isc_login});
    EXPECT_EQ(causaFalhaConexao(recusa, QStringLiteral("srv/3051:/dados/ARQ2019/KORV2019.FDB"), AberturaBanco::Modulo),
              QStringLiteral("Não foi possível abrir a base de dados srv/3051:/dados/ARQ2019/KORV2019.FDB\r") + recusou);
    EXPECT_TRUE(causaFalhaConexao(recusa, QStringLiteral("srv/3051:/dados/ARQ2019/KORV2019.FDB"),
                                  AberturaBanco::GeracaoSemJanela)
                    .endsWith(QStringLiteral("A geração sem janela entra com o usuário \"QNBKORV8\" e com a senha da "
                                             "variável de ambiente VUVAD_DB_PASSWORD.\rPeça ao administrador do "
                                             "servidor do Firebird para definir esse usuário com essa senha; depois "
                                             "rode a geração novamente.")));
}

// What the server says at an attachment when it cannot be reached or has no such database, each as a
// server of the tests' own sent it: at the program's start, in a generation without a window and in
// the handler (an attachment made again at the clerk's next action), in Portuguese alone, naming the
// server, the path and where the program takes them.
TEST(TratarErro, AServerOutOfReachOrADatabaseNotFoundIsToldInPortugueseAtTheAttachment)
{
    const QString banco = QStringLiteral("srv/3051:/dados/ARQ2019/KORV2019.FDB");
    const char* caminho = "/dados/ARQ2019/KORV2019.FDB";
    struct Caso {
        const char* nome;
        std::vector<ISC_STATUS> status;
        QString inicio;
    };
    // Each vector is an attachment failure. The expected start is what both the opening text,
    // after its first line, and the handler's box begin with.
    const std::vector<Caso> casos = {
        {"the server stopped, or a firewall refusing",
         {isc_arg_gds, isc_network_error, isc_arg_string, texto("srv"), isc_arg_gds, isc_net_connect_err},
         QStringLiteral("O servidor do Firebird \"srv/3051\" não aceitou a conexão com a base de dados ") + banco +
             QStringLiteral(": nenhum servidor do Firebird atende nesse endereço e nessa porta")},
        {"a name that does not resolve",
         {isc_arg_gds, isc_network_error, isc_arg_string, texto("srv"), isc_arg_gds, isc_net_lookup_err, isc_arg_gds,
          isc_host_unknown},
         QStringLiteral("O nome do servidor do Firebird \"srv/3051\" não foi encontrado")},
        {"a file not where the settings say",
         {isc_arg_gds, isc_io_error, isc_arg_string, texto("open"), isc_arg_string, texto(caminho), isc_arg_gds,
          isc_io_open_err, isc_arg_interpreted, texto("No such file or directory")},
         QStringLiteral("O servidor do Firebird \"srv/3051\" não encontrou a base de dados \"") + caminho +
             QStringLiteral("\": não há arquivo nesse caminho.")},
        {"a file the server may not open",
         {isc_arg_gds, isc_io_error, isc_arg_string, texto("open"), isc_arg_string, texto(caminho), isc_arg_gds,
          isc_io_open_err, isc_arg_interpreted, texto("Permission denied")},
         QStringLiteral("O servidor do Firebird \"srv/3051\" não conseguiu abrir o arquivo da base de dados \"") +
             caminho + QStringLiteral("\": o arquivo existe, mas o Firebird não tem permissão para abri-lo.")},
        {"an empty file",
         {isc_arg_gds, isc_io_error, isc_arg_string, texto("read"), isc_arg_string, texto(caminho), isc_arg_gds,
          isc_random, isc_arg_string, texto("File size is less than expected")},
         QStringLiteral("O arquivo \"") + caminho +
             QStringLiteral("\" no servidor do Firebird \"srv/3051\" não é uma base de dados do Firebird.")},
        {"a file that is no database",
         {isc_arg_gds, isc_bad_db_format, isc_arg_string, texto(caminho), isc_arg_gds, isc_map_load, isc_arg_string,
          texto("IProvider::attachDatabase")},
         QStringLiteral("O arquivo \"") + caminho +
             QStringLiteral("\" no servidor do Firebird \"srv/3051\" não é uma base de dados do Firebird.")},
        {"a folder the server's settings forbid",
         {isc_arg_gds, isc_conf_access_denied, isc_arg_string, texto("database"), isc_arg_string, texto(caminho)},
         QStringLiteral("O administrador do servidor do Firebird \"srv/3051\" não permite abrir bases de dados no "
                        "caminho \"") +
             caminho + u'"'},
    };
    // The sentence telling where the server and the folder come from. Every text for a module
    // opening in these cases must contain it.
    const QString origem = QStringLiteral("O programa toma o servidor da chave \"Servidor\" e a pasta das bases de "
                                          "dados da chave \"Caminho_Base_Dados\" da seção [KORV] do arquivo "
                                          "\"KORV.INI\"");
    coretest::aplicacao();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Called directly with a user name and a final flag, beyond the arguments mensagemDoStatus
        // passes.
        const QString mensagem = testsupport::erroDoMotor(c.status, QStringLiteral("srv/3051"), banco,
                                                          QStringLiteral("QNBKORV8"), true)
                                     .message();
        // A module opening: the text starts with the line naming the database, then the case's own
        // start.
        const QString inicio = causaFalhaConexao(mensagem, banco, AberturaBanco::Modulo);
        EXPECT_TRUE(inicio.startsWith(QStringLiteral("Não foi possível abrir a base de dados ") + banco + u'\r' +
                                      c.inicio))
            << inicio.toStdString();
        EXPECT_TRUE(inicio.contains(origem)) << inicio.toStdString();
        // A run without a window is told to fix the command line instead of the settings file.
        EXPECT_TRUE(causaFalhaConexao(mensagem, banco, AberturaBanco::GeracaoSemJanela)
                        .contains(QStringLiteral("linha de comando")));
        // The handler's box starts directly with the case's start, without the line naming the
        // database.
        const TraducaoExcecao t = traduzirExcecao(ClasseExcecao::Outra, mensagem);
        ASSERT_TRUE(t.caixa);
        EXPECT_TRUE(t.caixa->text.startsWith(c.inicio)) << t.caixa->text.toStdString();
        // Both texts are scanned for fragments of the engine's English wording. Any hit is
        // reported together with the fragment and the full text.
        for (const QString& texto : {inicio, t.caixa->text})
            for (const char* ingles : {"Unable", "I/O", "No such", "Permission", "File size", "Failed", "network",
                                       "error", "denied", "not a valid", "The server"})
                EXPECT_FALSE(texto.contains(QLatin1StringView(ingles))) << ingles << ": " << texto.toStdString();
    }
}

// Another clerk's transaction holding or changing the row being saved: Firebird words it "deadlock",
// then "update conflicts with concurrent update" (as a server of the tests' own sent it). Told as the
// row in use by another user, in every path a save's failure takes; the program goes on.
TEST(TratarErro, ARowAnotherClerkHoldsIsToldAsSuchAndTheProgramGoesOn)
{
    // The row-in-use text every path must give for these vectors: save cause, grid box and handler
    // box alike.
    const QString emUso =
        QStringLiteral("Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\rVerifique, "
                       "ou tente mais tarde.");
    // Four vectors: a deadlock with update conflict and transaction number, a bare deadlock, a
    // lock conflict and a lock timeout. All must read as a row in use.
    const std::vector<std::vector<ISC_STATUS>> casos = {
        {isc_arg_gds, isc_deadlock, isc_arg_gds, isc_update_conflict, isc_arg_gds, isc_concurrent_transaction,
         isc_arg_string, texto("18")},
        {isc_arg_gds, isc_deadlock},
        {isc_arg_gds, isc_lock_conflict, isc_arg_gds, isc_concurrent_transaction, isc_arg_string, texto("7")},
        {isc_arg_gds, isc_lock_timeout, isc_arg_gds, isc_concurrent_transaction, isc_arg_string, texto("7")},
    };
    coretest::aplicacao();
    for (const std::vector<ISC_STATUS>& status : casos) {
        const QString mensagem = mensagemDoStatus(status);
        SCOPED_TRACE(mensagem.toStdString());
        EXPECT_EQ(causaErroGravacao(mensagem), emUso);
        const TraducaoErroBanco grade = traduzirErroBanco(mensagem, {});
        ASSERT_EQ(grade.caixas.size(), 1);
        EXPECT_EQ(grade.caixas[0].text, emUso);
        // encerrar stays false, so the program goes on after the box.
        EXPECT_FALSE(grade.encerrar);
        for (ClasseExcecao classe : {ClasseExcecao::Outra, ClasseExcecao::Dados}) {
            const TraducaoExcecao t = traduzirExcecao(classe, mensagem);
            ASSERT_TRUE(t.caixa);
            EXPECT_EQ(t.caixa->text, emUso);
        }
    }
    // A row changed or deleted since the window read it: a save that finds it no more says so.
    const QString alterado = data::DataSetError::recordChanged().message();
    // A save's cause starts with the changed-or-deleted sentence. The handler shows exactly
    // registroAlterado() for the same message.
    EXPECT_TRUE(causaErroGravacao(alterado).startsWith(
        QStringLiteral("O registro foi alterado ou excluído por outro usuário depois que esta janela o leu")));
    EXPECT_EQ(traduzirExcecao(ClasseExcecao::Dados, alterado).caixa->text, registroAlterado());
}
