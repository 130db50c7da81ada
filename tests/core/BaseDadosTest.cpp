/*
 * These tests run the TDM data module against a copied Firebird fixture database. They cover
 * opening its datasets, building the report header for an entity, the signatures file, saving a
 * change log with rollback, the SQL helpers, error translation, and the start-up connection's
 * failure messages. Each test gets a fresh temporary installation from the Modulo fixture, while
 * the fixture database is built once per suite and only copied per test. Message boxes are caught
 * by a RecordingMessageService made in the test, and its messages() list is what the clerk would
 * have seen. Tests that change the engine's waits or the environment restore them through scoped
 * helper structs.
 */
#include <gtest/gtest.h>

#include <thread>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TestApp.h"
#include "core/BaseDados.h"
#include "core/Excecoes.h"
#include "core/Funcoes.h"
#include "core/TrataErros.h"
#include "data/Packet.h"
#include "db/DbError.h"
#include "db/EngineTexts.h"
#include "db/EngineWait.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "port/MessageService.h"
#include "support/FixtureDb.h"
#include "support/MotorTravado.h"
#include "support/TcpRelay.h"

using namespace core;

namespace {

// An installation in local mode whose exercise database is a copy of the fixture database:
// <tmp>/ARQ2019/KORV2019.FDB, with KORV.INI in <tmp>/prog/.
class Modulo : public ::testing::Test {
protected:
    // Builds the fixture database once for the whole suite from the SQL script. Tests never touch
    // this file directly; each copies it in SetUp, so what one test writes never reaches another.
    static void SetUpTestSuite()
    {
        s_banco = new testsupport::FixtureDb({QStringLiteral("tests/core/core_data.sql")});
    }
    static void TearDownTestSuite()
    {
        // Deleted and reset to null so that a later run of the suite's setup starts from an empty
        // pointer.
        delete s_banco;
        s_banco = nullptr;
    }

    // The order matters: the application first, then the folders, the database copy and the INI,
    // and the data module only at the end, once everything it may read is in place.
    void SetUp() override
    {
        coretest::aplicacao();
        // A temporary folder that could not be made stops SetUp with a fatal failure, so the test
        // body never runs against a missing path.
        ASSERT_TRUE(m_dir.isValid());
        // Kept with a trailing slash because later code appends file names directly, for example
        // m_pastaDados + "KORV2019.FDB" gives <tmp>/ARQ2019/KORV2019.FDB.
        m_pastaDados = m_dir.filePath(QStringLiteral("ARQ2019")) + u'/';
        QDir().mkpath(m_pastaDados);
        QDir().mkpath(m_dir.filePath(QStringLiteral("prog")));
        // QFile::copy refuses to overwrite an existing target. Each test has its own new temporary
        // folder, so the target never exists here.
        ASSERT_TRUE(QFile::copy(s_banco->path(), m_pastaDados + QStringLiteral("KORV2019.FDB")));
        m_ambiente.pastaPrograma = m_dir.filePath(QStringLiteral("prog")) + u'/';
        m_ambiente.separador = u'/';
        // Ano=2019 together with Caminho_Base_Dados=<tmp>/ is what points the module at
        // ARQ2019/KORV2019.FDB. With Ano=2018 the settings test expects the path
        // ARQ2018/KORV2018.FDB instead.
        coretest::gravarIni(m_ambiente.pastaPrograma + QStringLiteral("KORV.INI"),
                            QStringLiteral("[KORV]\nAno=2019\nCaminho_Base_Dados=") + m_dir.path() +
                                QStringLiteral("/\nDLL=gds32.dll\n"));
        m_dm = std::make_unique<TDM>(m_ambiente);
    }

    QString umValor(const QString& sql)
    {
        db::Transaction t(m_dm->Conexao());
        db::Query q(t, sql);
        q.execute();
        return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }

