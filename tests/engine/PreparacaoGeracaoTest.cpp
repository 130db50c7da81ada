/*
 * Tests the whole path of a run. verificarBase runs the checks that can stop it. Then
 * executarGeracao takes the run's folder under the chosen output folder, applies the fixes and
 * calls each registered writer through TdmArqs, returning a ResultadoGeracao. Bancada bundles what
 * one run needs: a fresh database, temporary output and program folders, the log and hash
 * datasets, recorded progress and a headless message service that prints into a string. The cases
 * follow a run from the checks that stop it before any folder exists, through errors in making the
 * folder, failing disk syncs and packets too large to read back, to the folder lock between
 * processes and the cleanup of temporaries left by killed runs.
 */
#include <gtest/gtest.h>

#include "support/PrintQt.h"

#include <algorithm>
#include <functional>
#include <optional>

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "data/ClientDataSet.h"
#include "data/Packet.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "engine/GeracaoSemTela.h"
#include "engine/PreparacaoGeracao.h"
#include "engine/PastaDaRodada.h"
#include "engine/TdmArqs.h"
#include "port/AtomicFile.h"
#include "port/MessageService.h"
#include "ProgressoGravado.h"
#include "support/FalhasDoSistema.h"
#include "support/FixtureDb.h"
#include "support/ProcessoFilho.h"
#include "support/UsuarioComum.h"

namespace {

using namespace engine;

// A fresh database with the screen's data, an existing output folder and a program folder,
// and a run without a window as aplic_bench makes it: every message is printed.
class Bancada {
public:
    // As in the checks' fixture, the screen's data script goes first so extra scripts find their
    // tables, and the connection opens only once banco exists.
    explicit Bancada(QStringList scripts = {})
        : banco([&] {
              scripts.prepend(QStringLiteral("tests/engine/dados_tela.sql"));
              return scripts;
          }())
    {
        conexao.open(banco.params());
    }

    void executar(const char* sql) { conexao.executeImmediate(QString::fromUtf8(sql)); }
    QString valor(const QString& sql)
    {
        db::Transaction t(conexao, db::Transaction::Mode::ReadOnly);
        db::Query q(t, sql);
        q.execute();
        return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }

    // A monthly run of March for entity 1 with one layout ticked.
    EscolhaGeracao marco() const
    {
        EscolhaGeracao escolha;
        escolha.carga = IndiceCarga::Mensal;
        escolha.mes = 3;
        escolha.entidade = 1;
        // The trailing '/' matters: the run appends its own folder, "CARGA MENSAL (03)/" for this
        // choice, to this text.
        escolha.pastaSaida = saida.path() + u'/';
        escolha.layoutsMarcados = QStringList{QStringLiteral("AGENCIA")};
        return escolha;
    }

    // Both parts of the checks back to back, then the run.
    ResultadoGeracao rodar(const EscolhaGeracao& escolha, const RegistroEscritores& escritores = {})
    {
        // A stop from the checks becomes the result's message with nothing else set, and
        // executarGeracao is never reached. The stop is not printed, which the first test relies
        // on.
        if (const std::optional<port::Message> parada = verificarBase(conexao, escolha)) {
            ResultadoGeracao resultado;
            resultado.mensagem = *parada;
            return resultado;
        }
        return executarGeracao(escolha, recursos, escritores);
    }

