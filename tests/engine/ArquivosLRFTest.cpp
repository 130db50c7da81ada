/*
 * Tests the generator of the LRF text files: its date, code, amount and filter helpers on their
 * own, and whole runs over a fixture database loaded from dados_lrf.sql. The fixture class opens a
 * connection to that database when it is built. Its gerar runs gerarArquivosLRF inside a read-only
 * transaction for the second bimester of 2019, writing into a temporary folder. When asked, it
 * also collects log lines and counts finished files through the AcompanhamentoLRF callbacks.
 * Results are checked against counts, log text, the folder's listing and golden files.
 */
#include <gtest/gtest.h>

#include "support/PrintQt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "engine/ArquivosLRF.h"
#include "support/FixtureDb.h"
#include "support/Golden.h"

namespace {

using namespace engine::lrf;

// Every file kind in the order arquivosLRF lists them, as if all were ticked.
QList<ArquivoLRF> todos()
{
    QList<ArquivoLRF> lista;
    for (const DefinicaoArquivo& d : arquivosLRF())
        lista << d.arquivo;
    return lista;
}

// An unopenable file yields the marker "<missing>", so a byte comparison fails showing that marker
// rather than empty content.
QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

class ArquivosLRFTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so banco exists before the constructor body opens
    // conexao on its parameters.
    ArquivosLRFTest() : banco({QStringLiteral("tests/engine/dados_lrf.sql")})
    {
        conexao.open(banco.params());
    }

    // A null log or avancos makes the matching callback do nothing.
    ResultadoLRF gerar(const QList<ArquivoLRF>& marcados, const QList<int>& entidades,
                       QStringList* log = nullptr, int* avancos = nullptr)
    {
        db::Transaction t(conexao, db::Transaction::Mode::ReadOnly);
        AcompanhamentoLRF a;
        a.log = [log](const QString& linha) {
            if (log)
                *log << linha;
        };
        a.arquivoConcluido = [avancos] {
            if (avancos)
                ++*avancos;
        };
        // Bimester 2 of 2019 spans 1 March to 30 April, as DatesOfTheBimester checks.
        return gerarArquivosLRF(t, marcados, entidades, DatasLRF::doBimestre(2019, 2), pasta.path(), a);
    }

    testsupport::FixtureDb banco;
    db::Connection conexao;
    QTemporaryDir pasta;
};

TEST(ArquivosLRF, DatesOfTheBimester)
{
    struct Caso {
        int ano, bimestre;
        QDate d11, d12, d21, d22;
    };
    // Each bimester covers two months, one date pair per month; 2020 checks that a leap February
    // ends on the 29th.
    const Caso casos[] = {
        {2019, 1, {2019, 1, 1}, {2019, 1, 31}, {2019, 2, 1}, {2019, 2, 28}},
        {2020, 1, {2020, 1, 1}, {2020, 1, 31}, {2020, 2, 1}, {2020, 2, 29}},
        {2019, 2, {2019, 3, 1}, {2019, 3, 31}, {2019, 4, 1}, {2019, 4, 30}},
        {2019, 6, {2019, 11, 1}, {2019, 11, 30}, {2019, 12, 1}, {2019, 12, 31}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.bimestre);
        const DatasLRF d = DatasLRF::doBimestre(c.ano, c.bimestre);
        EXPECT_EQ(d.data11, c.d11);
        EXPECT_EQ(d.data12, c.d12);
        EXPECT_EQ(d.data21, c.d21);
        EXPECT_EQ(d.data22, c.d22);
    }
}

TEST(ArquivosLRF, DottedRevenueCode)
{
    // The cases expect the first four digits each followed by a dot, then digits six and seven,
    // then nine and ten, with the fifth and eighth skipped and absent digits left empty:
    // 9711120000 gives 9.7.1.1.20.00.
    const std::pair<QString, QString> casos[] = {
        {"9711120000", "9.7.1.1.20.00"},
        {"1112020012345", "1.1.1.2.20.12"},
        {"9711", "9.7.1.1.."},
        {"971112", "9.7.1.1.2."},
        {"", "....."},
    };
    for (const auto& [codigo, pontuado] : casos)
        EXPECT_EQ(codigoPontuado(codigo), pontuado) << codigo.toStdString();
}