    static testsupport::FixtureDb* s_banco;
    QTemporaryDir m_dir;
    QString m_pastaDados;
    Ambiente m_ambiente;
    std::unique_ptr<TDM> m_dm;
};

// Stays null until SetUpTestSuite runs.
testsupport::FixtureDb* Modulo::s_banco = nullptr;

TEST_F(Modulo, ConnectsToTheYearsDatabaseAndOpensTheChains)
{
    m_dm->abrirCliente();
    EXPECT_EQ(m_dm->CdsCliente.value(QStringLiteral("MEXER")).toString(), QStringLiteral("2019"));
    EXPECT_EQ(m_dm->CdsCliente.value(QStringLiteral("CLNT1")).toString(),
              QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOSÉ"));
    EXPECT_EQ(m_dm->CdsCliente.fieldCount(), 86);
    m_dm->abrirEntidade();
    EXPECT_EQ(m_dm->CdsEntidade.recordCount(), 3);
    EXPECT_EQ(m_dm->CdsEntidade.value(QStringLiteral("EMPRESA")).toInt(), 1);
    m_dm->abrirLogo();
    EXPECT_EQ(m_dm->CdsLogo.value(QStringLiteral("LOGO")).toBytes(), QByteArray("\x89PNG\r\n\x1a\n"));
    m_dm->abrirBalancete();
    ASSERT_EQ(m_dm->cdsbalancete.recordCount(), 1);
    EXPECT_DOUBLE_EQ(m_dm->cdsbalancete.value(QStringLiteral("SALDO_FINAL")).toDouble(), 90.25);
    m_dm->abrirRecTAB();
    EXPECT_EQ(m_dm->CdsRecTAB.recordCount(), 3);
    // abrirAux reopens the dataset it is given with new SQL, so the second call below replaces the
    // VERSAO result in CdsAux.
    m_dm->abrirAux(m_dm->CdsAux, QStringLiteral("SELECT NROSCRIPT FROM VERSAO"));
    EXPECT_EQ(m_dm->CdsAux.value(QStringLiteral("NROSCRIPT")).toInt(), 12825);
    m_dm->abrirAux(m_dm->CdsAux, QStringLiteral("SELECT COUNT(*) AS N FROM RECTAB"));
    EXPECT_EQ(m_dm->CdsAux.value(QStringLiteral("N")).toInt(), 3);
}

// For entity 2, Retorna_Entidade fills Cabecalho with a single row of that entity's own name,
// address and CNPJ. The name has two spaces and the court code in parentheses appended to it.
TEST_F(Modulo, RetornaEntidadeOwnDataWithT)
{
    m_dm->Retorna_Entidade(2);
    EXPECT_EQ(m_dm->Cabecalho.value(QStringLiteral("NOME_ENTIDADE")).toString(),
              QStringLiteral("CÂMARA MUNICIPAL DE SÃO JOSÉ DO RIO CLARO  (Cód. TCE - 2222222)"));
    EXPECT_EQ(m_dm->Cabecalho.value(QStringLiteral("ENDERECO_ENTIDADE")).toString(),
              QStringLiteral("RUA DAS ORQUÍDEAS, 45"));
    EXPECT_EQ(m_dm->Cabecalho.value(QStringLiteral("CNPJ_ENTIDADE")).toString(),
              QStringLiteral("15.337.012/0001-60"));
    EXPECT_EQ(m_dm->Cabecalho.recordCount(), 1);
}

TEST_F(Modulo, RetornaEntidadeClientDataWithN)
{
    // Entity 3 prints the client's data with the court code of the client's own entity (1).
    for (int entidade : {3, 99}) {
        // SCOPED_TRACE tags any failure with the entity being checked. Both 3 and 99 must produce
        // the same header, built from the client's data.
        SCOPED_TRACE(entidade);
        m_dm->Retorna_Entidade(entidade);
        EXPECT_EQ(m_dm->Cabecalho.value(QStringLiteral("NOME_ENTIDADE")).toString(),
                  QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOSÉ  (Cód. TCE - 1111111)"));
        EXPECT_EQ(m_dm->Cabecalho.value(QStringLiteral("ENDERECO_ENTIDADE")).toString(),
                  QStringLiteral("AV. GETÚLIO VARGAS, 1000"));
        EXPECT_EQ(m_dm->Cabecalho.value(QStringLiteral("CNPJ_ENTIDADE")).toString(),
                  QStringLiteral("03.214.145/0001-83"));
        EXPECT_EQ(m_dm->Cabecalho.recordCount(), 1);
    }
}

// VerificaAssinatura returns false when the clerk answers Yes (define the signatures now) and true
// when the report goes on. The code "0003" shows in the question as "3", so leading zeros are
// dropped from the entity code before it is used.
TEST_F(Modulo, VerificaAssinaturaCreatesTheFileAndAsks)
{
    const QString arquivo = m_pastaDados + QStringLiteral("ASSINATURA_RELATORIO.XML");
    ASSERT_FALSE(QFile::exists(arquivo));
    port::RecordingMessageService mensagens;
    mensagens.queueAnswer(port::MsgButton::Yes);
    // The file is created by this call even though the answer leads to no printing.
    EXPECT_FALSE(m_dm->VerificaAssinatura(QStringLiteral("0003")));
    ASSERT_TRUE(QFile::exists(arquivo));
    ASSERT_EQ(mensagens.messages().size(), 1);
    const port::Message& m = mensagens.messages()[0];
    EXPECT_EQ(m.caption, QStringLiteral("Definir Assinaturas?"));
    EXPECT_EQ(m.icon, port::MsgIcon::Question);
    EXPECT_EQ(m.defaultButton, port::MsgButton::No);
    EXPECT_EQ(m.text,
              QStringLiteral("Relatório sem Assinatura definida para a Entidade: \"3\" \r"
                             "Deseja definir as assinaturas agora?\r\r"
                             "Obs.: Caso escolha \"NÃO\" o relatório será apresentado sem as assinaturas."));

    // The file is a binary packet with the signatories' fields, and no rows.
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The packet is checked both by format detection and by reading it back: 16 fields, from
    // COD_EMPRESA to TIPO_DIREITA, with no rows.
    EXPECT_EQ(data::detectPacketFormat(bytes), data::PacketFormat::Binary);
    const data::ClientDataSet lido = data::packetFromBytes(bytes);
    EXPECT_EQ(lido.physicalRowCount(), 0);
    ASSERT_EQ(lido.fieldCount(), 16);
    EXPECT_EQ(lido.field(0).name, QStringLiteral("COD_EMPRESA"));
    EXPECT_EQ(lido.field(15).name, QStringLiteral("TIPO_DIREITA"));

    // "No" prints without signatures.
    mensagens.queueAnswer(port::MsgButton::No);
    // The file now exists but still has no row for entity 3, so the question is asked again.
    // Answering No makes the call return true.
    EXPECT_TRUE(m_dm->VerificaAssinatura(QStringLiteral("3")));

    // An entity with its row: no question, and the filter leaves its row current.
    data::ClientDataSet assinaturas = data::packetFromBytes(bytes);
    // Values are given by position, starting at COD_EMPRESA, which gets "3". The fields after the
    // fourth are left unset.
    assinaturas.appendRecord({QStringLiteral("3"), 1, QStringLiteral("ANA"), QStringLiteral("CONTADORA")});
    data::savePacket(assinaturas, arquivo, data::PacketFormat::Binary);
    mensagens.clear();
    // "entidade 0003" still finds the row coded "3", so the digits are taken from the text and
    // their leading zeros dropped.
    EXPECT_TRUE(m_dm->VerificaAssinatura(QStringLiteral("entidade 0003")));
    EXPECT_TRUE(mensagens.messages().isEmpty());
    EXPECT_EQ(m_dm->CdsAssinatura.value(QStringLiteral("NOME_ESQUERDA")).toString(), QStringLiteral("ANA"));
}

// salvar posts the pending edit and applies the whole change log in one transaction. The second
// row makes the apply fail, so even the valid NOVO row is rolled back. salvar returns the error
// count (1), Erros holds the same count, and the change log keeps its rows for another try.
TEST_F(Modulo, SavingRuleRollsBackWhenApplyFails)
{
    data::ClientDataSet& cds = m_dm->CdsAux;
    m_dm->abrirAux(cds, QStringLiteral("SELECT * FROM CONFIG_KORV"));
    cds.append();
    cds.setValue(QStringLiteral("MODULO"), QStringLiteral("CONTAS"));
    cds.setValue(QStringLiteral("PARAMETRO"), QStringLiteral("NOVO"));
    cds.setValue(QStringLiteral("VALOR"), QStringLiteral("1"));
    cds.post();
    cds.append();
    cds.setValue(QStringLiteral("MODULO"), QStringLiteral("CONTAS"));
    cds.setValue(QStringLiteral("PARAMETRO"), QStringLiteral("RECEITA_DETALHE"));
    cds.setValue(QStringLiteral("VALOR"), QStringLiteral("X")); // left pending: salvar posts it
    EXPECT_EQ(m_dm->salvar(cds), 1);
    EXPECT_EQ(m_dm->Erros, 1);
    EXPECT_EQ(umValor(QStringLiteral("SELECT COUNT(*) FROM CONFIG_KORV WHERE PARAMETRO = 'NOVO'")),
              QStringLiteral("0"));
    EXPECT_GT(cds.changeCount(), 0);

    // Corrected, the same change log goes through.
    cds.last();
    cds.remove();
    EXPECT_EQ(m_dm->salvar(cds), 0);
    EXPECT_EQ(m_dm->Erros, 0);
    EXPECT_EQ(umValor(QStringLiteral("SELECT VALOR FROM CONFIG_KORV WHERE PARAMETRO = 'NOVO'")),
              QStringLiteral("1"));
}

// ExecutaSQL binds the "?" parameters from the list, commits, and reports failure only through its
// return value. ExecSQL runs the same kind of statement but shows the clerk a message box when it
// fails.
TEST_F(Modulo, ExecSqlCommitsEachStatement)
{
    port::RecordingMessageService mensagens;
    EXPECT_TRUE(ExecutaSQL(m_dm->Conexao(), QStringLiteral("UPDATE CADCLI SET VUVAD_CONTA = ?"),
                           {QStringLiteral("X")}));
    EXPECT_EQ(umValor(QStringLiteral("SELECT VUVAD_CONTA FROM CADCLI")), QStringLiteral("X"));
    // The table does not exist, so the statement fails. No box is shown, since only ExecSQL warns
    // the clerk.
    EXPECT_FALSE(ExecutaSQL(m_dm->Conexao(), QStringLiteral("UPDATE TABELA_NENHUMA SET A = 1")));
    EXPECT_TRUE(mensagens.messages().isEmpty());
    ExecSQL(m_dm->Conexao(), QStringLiteral("UPDATE TABELA_NENHUMA SET A = 1"));
    ASSERT_EQ(mensagens.messages().size(), 1);
    EXPECT_EQ(mensagens.messages()[0].text,
              QStringLiteral("Erro no processo de gravação do registro.\rTente Novamente!"));
    EXPECT_EQ(mensagens.messages()[0].caption, QStringLiteral("Atenção"));
}

TEST_F(Modulo, TratarErroReadsTheLockWithItsOwnConnection)
{
    ASSERT_TRUE(ExecutaSQL(
        m_dm->Conexao(),
        QStringLiteral("UPDATE CADCLI SET BLOQBANCO = 'S', BLOQNOME = 'SUPORTE', BLOQMSG = 'Virada'")));
    ASSERT_TRUE(
        ExecutaSQL(m_dm->Conexao(),
                   QStringLiteral("UPDATE CONFIG_KORV SET VALOR = 'N' WHERE PARAMETRO = 'CTA_PAG_DESCO'")));
    // A message starting with "exception 7" while CADCLI has BLOQBANCO = 'S' makes the translation
    // read the lock's user and message through consultasNoBanco, which is built from the
    // environment and not from the module's connection, and add both to the single box.
    const TraducaoErroBanco t =
        traduzirErroBanco(QStringLiteral("exception 7\nOperação não permitida, banco de dados bloqueado!"),
                          consultasNoBanco(m_ambiente));
    ASSERT_EQ(t.caixas.size(), 1);
    EXPECT_TRUE(t.caixas[0].text.contains(QStringLiteral("\rUsuário responsável pelo bloqueio: SUPORTE\r"
                                                         "Mensagem do usuário: Virada\r")));

    port::RecordingMessageService mensagens;
    // Tratar_Erro maps this text, which names the constraint and tables, to the detail unique-key
    // violation message and shows it in one box.
    m_dm->Tratar_Erro(QStringLiteral("UNQ1_DESCON_DETALHE _RECEIT_DESCON_DETALHE _DESCSUB _SUBORD"));
    ASSERT_EQ(mensagens.messages().size(), 1);
    EXPECT_TRUE(
        mensagens.messages()[0].text.startsWith(QStringLiteral("Violação de Chave Única de Detalhamento")));

    // BLOQBANCO other than 'S': the message itself.
    ASSERT_TRUE(ExecutaSQL(m_dm->Conexao(), QStringLiteral("UPDATE CADCLI SET BLOQBANCO = 'N'")));
    const TraducaoErroBanco semBloqueio =
        traduzirErroBanco(QStringLiteral("Falha catastrófica"), consultasNoBanco(m_ambiente));
    ASSERT_EQ(semBloqueio.caixas.size(), 1);
    EXPECT_EQ(semBloqueio.caixas[0].text, QStringLiteral("Falha catastrófica"));
}

TEST_F(Modulo, BadSettingsGiveAClearMessageAndWriteNothing)
{
    struct Caso {
        const char* nome;
        std::function<void()> preparar;
        QString trecho;
    };
    const QString ini = m_ambiente.pastaPrograma + QStringLiteral("KORV.INI");
    // The cases run in this order and each one builds on the state the previous one left. The
    // second removes an INI that is already gone and makes a folder in its place. The third
    // removes that folder and writes a 2018 INI. The fourth overwrites it with UTF-16. The fifth
    // writes a valid INI and changes the database header.
    const std::vector<Caso> casos{
        {"missing KORV.INI", [&] { QFile::remove(ini); }, QStringLiteral("\"KORV.INI\" não foi encontrado")},
        {"KORV.INI that is no file",
         [&] {
             QFile::remove(ini);
             QDir().mkpath(ini);
         },
         QStringLiteral("\"KORV.INI\" não pode ser lido")},
        {"database that does not open",
         [&] {
             QDir(ini).removeRecursively();
             coretest::gravarIni(ini, QStringLiteral("[KORV]\nAno=2018\nCaminho_Base_Dados=") + m_dir.path() +
                                          QStringLiteral("/\n"));
         },
         QStringLiteral("Não foi possível abrir a base de dados ") + m_dir.path() +
             QStringLiteral("/ARQ2018/KORV2018.FDB")},
        // Saved as UTF-16 without its byte-order mark: refused as it stands, never read as empty.
        {"KORV.INI that is not understood",
         [&] {
             QFile f(ini);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // Each byte of the INI text is followed by a zero byte, which is what the expected
             // "bytes nulos" message refers to.
             for (const char c : QByteArray("[KORV]\r\nAno=2019\r\n"))
                 f.write(QByteArray(1, c) + '\0');
         },
         QStringLiteral("O arquivo de configuração \"") + ini +
             QStringLiteral("\" não pôde ser lido: o arquivo tem bytes nulos")},
        // A database restored by Firebird 4: on-disk structure 13.0 in its header page.
        {"database of a newer Firebird",
         [&] {
             coretest::gravarIni(ini, QStringLiteral("[KORV]\nAno=2019\nCaminho_Base_Dados=") + m_dir.path() +
                                          QStringLiteral("/\n"));
             QFile f(m_pastaDados + QStringLiteral("KORV2019.FDB"));
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // The header is changed in place, so the folder listing stays the same and the check
             // that nothing was written still holds for this case.
             f.seek(18);
             f.write(QByteArray("\x0d\x80", 2));
         },
         QStringLiteral("Não foi possível abrir a base de dados ") + m_pastaDados +
             QStringLiteral("KORV2019.FDB\rO arquivo da base de dados \"") + m_pastaDados +
             QStringLiteral("KORV2019.FDB\" foi gravado pelo Firebird 4 (estrutura 13.0), mais novo que o Firebird 3 "
                            "deste computador, que não o abre.\rAbra a base de dados pelo servidor do Firebird 4 que "
                            "a gravou, ou peça ao responsável por esse servidor uma cópia feita por um backup que o "
                            "Firebird 3 restaure.\rPara abri-la pelo servidor, informe o servidor na chave \"Servidor\" "
                            "do arquivo \"KORV.INI\" e a pasta das bases de dados no servidor na chave "
                            "\"Caminho_Base_Dados\".")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.preparar();
        // Snapshots of the folder listing and of the INI's bytes, taken before connecting, prove
        // afterwards that a failed start-up creates no file or folder and leaves the INI as it
        // was.
        const QStringList antes = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QFile arquivoIni(ini);
        // When the INI is missing or is a folder, opening fails and the snapshot is an empty
        // array. The check at the end reads it the same way, so the two sides stay comparable.
        const QByteArray iniAntes = arquivoIni.open(QIODevice::ReadOnly) ? arquivoIni.readAll() : QByteArray();
        arquivoIni.close();
        // A new data module for each case, so each case's settings are read afresh.
        TDM dm(m_ambiente);
        port::RecordingMessageService mensagens;
        EXPECT_FALSE(dm.conectarOuAvisar());
        EXPECT_FALSE(dm.conectado());
        ASSERT_EQ(mensagens.messages().size(), 1);
        EXPECT_EQ(mensagens.messages()[0].caption, QStringLiteral("Erro"));
        EXPECT_TRUE(mensagens.messages()[0].text.startsWith(
            QStringLiteral("Erro ao Conectar com a Base de Dados!\rO Módulo será Finalizado!!\r\r")));
        EXPECT_TRUE(mensagens.messages()[0].text.contains(c.trecho))
            << mensagens.messages()[0].text.toStdString();
        // The engine's English goes to the log, not to the clerk.
        EXPECT_FALSE(mensagens.messages()[0].text.contains(db::engine::kWrongOds));
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), antes);
        EXPECT_EQ(arquivoIni.open(QIODevice::ReadOnly) ? arquivoIni.readAll() : QByteArray(), iniAntes);
        EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("ARQ2018"))));
    }
}

