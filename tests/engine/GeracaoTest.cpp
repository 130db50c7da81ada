/*
 * Runs whole generations through executarGeracao against a test database that each suite builds
 * once. The runs use the real layout writers and small writers built here, and the tests check the
 * files left in the month's folder, the MD5 list, the log dataset and the progress the run
 * reported. A failure that ends the run leaves the older layout file untouched and writes no later
 * file, digest list or temporary file. A failure in a layout's source data is logged, and the run
 * goes on without that file. Other tests cover the entity filter of TdmArqs::SQL, the run's
 * options, and a second run on the same engine.
 */
#include <gtest/gtest.h>

#include "support/PrintQt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/DataSetError.h"
#include "db/Connection.h"
#include "CargaDeTeste.h"
#include "engine/Formatacao.h"
#include "engine/Escrita.h"
#include "engine/GeracaoSemTela.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "ProgressoGravado.h"
#include "support/FixtureDb.h"
#include "support/Golden.h"
#include "support/StatusDoMotor.h"

namespace {

using namespace engine;

// Returns the file's bytes, or the marker <ausente> when the file cannot be opened, so a missing
// file shows up in a comparison.
QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

void gravarArquivo(const QString& caminho, const QByteArray& bytes)
{
    // Creates the parent folders first, so an older file can be planted before the run makes its
    // month folder.
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A small writer of the frame, standing in for the agency layout (second in the monthly
// sequence): one row per entity, or a failure chosen by the test.
enum class Falha {
    Nenhuma,
    // The query names a table the database lacks, so the source query fails.
    Banco,
    // Ret_MT throws a conversion error inside the writer's record loop.
    Conversao,
    // The query's product overflows BIGINT on the server.
    SomaGrande,
    // Comparing the text NOME with a number makes the server fail a conversion.
    TextoComoNumero,
    // The source itself returns a character outside Windows-1252.
    TextoSemWin1252,
    // The source is fine, but a lookup the writer runs through consultar returns that character.
    ConsultaSemWin1252
};

// Picks the source query for a failure. Every other case reads the two entities' codes and names
// in code order.
QString consultaDeTeste(Falha falha)
{
    switch (falha) {
    case Falha::Banco:
        return QStringLiteral("SELECT EMPRESA, NOME FROM TABELA_QUE_NAO_EXISTE");
    case Falha::SomaGrande:
        return QStringLiteral("SELECT EMPRESA, NOME, CAST(9000000000000000000 AS BIGINT) * 2 AS TOTAL "
                              "FROM TABEMPRESA ORDER BY EMPRESA");
    case Falha::TextoComoNumero:
        return QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA WHERE NOME <> 99 ORDER BY EMPRESA");
    case Falha::TextoSemWin1252: // an emoji, which no table holds
        return QStringLiteral("SELECT EMPRESA, CAST(x'F09F9880' AS VARCHAR(1) CHARACTER SET UTF8) AS NOME "
                              "FROM TABEMPRESA ORDER BY EMPRESA");
    default:
        return QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA");
    }
}

// The test writer for AGENCIA returns at once when iniciarArquivo answers false. Otherwise it
// fills one output record per source row, with the name cut to 50 and the code, raises the chosen
// failure inside the loop, and closes the file with the record count.
FuncaoEscritor escritorDeTeste(Falha falha)
{
    return [falha](TdmArqs& e) {
        if (!e.iniciarArquivo(QStringLiteral("AGENCIA")))
            return;
        data::ClientDataSet cds;
        TdmArqs::prepararSaida(cds, {data::stringField(QStringLiteral("AGN_Nome"), 50),
                                     data::integerField(QStringLiteral("BEXE_Codigo"))});
        // The true argument filters the source to the run's entity; entity 2 keeps one row.
        e.SQL(consultaDeTeste(falha), true);
        while (!e.CdsGeral.eof()) {
            cds.append();
            cds.setValue(QStringLiteral("AGN_Nome"),
                         Ret_MT(u"S", e.CdsGeral.value(QStringLiteral("NOME")).toString(), 50));
            cds.setValue(QStringLiteral("BEXE_Codigo"),
                         Ret_MT(u"I", e.CdsGeral.value(QStringLiteral("EMPRESA")).toString(), 1));
            if (falha == Falha::Conversao)
                (void)Ret_MT(u"V", QStringLiteral("não é valor"), 2);
            if (falha == Falha::ConsultaSemWin1252)
                (void)e.consultar(QStringLiteral(
                    "SELECT CAST(x'F09F9880' AS VARCHAR(1) CHARACTER SET UTF8) AS NOME FROM RDB$DATABASE"));
            cds.post();
            // Moves the source to its next row; the loop ends at eof.
            e.Incrementar();
        }
        e.Fecha_Arq(cds.recordCount(), cds);
    };
}

// Each suite builds its database once in SetUpTestSuite and drops it in TearDownTestSuite. Every
// test gets a new connection, log, digest dataset, progress recorder and engine, built in member
// order so dm's references are ready.
class GeracaoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_banco = new testsupport::FixtureDb({QStringLiteral("tests/engine/dados_engine.sql")});
    }
    static void TearDownTestSuite()
    {
        delete s_banco;
        s_banco = nullptr;
    }

    // dm takes the connection before it is opened; the body then opens it on the suite's database.
    GeracaoTest() : dm(conexao, cdsLog, cdsHash, progresso, QString()) { conexao.open(s_banco->params()); }

    // Builds the options of the February monthly run from a screen-like choice. Entity 0 means no
    // entity filter.
    OpcoesGeracao fevereiro(QStringList layouts, bool semRegistros, bool assinatura, int entidade = 0)
    {
        EscolhaGeracao escolha;
        escolha.carga = IndiceCarga::Mensal;
        escolha.mes = 2;
        escolha.entidade = entidade;
        escolha.pastaSaida = saida.path() + u'/';
        escolha.layoutsMarcados = layouts;
        escolha.gerarSemRegistros = semRegistros;
        escolha.gerarAssinatura = assinatura;
        return montarOpcoes(escolha);
    }

    // The monthly run writes into a subfolder named after the run and the month.
    QString pastaFevereiro() const { return saida.path() + QStringLiteral("/CARGA MENSAL (02)/"); }

    ResultadoGeracao executar(const OpcoesGeracao& opcoes, const RegistroEscritores& escritores)
    {
        // The options' output folder is made before each run.
        QDir().mkpath(opcoes.PATHXML);
        return executarGeracao(dm, opcoes, escritores);
    }

    static testsupport::FixtureDb* s_banco;
    QTemporaryDir saida;
    db::Connection conexao;
    data::ClientDataSet cdsLog;
    data::ClientDataSet cdsHash;
    enginetest::ProgressoGravado progresso;
    TdmArqs dm;
};

testsupport::FixtureDb* GeracaoTest::s_banco = nullptr;

// Only PESSOAL_CONTRATO_EFETIVADO is selected, and the empty file is asked for. The run writes
// that one file, compared byte for byte with a golden copy, and reports it with the SemRegistros
// image.
TEST_F(GeracaoTest, MensalDeFevereiroComArquivoSemRegistros)
{
    const ResultadoGeracao r =
        executar(fevereiro({QStringLiteral("PESSOAL_CONTRATO_EFETIVADO")}, true, false),
                 layouts::registroEscritores());
    ASSERT_TRUE(r.concluida) << qPrintable(r.mensagem.text);
    EXPECT_EQ(r.mensagem.text, "Arquivos Gerados com Sucesso!");
    EXPECT_EQ(r.mensagem.caption, "OK");
    testsupport::expectGoldenBytes(
        lerArquivo(pastaFevereiro() + QStringLiteral("PESSOAL_CONTRATO_EFETIVADO.XML")),
        QStringLiteral("tests/golden/engine/PESSOAL_CONTRATO_EFETIVADO.XML"));
    EXPECT_EQ(QDir(pastaFevereiro()).entryList(QDir::Files),
              QStringList{QStringLiteral("PESSOAL_CONTRATO_EFETIVADO.XML")});
    ASSERT_EQ(progresso.linhas.size(), 1u);
    EXPECT_EQ(progresso.linhas[0].arquivo, "PESSOAL_CONTRATO_EFETIVADO.XML");
    EXPECT_EQ(progresso.linhas[0].tipo, "CARGA MENSAL");
    EXPECT_EQ(progresso.linhas[0].imagem, ImagemEstado::SemRegistros);
    // The total bar moved once for the selected writer and once for every layout without a
    // writer of its own (placeholders and writers not built yet); unselected writers return
    // before any progress.
    const RegistroEscritores registro = layouts::registroEscritores();
    int semEscritor = 0;
    for (const EscritorCatalogo& e : sequenciaEscritores(IndiceCarga::Mensal)) {
        const auto it = registro.find(e.escritor);
        if (e.marcador || it == registro.end() || !it->second)
            ++semEscritor;
    }
    EXPECT_EQ(sequenciaEscritores(IndiceCarga::Mensal).size(), 183u);
    EXPECT_EQ(progresso.total, semEscritor + 1);
    // The run sets the day to the last day of February 2019 and the month to 02.
    EXPECT_EQ(dm.carga().Dia, "28");
    EXPECT_EQ(dm.carga().Mes, "02");
    EXPECT_EQ(dm.carga().vsVUVAD_Contrato, "N");
    // A file with no records is not an error, so the log stays empty.
    EXPECT_EQ(cdsLog.recordCount(), 0);
}

// Without gerarSemRegistros, a layout with no records writes nothing, and the run removes the file
// an earlier run left under that name.
TEST_F(GeracaoTest, SemAOpcaoNenhumArquivoEOAntigoEApagado)
{
    const QString antigo = pastaFevereiro() + QStringLiteral("PESSOAL_CONTRATO_EFETIVADO.XML");
    gravarArquivo(antigo, "arquivo de uma geração anterior");
    const ResultadoGeracao r =
        executar(fevereiro({QStringLiteral("PESSOAL_CONTRATO_EFETIVADO")}, false, false),
                 layouts::registroEscritores());
    ASSERT_TRUE(r.concluida) << qPrintable(r.mensagem.text);
    EXPECT_FALSE(QFile::exists(antigo));
    EXPECT_TRUE(QDir(pastaFevereiro()).entryList(QDir::Files).isEmpty());
}

// With gerarAssinatura on, HASH_ARQUIVOS_XMLS.TXT lists each written file as name;MD5 followed by
// CRLF, here in name order, with the digests of TdmArqs::MtdMD5File.
TEST_F(GeracaoTest, ListaMD5ComCadaArquivoGravado)
{
    RegistroEscritores escritores = layouts::registroEscritores();
    // The real registry, with AGENCIA replaced by the test writer.
    escritores[QStringLiteral("AGENCIA")] = escritorDeTeste(Falha::Nenhuma);
    const ResultadoGeracao r = executar(
        fevereiro({QStringLiteral("PESSOAL_CONTRATO_EFETIVADO"), QStringLiteral("AGENCIA")}, true, true),
        escritores);
    ASSERT_TRUE(r.concluida) << qPrintable(r.mensagem.text);
    const QString pasta = pastaFevereiro();
    const QByteArray esperado =
        "AGENCIA.XML;" + TdmArqs::MtdMD5File(pasta + QStringLiteral("AGENCIA.XML")).toLatin1() +
        "\r\nPESSOAL_CONTRATO_EFETIVADO.XML;" +
        TdmArqs::MtdMD5File(pasta + QStringLiteral("PESSOAL_CONTRATO_EFETIVADO.XML")).toLatin1() + "\r\n";
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("HASH_ARQUIVOS_XMLS.TXT")), esperado);
    ASSERT_EQ(progresso.linhas.size(), 2u);
    EXPECT_EQ(progresso.linhas[0].colunas.value(0), "2"); // both entities: entity 0 filters nothing
    EXPECT_EQ(progresso.linhas[0].imagem, ImagemEstado::Sucesso);
}