TEST(ArquivosLRF, AmountsKeepTheDecimalComma)
{
    // Amounts get two places and a decimal comma: 10.555 rounds to 10,56, -3.0000 becomes -3,00
    // and -0.5 keeps its sign as -0,50.
    const std::pair<const char*, QString> casos[] = {
        {"0", "0,00"},       {"1234567.5", "1234567,50"}, {"-0.5", "-0,50"},
        {"10.555", "10,56"}, {"-3.0000", "-3,00"},
    };
    for (const auto& [valor, texto] : casos)
        EXPECT_EQ(formatarValor(*port::Decimal::parse(QString::fromLatin1(valor))), texto) << valor;
}

// A text the files' code page lacks (a database made in UTF8) is not written as "?": the file is
// refused naming its row, its field and the characters; a text Windows-1252 holds is written.
TEST(ArquivosLRF, ATextWindows1252LacksRefusesItsFileNamingTheRowAndField)
{
    // A one-row query whose text fits the code page; the expected output has a semicolon after
    // each field and a CRLF line end.
    Consulta consulta{.colunas = {QStringLiteral("CATEC"), QStringLiteral("VALOR")}};
    consulta.linhas.push_back(
        {db::Value(QStringLiteral("3.1.90.11 – € ª")), db::Value(port::Decimal::fromInt(1))});
    EXPECT_EQ(conteudoDoArquivo(ArquivoLRF::DesOrcd, consulta, {}, QStringLiteral("Des_orcd.txt")),
              QByteArray("3.1.90.11 \x96 \x80 \xAA;1,00;\r\n"));
    // The second row holds characters outside Windows-1252, so the whole file is refused, naming
    // row 2 counted from 1, the column and each code point.
    consulta.linhas.push_back(
        {db::Value(QStringLiteral("3.1.90.\u0151\U0001F600")), db::Value(port::Decimal::fromInt(2))});
    try {
        (void)conteudoDoArquivo(ArquivoLRF::DesOrcd, consulta, {}, QStringLiteral("Des_orcd.txt"));
        ADD_FAILURE() << "no refusal";
    } catch (const TextoSemWin1252& e) {
        EXPECT_EQ(e.mensagem,
                  "O campo CATEC da linha 2 do arquivo Des_orcd.txt tem caracteres que o arquivo "
                  "(Windows-1252) não comporta: \"3.1.90.??\" (caracteres U+0151 U+1F600, mostrados "
                  "como \"?\"). Corrija o texto no cadastro de origem e gere o arquivo de novo.");
    }
}

TEST(ArquivosLRF, EntityFilter)
{
    // No entities gives no filter; each entity adds one equality, joined by "or" inside a single
    // "and" clause.
    EXPECT_EQ(retornaFiltro(QStringLiteral("F.EMPRESA"), {}), QString());
    EXPECT_EQ(retornaFiltro(QStringLiteral("F.EMPRESA"), {1, 3}).simplified(),
              "and ( F.EMPRESA = 1 or F.EMPRESA = 3)");
}

// Every written file of the second bimester, byte for byte, for all entities and for entity 1
// alone (the realised revenue then leaves out entity 2's receipts and changes).
TEST_F(ArquivosLRFTest, FilesOfTheBimesterByteForByte)
{
    const std::pair<QList<int>, QString> execucoes[] = {
        {{}, QStringLiteral("todas")},
        {{1}, QStringLiteral("entidade1")},
    };
    for (const auto& [entidades, pastaGolden] : execucoes) {
        SCOPED_TRACE(pastaGolden.toStdString());
        const ResultadoLRF r = gerar(todos(), entidades);
        // All ten ticked files are created on each run.
        EXPECT_EQ(r.criados, 10);
        EXPECT_EQ(r.naoCriados, 0);
        for (const DefinicaoArquivo& d : arquivosLRF()) {
            const QString nome = nomeDoArquivo(d.arquivo);
            // A file not marked as written must not appear, even when it is ticked.
            if (!d.gravado) {
                EXPECT_FALSE(QFile::exists(pasta.filePath(nome))) << nome.toStdString();
                continue;
            }
            testsupport::expectGoldenBytes(lerArquivo(pasta.filePath(nome)),
                                           "tests/golden/engine/lrf/" + pastaGolden + "/" + nome);
        }
    }
}

