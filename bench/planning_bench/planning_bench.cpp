// planning_bench [--allocations N] [--keep DIR]
//
// Builds a scratch database from tests/fixtures/*.sql (the folder of ZUNDREL_SOURCE_DIR, else
// the configured source folder), fills it with the synthetic municipality of make_synthetic_db
// at scale 10 (a large city) with N allocations of the approved budget, 20,000 by default,
// runs the planning load of the budget-structure, programme, allocation and law
// layouts through the same entry point as the screen, and then only reads the rows of the
// same queries. Prints rows and seconds per layout (of the last run), the run's time, the reading time and
// their ratio.
#include <cstdio>
#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include "OpcoesBench.h"
#include "data/ClientDataSet.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "engine/GeracaoSemTela.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "MunicipioSintetico.h"

namespace {

// Keeps the source queries of the run, as the screen's SQL trace shows them.
class ConsultasDaRodada : public engine::ProgressoGeracao {
public:
    // The trace of each source query is " ", the header, " " and the query text.
    void trace(const QString& linha) override
    {
        if (linha.startsWith(QStringLiteral("--############")))
            m_estado = 1;
        else if (m_estado == 1 && linha == u" ")
            m_estado = 2;
        else if (m_estado == 2) {
            consultas.append(linha);
            m_estado = 0;
        }
    }
    QStringList consultas;

private:
    int m_estado = 0;
};

// Reads every row and every column of the query, as a writer's source would be read.
int lerLinhas(db::Connection& c, const QString& sql, const QString& ano)
{
    db::Transaction t(c, db::Transaction::Mode::ReadOnly);
    db::Query q(t, sql);
    for (int i = 0; i < q.parameterCount(); ++i)
        q.bind(i, ano);
    q.execute();
    int linhas = 0;
    const int colunas = int(q.columns().size());
    while (q.next()) {
        for (int i = 0; i < colunas; ++i)
            (void)q.value(i);
        ++linhas;
    }
    t.commit();
    return linhas;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const OpcoesBench linha(app.arguments(), u"--allocations", 20000);
    const int alocacoes = linha.quantidade;
    const QString& pasta = linha.pasta;
    db::Connection conexao;
    try {
        QElapsedTimer preparo;
        preparo.start();
        db::ConnectionParams p;
        p.database = pasta + QStringLiteral("/planning_bench.fdb");
        QFile::remove(p.database);
        p.forcedWrites = false;
        sintetico::criarBase(conexao, p, linha.fixtures);
        sintetico::Tamanho tamanho = sintetico::tamanhoDaEscala(10);
        tamanho.dotacoes = alocacoes;
        sintetico::povoar(conexao, tamanho, 2019);
        out << QStringLiteral("synthetic municipality: %1 allocations, built in %2 s\n")
                   .arg(alocacoes)
                   .arg(double(preparo.nsecsElapsed()) / 1e9, 0, 'f', 2);
    } catch (const db::DbError& e) {
        out << "database: " << e.message() << "\n";
        return 1;
    }

    engine::EscolhaGeracao escolha;
    escolha.carga = engine::IndiceCarga::Planejamento;
    escolha.entidade = 1;
    escolha.pastaSaida = pasta + u'/';
    escolha.layoutsMarcados = layouts::layoutsPlanejamento();
    escolha.gerarAssinatura = true;
    const engine::OpcoesGeracao opcoes = engine::montarOpcoes(escolha);
    QDir().mkpath(opcoes.PATHXML);

    // The run twice into the same folder, keeping the faster, as for the reading below.
    data::ClientDataSet cdsLog;
    data::ClientDataSet cdsHash;
    ConsultasDaRodada progresso;
    double rodada = 0;
    std::unique_ptr<engine::TdmArqs> dm;
    engine::ResultadoGeracao r;
    for (int volta = 0; volta < 2; ++volta) {
        progresso.consultas.clear();
        dm = std::make_unique<engine::TdmArqs>(conexao, cdsLog, cdsHash, progresso, QString());
        QElapsedTimer relogio;
        relogio.start();
        r = engine::executarGeracao(*dm, opcoes, layouts::registroEscritores());
        const double s = double(relogio.nsecsElapsed()) / 1e9;
        if (!r.concluida) {
            out << r.mensagem.text << "\n";
            return 1;
        }
        if (volta == 0 || s < rodada)
            rodada = s;
    }

    int registros = 0;
    for (const engine::ArquivoGerado& f : dm->arquivosGerados()) {
        out << QStringLiteral("%1 %2 rows %3 s\n")
                   .arg(f.layout, -32)
                   .arg(f.registros, 7)
                   .arg(f.segundos, 8, 'f', 3);
        registros += f.registros;
    }

    // The same queries again, only reading their rows (twice, keeping the faster, so that the
    // reading is not charged with a cold cache the run already warmed).
    double leitura = 0;
    int lidas = 0;
    for (int volta = 0; volta < 2; ++volta) {
        QElapsedTimer l;
        l.start();
        int linhas = 0;
        for (const QString& sql : progresso.consultas) {
            QElapsedTimer q;
            q.start();
            linhas += lerLinhas(conexao, sql, opcoes.ANO);
            if (volta == 1)
                out << QStringLiteral("  reading %1 s: %2\n")
                           .arg(double(q.nsecsElapsed()) / 1e9, 6, 'f', 3)
                           .arg(sql.simplified().left(60));
        }
        const double s = double(l.nsecsElapsed()) / 1e9;
        if (volta == 0 || s < leitura)
            leitura = s;
        lidas = linhas;
    }
    out << QStringLiteral("run: %1 rows written in %2 s (%3 rows/s); errors %4, warnings %5\n")
               .arg(registros)
               .arg(rodada, 0, 'f', 3)
               .arg(double(registros) / rodada, 0, 'f', 0)
               .arg(r.erros)
               .arg(r.advertencias);
    out << QStringLiteral("reading only: %1 queries, %2 rows in %3 s\n")
               .arg(progresso.consultas.size())
               .arg(lidas)
               .arg(leitura, 0, 'f', 3);
    out << QStringLiteral("ratio run / reading: %1\n").arg(rodada / leitura, 0, 'f', 2);
    return 0;
}