TEST_F(GeracaoTest, FiltroDeEntidadeNaMemoria)
{
    RegistroEscritores escritores;
    // The registry holds only AGENCIA. Entity 2 leaves one source row, and the file holds that
    // entity's code.
    escritores[QStringLiteral("AGENCIA")] = escritorDeTeste(Falha::Nenhuma);
    const ResultadoGeracao r = executar(fevereiro({QStringLiteral("AGENCIA")}, false, false, 2), escritores);
    ASSERT_TRUE(r.concluida) << qPrintable(r.mensagem.text);
    ASSERT_EQ(progresso.linhas.size(), 1u);
    EXPECT_EQ(progresso.linhas[0].colunas.value(0), "1");
    EXPECT_TRUE(lerArquivo(pastaFevereiro() + QStringLiteral("AGENCIA.XML")).contains("BEXE_Codigo=\"2\""));
}

// A run cut by what the server's administrator did (a Firebird 4 server's forced shutdown, whose
// reason this program's client prints as "unknown ISC error"): the run's message gives the
// database layer's Portuguese lines alone, and no file is left half written.
TEST_F(GeracaoTest, UmaRodadaCortadaPeloAdministradorDizOQueEleFez)
{
    const QString pasta = pastaFevereiro();
    RegistroEscritores escritores = layouts::registroEscritores();
    // A database error built from a server status vector, for the server srv and that database
    // path. The writer throws it right after starting its file.
    const db::DbError fechada = testsupport::erroDoMotor(
        {isc_arg_gds, isc_att_shutdown, isc_arg_gds, 335545132}, QStringLiteral("srv"),
        QStringLiteral("srv:/dados/KORV2019.FDB"));
    escritores[QStringLiteral("AGENCIA")] = [fechada](TdmArqs& e) {
        if (e.iniciarArquivo(QStringLiteral("AGENCIA")))
            throw fechada;
    };
    const ResultadoGeracao r = executar(fevereiro({QStringLiteral("AGENCIA")}, true, true), escritores);
    EXPECT_FALSE(r.concluida);
    EXPECT_EQ(r.mensagem.text,
              QStringLiteral("Erro na Geração dos Arquivos!\r\rDescrição do Erro: O administrador do servidor do "
                             "Firebird \"srv\" fechou a base de dados srv:/dados/KORV2019.FDB (para manutenção, ou "
                             "enquanto a restaura de uma cópia).\rNada da operação interrompida foi gravado. Tente "
                             "novamente quando o administrador reabrir a base de dados."));
    // Hidden files are listed too, so a temporary file left behind would show.
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(GeracaoTest, ErroDeBancoParaARodadaSemArquivoPelaMetade)
{
    const QString pasta = pastaFevereiro();
    gravarArquivo(pasta + QStringLiteral("AGENCIA.XML"), "agência da geração anterior");
    // Each of these failures ends the run: a failed source query, a conversion error in the
    // writer, and a lookup with text outside Windows-1252. The older AGENCIA file is planted once,
    // and the older digest list before each run.
    for (Falha falha : {Falha::Banco, Falha::Conversao, Falha::ConsultaSemWin1252}) {
        SCOPED_TRACE(int(falha));
        // A digest list of an earlier run would no longer describe the folder.
        gravarArquivo(pasta + QStringLiteral("HASH_ARQUIVOS_XMLS.TXT"), "AGENCIA.XML;0123\r\n");
        RegistroEscritores escritores = layouts::registroEscritores();
        escritores[QStringLiteral("AGENCIA")] = escritorDeTeste(falha);
        // AGENCIA runs before PESSOAL_CONTRATO_EFETIVADO, so the stop leaves that file unwritten.
        const ResultadoGeracao r = executar(
            fevereiro({QStringLiteral("AGENCIA"), QStringLiteral("PESSOAL_CONTRATO_EFETIVADO")}, true, true),
            escritores);
        EXPECT_FALSE(r.concluida);
        EXPECT_EQ(r.mensagem.caption, "Erro");
        EXPECT_TRUE(r.mensagem.text.startsWith("Erro na Geração dos Arquivos!\r\rDescrição do Erro: "))
            << qPrintable(r.mensagem.text);
        // A database failure passes the server's text on, a conversion error ends with Ret_MT's
        // message, and the lookup failure is told in Portuguese.
        if (falha == Falha::Banco)
            EXPECT_TRUE(r.mensagem.text.contains("Table unknown")) << qPrintable(r.mensagem.text);
        else if (falha == Falha::Conversao)
            EXPECT_TRUE(r.mensagem.text.endsWith("'não é valor' is not a valid floating point value"));
        else
            EXPECT_TRUE(r.mensagem.text.endsWith(
                "Descrição do Erro: Os dados de origem do arquivo AGENCIA.XML não puderam ser lidos: há "
                "textos de "
                "origem com caracteres que os arquivos do Tribunal (Windows-1252) não comportam. O programa "
                "não os "
                "achou nas tabelas que o arquivo lê: procure-os nos cadastros de origem deste arquivo."))
                << qPrintable(r.mensagem.text);
        // The older file is untouched, nothing else was written: no later writer, no MD5 list,
        // no temporary file.
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("AGENCIA.XML")});
        EXPECT_EQ(lerArquivo(pasta + QStringLiteral("AGENCIA.XML")),
                  QByteArray("agência da geração anterior"));
        ASSERT_FALSE(progresso.linhas.empty());
        // The last progress line, the failed layout's, shows the error image.
        EXPECT_EQ(progresso.linhas.back().imagem, ImagemEstado::Erros);
    }
}

