// make_synthetic_db PATH --scale N [--seed S] [--fixtures DIR] [--charset NAME]
//
// Creates the database file PATH (embedded engine, user QNBKORV8, WIN1252, dialect 3) from
// every *.sql of the fixtures folder in file-name order, as make_db does, and fills it with a
// synthetic municipality of exercise 2019: scale 1 is a small town (about 2,000 allocations),
// scale 10 a large city (20,000 allocations of the approved budget, 2,000 opened in the
// year). The same scale and seed (2019 unless given) always give the same rows. The file is
// built under a temporary name and renamed at the end. Prints the rows of each table filled.
// The court tables the writers read, agreeing with the data, go to the folder beside it named
// after the file with "_tce" (/tmp/cidade.fdb: /tmp/cidade_tce/), for aplic_bench --aplic;
// the year's data folder (the plan-execution register "PPAExecucao.XML") to the one named with
// "_dados" (/tmp/cidade_dados/), for aplic_bench --data-dir.
#include <cstdio>
#include <optional>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include "MunicipioSintetico.h"
#include "TabelasTribunal.h"
#include "db/Connection.h"
#include "db/DbError.h"

namespace {

struct Argumentos {
    QString caminho;
    int escala = 0;
    std::uint32_t semente = 2019;
    QString fixtures = QStringLiteral(ZUNDREL_DEFAULT_FIXTURES_DIR);
    QString conjunto; // the database's default character set (UTF8...), WIN1252 when empty
};

int uso()
{
    std::fprintf(stderr,
                 "usage: make_synthetic_db PATH --scale N [--seed S] [--fixtures DIR] [--charset NAME]\n"
                 "  N from 1 (a small town) to %d; 10 is a large city; NAME the database's default\n"
                 "  character set (UTF8, as another program makes a city's database), WIN1252 without it\n",
                 sintetico::kEscalaMaxima);
    return 2;
}

void erro(const QString& texto)
{
    std::fprintf(stderr, "make_synthetic_db: %s\n", texto.toLocal8Bit().constData());
}

std::optional<Argumentos> lerArgumentos(const QStringList& args)
{
    Argumentos a;
    for (int i = 1; i < args.size(); ++i) {
        const QString& opcao = args.at(i);
        const bool temValor = i + 1 < args.size();
        bool ok = true;
        if (opcao == u"--scale" && temValor)
            a.escala = args.at(++i).toInt(&ok);
        else if (opcao == u"--seed" && temValor)
            a.semente = args.at(++i).toUInt(&ok);
        else if (opcao == u"--fixtures" && temValor)
            a.fixtures = args.at(++i);
        else if (opcao == u"--charset" && temValor) {
            a.conjunto = args.at(++i);
            ok = QRegularExpression(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$")).match(a.conjunto).hasMatch();
        } else if (!opcao.startsWith(u'-') && a.caminho.isEmpty())
            a.caminho = opcao;
        else
            ok = false;
        if (!ok)
            return std::nullopt;
    }
    if (a.caminho.isEmpty() || a.escala < 1 || a.escala > sintetico::kEscalaMaxima)
        return std::nullopt;
    return a;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::optional<Argumentos> a = lerArgumentos(app.arguments());
    if (!a)
        return uso();

    const QString alvo = QFileInfo(a->caminho).absoluteFilePath();
    if (QFileInfo::exists(alvo)) {
        erro(QStringLiteral("%1 already exists; remove it first").arg(alvo));
        return 1;
    }
    if (QDir(a->fixtures).entryList({QStringLiteral("*.sql")}, QDir::Files).isEmpty()) {
        erro(QStringLiteral("no *.sql scripts in %1").arg(a->fixtures));
        return 1;
    }

    const QString parcial = alvo + QStringLiteral(".part");
    const QString irmao = QFileInfo(alvo).path() + u'/' + QFileInfo(alvo).completeBaseName();
    const QString tabelas = irmao + QStringLiteral("_tce");
    const QString dados = irmao + QStringLiteral("_dados");
    QFile::remove(parcial);
    QElapsedTimer relogio;
    relogio.start();
    try {
        db::Connection conexao;
        db::ConnectionParams params;
        params.database = parcial;
        params.forcedWrites = false;
        sintetico::criarBase(conexao, params, a->fixtures, a->conjunto);
        sintetico::povoar(conexao, sintetico::tamanhoDaEscala(a->escala), a->semente);
        std::printf("scale %d, seed %u\n", a->escala, a->semente);
        for (const auto& [tabela, linhas] : sintetico::contarLinhas(conexao))
            std::printf("%-14s %8ld rows\n", tabela.toLatin1().constData(), linhas);
        sintetico::gravarTabelasTribunal(conexao, tabelas);
        std::printf("court tables in %s\n", tabelas.toLocal8Bit().constData());
        sintetico::gravarPastaDados(conexao, dados);
        std::printf("data folder in %s\n", dados.toLocal8Bit().constData());
        conexao.close();
    } catch (const std::exception& e) {
        QFile::remove(parcial);
        erro(QString::fromUtf8(e.what()));
        return 1;
    }
    if (!QFile::rename(parcial, alvo)) {
        QFile::remove(parcial);
        erro(QStringLiteral("cannot rename %1 to %2").arg(parcial, alvo));
        return 1;
    }
    std::printf("created %s in %.1f s\n", alvo.toLocal8Bit().constData(), double(relogio.elapsed()) / 1000.0);
    return 0;
}