    QStringList arquivosDeSaida() const
    {
        // Hidden entries are listed too, so a temporary file left in the output folder would show.
        return QDir(saida.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    testsupport::FixtureDb banco;
    db::Connection conexao;
    QTemporaryDir saida;
    QTemporaryDir programa;
    data::ClientDataSet cdsLog;
    data::ClientDataSet cdsHash;
    enginetest::ProgressoGravado progresso;
    // Holds references to the members declared above it, so they must come first. pastaPrograma
    // ends in '/' and is where tests put LOG_ERROS.XML.
    RecursosGeracao recursos{.conexao = conexao,
                             .cdsLog = cdsLog,
                             .cdsHash = cdsHash,
                             .progresso = progresso,
                             .pathAplic = QString(),
                             .pastaPrograma = programa.path() + u'/'};
    // Whatever the headless service prints lands in impresso. saidaMensagens is declared before
    // mensagens because the service is built on it.
    QString impresso;
    QTextStream saidaMensagens{&impresso};
    port::HeadlessMessageService mensagens{saidaMensagens};
};

// A writer of the monthly sequence that notes it ran.
RegistroEscritores agenciaQueMarca(bool& rodou)
{
    // Sets rodou before iniciarArquivo, so rodou tells whether the writer was called at all, even
    // if the file was refused. The writer writes no record. rodou is captured by reference, so the
    // caller's bool must outlive the run.
    return {{QStringLiteral("AGENCIA"), [&rodou](TdmArqs& e) {
                 rodou = true;
                 if (!e.iniciarArquivo(QStringLiteral("AGENCIA")))
                     return;
                 data::ClientDataSet cds;
                 TdmArqs::prepararSaida(cds, {data::stringField(QStringLiteral("AGN_Nome"), 50)});
                 e.Fecha_Arq(0, cds);
             }}};
}

// A writer of the monthly sequence that writes one record.
RegistroEscritores agenciaComUmRegistro()
{
    // The one appended record is what later tests read back with recordCount() == 1.
    return {{QStringLiteral("AGENCIA"), [](TdmArqs& e) {
                 if (!e.iniciarArquivo(QStringLiteral("AGENCIA")))
                     return;
                 data::ClientDataSet cds;
                 TdmArqs::prepararSaida(cds, {data::stringField(QStringLiteral("AGN_Nome"), 50)});
                 cds.appendRecord({QStringLiteral("Agência Centro")});
                 e.Fecha_Arq(1, cds);
             }}};
}

QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    // "<ausente>" marks a file that could not be opened, apart from any content the tests write.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// Everything in a folder, hidden files included.
QStringList conteudo(const QString& pasta)
{
    // The names are sorted, and hidden and system entries are included, so comparisons catch
    // leftover temporaries whatever the listing order.
    QStringList nomes =
        QDir(pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    nomes.sort();
    return nomes;
}

QString mensagemPastaOcupada(const QString& pasta)
{
    // This is the text a run gets when another process holds its folder. Tests build it with the
    // full folder path, trailing '/' included.
    return QStringLiteral("Outra geração está gravando na pasta ") + pasta +
           QStringLiteral("; aguarde o fim dela!");
}

// Each case sets up one cause for a stop and checks that the run only reports it: the run is not
// started, no writer is called, no progress begins, no folder appears and nothing is printed.
// Checks on the base (exercise, installation, events, deductions) use the application's name as
// caption with no icon. The later checks use "Atenção" with a warning, and the failed duplicate
// removal uses "Erro".
TEST(PreparacaoGeracao, EachCheckThatStopsTheRunGivesItsMessageAndLeavesNoFolder)
{
    const QString simples = QCoreApplication::applicationName();
    struct Caso {
        const char* nome;
        std::vector<const char*> sql;
        std::function<void(EscolhaGeracao&, const QString& saida)> escolha;
        QString caption;
        port::MsgIcon icone;
        const char* inicio;
    };
    auto nada = [](EscolhaGeracao&, const QString&) {};
    // Entity 2 has type "1" in the fixture data. The deduction cases need it, since the March run
    // of entity 1 goes through with no deduction rows.
    auto entidadeTipo1 = [](EscolhaGeracao& e, const QString&) { e.entidade = 2; };
    // Totals are compared only when ignorarReceitaDespesa is false, so the revenue and expense
    // cases turn it off and pick the load type they test.
    auto comparando = [](IndiceCarga carga) {
        return [carga](EscolhaGeracao& e, const QString&) {
            e.carga = carga;
            e.ignorarReceitaDespesa = false;
        };
    };
    // The "documentos presos" trigger refuses every deletion in VUVAD_DOCDIVERSOS, so the
    // duplicate removal that the fixture data calls for fails. The case with no installation
    // checks only the message's start.
    const std::vector<Caso> casos = {
        {"exercicio de 2018",
         {"UPDATE CADCLI SET MEXER = 2018"},
         nada,
         simples,
         port::MsgIcon::None,
         "Atenção! Execução permitida somente para bases de 2019! Exercício Atual: 2018"},
        {"exercicio sem valor",
         {"UPDATE CADCLI SET MEXER = NULL"},
         nada,
         simples,
         port::MsgIcon::None,
         "Atenção! Execução permitida somente para bases de 2019! Exercício Atual: "},
        {"sem instalacao", {"DELETE FROM CADCLI"}, nada, simples, port::MsgIcon::None, "Atenção! Execução"},
        {"eventos",
         {"INSERT INTO CONDIA_TCE (SEQUENCIA, EVENTO, DATAE) VALUES (9, '02.R.99.03', '2019-07-01')"},
         nada,
         simples,
         port::MsgIcon::None,
         "Atualize os eventos contabeis para a vrs. 8.21.0.572 e efetue novamente"},
        {"deducoes nao configuradas",
         {},
         entidadeTipo1,
         simples,
         port::MsgIcon::None,
         "Receitas de Dedução não configurados no Orçamento.\rConfigurar em: Módulo Orçamento"},
        {"deducoes sem codigo do tribunal",
         {"INSERT INTO RECORC_DEDUCOES (CODRE_REF, CODRE, COD_TCE) VALUES ('9511', '1112', NULL)"},
         entidadeTipo1,
         simples,
         port::MsgIcon::None,
         "Receitas de Dedução não relacionadas com o Código do TCE.\rConfigurar em: T.Contas"},
        {"pasta inexistente",
         {},
         [](EscolhaGeracao& e, const QString& saida) {
             // This folder is missing under the existing output folder, so the check stops before
             // the run makes anything.
             e.pastaSaida = saida + QStringLiteral("/nao_existe/");
         },
         QStringLiteral("Atenção"),
         port::MsgIcon::Warning,
         "Local onde o Arquivo será gerado Inexistente!"},
        {"nivel de detalhamento",
         {"UPDATE CADCLI SET VUVAD_NIVELDETALHA = NULL"},
         nada,
         QStringLiteral("Atenção"),
         port::MsgIcon::Warning,
         "Nivel de Detalhamento não informado!\rEntre no menu \"Configurações > Gerais\" e informe!!!"},
        {"receita",
         {"INSERT INTO RECEIT (FICHA, VAREC, DTLAN, EXTRA) VALUES (1, 10.00, '2019-01-01', 'N')",
          "INSERT INTO RECDIS (FICHA, EMPRESA) VALUES (1, 1)"},
         comparando(IndiceCarga::Inicial),
         QStringLiteral("Atenção"),
         port::MsgIcon::Warning,
         "Receitas orçamentárias lançadas no periodo não estão atualizadas no diário Razão.\r"},
        {"despesa",
         {"INSERT INTO DESDIS (FICHA, EMPRESA, BALCO) VALUES (1, 1, '33900000')",
          "INSERT INTO DESPES (FICHA, NEMPG, VADEM, DATAE, TPEM, EXTRA) VALUES (1, 3, 5.00, '2019-01-01', "
          "'OR', "
          "'N')"},
         comparando(IndiceCarga::Planejamento),
         QStringLiteral("Atenção"),
         port::MsgIcon::Warning,
         "Despesas orçamentárias (OR,GL,ES,AD,AN) lançadas no periodo não estão atualizadas no diário "
         "Razão. \r"},
        {"documentos presos",
         {"CREATE EXCEPTION E_DOC_PRESO 'documento preso'",
          "CREATE TRIGGER T_DOC_PRESO FOR VUVAD_DOCDIVERSOS BEFORE DELETE AS BEGIN EXCEPTION E_DOC_PRESO; "
          "END"},
         nada,
         QStringLiteral("Erro"),
         port::MsgIcon::Error,
         "Erro ao excluir os Documentos Diversos em duplicidade!\r\rDescrição do Erro: "},
        {"restos sem unidade",
         {"INSERT INTO DESDIS (FICHA, EMPRESA, BALCO) VALUES (1, 1, '32110000')",
          "INSERT INTO DESPES (FICHA, NEMPG, TPEM) VALUES (1, 15, 'OR')"},
         nada,
         QStringLiteral("Atenção"),
         port::MsgIcon::Warning,
         "Existem Empenhos de Restos à Pagar sem a Unidade/Executora ou Orçamentária do Exercício "
         "Anterior!!!\r\rEmpenhos => 15\r\r"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case gets a fresh Bancada, so the SQL and folders of one case never reach the next.
        Bancada b;
        for (const char* sql : c.sql)
            b.executar(sql);
        EscolhaGeracao escolha = b.marco();
        c.escolha(escolha, b.saida.path());
        bool rodou = false;
        ResultadoGeracao r = b.rodar(escolha, agenciaQueMarca(rodou));

        EXPECT_EQ(r.mensagem.caption, c.caption);
        EXPECT_EQ(r.mensagem.icon, c.icone);
        EXPECT_TRUE(r.mensagem.text.startsWith(QString::fromUtf8(c.inicio))) << qPrintable(r.mensagem.text);
        EXPECT_FALSE(r.iniciada);
        EXPECT_FALSE(r.concluida);
        EXPECT_EQ(r.modulo, nullptr);
        EXPECT_FALSE(rodou);
        EXPECT_EQ(b.progresso.inicios, 0);
        // An empty output folder shows that the stop came before the run's folder was made.
        EXPECT_TRUE(b.arquivosDeSaida().isEmpty()) << qPrintable(b.arquivosDeSaida().join(u','));
        // A stop is the caller's to show: nothing was printed on the way.
        EXPECT_TRUE(b.impresso.isEmpty()) << qPrintable(b.impresso);
    }
}

// The exercise check holds even when executarGeracao is called without verificarBase first, so a
// caller that skips the checks still cannot write for another exercise.
TEST(PreparacaoGeracao, ARunStraightIntoTheEngineRefusesAnotherExerciseToo)
{
    Bancada b;
    b.executar("UPDATE CADCLI SET MEXER = 2018");
    bool rodou = false;
    ResultadoGeracao r = executarGeracao(b.marco(), b.recursos, agenciaQueMarca(rodou));
    EXPECT_EQ(r.mensagem.text,
              "Atenção! Execução permitida somente para bases de 2019! Exercício Atual: 2018");
    EXPECT_FALSE(r.iniciada);
    EXPECT_FALSE(rodou);
    EXPECT_TRUE(b.arquivosDeSaida().isEmpty());
}

// Empty text, blanks only and a missing folder all stop with one message that names no folder. An
// existing folder with its trailing '/' passes.
TEST(PreparacaoGeracao, AnEmptyFolderTextNamesNoFolder)
{
    QTemporaryDir existente;
    const struct {
        QString pasta;
        bool para;
    } casos[] = {
        {QString(), true},
        {QStringLiteral("   "), true},
        {existente.path() + QStringLiteral("/nao_existe/"), true},
        {existente.path() + u'/', false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(qPrintable(c.pasta));
        const std::optional<port::Message> parada = verificarPastaSaida(c.pasta);
        ASSERT_EQ(parada.has_value(), c.para);
        if (parada) {
            EXPECT_EQ(parada->caption, QStringLiteral("Atenção"));
            EXPECT_EQ(parada->text, QStringLiteral("Local onde o Arquivo será gerado Inexistente!"));
        }
    }
}

// The run removes an empty LOG_ERROS.XML from the program folder. The test then checks that the
// run's folder is both returned and handed to the module, and that itensLote reaches the module as
// chkItensLote. It also checks that the duplicate removal ran as part of the run: 2 removed, 3
// documents left.
TEST(PreparacaoGeracao, ARunMakesItsFolderOneLevelDownAndReturnsIt)
{
    Bancada b;
    QFile log(b.programa.filePath(QStringLiteral("LOG_ERROS.XML")));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.close();
    EscolhaGeracao escolha = b.marco();
    escolha.itensLote = false;
    bool rodou = false;
    ResultadoGeracao r = b.rodar(escolha, agenciaQueMarca(rodou));

    ASSERT_TRUE(r.concluida) << qPrintable(r.mensagem.text);
    EXPECT_TRUE(r.iniciada);
    EXPECT_TRUE(rodou);
    const QString pasta = b.saida.path() + QStringLiteral("/CARGA MENSAL (03)/");
    EXPECT_EQ(r.pasta, pasta);
    EXPECT_EQ(r.opcoes.PATHXML, pasta);
    EXPECT_EQ(r.opcoes.ENTIDADE, 1);
    EXPECT_TRUE(QDir(pasta).exists());
    ASSERT_NE(r.modulo, nullptr);
    EXPECT_FALSE(r.modulo->carga().chkItensLote);
    EXPECT_EQ(r.modulo->carga().PathXml, pasta);
    EXPECT_FALSE(log.exists());
    EXPECT_EQ(r.duplicadosRemovidos, 2);
    EXPECT_EQ(b.valor(QStringLiteral("SELECT COUNT(*) FROM VUVAD_DOCDIVERSOS")), "3");
    EXPECT_EQ(b.progresso.maximoTotal, 2); // one layout ticked, and the end
    EXPECT_EQ(b.progresso.inicios, 1);
    EXPECT_TRUE(b.impresso.isEmpty()) << qPrintable(b.impresso);

    // The chosen folder must exist: the run makes one level only.
    Bancada fundo;
    EscolhaGeracao funda = fundo.marco();
    funda.pastaSaida = fundo.saida.path() + QStringLiteral("/a/b/");
    EXPECT_EQ(fundo.rodar(funda).mensagem.text, "Local onde o Arquivo será gerado Inexistente!");
    // No "a" folder was made, so a stop leaves no part of a deep path behind.
    EXPECT_FALSE(QDir(fundo.saida.path() + QStringLiteral("/a")).exists());
}

// A March run on a disk whose file system offers no sync of a folder (EINVAL, a virtual
// machine's shared folder) is told done, its files whole; on a failing disk (EIO) the run is
// not told done, and says why.
TEST(PreparacaoGeracao, ARunIsToldDoneWhereTheDiskOffersNoFolderSync)
{
    for (const int erro : {EINVAL, EIO}) {
        SCOPED_TRACE(erro);
        Bancada b;
        ResultadoGeracao r;
        {
            // The guard arms failing folder fsyncs with the given errno only for the run inside
            // this block. Either way, AGENCIA.XML is read back with its one record, so the file is
            // whole whatever the reply.
            const testsupport::FalhaArmada falha(
                {.passo = 1, .erro = erro, .daiEmDiante = true, .chamadas = {"fsync"}, .soPastas = true});
            r = b.rodar(b.marco(), agenciaComUmRegistro());
        }
        const QString pasta = b.saida.path() + QStringLiteral("/CARGA MENSAL (03)/");
        EXPECT_TRUE(r.iniciada);
        EXPECT_EQ(data::loadPacket(pasta + QStringLiteral("AGENCIA.XML")).recordCount(), 1);
        if (erro == EINVAL) {
            EXPECT_TRUE(r.concluida) << qPrintable(r.mensagem.text);
        } else {
            EXPECT_FALSE(r.concluida);
            EXPECT_TRUE(r.mensagem.text.contains(QStringLiteral("Não foi possível concluir a gravação")))
                << qPrintable(r.mensagem.text);
        }
    }
}

// However long the chosen folder, the run's files go to the load-type folder under it and
// nowhere else, and the run says so; none is left half-written.
TEST(PreparacaoGeracao, ALongFolderIsKeptWhole)
{
    // carga is the load-type folder the run adds, and it counts toward each case's length.
    const QString carga = QStringLiteral("CARGA MENSAL (03)/");
    struct Caso {
        const char* nome;
        int tamanho; // of the run's folder, the load-type folder included
    };
    const Caso casos[] = {{"under the options record's 200 characters", 150},
                          {"at them", 200},
                          {"one past them", 201},
                          {"far past them", 600}};
    // One Bancada serves all cases. Each case works in its own folder named by its length, so the
    // runs' files do not mix.
    Bancada b;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The chosen folder, in a folder of the case's own, made of names of at most 100
        // characters to the length asked.
        const QString doCaso = b.saida.path() + u'/' + QString::number(c.tamanho);
        QString escolhida = doCaso + u'/';
        // Pads the chosen folder with names of 'p' until it and carga reach tamanho exactly. A
        // name over 100 is cut to min(100, falta - 2), so at least two characters stay for a last
        // name and its '/'. With 102 left, falta is 101, the name takes 99, and the 2 left make a
        // one-character name and its slash.
        while (escolhida.size() + carga.size() < c.tamanho) {
            const qsizetype falta = c.tamanho - carga.size() - escolhida.size() - 1; // a name, then "/"
            ASSERT_GT(falta, 0);
            const qsizetype nome = falta > 100 ? std::min<qsizetype>(100, falta - 2) : falta;
            escolhida += QString(nome, u'p') + u'/';
        }
        ASSERT_EQ(escolhida.size() + carga.size(), c.tamanho);
        ASSERT_TRUE(QDir().mkpath(escolhida));
        EscolhaGeracao escolha = b.marco();
        escolha.pastaSaida = escolhida;
        // With gerarSemRegistros set, the zero-record writer still leaves AGENCIA.XML, which the
        // file list below expects.
        escolha.gerarSemRegistros = true;
        bool rodou = false;
        const ResultadoGeracao r = b.rodar(escolha, agenciaQueMarca(rodou));

        ASSERT_TRUE(r.concluida) << qPrintable(r.mensagem.text);
        EXPECT_EQ(r.mensagem.text, QStringLiteral("Arquivos Gerados com Sucesso!"));
        EXPECT_EQ(r.pasta, escolhida + carga);
        QStringList arquivos;
        // Walks every subfolder, hidden files included. A file written anywhere else under the
        // case's folder, or a leftover temporary, would break the exact list.
        for (QDirIterator it(doCaso, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
            arquivos << it.next();
        arquivos.sort();
        EXPECT_EQ(arquivos, (QStringList{escolhida + carga + QStringLiteral("AGENCIA.XML"),
                                         escolhida + carga + QStringLiteral("HASH_ARQUIVOS_XMLS.TXT")}));
        EXPECT_EQ(QDir(escolhida).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{carga.chopped(1)});
    }
}

// A court file the program could not read back is refused plainly: the run stops naming the
// file and the limits, the file of an earlier run stays as it was and no temporary is left.
// (The writer streams its records as the layouts' output does, within limits lowered to two
// records.)
TEST(PreparacaoGeracao, ACourtFileTooLargeToReadBackStopsTheRunAndKeepsTheOldFile)
{
    // The run's folder and an AGENCIA.XML from an earlier run are made first, so the test can see
    // that file kept.
    Bancada b;
    const QString pasta = b.saida.path() + QStringLiteral("/CARGA MENSAL (03)/");
    ASSERT_TRUE(QDir().mkdir(pasta));
    const QString arquivo = pasta + QStringLiteral("AGENCIA.XML");
    port::writeFileAtomic(arquivo, "da rodada anterior");
    // 1 << 20 bytes is what the message shows as "1 MB". With rows = 2, the third append goes past
    // the limit.
    const data::PacketBounds limites{.fileBytes = 1 << 20, .rows = 2, .values = 100};
    const RegistroEscritores escritores{{QStringLiteral("AGENCIA"), [&](TdmArqs& e) {
                                             if (!e.iniciarArquivo(QStringLiteral("AGENCIA")))
                                                 return;
                                             data::PacketFileWriter saida(
                                                 {data::stringField(QStringLiteral("AGN_Nome"), 50)},
                                                 e.carga().PathXml + QStringLiteral("AGENCIA.XML"),
                                                 data::PacketFormat::Utf8Xml, limites);
                                             for (const char* nome : {"Central", "Norte", "Sul"})
                                                 saida.append({db::Value(QString::fromLatin1(nome))});
                                             saida.commit();
                                         }}};
    const ResultadoGeracao r = b.rodar(b.marco(), escritores);

    EXPECT_FALSE(r.concluida);
    EXPECT_EQ(r.mensagem.caption, QStringLiteral("Erro"));
    EXPECT_EQ(
        r.mensagem.text,
        QStringLiteral("Erro na Geração dos Arquivos!\r\rDescrição do Erro: O arquivo \"") + arquivo +
            QStringLiteral("\" não foi gravado: ficaria grande demais para um pacote de dados (o limite é de "
                           "1 MB, 2 registros e 100 valores), e o programa não conseguiria lê-lo de novo. O "
                           "arquivo que já existia com esse nome não foi alterado."));
    // The old content is intact, and AGENCIA.XML is alone in the folder: the refused run left no
    // temporary and no hash file.
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("da rodada anterior"));
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{QStringLiteral("AGENCIA.XML")});
}

// Two causes keep the run's folder from being made: a regular file already has its name, or the
// output folder is read-only. The message names the folder, trailing '/' included, with the cause
// in parentheses. The output listing is the same after the run.
TEST(PreparacaoGeracao, AFolderThatCannotBeMadeStopsTheRunNamingTheFolderAndTheCause)
{
    struct Caso {
        const char* nome;
        std::function<void(const QString& saida)> preparar;
        const char* causa;
    };
    std::vector<Caso> casos = {
        {"um arquivo com o nome da pasta",
         [](const QString& saida) {
             QFile f(saida + QStringLiteral("/CARGA MENSAL (03)"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("bom");
         },
         "Já existe um arquivo com esse nome"},
    };
    // The superuser writes in any folder: a folder without write permission stops only others.
    if (::geteuid() != 0)
        casos.push_back({"pasta somente leitura",
                         [](const QString& saida) {
                             QFile::setPermissions(saida, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
                         },
                         "Sem permissão de gravação"});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Bancada b;
        c.preparar(b.saida.path());
        const QStringList antes = b.arquivosDeSaida();
        bool rodou = false;
        const ResultadoGeracao r = b.rodar(b.marco(), agenciaQueMarca(rodou));
        // Write permission comes back before the checks, so the temporary folder can be removed
        // when the Bancada goes.
        QFile::setPermissions(b.saida.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        EXPECT_EQ(r.mensagem.caption, QStringLiteral("Erro"));
        EXPECT_EQ(r.mensagem.icon, port::MsgIcon::Error);
        EXPECT_EQ(r.mensagem.text, QStringLiteral("Erro na Geração dos Arquivos!\r\rDescrição do Erro: Não é "
                                                  "possível criar o diretório: ") +
                                       b.saida.path() + QStringLiteral("/CARGA MENSAL (03)/ (") +
                                       QString::fromUtf8(c.causa) + u')');
        EXPECT_FALSE(r.concluida);
        EXPECT_EQ(r.modulo, nullptr);
        EXPECT_FALSE(rodou);
        EXPECT_EQ(b.arquivosDeSaida(), antes);
    }
}

TEST(PreparacaoGeracao, ARunRemovesTheTemporaryFilesOfAKilledRunAndKeepsEveryOtherFile)
{
    Bancada b;
    const QString pasta = b.saida.path() + QStringLiteral("/CARGA MENSAL (03)/");
    ASSERT_TRUE(QDir().mkdir(pasta));
    // The temporaries named by port::temporaryFileName are removed, including the one for
    // ALMOXARIFADO, a layout the run does not tick. Files whose names only look temporary, such as
    // "ALMOXARIFADO.XML.tmp", stay with their content.
    const QStringList deixados = {port::temporaryFileName(pasta + QStringLiteral("AGENCIA.XML"), 41),
                                  port::temporaryFileName(pasta + QStringLiteral("ALMOXARIFADO.XML"), 42)};
    const QStringList outros = {QStringLiteral("ALMOXARIFADO.XML"), QStringLiteral("ALMOXARIFADO.XML.tmp"),
                                QStringLiteral("notas.backup.tmp"), QStringLiteral("LEIA-ME.txt")};
    for (const QString& nome : deixados)
        port::writeFileAtomic(nome, "metade");
    for (const QString& nome : outros)
        port::writeFileAtomic(pasta + nome, nome.toUtf8());

    bool rodou = false;
    const ResultadoGeracao r = b.rodar(b.marco(), agenciaQueMarca(rodou));
    ASSERT_TRUE(r.concluida) << qPrintable(r.mensagem.text);
    EXPECT_TRUE(rodou);

    for (const QString& nome : deixados)
        EXPECT_FALSE(QFile::exists(nome)) << qPrintable(nome);
    for (const QString& nome : outros) {
        QFile f(pasta + nome);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(nome);
        EXPECT_EQ(f.readAll(), nome.toUtf8());
    }
}

// Another process into the run's folder: a run that holds it (alive, or killed with its
// temporary file half written), or a writer of another window that writes a file there.
TEST(PreparacaoGeracao, ARunHoldsItsFolderAndItsCleanupSparesTheFilesOfLiveWriters)
{
    struct Caso {
        const char* nome;
        bool outraGeracao; // the other process holds the folder as a run does
        QString arquivo;   // the file it is writing
        bool morto;        // killed (kill -9) before this run starts
        bool para;         // this run stops
    };
    // A live run holding the folder stops this run. Once that run is killed, its lock and
    // half-written temporary are gone and this run concludes. A writer that never took the folder
    // does not stop the run.
    const Caso casos[] = {
        {"another run at work", true, QStringLiteral("AGENCIA.XML"), false, true},
        {"another run killed half way", true, QStringLiteral("AGENCIA.XML"), true, false},
        {"the packet viewer of another window saving", false, QStringLiteral("MOVIMENTO_MATERIAL.XML"), false,
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Bancada b;
        const QString pasta = b.saida.path() + QStringLiteral("/CARGA MENSAL (03)/");
        ASSERT_TRUE(QDir().mkdir(pasta));
        port::writeFileAtomic(pasta + QStringLiteral("ALMOXARIFADO.XML"), "bom");
        QFile log(b.programa.filePath(QStringLiteral("LOG_ERROS.XML")));
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.close();
        const QString documentos = b.valor(QStringLiteral("SELECT COUNT(*) FROM VUVAD_DOCDIVERSOS"));

        std::optional<PastaDaRodada> daOutra;
        std::optional<port::AtomicFileWriter> escritor;
        // The first function runs in the other process, and its text comes back from pronto(). By
        // then 300 KiB sit uncommitted in a temporary file. The second function runs at
        // terminar(), where the writer commits and the other run lets go of the folder.
        testsupport::ProcessoFilho outro(
            [&] {
                if (c.outraGeracao) {
                    daOutra.emplace(pasta);
                    if (!daOutra->tomada())
                        return QStringLiteral("<pasta ocupada>");
                }
                escritor.emplace(pasta + c.arquivo);
                escritor->write(QByteArray(300 * 1024, 'x'));
                return QString();
            },
            [&] {
                escritor->write("fim");
                escritor->commit();
                daOutra.reset();
                return QString();
            });
        // "<pasta ocupada>" would come back if the other process could not take the folder. An
        // empty string means it holds what the case says.
        ASSERT_EQ(outro.pronto(), QString());
        // The writer's temporary is found by its name starting with the file's name and a '.', and
        // exactly one must exist.
        const QStringList doOutro = conteudo(pasta).filter(c.arquivo + u'.');
        ASSERT_EQ(doOutro.size(), 1);
        if (c.morto)
            outro.matar();

        const ResultadoGeracao r = b.rodar(b.marco(), agenciaComUmRegistro());

        EXPECT_EQ(lerArquivo(pasta + QStringLiteral("ALMOXARIFADO.XML")), QByteArray("bom"));
        if (c.para) {
            EXPECT_EQ(r.mensagem.caption, QStringLiteral("Atenção"));
            EXPECT_EQ(r.mensagem.icon, port::MsgIcon::Warning);
            // The stop comes before the checks, as a warning naming the held folder.
            EXPECT_EQ(r.mensagem.text, mensagemPastaOcupada(pasta));
            EXPECT_FALSE(r.iniciada);
            EXPECT_EQ(b.progresso.inicios, 0);
            // Nothing was read or changed on the way: the checks never ran.
            EXPECT_TRUE(log.exists());
            EXPECT_EQ(b.valor(QStringLiteral("SELECT COUNT(*) FROM VUVAD_DOCDIVERSOS")), documentos);
        } else {
            EXPECT_TRUE(r.concluida) << qPrintable(r.mensagem.text);
            EXPECT_NE(data::loadPacket(pasta + QStringLiteral("AGENCIA.XML")).recordCount(), 0);
        }
        const QString hash = QStringLiteral("HASH_ARQUIVOS_XMLS.TXT");
        // After the kill, the half-written AGENCIA.XML temporary is gone. The folder holds only
        // this run's two files and the untouched ALMOXARIFADO.XML. With no live writer left to
        // finish, the case ends here.
        if (c.morto) {
            EXPECT_EQ(conteudo(pasta),
                      (QStringList{QStringLiteral("AGENCIA.XML"), QStringLiteral("ALMOXARIFADO.XML"), hash}));
            continue;
        }
        // The live writer's temporary file outlived the run's cleanup, and its file ends whole.
        EXPECT_TRUE(conteudo(pasta).contains(doOutro.front()));
        EXPECT_EQ(outro.terminar(), QString());
        EXPECT_EQ(lerArquivo(pasta + c.arquivo), QByteArray(300 * 1024, 'x') + "fim");
        QStringList esperados = {QStringLiteral("AGENCIA.XML"), QStringLiteral("ALMOXARIFADO.XML"),
                                 c.arquivo};
        if (!c.para)
            esperados << hash;
        // In the first case the other run writes AGENCIA.XML too, so the duplicate is dropped. The
        // hash file is there only when this run went on.
        esperados.removeDuplicates();
        esperados.sort();
        EXPECT_EQ(conteudo(pasta), esperados);
    }
}

// The first run is at its temporary file when a second one starts on the same folder, in
// another process: the second stops before it reads anything, and the first ends whole.
TEST(PreparacaoGeracao, ASecondRunStartedWhileTheFirstWritesStopsAndTheFirstEndsWhole)
{
    Bancada b;
    const QString pasta = b.saida.path() + QStringLiteral("/CARGA MENSAL (03)/");
    QString daSegunda;
    const RegistroEscritores escritores{
        {QStringLiteral("AGENCIA"), [&](TdmArqs& e) {
             if (!e.iniciarArquivo(QStringLiteral("AGENCIA")))
                 return;
             // Writing through AtomicFileWriter on the run's own path keeps the first half in a
             // temporary until commit.
             port::AtomicFileWriter arquivo(e.caminhoDoArquivo());
             arquivo.write("primeira metade;");
             // Its connection is not even open: the second run
             // may not come to read anything.
             testsupport::ProcessoFilho segunda([&] {
                 db::Connection fechada;
                 data::ClientDataSet log;
                 data::ClientDataSet hash;
                 enginetest::ProgressoGravado progresso;
                 RecursosGeracao recursos{.conexao = fechada,
                                          .cdsLog = log,
                                          .cdsHash = hash,
                                          .progresso = progresso,
                                          .pathAplic = QString(),
                                          .pastaPrograma = b.recursos.pastaPrograma};
                 const ResultadoGeracao r = executarGeracao(b.marco(), recursos, agenciaComUmRegistro());
                 return r.iniciada ? QStringLiteral("<iniciada>") : r.mensagem.text;
             });
             daSegunda = segunda.pronto();
             arquivo.write("segunda metade");
             arquivo.commit();
         }}};
    const ResultadoGeracao r = b.rodar(b.marco(), escritores);

    ASSERT_TRUE(r.concluida) << qPrintable(r.mensagem.text);
    // The second run got the busy message, and the first run's file holds both halves in order.
    EXPECT_EQ(daSegunda, mensagemPastaOcupada(pasta));
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("AGENCIA.XML")),
              QByteArray("primeira metade;segunda metade"));
    // No temporary file, and the lock went with the run.
    EXPECT_EQ(conteudo(pasta),
              (QStringList{QStringLiteral("AGENCIA.XML"), QStringLiteral("HASH_ARQUIVOS_XMLS.TXT")}));
}

// As a clerk, not the superuser: a file made read-only is not replaced, and the run says why.
TEST(PreparacaoGeracao, ARunKeepsAFileTheUserMayNotWrite)
{
    Bancada b;
    const QString pasta = b.saida.path() + QStringLiteral("/CARGA MENSAL (03)/");
    ASSERT_TRUE(QDir().mkdir(pasta));
    const QString agencia = pasta + QStringLiteral("AGENCIA.XML");
    port::writeFileAtomic(agencia, "bom");
    // The output folder and the run's folder are open to every user so the ordinary user can write
    // there. Only AGENCIA.XML itself is made read-only.
    const auto todos = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                       QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(b.saida.path(), todos));
    ASSERT_TRUE(QFile::setPermissions(pasta, todos));
    ASSERT_TRUE(QFile::setPermissions(agencia, QFileDevice::ReadOwner | QFileDevice::ReadOther));

    ResultadoGeracao r;
    {
        // Only the run inside this block is done as the ordinary user. The test's own checks run
        // as before.
        const testsupport::ComoUsuarioComum clerk;
        r = b.rodar(b.marco(), agenciaComUmRegistro());
    }

    EXPECT_EQ(r.mensagem.caption, QStringLiteral("Erro"));
    EXPECT_EQ(r.mensagem.text,
              QStringLiteral("Erro na Geração dos Arquivos!\r\rDescrição do Erro: Sem permissão de "
                             "gravação (") +
                  agencia + u')');
    EXPECT_FALSE(r.concluida);
    // The file keeps its content, and the folder gains no temporary and no hash file.
    EXPECT_EQ(lerArquivo(agencia), QByteArray("bom"));
    EXPECT_EQ(conteudo(pasta), QStringList{QStringLiteral("AGENCIA.XML")});
}

// A revenue of 10.00 with nothing in the journal makes the totals differ. With
// ignorarReceitaDespesa true, the run starts and makes "CARGA INICIAL", whose name has no month.
// With false, it stops before any folder. layoutsMarcados is reset, so no layout is ticked.
TEST(PreparacaoGeracao, TheJournalTotalsAreComparedOnlyWhenAsked)
{
    for (const bool ignorar : {true, false}) {
        SCOPED_TRACE(ignorar);
        Bancada b;
        b.executar("INSERT INTO RECEIT (FICHA, VAREC, DTLAN, EXTRA) VALUES (1, 10.00, '2019-01-01', 'N')");
        b.executar("INSERT INTO RECDIS (FICHA, EMPRESA) VALUES (1, 1)");
        EscolhaGeracao escolha = b.marco();
        escolha.carga = IndiceCarga::Inicial;
        escolha.layoutsMarcados.reset();
        escolha.ignorarReceitaDespesa = ignorar;
        const ResultadoGeracao r = b.rodar(escolha);
        EXPECT_EQ(r.iniciada, ignorar) << qPrintable(r.mensagem.text);
        EXPECT_EQ(QDir(b.saida.path() + QStringLiteral("/CARGA INICIAL")).exists(), ignorar);
    }
}

// A trigger refuses every update of CADCLI, so the VUVAD_CONTA fix fails. The headless service
// prints its message as "caption: text", CADCLI keeps 'P', and the run still concludes.
TEST(PreparacaoGeracao, AFailedFixIsPrintedAndTheRunGoesOn)
{
    Bancada b;
    b.executar("UPDATE CADCLI SET VUVAD_CONTA = 'P'");
    b.executar("CREATE EXCEPTION E_CLIENTE_PRESO 'cliente preso'");
    b.executar(
        "CREATE TRIGGER T_CLIENTE_PRESO FOR CADCLI BEFORE UPDATE AS BEGIN EXCEPTION E_CLIENTE_PRESO; END");
    b.executar("INSERT INTO TABORGAO (ORGAO, NOME) VALUES ('021', 'SECRETARIA')");
    const ResultadoGeracao r = b.rodar(b.marco());
    EXPECT_TRUE(r.concluida) << qPrintable(r.mensagem.text);
    EXPECT_EQ(b.impresso, "Atenção: Erro no processo de gravação do registro.\nTente Novamente!\n");
    EXPECT_EQ(b.valor(QStringLiteral("SELECT VUVAD_CONTA FROM CADCLI")), "P");
    // The fixes after it still ran.
    EXPECT_EQ(b.valor(QStringLiteral("SELECT ORGAO FROM TABORGAO")), "02");
}

// The writer's question gets the default it was given, false, and is printed with the answer "->
// Não". The widget count taken before and after shows that no dialog was made.
TEST(PreparacaoGeracao, AQuestionDuringARunWithoutAWindowGetsItsDefaultAndIsPrinted)
{
    Bancada b;
    const qsizetype widgets = QApplication::allWidgets().size();
    std::optional<bool> resposta;
    const RegistroEscritores escritores{{QStringLiteral("AGENCIA"), [&resposta](TdmArqs& e) {
                                             if (!e.iniciarArquivo(QStringLiteral("AGENCIA")))
                                                 return;
                                             resposta = port::MessageService::current().question(
                                                 QStringLiteral("Gerar a agência?"),
                                                 QStringLiteral("Confirmação"), false);
                                         }}};
    const ResultadoGeracao r = b.rodar(b.marco(), escritores);
    EXPECT_TRUE(r.concluida) << qPrintable(r.mensagem.text);
    EXPECT_EQ(resposta, false);
    EXPECT_EQ(b.impresso, "Confirmação: Gerar a agência?\n-> Não\n");
    EXPECT_EQ(QApplication::allWidgets().size(), widgets);
}

} // namespace