// Errors that the source query hits while it computes its data do not end the run. Each becomes
// one log row, FONTE.00001, or FONTE.00002 for text outside Windows-1252, naming the file and the
// cause. A missing table, by contrast, ends the run.
TEST_F(GeracaoTest, DadosQueAConsultaNaoCalculaViramLinhaDoLog)
{
    struct Caso {
        Falha falha;
        const char* codigo;
        QString causa;
    };
    const std::vector<Caso> casos = {
        {Falha::SomaGrande, "FONTE.00001", QStringLiteral("overflow")},
        {Falha::TextoComoNumero, "FONTE.00001", QStringLiteral("conversion error")},
        // Told in Portuguese alone, with no place to name.
        {Falha::TextoSemWin1252, "FONTE.00002",
         QStringLiteral("há textos de origem com caracteres que os arquivos do Tribunal (Windows-1252) não "
                        "comportam. O programa não os achou nas tabelas que o arquivo lê: procure-os nos "
                        "cadastros de origem deste arquivo.")},
    };
    const QString pasta = pastaFevereiro();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.codigo);
        SCOPED_TRACE(int(caso.falha));
        // The older AGENCIA file is planted before each run, and each run removes it.
        gravarArquivo(pasta + QStringLiteral("AGENCIA.XML"), "agência da geração anterior");
        RegistroEscritores escritores = layouts::registroEscritores();
        escritores[QStringLiteral("AGENCIA")] = escritorDeTeste(caso.falha);
        // Empty files asked for: still none for the layout whose source failed.
        const ResultadoGeracao r = executar(
            fevereiro({QStringLiteral("AGENCIA"), QStringLiteral("PESSOAL_CONTRATO_EFETIVADO")}, true, true),
            escritores);
        ASSERT_TRUE(r.concluida) << qPrintable(r.mensagem.text);
        // r.erros counts the one log row.
        EXPECT_EQ(r.erros, 1);
        ASSERT_EQ(cdsLog.recordCount(), 1);
        const data::RecordView linha = cdsLog.recordAt(0);
        EXPECT_EQ(linha.value(QStringLiteral("erro")).toString(), caso.codigo);
        EXPECT_EQ(linha.value(QStringLiteral("Arquivo")).toString(), "AGENCIA");
        EXPECT_EQ(linha.value(QStringLiteral("tipo")).toString(), "E");
        const QString problema = linha.value(QStringLiteral("problema")).toString();
        EXPECT_TRUE(problema.startsWith(QStringLiteral(
            "Os dados de origem do arquivo AGENCIA.XML não puderam ser lidos e o arquivo não foi gerado: ")))
            << qPrintable(problema);
        EXPECT_TRUE(problema.contains(caso.causa)) << qPrintable(problema);
        // For text outside Windows-1252, the Portuguese text replaces the server's message, and
        // the solution says nothing about sums.
        if (caso.falha == Falha::TextoSemWin1252) {
            EXPECT_FALSE(problema.contains(QStringLiteral("transliterate"))) << qPrintable(problema);
            EXPECT_FALSE(linha.value(QStringLiteral("solucao")).toString().contains(QStringLiteral("somas")));
        }
        // The run went on: the next layout and the digest list were written, the stale file went.
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("HASH_ARQUIVOS_XMLS.TXT"),
                               QStringLiteral("PESSOAL_CONTRATO_EFETIVADO.XML")}));
        // Both layouts report: AGENCIA with errors, and PESSOAL_CONTRATO_EFETIVADO with no
        // records.
        ASSERT_EQ(progresso.linhas.size(), 2u);
        EXPECT_EQ(progresso.linhas[0].imagem, ImagemEstado::Erros);
        EXPECT_EQ(progresso.linhas[1].imagem, ImagemEstado::SemRegistros);
    }
}

