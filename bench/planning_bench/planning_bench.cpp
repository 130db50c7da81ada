// planning_bench [--allocations N] [--keep DIR]
//
// Builds a scratch database from tests/fixtures/*.sql (the folder of ZUNDREL_SOURCE_DIR, else
// the configured source folder), fills it with a synthetic municipality (N allocations of the
// approved budget, 20,000 by default, with their organs, units, programmes, actions, plan and
// laws), runs the planning load of the budget-structure, programme, allocation and law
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

#include "data/ClientDataSet.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/ScriptRunner.h"
#include "db/Transaction.h"
#include "engine/GeracaoSemTela.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"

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

void executar(db::Connection& c, const QString& sql, const std::vector<std::vector<db::Value>>& linhas)
{
    db::Transaction t(c);
    db::Query q(t, sql);
    for (const auto& linha : linhas) {
        for (std::size_t i = 0; i < linha.size(); ++i)
            q.bind(int(i), linha[i]);
        q.execute();
    }
    t.commit();
}

QString doisDigitos(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

void povoar(db::Connection& c, int alocacoes)
{
    c.executeImmediate(QStringLiteral("UPDATE CADCLI SET VUVAD_NIVELDETALHA = 'E'"));
    c.executeImmediate(
        QStringLiteral("INSERT INTO PARAMORC (PERCE, LEI, DTLEI) VALUES (25.00, '1500', '2018-12-15')"));

    std::vector<std::vector<db::Value>> orgaos, unidades, programas, acoes, ppaAcoes, ppaProgramas, leis;
    for (int o = 1; o <= 20; ++o) {
        orgaos.push_back({doisDigitos(o),
                          QStringLiteral("Secretaria Municipal nº %1 de Administração e Gestão").arg(o),
                          QStringLiteral("02"), db::Value(o)});
        for (int u = 1; u <= 5; ++u)
            unidades.push_back({QStringLiteral("02"), doisDigitos(o), doisDigitos(u),
                                QStringLiteral("Unidade Orçamentária %1.%2").arg(o).arg(u), db::Value(1500)});
    }
    for (int p = 1; p <= 200; ++p) {
        const QString codigo = QString::number(p).rightJustified(4, u'0');
        programas.push_back(
            {codigo, QStringLiteral("Programa de Gestão Pública nº %1").arg(p),
             QStringLiteral("Objetivo do programa nº %1: atender à população com eficiência").arg(p),
             QStringLiteral("%1").arg(p % 2 + 1)});
        ppaProgramas.push_back({db::Value(p), codigo, db::Value(1)});
    }
    for (int a = 0; a < 1000; ++a) {
        const QString codigo = QString::number(2000 + a);
        acoes.push_back({codigo, QStringLiteral("Manutenção das Atividades nº %1").arg(a),
                         QString::number(a % 3 + 1), QStringLiteral("UN"),
                         QStringLiteral("Pessoas atendidas"), QDate(2019, 1, 2)});
        ppaAcoes.push_back({db::Value(a % 200 + 1), codigo, doisDigitos(a % 20 + 1), db::Value(1)});
    }
    int codigo = 1;
    leis.push_back({db::Value(codigo++), db::Value(1), db::Value(1500), db::Value(2018), QStringLiteral("3"),
                    QStringLiteral("05"), QDate(2018, 12, 15), QDate(2019, 1, 10), QDate(2018, 12, 16),
                    QStringLiteral("Diário Oficial"), QByteArray(10000, 'L')});
    leis.push_back({db::Value(codigo++), db::Value(1), db::Value(1400), db::Value(2017), QStringLiteral("3"),
                    QStringLiteral("07"), QDate(2017, 12, 15), QDate(2019, 1, 10), QDate(2017, 12, 16),
                    QStringLiteral("Diário Oficial"), QByteArray(10000, 'P')});
    for (int l = 1; l <= 30; ++l)
        leis.push_back({db::Value(codigo++), db::Value(1), db::Value(l), db::Value(2019), QStringLiteral("3"),
                        QStringLiteral("%1").arg(10 + l), QDate(2019, 1, 2), QDate(2019, 1, 3),
                        QDate(2019, 1, 4), QStringLiteral("Diário Oficial"),
                        QByteArray(10000, char('a' + l % 26))});

    executar(c, QStringLiteral("INSERT INTO TABORGAO (ORGAO, NOME, PODER, CODAUDESP) VALUES (?, ?, ?, ?)"),
             orgaos);
    executar(c,
             QStringLiteral(
                 "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, LEI_NUMERO) VALUES (?, ?, ?, ?, ?)"),
             unidades);
    executar(
        c, QStringLiteral("INSERT INTO TABPROGRAMA (PROGRAMA, NOME, OBJETIVO, CLASSIF) VALUES (?, ?, ?, ?)"),
        programas);
    executar(c, QStringLiteral("INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, CODLEI) VALUES (?, ?, ?)"),
             ppaProgramas);
    c.executeImmediate(
        QStringLiteral("INSERT INTO PPA_CADASTRO (CODLEI, LEI, DTLEI) VALUES (1, '1400', '2017-12-15')"));
    executar(c,
             QStringLiteral("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, UNIDADE, INDICADOR, DT_INSERIR) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             acoes);
    executar(c,
             QStringLiteral("INSERT INTO PPA_ACOES (CODPROG, PROJATIV, ORGAO, EMPRESA) VALUES (?, ?, ?, ?)"),
             ppaAcoes);
    c.executeImmediate(QStringLiteral(
        "INSERT INTO CADUNIMEDIDA (SIGLA, DESCRICAO, VUVAD_COD) VALUES ('UN', 'Unidade', '01')"));
    c.executeImmediate(
        QStringLiteral("INSERT INTO FONRO (FONRO, DESCRICAO) VALUES ('100000', 'RECURSOS ORDINÁRIOS')"));
    c.executeImmediate(
        QStringLiteral("INSERT INTO FONRO (FONRO, DESCRICAO) VALUES ('999999', 'OUTRAS FONTES')"));
    executar(
        c,
        QStringLiteral(
            "INSERT INTO VUVAD_LEI (CODIGO, EMPRESA, LEI_NUMERO, LEI_ANO, ESFERA, NATUREZA, DATAAPROVACAO, "
            "DATACADASTRO, LEI_DATAPUBLICACAO, LEI_VEICCOMUNICACAO, ARQDIGITAL, LEI_ALTERA) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N')"),
        leis);

    std::vector<std::vector<db::Value>> dotacoes;
    dotacoes.reserve(std::size_t(alocacoes));
    for (int i = 0; i < alocacoes; ++i) {
        const int acao = i % 1000;
        dotacoes.push_back({db::Value(i + 1), db::Value(1), QStringLiteral("02"), doisDigitos(acao % 20 + 1),
                            doisDigitos(i % 5 + 1), doisDigitos(i % 28 + 1), QString::number(100 + i % 800),
                            QString::number(acao % 200 + 1).rightJustified(4, u'0'),
                            QString::number(2000 + acao), QStringLiteral("3"), QStringLiteral("3"),
                            QStringLiteral("90"), doisDigitos((i / 1000) % 100), QStringLiteral("00"),
                            QStringLiteral("1"), QStringLiteral("1"), QString::number(i % 30),
                            i % 7 == 0 ? QStringLiteral("999999") : QStringLiteral("100000"),
                            port::Decimal::fromUnscaled(100000 + i * 37, 2)});
    }
    executar(
        c,
        QStringLiteral(
            "INSERT INTO DESORC (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, "
            "PROJATIV, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, "
            "FONRO, DOTAC, EXTRA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N')"),
        dotacoes);
    executar(
        c,
        QStringLiteral(
            "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, "
            "PROJATIV, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, "
            "FONRO, DOTAC, EXTRA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N')"),
        dotacoes);
    std::vector<std::vector<db::Value>> receitas, transferencias;
    for (int r = 1; r <= 500; ++r)
        receitas.push_back({db::Value(r), db::Value(1 + r % 2), QStringLiteral("1112.04.31.00.00"),
                            port::Decimal::fromUnscaled(500000 + r, 2)});
    for (int t = 1; t <= 10; ++t)
        transferencias.push_back({db::Value(1 + t % 2),
                                  t % 2 ? QStringLiteral("À REPASSAR") : QStringLiteral("À RECEBER"),
                                  port::Decimal::fromUnscaled(100000 * t, 2)});
    executar(c, QStringLiteral("INSERT INTO RECORC (FICHA, EMPRESA, CODRE, TOTOR) VALUES (?, ?, ?, ?)"),
             receitas);
    executar(c, QStringLiteral("INSERT INTO CROTRAN (EMPRESA, STATUS, TOTAL) VALUES (?, ?, ?)"),
             transferencias);
}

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
    int alocacoes = 20000;
    QString manter;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--allocations")
            alocacoes = args[i + 1].toInt();
        else if (args[i] == u"--keep")
            manter = args[i + 1];
    }
    QString fonte = qEnvironmentVariable("ZUNDREL_SOURCE_DIR");
    if (fonte.isEmpty())
        fonte = QStringLiteral(ZUNDREL_SOURCE_DIR_DEFAULT);

    QTemporaryDir dir;
    const QString pasta = manter.isEmpty() ? dir.path() : QDir(manter).absolutePath();
    QDir().mkpath(pasta);
    db::Connection conexao;
    try {
        QElapsedTimer preparo;
        preparo.start();
        db::ConnectionParams p;
        p.database = pasta + QStringLiteral("/planning_bench.fdb");
        QFile::remove(p.database);
        p.forcedWrites = false;
        conexao.create(p);
        const QDir fixtures(fonte + QStringLiteral("/tests/fixtures"));
        for (const QString& script : fixtures.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            db::runScriptFile(conexao, fixtures.filePath(script));
        povoar(conexao, alocacoes);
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