// With the Firebird engine stuck, the start-up's connection waits no longer than the
// connection's wait: the clerk is told in Portuguese that Firebird did not answer and what to do,
// and the module ends.
TEST_F(Modulo, AnEngineThatDoesNotAnswerIsReportedInTime)
{
    const QString ini = m_ambiente.pastaPrograma + QStringLiteral("KORV.INI");
    struct Caso {
        const char* nome;
        QString korv;
        QString motivo;
    };
    // Both expected reasons name a wait of 1 second, so that is the wait the start-up connection
    // uses in these cases.
    const Caso casos[] = {
        {"embedded engine", QStringLiteral("[KORV]\nAno=2019\nCaminho_Base_Dados=") + m_dir.path() + u'/',
         QStringLiteral("O Firebird deste computador não respondeu em 1 segundo ao abrir a base de dados ") +
             m_pastaDados +
             QStringLiteral("KORV2019.FDB: o motor do Firebird está travado, à espera de outro processo do "
                            "Firebird do computador (o serviço firebird3.0 ou outro programa).\r"
                            "Feche os outros programas que usam o Firebird e reinicie o serviço do Firebird "
                            "(sudo systemctl restart firebird3.0), ou reinicie o computador; depois abra este "
                            "módulo novamente.")},
        // A server on a port where none listens: the call the engine lets go at the end fails at once.
        {"server", QStringLiteral("[KORV]\nAno=2019\nServidor=localhost/1\nSO_Servidor=LINUX\n"
                                  "Caminho_Base_Dados=/opt/korv_8/\nDiretorio_Servidor=") + m_dir.path() + u'/',
         QStringLiteral("O servidor do Firebird \"localhost/1\" não respondeu em 1 segundo ao abrir a base de dados "
                        "localhost/1:/opt/korv_8/ARQ2019/KORV2019.FDB.\r"
                        "Verifique a conexão deste computador com o servidor (a rede, a VPN) e peça ao "
                        "responsável pelo servidor para verificar o serviço do Firebird; depois abra este módulo "
                        "novamente.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Every case's INI gets the same DLL line, so the cases differ only in whether a server is
        // named.
        coretest::gravarIni(ini, c.korv + QStringLiteral("\nDLL=gds32.dll\n"));
        TDM dm(m_ambiente);
        port::RecordingMessageService mensagens;
        // The stuck engine lives only for this iteration's connection attempt and is released when
        // the loop body ends.
        testsupport::MotorTravado motor(std::chrono::milliseconds(50));
        EXPECT_FALSE(dm.conectarOuAvisar());
        EXPECT_FALSE(dm.conectado());
        ASSERT_EQ(mensagens.messages().size(), 1);
        EXPECT_EQ(mensagens.messages()[0].caption, QStringLiteral("Erro"));
        EXPECT_EQ(mensagens.messages()[0].icon, port::MsgIcon::Error);
        EXPECT_EQ(mensagens.messages()[0].text,
                  QStringLiteral("Erro ao Conectar com a Base de Dados!\rO Módulo será Finalizado!!\r\r") + c.motivo);
    }
}

// A module on a server that stops answering during a save: the save is given up within the
// waits and says so naming the server; while the server is still silent a new save says to try
// again once it answers (the module stays open); once it answers, the rows kept in the change log
// are saved, once.
TEST_F(Modulo, AServerThatStopsAnsweringKeepsTheRowsAndSavesThemOnceBack)
{
    // The test fails, instead of being skipped, when the server's address is not in the
    // environment.
    const QString servidor = qEnvironmentVariable("ZUNDREL_FB_SERVER");
    ASSERT_FALSE(servidor.isEmpty()) << "the server tests need the Firebird server that scripts/test starts";
    // The server's account reads and writes the copy of the database.
    for (const QString& pasta : {m_dir.path(), m_pastaDados})
        QFile::setPermissions(pasta, QFileDevice::Permissions(0x7777));
    QFile::setPermissions(m_pastaDados + QStringLiteral("KORV2019.FDB"), QFileDevice::Permissions(0x6666));
    testsupport::TcpRelay rede(3050);
    const QString ini = m_ambiente.pastaPrograma + QStringLiteral("KORV.INI");
    // The INI names rede.server() as the server, so freezing the relay is how the test makes the
    // server go silent.
    coretest::gravarIni(ini, QStringLiteral("[KORV]\nAno=2019\nServidor=") + rede.server() +
                                 QStringLiteral("\nSO_Servidor=LINUX\nCaminho_Base_Dados=") + m_dir.path() +
                                 QStringLiteral("/\nDiretorio_Servidor=") + m_dir.path() +
                                 QStringLiteral("/\nDLL=gds32.dll\n"));
    // The members take the current waits in their initializers before the constructor body sets 2
    // s and 1 s, and the destructor puts them back even when an ASSERT ends the test early.
    struct Esperas {
        std::chrono::milliseconds motor = db::engineWait();
        std::chrono::milliseconds resposta = db::answerWait();
        Esperas()
        {
            db::setEngineWait(std::chrono::seconds(2));
            db::setAnswerWait(std::chrono::seconds(1));
        }
        ~Esperas()
        {
            db::setEngineWait(motor);
            db::setAnswerWait(resposta);
        }
    } esperas;
    // The tests' server knows the program's user by the tests' password.
    struct Senha {
        // ISC_PASSWORD is the environment variable the Firebird client reads for a password. It is
        // cleared when the test ends so that later tests do not inherit it.
        Senha() { qputenv("ISC_PASSWORD", qgetenv("ZUNDREL_FB_PASSWORD")); }
        ~Senha() { qunsetenv("ISC_PASSWORD"); }
    } senha;
    TDM dm(m_ambiente);
    port::RecordingMessageService mensagens;
    // If connecting fails, the first captured message is printed. value(0) gives an empty message
    // when none was shown.
    ASSERT_TRUE(dm.conectarOuAvisar()) << mensagens.messages().value(0).text.toStdString();

    data::ClientDataSet& cds = dm.CdsAux;
    dm.abrirAux(cds, QStringLiteral("SELECT * FROM CONFIG_KORV"));
    cds.append();
    cds.setValue(QStringLiteral("MODULO"), QStringLiteral("CONTAS"));
    cds.setValue(QStringLiteral("PARAMETRO"), QStringLiteral("NOVO"));
    cds.setValue(QStringLiteral("VALOR"), QStringLiteral("1"));
    cds.post();
    QString erro;
    data::ApplyOptions opcoes;
    // Keeps the apply error's text so the final save's assertion can print why it failed.
    opcoes.onError = [&erro](const data::ApplyError& e) { erro = e.message; };
    rede.freeze();
    try {
        // The first save with the server silent must throw a DbError whose message names the
        // server as having stopped answering.
        dm.salvar(cds, opcoes);
        ADD_FAILURE() << "saved on a server that does not answer";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("O servidor do Firebird \"") + rede.server() +
                                           QStringLiteral("\" deixou de responder")))
            << e.message().toStdString();
    }
    EXPECT_GT(cds.changeCount(), 0);

    // The second save must throw Erro telling the clerk to try again once the server answers, and
    // must not say to reopen the module, because the module stays open.
    try {
        dm.salvar(cds, opcoes);
        ADD_FAILURE() << "saved on a server that does not answer";
    } catch (const Erro& e) {
        EXPECT_TRUE(e.mensagem().endsWith(QStringLiteral("depois tente novamente quando o servidor responder.")))
            << e.mensagem().toStdString();
        EXPECT_FALSE(e.mensagem().contains(QStringLiteral("abra este módulo")));
    }
    EXPECT_GT(cds.changeCount(), 0);

    // Once the relay lets go, the rows kept in the change log are saved. The empty change log and
    // the count of exactly 1 NOVO row show they were applied once and not twice.
    rede.letGo();
    EXPECT_EQ(dm.salvar(cds, opcoes), 0) << erro.toStdString();
    EXPECT_EQ(cds.changeCount(), 0);
    db::Transaction t(dm.Conexao());
    db::Query q(t, QStringLiteral("SELECT COUNT(*) FROM CONFIG_KORV WHERE PARAMETRO = 'NOVO'"));
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);

    // The attachment given up while the server was silent comes back now that it answers, and
    // lets its attachment go (on a busy machine, a while after the save).
    const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Polls every 50 ms for up to 30 s until no engine call is still out, because the attachment
    // given up earlier may return some time after the save.
    while (db::engineCallsOut() > 0 && std::chrono::steady_clock::now() < fim)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(db::engineCallsOut(), 0);
}