// A layout with one 50-character text field, for writers that go through escrever.
constexpr Layout kAgencia{.nome = u"AGENCIA", .saida = u"CdsAgencia", .campos = {S(u"AGN_Nome", 50)}};

TEST_F(GeracaoTest, BarraDoArquivoTerminaCheiaComFonteInteiraOuEmFluxo)
{
    // The same file written by escrever, which reads the source as a stream and maps each record
    // through the lambda.
    const FuncaoEscritor emFluxo = [](TdmArqs& e) {
        escrever(e, kAgencia,
                 {.sql = QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA")},
                 [](const Fonte& f, Saida& s) { s(u"AGN_Nome", f("NOME")); });
    };
    // The dataset writer and the streamed writer are both checked to leave the file's bar full
    // when the file closes.
    for (const FuncaoEscritor& escritor : {escritorDeTeste(Falha::Nenhuma), emFluxo}) {
        // Emptied before each run, so front() belongs to this writer's run.
        progresso.barraAoFechar.clear();
        const ResultadoGeracao r = executar(fevereiro({QStringLiteral("AGENCIA")}, false, false),
                                            {{QStringLiteral("AGENCIA"), escritor}});
        ASSERT_TRUE(r.concluida) << qPrintable(r.mensagem.text);
        // Two entities and the file.
        ASSERT_FALSE(progresso.barraAoFechar.empty());
        EXPECT_EQ(progresso.barraAoFechar.front(), std::make_pair(3, 3));
    }
}

TEST_F(GeracaoTest, FonteEmFluxoSeFechaQuandoOEscritorFalha)
{
    // A writer that stops the run half way through a streamed source leaves no transaction
    // open: the connection closes (which it refuses while one is open). The record it wrote
    // before went to the temporary file, which goes: the older file stays as it was.
    const QString pasta = pastaFevereiro();
    gravarArquivo(pasta + QStringLiteral("AGENCIA.XML"), "agência da geração anterior");
    const FuncaoEscritor falhaNaSegunda = [](TdmArqs& e) {
        escrever(e, kAgencia,
                 {.sql = QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA")},
                 [&e](const Fonte& f, Saida& s) {
                     s(u"AGN_Nome", f("NOME"));
                     // Fails on the second record, after the first has gone to the temporary file.
                     if (e.linhaAtual() == 2)
                         (void)Ret_MT(u"V", QStringLiteral("não é valor"), 2);
                 });
    };
    const ResultadoGeracao r = executar(fevereiro({QStringLiteral("AGENCIA")}, false, false),
                                        {{QStringLiteral("AGENCIA"), falhaNaSegunda}});
    EXPECT_FALSE(r.concluida);
    EXPECT_TRUE(r.mensagem.text.endsWith("'não é valor' is not a valid floating point value"));
    EXPECT_NO_THROW(conexao.close());
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("AGENCIA.XML")});
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("AGENCIA.XML")), QByteArray("agência da geração anterior"));
}