TEST_F(ArquivosLRFTest, AFileThatCannotBeWrittenIsCountedAndTheOthersAreWritten)
{
    // A folder standing where DES_ORCD.TXT should go; an older REC_ORCD.TXT is replaced whole.
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("DES_ORCD.TXT")));
    QStringList log;
    int avancos = 0;
    // Three files are ticked; DPR_ORCD yields neither a created nor a failed count, yet the
    // progress callback runs for all three.
    const ResultadoLRF r =
        gerar({ArquivoLRF::DesOrcd, ArquivoLRF::DprOrcd, ArquivoLRF::RecOrcd}, {}, &log, &avancos);
    EXPECT_EQ(r.criados, 1);
    EXPECT_EQ(r.naoCriados, 1);
    EXPECT_EQ(avancos, 3);
    EXPECT_EQ(log, QStringList({"==> ERRO NA CRIAÇÃO DO ARQUIVO:  DES_ORCD.TXT",
                                "Arquivo REC_ORCD.TXT criado com sucesso!", ".: Finalizei :.",
                                "1 arquivo(s) criado(s) com sucesso!",
                                "1 arquivo(s) NÃO CRIADO(S) por algum ERRO!"}));
    EXPECT_TRUE(QFileInfo(pasta.filePath("DES_ORCD.TXT")).isDir());
    EXPECT_FALSE(QFile::exists(pasta.filePath("DPR_ORCD.TXT")));
    // The failure leaves the blocking folder in place and writes REC_ORCD as the only file.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList({"REC_ORCD.TXT"}));
}

TEST_F(ArquivosLRFTest, AnUntickedFileIsNeitherWrittenNorCounted)
{
    QStringList log;
    int avancos = 0;
    // Only DSO_ORCD is ticked, filtered to entity 2.
    const ResultadoLRF r = gerar({ArquivoLRF::DsoOrcd}, {2}, &log, &avancos);
    EXPECT_EQ(r.criados, 1);
    EXPECT_EQ(avancos, 1);
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList({"DSO_ORCD.TXT"}));
    // Entity 2 has no health allocations: eight lines of zeros.
    EXPECT_EQ(
        lerArquivo(pasta.filePath("DSO_ORCD.TXT")),
        "1.11;0,00;\r\n1.12;0,00;\r\n1.13;0,00;\r\n1.20;0,00;\r\n1.30;0,00;\r\n2.10;0,00;\r\n2.20;0,00;\r\n"
        "2.30;0,00;\r\n");
}

TEST(ArquivosLRF, PathWithAndWithoutSeparator)
{
    // A trailing separator on the folder is not doubled.
    EXPECT_EQ(caminhoDoArquivo("/tmp/lrf", "A.TXT"), "/tmp/lrf/A.TXT");
    EXPECT_EQ(caminhoDoArquivo("/tmp/lrf/", "A.TXT"), "/tmp/lrf/A.TXT");
}

} // namespace

namespace {

TEST_F(ArquivosLRFTest, AFailedQueryEndsTheRunAndKeepsTheFilesAlreadyWritten)
{
    // Dropping VIEWLIQ makes a later file's query fail; the DbError reaches the caller, so no
    // summary lines are logged.
    conexao.executeImmediate(QStringLiteral("DROP TABLE VIEWLIQ"));
    QStringList log;
    EXPECT_THROW(gerar(todos(), {}, &log), db::DbError);
    EXPECT_EQ(log, QStringList({"Arquivo DED_ORCD.TXT criado com sucesso!",
                                "Arquivo DED_RZDA.TXT criado com sucesso!",
                                "Arquivo DES_ORCD.TXT criado com sucesso!"}));
    // Files written before the failure stay on disk.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files),
              QStringList({"DED_ORCD.TXT", "DED_RZDA.TXT", "DES_ORCD.TXT"}));
}

} // namespace