TEST_F(Modulo, MissingClientLibraryIsReported)
{
    port::RecordingMessageService mensagens;
    // Replaces the client-library check with one that always reports the library as missing. The
    // return value of ConexaoBeforeConnect is not needed, only the box it shows.
    m_dm->setVerificaCliente([] { return false; });
    (void)m_dm->ConexaoBeforeConnect();
    ASSERT_EQ(mensagens.messages().size(), 1);
    EXPECT_EQ(mensagens.messages()[0].caption, QStringLiteral("Erro na Base de Dados"));
    EXPECT_EQ(mensagens.messages()[0].icon, port::MsgIcon::Error);
    EXPECT_TRUE(mensagens.messages()[0].text.contains(QStringLiteral("(fbclient)")));
    EXPECT_TRUE(mensagens.messages()[0].text.endsWith(QStringLiteral("\r\rO Sistema será finalizado.")));
}

TEST_F(Modulo, RelLogWaitsForThePrinter)
{
    // Without a printing function set, RelLog throws Erro.
    EXPECT_THROW(m_dm->RelLog(), Erro);
    int impressoes = 0;
    // RelLog calls the function once, with CdsCliente and CdsLogo already open.
    m_dm->setImpressaoLog([&](TDM& dm) {
        ++impressoes;
        EXPECT_TRUE(dm.CdsCliente.isActive());
        EXPECT_TRUE(dm.CdsLogo.isActive());
    });
    m_dm->RelLog();
    EXPECT_EQ(impressoes, 1);
}

} // namespace