// Removing one flag from the options ends the run, and the message names the missing field.
TEST_F(GeracaoTest, FlagAusenteParaARodada)
{
    OpcoesGeracao opcoes = fevereiro({}, false, false);
    opcoes.flags.erase(QStringLiteral("Mes-ALTERACAO_PPA"));
    const ResultadoGeracao r = executar(opcoes, {});
    EXPECT_FALSE(r.concluida);
    EXPECT_TRUE(r.mensagem.text.endsWith("Field 'Mes-ALTERACAO_PPA' not found"))
        << qPrintable(r.mensagem.text);
}

// The special LDO run uses the fixed day 99 and month 22. With an empty registry nothing is built,
// the bar moves once, and the digest list is written empty.
TEST_F(GeracaoTest, CargaEspecialDaLdoComDiaEMesFixos)
{
    EscolhaGeracao escolha;
    escolha.carga = IndiceCarga::EspecialLdo;
    escolha.pastaSaida = saida.path() + u'/';
    escolha.gerarAssinatura = true;
    const OpcoesGeracao opcoes = montarOpcoes(escolha);
    const ResultadoGeracao r = executar(opcoes, {});
    ASSERT_TRUE(r.concluida) << qPrintable(r.mensagem.text);
    EXPECT_EQ(dm.carga().Dia, "99");
    EXPECT_EQ(dm.carga().Mes, "22");
    EXPECT_EQ(progresso.total, 1);
    // Nothing was saved, and the MD5 list is written empty.
    EXPECT_EQ(lerArquivo(opcoes.PATHXML + QStringLiteral("HASH_ARQUIVOS_XMLS.TXT")), QByteArray());
    // The run still records its one file, marked as not built.
    ASSERT_EQ(dm.arquivosGerados().size(), 1u);
    EXPECT_FALSE(dm.arquivosGerados()[0].construido);
}

