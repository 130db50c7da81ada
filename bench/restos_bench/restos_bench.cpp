// restos_bench [--rows N] [--keep DIR]
//
// Builds a scratch database from tests/fixtures/*.sql (the folder of ZUNDREL_SOURCE_DIR, else
// the configured source folder) and adds N carried-over commitments (50,000 by default, keys
// from 1,300,001) of one allocation of account 3211, two in three with a sub-element 99 to zero.
// Then, three times each, keeping the fastest:
//  - the editor's way: the list read into the client dataset, "Zerar Sub Elementos" over it and
//    the save of its change log by the key PKEMP;
//  - the plain way: the same rows read by the same query and one bound UPDATE per changed row.
// The rows are put back between runs. Prints both times and their ratio.
#include <algorithm>
#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include "OpcoesBench.h"
#include "MunicipioSintetico.h"
#include "data/ClientDataSet.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "registers/FrmCatecRestos.h"

namespace {

constexpr int kPrimeiraChave = 1300001;
constexpr int kFicha = 1300001;

void povoar(db::Connection& c, int linhas)
{
    sintetico::executar(c,
                        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, CODLO) "
                                       "VALUES (?, 1, 'N', '32110000', '0101001')"),
                        {{db::Value(kFicha)}});
    static const char* const kCategorias[] = {"3.3.90.39.99", "3.3.90.30.99", "3.3.90.31.99"};
    std::vector<sintetico::Linha> rows;
    rows.reserve(linhas);
    for (int i = 0; i < linhas; ++i)
        rows.push_back({db::Value(kFicha), db::Value(kPrimeiraChave + i), db::Value(i + 1),
                        db::Value(QStringLiteral("3.3.90.39.05")),
                        db::Value(QString::fromLatin1(kCategorias[i % 3]))});
    sintetico::executar(
        c,
        QStringLiteral("INSERT INTO DESPES (FICHA, PKEMP, NEMPG, DATAE, VADEM, CATEC_ANT2, CATEC_ANT, "
                       "CODLO_ANT, CFPRO_ANT, VAORIGINAL) VALUES (?, ?, ?, '2018-06-01', 100, ?, ?, "
                       "'0101001', '04.122.0001.2001', 100)"),
        rows);
}

void repor(db::Connection& c)
{
    sintetico::executar(c, QStringLiteral("UPDATE DESPES SET CATEC_ANT2 = '3.3.90.39.05' WHERE PKEMP >= ?"),
                        {{db::Value(kPrimeiraChave)}});
}

// The editor's way; answers the rows changed.
int pelaLista(db::Connection& c)
{
    const auto [sql, parametros] = registers::consultaCatecRestos(QString());
    data::ClientDataSet cds;
    QElapsedTimer partes;
    partes.start();
    {
        db::Transaction leitura(c, db::Transaction::Mode::ReadOnly);
        cds.openFromQuery(leitura, sql, parametros);
        leitura.commit();
    }
    const double leitura = double(partes.nsecsElapsed()) / 1e9;
    const int alterados = registers::zerarSubElementos(cds);
    const double zerar = double(partes.nsecsElapsed()) / 1e9 - leitura;
    db::Transaction t(c);
    data::ApplyOptions opcoes;
    opcoes.tableName = QStringLiteral("DESPES");
    opcoes.keyFields = {QStringLiteral("PKEMP")};
    opcoes.mode = data::UpdateMode::WhereKeyOnly;
    opcoes.maxErrors = 0;
    const data::ApplyResult r = cds.applyUpdates(t, opcoes);
    if (r.errorCount != 0)
        throw db::DbError(QStringLiteral("apply: %1 errors").arg(r.errorCount));
    t.commit();
    std::fprintf(stderr, "  reading %.3f s, zeroing %.3f s, saving %.3f s\n", leitura, zerar,
                 double(partes.nsecsElapsed()) / 1e9 - leitura - zerar);
    return alterados;
}

// The plain way; answers the rows changed.
int direto(db::Connection& c)
{
    const auto [sql, parametros] = registers::consultaCatecRestos(QString());
    std::vector<std::pair<QString, db::Value>> mudancas;
    {
        db::Transaction leitura(c, db::Transaction::Mode::ReadOnly);
        db::Query q(leitura, sql);
        for (int i = 0; i < int(parametros.size()); ++i)
            q.bind(i, parametros[i]);
        q.execute();
        const int catec = q.columnIndex(QStringLiteral("CATEC_ANT"));
        const int catec2 = q.columnIndex(QStringLiteral("CATEC_ANT2"));
        const int chave = q.columnIndex(QStringLiteral("PKEMP"));
        const int colunas = int(q.columns().size());
        while (q.next()) {
            for (int i = 0; i < colunas; ++i)
                (void)q.value(i);
            const QString nova =
                registers::categoriaZerada(q.value(catec).toString(), q.value(catec2).toString());
            if (!nova.isEmpty())
                mudancas.emplace_back(nova, q.value(chave));
        }
        leitura.commit();
    }
    db::Transaction t(c);
    db::Query u(t, QStringLiteral("UPDATE DESPES SET CATEC_ANT2 = ? WHERE PKEMP = ?"));
    for (const auto& [nova, chave] : mudancas) {
        u.bind(0, db::Value(nova));
        u.bind(1, chave);
        u.execute();
    }
    t.commit();
    return int(mudancas.size());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const OpcoesBench linha(app.arguments(), u"--rows", 50000);
    const int linhas = linha.quantidade;
    const QString& pasta = linha.pasta;
    db::Connection conexao;
    try {
        db::ConnectionParams p;
        p.database = pasta + QStringLiteral("/restos_bench.fdb");
        QFile::remove(p.database);
        p.forcedWrites = false;
        sintetico::criarBase(conexao, p, linha.fixtures);
        povoar(conexao, linhas);
        double lista = 0;
        double plano = 0;
        int alterados = 0;
        for (int volta = 0; volta < 3; ++volta) {
            repor(conexao);
            QElapsedTimer a;
            a.start();
            alterados = pelaLista(conexao);
            const double s = double(a.nsecsElapsed()) / 1e9;
            lista = volta == 0 ? s : std::min(lista, s);
            repor(conexao);
            QElapsedTimer b;
            b.start();
            if (direto(conexao) != alterados)
                throw db::DbError(QStringLiteral("the two ways changed different rows"));
            const double d = double(b.nsecsElapsed()) / 1e9;
            plano = volta == 0 ? d : std::min(plano, d);
        }
        out << QStringLiteral("%1 carried-over commitments, %2 zeroed\n").arg(linhas).arg(alterados);
        out << QStringLiteral("editor (list, zeroing, save by key): %1 s\n").arg(lista, 0, 'f', 3);
        out << QStringLiteral("one bound update per changed row:    %1 s\n").arg(plano, 0, 'f', 3);
        out << QStringLiteral("ratio editor / plain: %1\n").arg(lista / plano, 0, 'f', 2);
    } catch (const db::DbError& e) {
        out << "database: " << e.message() << "\n";
        return 1;
    }
    return 0;
}
