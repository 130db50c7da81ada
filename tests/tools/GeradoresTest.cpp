#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/FixtureDb.h"
#include "support/PrintQt.h"

namespace {

// A generator that numbers a table: a trigger of the table assigns it to a column
// ("NEW.CODIGO = GEN_ID(GEN_X, 1)"), read here from the triggers' own source text.
struct Numeracao {
    QString gerador;
    QString tabela;
    QString coluna;
};

std::vector<Numeracao> numeracoes(db::Connection& conexao)
{
    static const QRegularExpression atribuicao(
        QStringLiteral(R"(NEW\.(\w+)\s*=\s*GEN_ID\s*\(\s*(\w+))"), QRegularExpression::CaseInsensitiveOption);
    std::vector<Numeracao> lista;
    db::Transaction t(conexao, db::Transaction::Mode::ReadOnly);
    db::Query q(t, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME), RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS "
                                  "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$RELATION_NAME IS NOT NULL"));
    q.execute();
    while (q.next()) {
        const QString tabela = q.value(0).toString();
        auto achados = atribuicao.globalMatch(q.value(1).toString());
        while (achados.hasNext()) {
            const QRegularExpressionMatch m = achados.next();
            lista.push_back({m.captured(2).toUpper(), tabela, m.captured(1).toUpper()});
        }
    }
    return lista;
}

// Each generator whose next value may already be a key of its table: "GEN (TABLE.COLUMN):
// generator value < largest key".
QStringList geradoresAtrasados(db::Connection& conexao, const std::vector<Numeracao>& lista)
{
    QStringList atrasados;
    db::Transaction t(conexao, db::Transaction::Mode::ReadOnly);
    for (const Numeracao& n : lista) {
        db::Query q(t, QStringLiteral("SELECT GEN_ID(%1, 0), (SELECT COALESCE(MAX(%2), 0) FROM %3) "
                                      "FROM RDB$DATABASE")
                           .arg(n.gerador, n.coluna, n.tabela));
        q.execute();
        if (!q.next())
            continue;
        const qint64 atual = q.value(0).toInt();
        const qint64 maior = q.value(1).toInt();
        if (atual < maior)
            atrasados << QStringLiteral("%1 (%2.%3): %4 < %5").arg(n.gerador, n.tabela, n.coluna).arg(atual).arg(maior);
    }
    return atrasados;
}

void conferirGeradores(db::Connection& conexao)
{
    const std::vector<Numeracao> lista = numeracoes(conexao);
    // The laws' numbering is among those found (the reading of the triggers finds them at all).
    EXPECT_TRUE(std::any_of(lista.begin(), lista.end(), [](const Numeracao& n) {
        return n.gerador == u"GEN_VUVAD_LEI" && n.tabela == u"VUVAD_LEI" && n.coluna == u"CODIGO";
    }));
    EXPECT_EQ(geradoresAtrasados(conexao, lista), QStringList());
}

TEST(Geradores, OnTheFixtureDatabaseEveryNextNumberIsFree)
{
    testsupport::FixtureDb banco;
    db::Connection conexao;
    conexao.open(banco.params());
    conferirGeradores(conexao);
}

// The demo database as scripts/make-demo builds it: make_db with the demo's scripts, whose
// rows (the laws 1 to 10 among them) come with keys of their own.
TEST(Geradores, OnTheDemoDatabaseEveryNextNumberIsFree)
{
    const QDir fonte(testsupport::FixtureDb::sourceDir());
    QStringList argumentos{QStringLiteral("--fixtures"), fonte.filePath(QStringLiteral("tests/fixtures"))};
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString caminho = pasta.filePath(QStringLiteral("KORV2019.FDB"));
    argumentos << caminho;
    const QDir demo(fonte.filePath(QStringLiteral("scripts/demo")));
    for (const QString& nome : demo.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        argumentos << demo.filePath(nome);
    argumentos << fonte.filePath(QStringLiteral("tests/layouts/dados_planejamento.sql"));

    QProcess makeDb;
    makeDb.setProcessChannelMode(QProcess::MergedChannels);
    makeDb.start(QStringLiteral(ZUNDREL_MAKE_DB), argumentos);
    ASSERT_TRUE(makeDb.waitForFinished(-1));
    ASSERT_EQ(makeDb.exitCode(), 0) << makeDb.readAll().toStdString();

    db::Connection conexao;
    db::ConnectionParams params;
    params.database = caminho;
    conexao.open(params);
    conferirGeradores(conexao);
    // The laws' generator is behind no law of the demo: the first new law saves at once.
    db::Transaction t(conexao, db::Transaction::Mode::ReadOnly);
    db::Query q(t, QStringLiteral("SELECT GEN_ID(GEN_VUVAD_LEI, 0) FROM RDB$DATABASE"));
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_GE(q.value(0).toInt(), 10);
}

} // namespace