// AchaDataMovimento gives a quoted, dotted date for the initial load (the last day of the year
// before) and for the planning load (the first day of the year). It gives an empty text for every
// other kind.
TEST_F(GeracaoTest, DataDeMovimentoDasCargasInicialEDePlanejamento)
{
    struct Caso {
        const char* carga;
        const char* esperado;
    };
    const Caso casos[] = {
        {"CARGA INICIAL", "'31.12.2018'"},
        {"PEÇAS DE PLANEJAMENTO", "'01.01.2019'"},
        {"CARGA MENSAL", ""},
        {"CARGA DE ENVIO IMEDIATO", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.carga);
        // A new engine for each case, so one case's options never reach the next.
        TdmArqs novo(conexao, cdsLog, cdsHash, progresso, QString());
        mudarCarga(novo, &OpcoesDaCarga::TipoArq, QString::fromUtf8(c.carga));
        mudarCarga(novo, &OpcoesDaCarga::Ano, QStringLiteral("2019"));
        EXPECT_EQ(novo.AchaDataMovimento(), QString::fromUtf8(c.esperado));
    }
}

// TdmArqs::SQL filters by the EMPRESA column when asked. Entity 0 keeps every row, entity 2 keeps
// one, and a query without EMPRESA throws when the filter is asked for.
TEST_F(GeracaoTest, FiltroDeEntidadeVazioOuZeroESemColunaEmpresa)
{
    const QString consulta = QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA");
    dm.SQL(consulta, false);
    const int todas = dm.CdsGeral.recordCount();
    ASSERT_GT(todas, 1);
    // Entity 0: every entity's rows.
    mudarCarga(dm, &OpcoesDaCarga::Entidade, 0);
    dm.SQL(consulta, true);
    EXPECT_EQ(dm.CdsGeral.recordCount(), todas);
    mudarCarga(dm, &OpcoesDaCarga::Entidade, 2);
    dm.SQL(consulta, true);
    EXPECT_EQ(dm.CdsGeral.recordCount(), 1);
    // The trace shows the file name in capitals, the grouping label and the query.
    dm.ArqXML = QStringLiteral("agencia.XML");
    dm.LicitacaoTIPO = QStringLiteral(" - Por Item");
    progresso.memo.clear();
    dm.SQL(consulta, false);
    EXPECT_EQ(progresso.memo,
              (QStringList{QStringLiteral(" "),
                           QStringLiteral("--############ AGENCIA.XML - Por Item ############"),
                           QStringLiteral(" "), consulta}));
    // The partial status shows the file name as set, not in capitals.
    EXPECT_EQ(progresso.parcial, "Gravando o Arquivo => agencia.XML");

    EXPECT_THROW(dm.SQL(QStringLiteral("SELECT NOME FROM TABEMPRESA"), true), data::DataSetError);
}

// The same engine runs twice, and each run starts with an empty log, so the one logged error gives
// 1 both times.
TEST_F(GeracaoTest, SegundaRodadaComecaComLogEListaVazios)
{
    RegistroEscritores escritores;
    escritores[QStringLiteral("AGENCIA")] = [](TdmArqs& e) {
        if (!e.iniciarArquivo(QStringLiteral("AGENCIA")))
            return;
        e.Log(QStringLiteral("AGENCIA.0001"), QStringLiteral("Código do Banco"), QStringLiteral("E"), e.Arq,
              QStringLiteral("problema"), QStringLiteral("solução"), 0);
        data::ClientDataSet cds;
        TdmArqs::prepararSaida(cds, {data::stringField(QStringLiteral("AGN_Nome"), 50)});
        e.Fecha_Arq(0, cds);
    };
    for (int rodada = 1; rodada <= 2; ++rodada) {
        SCOPED_TRACE(rodada);
        const ResultadoGeracao r = executar(fevereiro({QStringLiteral("AGENCIA")}, false, false), escritores);
        ASSERT_TRUE(r.concluida) << qPrintable(r.mensagem.text);
        EXPECT_EQ(r.erros, 1);
        EXPECT_EQ(cdsLog.recordCount(), 1);
        ASSERT_EQ(progresso.linhas.size(), 1u);
        // The fourth column of the progress line gives the error count in words.
        EXPECT_EQ(progresso.linhas[0].colunas.value(3), "1 REGISTROS COM ERROS!");
        EXPECT_EQ(progresso.linhas[0].imagem, ImagemEstado::Erros);
    }
}

// A city database made in UTF8, entity 2 named with an emoji. The writers below read only the
// entities' codes from their source and look each name up themselves, so the source's check
// never sees the names.
class GeracaoUtf8Test : public GeracaoTest {
protected:
    // A database in UTF8, where entity 2's name holds an emoji. It is built once for this suite,
    // into the same s_banco the base suite uses.
    static void SetUpTestSuite()
    {
        s_banco = new testsupport::FixtureDb(
            {QStringLiteral("tests/engine/dados_engine.sql"),
             QStringLiteral("UPDATE TABEMPRESA SET NOME = 'CÂMARA 😀' WHERE EMPRESA = 2;")},
            std::nullopt, QStringLiteral("UTF8"));
    }
};

// The entity's name, looked up by the writer (a code the court's code page may lack).
QString nomeDaEntidade(TdmArqs& e, const QString& empresa, bool comTextoQueCabe)
{
    // With comTextoQueCabe, the name is built from CÂMARA and the code, which fits Windows-1252.
    // Otherwise it is the stored name, the emoji one for entity 2.
    const data::ClientDataSet nome = e.consultar(
        comTextoQueCabe
            ? QStringLiteral("SELECT 'CÂMARA ' || EMPRESA AS NOME FROM TABEMPRESA WHERE EMPRESA = ?")
            : QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = ?"),
        {db::Value(empresa)});
    return nome.value(QStringLiteral("NOME")).toString();
}

// A text that a writer looks up itself and the court's code page lacks reaches the record with
// "?" in its place: the layout is left out with one FONTE.00002 row naming the file's record,
// field and characters, whether the writer streams its records or closes a dataset of its own;
// a looked-up text that fits writes the file as before.
TEST_F(GeracaoUtf8Test, TextoDeUmaBuscaDoEscritorSemWin1252DeixaOArquivoDeFora)
{
    const QString sqlFonte = QStringLiteral("SELECT EMPRESA FROM TABEMPRESA ORDER BY EMPRESA");
    // A streamed writer that looks up each entity's name by its code.
    auto emFluxo = [&](bool cabe) -> FuncaoEscritor {
        return [&, cabe](TdmArqs& e) {
            escrever(e, kAgencia, {.sql = sqlFonte}, [&e, cabe](const Fonte& f, Saida& s) {
                s(u"AGN_Nome", nomeDaEntidade(e, f("EMPRESA"), cabe));
            });
        };
    };
    // A writer with its own dataset, reading the source without the entity filter.
    auto comDataSet = [&](bool cabe) -> FuncaoEscritor {
        return [&, cabe](TdmArqs& e) {
            if (!e.iniciarArquivo(QStringLiteral("AGENCIA")))
                return;
            data::ClientDataSet cds;
            TdmArqs::prepararSaida(cds, {data::stringField(QStringLiteral("AGN_Nome"), 50)});
            e.SQL(sqlFonte, false);
            for (; !e.CdsGeral.eof(); e.Incrementar()) {
                cds.append();
                cds.setValue(QStringLiteral("AGN_Nome"),
                             nomeDaEntidade(e, e.CdsGeral.value(QStringLiteral("EMPRESA")).toString(), cabe));
                cds.post();
            }
            e.Fecha_Arq(cds.recordCount(), cds);
        };
    };
    // The start shared by both problem texts; each case adds where the text was found.
    const QString semWin1252 = QStringLiteral(
        "Os dados de origem do arquivo AGENCIA.XML não puderam ser lidos e o arquivo não foi "
        "gerado: há textos de origem com caracteres que os arquivos do Tribunal (Windows-1252) "
        "não comportam.");
    struct Caso {
        const char* nome;
        FuncaoEscritor escritor;
        QString problema; // empty: the file is written
    };
    // The streamed writer's row names the record and the field, the dataset writer's only the
    // field. Both show the text as written, with ?, and give the code point of the missing
    // character.
    const std::vector<Caso> casos = {
        {"em fluxo", emFluxo(false),
         semWin1252 + QStringLiteral(
                          " Registro 2 do arquivo, campo AGN_Nome (texto buscado pelo arquivo fora dos "
                          "seus dados de origem): \"CÂMARA ?\" (caracteres U+1F600, mostrados como \"?\").")},
        {"com conjunto de dados próprio", comDataSet(false),
         semWin1252 +
             QStringLiteral(" Campo AGN_Nome do arquivo (texto buscado pelo arquivo fora dos seus dados de "
                            "origem): \"CÂMARA ?\" (caracteres U+1F600, mostrados como \"?\").")},
        {"em fluxo, texto que cabe", emFluxo(true), {}},
        {"com conjunto de dados próprio, texto que cabe", comDataSet(true), {}},
    };
    const QString pasta = pastaFevereiro();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        gravarArquivo(pasta + QStringLiteral("AGENCIA.XML"), "agência da geração anterior");
        const ResultadoGeracao r = executar(fevereiro({QStringLiteral("AGENCIA")}, false, false),
                                            {{QStringLiteral("AGENCIA"), caso.escritor}});
        ASSERT_TRUE(r.concluida) << qPrintable(r.mensagem.text);
        // A fitting text writes the file with entity 2's looked-up name and adds no log row.
        if (caso.problema.isEmpty()) {
            EXPECT_EQ(cdsLog.recordCount(), 0);
            const QByteArray arquivo = lerArquivo(pasta + QStringLiteral("AGENCIA.XML"));
            EXPECT_TRUE(arquivo.contains("AGN_Nome=\"C\xC3\x82MARA 2\"")) << arquivo.constData();
            continue;
        }
        EXPECT_EQ(r.erros, 1);
        ASSERT_EQ(cdsLog.recordCount(), 1);
        const data::RecordView linha = cdsLog.recordAt(0);
        EXPECT_EQ(linha.value(QStringLiteral("erro")).toString(), "FONTE.00002");
        EXPECT_EQ(linha.value(QStringLiteral("Arquivo")).toString(), "AGENCIA");
        EXPECT_EQ(linha.value(QStringLiteral("problema")).toString(), caso.problema);
        // No file, not even the older one, nor a temporary one.
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList());
        ASSERT_EQ(progresso.linhas.size(), 1u);
        EXPECT_EQ(progresso.linhas[0].imagem, ImagemEstado::Erros);
    }
}

} // namespace
