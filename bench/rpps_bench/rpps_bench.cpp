// rpps_bench [--commitments N] [--keep DIR]
//
// Builds a scratch installation whose database comes from tests/fixtures/*.sql (the folder of
// ZUNDREL_SOURCE_DIR, else the configured source folder) and adds a pension-fund entity with N
// commitments (50,000 by default; keys from 1,200,001) spread over allocations that cover every
// rule of the classifier, every tenth (of the first allocation) already classified. Then, twice each, keeping
// the faster: the classifier form's "Atualizar Padrão" (open, classify, save, reload), and the same work by
// hand: reading the rows of its query and one bound update per changed row in one transaction. Prints both
// times and their ratio. Run with QT_QPA_PLATFORM=offscreen.
#include <array>
#include <cstdint>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "OpcoesBench.h"
#include "MunicipioSintetico.h"
#include "core/BaseDados.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "port/MessageService.h"
#include "registers/pension/FrmTipoDespesaRPPS.h"

namespace {

// The SQL literals 1200001 in povoarFundo, limparTipos and the count in main repeat this value, so
// changing it means changing them too.
constexpr int kPrimeiraChave = 1200001;

struct Dotacao {
    const char* catec;
    const char* funcao;
    const char* subfuncao;
};
// Ten allocations; commitment i is booked on allocation i mod 10. Two share the category
// 3.3.90.30.01 and differ only in function and sub-function.
constexpr std::array<Dotacao, 10> kDotacoes{{
    {"3.1.90.01.01", "09", "272"},
    {"3.1.90.03.01", "09", "272"},
    {"3.1.90.05.01", "09", "272"},
    {"3.3.90.30.01", "09", "122"},
    {"3.3.90.39.05", "09", "122"},
    {"3.3.90.35.01", "09", "272"},
    {"3.3.90.39.11", "09", "122"},
    {"3.3.90.30.01", "99", "997"},
    {"3.1.90.11.01", "09", "272"},
    {"3.1.90.11.02", "09", "272"},
}};

// Runs one statement in its own transaction and commits it.
void executar(db::Connection& c, const QString& sql)
{
    db::Transaction t(c);
    db::Query q(t, sql);
    q.execute();
    t.commit();
}

// The fund, its allocations and the commitments (deterministic: commitment i uses allocation
// i mod 10, every tenth already has type 5).
void povoarFundo(db::Connection& c, int empenhos)
{
    // The entity is committed first, on its own; every allocation below is inserted with EMPRESA
    // 1200001.
    executar(c, QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, MNOME) VALUES (1200001, "
                               "'FUNDO MUNICIPAL DE PREVIDENCIA', 8, 'N')"));
    // Allocations and commitments share this one transaction, committed only after the last
    // commitment. The inner scope ends the DESDIS query before the name q is reused.
    db::Transaction t(c);
    {
        db::Query q(t, QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, FUNCAO, SUBFUNCAO, CATEC) "
                                      "VALUES (?, 1200001, ?, ?, ?)"));
        for (size_t i = 0; i < kDotacoes.size(); ++i) {
            q.bind(0, db::Value(std::int64_t(kPrimeiraChave + int(i))));
            q.bind(1, db::Value(QString::fromLatin1(kDotacoes[i].funcao)));
            q.bind(2, db::Value(QString::fromLatin1(kDotacoes[i].subfuncao)));
            q.bind(3, db::Value(QString::fromLatin1(kDotacoes[i].catec)));
            q.execute();
        }
    }
    db::Query q(t, QStringLiteral("INSERT INTO DESPES (FICHA, PKEMP, NEMPG, DATAE, VADEM, TIPO_DESPESA_RPPS) "
                                  "VALUES (?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < empenhos; ++i) {
        // Example: commitment i = 23 gets FICHA 1200004 (23 mod 10 = 3), PKEMP 1200024, NEMPG 24,
        // date 2019-01-24 and VADEM 123.
        q.bind(0, db::Value(std::int64_t(kPrimeiraChave + i % int(kDotacoes.size()))));
        q.bind(1, db::Value(std::int64_t(kPrimeiraChave + i)));
        q.bind(2, db::Value(std::int64_t(i + 1)));
        q.bind(3, db::Value(QDate(2019, 1, 1).addDays(i % 365)));
        q.bind(4, db::Value(double(100 + i % 1000)));
        // i mod 10 == 0 also means FICHA 1200001, so every pre-classified commitment lies on the
        // first allocation.
        if (i % 10 == 0)
            q.bind(5, db::Value(QStringLiteral("5")));
        else
            q.bindNull(5);
        q.execute();
    }
    t.commit();
}

// Puts the data back between runs: clears every type except '5', so the pre-classified tenth
// survives and each run starts from the same rows.
void limparTipos(db::Connection& c)
{
    executar(c, QStringLiteral("UPDATE DESPES SET TIPO_DESPESA_RPPS = NULL WHERE PKEMP >= 1200001 "
                               "AND TIPO_DESPESA_RPPS <> '5'"));
}

// Reading the rows and one bound update per row the rules change, in one transaction.
int aMao(db::Connection& c)
{
    struct Mudanca {
        std::int64_t chave;
        int codigo;
    };
    std::vector<Mudanca> mudancas;
    {
        db::Transaction t(c, db::Transaction::Mode::ReadOnly);
        // Columns are read by position, so this depends on the column order of sqlEmpenhosRpps: 0
        // is taken as the key, 3 to 5 feed the rules and 7 is the current type.
        db::Query q(t, registers::sqlEmpenhosRpps(false));
        q.execute();
        while (q.next()) {
            // Rows that already have a type are skipped, so the pre-classified tenth is never
            // rewritten.
            if (!q.value(7).toString().isEmpty())
                continue;
            const std::optional<int> codigo = registers::tipoPadraoRpps(
                q.value(3).toString(), q.value(4).toString(), q.value(5).toString());
            // An empty optional means no rule applies, and the row is left as it is.
            if (codigo)
                mudancas.push_back({q.value(0).toInt(), *codigo});
        }
        t.commit();
    }
    // Writes start only after the read transaction is committed, all in one write transaction with
    // one statement rebound per row.
    db::Transaction t(c);
    db::Query u(t, QStringLiteral("UPDATE DESPES SET TIPO_DESPESA_RPPS = ? WHERE PKEMP = ?"));
    for (const Mudanca& m : mudancas) {
        u.bind(0, db::Value(QString::number(m.codigo)));
        u.bind(1, db::Value(m.chave));
        u.execute();
    }
    t.commit();
    return int(mudancas.size());
}

// Where a run's time goes: the moment each run of alike statements (SELECT, UPDATE) starts,
// recorded through the connection's statement hook while the object lives.
class Fases {
public:
    // The hook captures this and relogio, so the timer must outlive this object and the object
    // must stay where it was built while the hook is installed.
    Fases(db::Connection& c, const QElapsedTimer& relogio) : m_c(c)
    {
        m_c.setStatementHook([this, &relogio](const QString& sql, const std::vector<db::Value>&) {
            // The statement's first word, compared without copying the text.
            const QStringView tipo = QStringView(sql).trimmed().left(6);
            // A mark is added only when the kind changes, so 50,000 UPDATEs in a row give one
            // mark, while SELECT, UPDATE, SELECT gives three.
            if (m_marcas.empty() || m_marcas.back().first.compare(tipo, Qt::CaseInsensitive) != 0)
                m_marcas.emplace_back(tipo.toString().toUpper(), double(relogio.nsecsElapsed()) / 1e9);
        });
    }
    // Removes the hook so the connection stops calling into this object. In each loop below, this
    // runs at the end of the iteration, before the next iteration installs its own.
    ~Fases() { m_c.setStatementHook({}); }
    QString texto() const
    {
        QStringList partes;
        for (const auto& [tipo, inicio] : m_marcas)
            partes << QStringLiteral("%1 from %2 s").arg(tipo).arg(inicio, 0, 'f', 3);
        return partes.join(QStringLiteral(", "));
    }

private:
    db::Connection& m_c;
    std::vector<std::pair<QString, double>> m_marcas;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const OpcoesBench linha(app.arguments(), u"--commitments", 50000);
    const int empenhos = linha.quantidade;
    const QString& raiz = linha.pasta;
    // The program folder receives KORV.INI, whose Caminho_Base_Dados points at KORV_8/, where the
    // database file is created under ARQ2019.
    QDir().mkpath(raiz + QStringLiteral("/program"));
    QDir().mkpath(raiz + QStringLiteral("/KORV_8/ARQ2019"));
    {
        QFile ini(raiz + QStringLiteral("/program/KORV.INI"));
        if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 1;
        ini.write(QStringLiteral("[KORV]\nAno=2019\nSO_Servidor=LINUX\nCaminho_Base_Dados=%1/KORV_8/\n"
                                 "TERMINAL_SERVICES=N\n")
                      .arg(raiz)
                      .toUtf8());
    }
    db::ConnectionParams p;
    p.database = raiz + QStringLiteral("/KORV_8/ARQ2019/KORV2019.FDB");
    p.forcedWrites = false;
    try {
        // Any earlier database is removed so criarBase starts from an empty file.
        QFile::remove(p.database);
        db::Connection conexao;
        QElapsedTimer preparo;
        preparo.start();
        sintetico::criarBase(conexao, p, linha.fixtures);
        povoarFundo(conexao, empenhos);
        out << QStringLiteral("pension fund: %1 commitments, built in %2 s\n")
                   .arg(empenhos)
                   .arg(double(preparo.nsecsElapsed()) / 1e9, 0, 'f', 2);
        // The building connection is closed; the timed runs go through dm.Conexao() instead.
        conexao.close();
    } catch (const db::DbError& e) {
        out << "database: " << e.message() << "\n";
        return 1;
    }

    core::Ambiente ambiente;
    ambiente.pastaPrograma = raiz + QStringLiteral("/program/");
    ambiente.separador = u'/';
    core::TDM dm(ambiente);
    // Each run below queues one Yes answer here, and the recorded texts are printed if the save
    // fails.
    port::RecordingMessageService mensagens;

    double tela = 0;
    QString fases;
    for (int volta = 0; volta < 2; ++volta) {
        limparTipos(dm.Conexao());
        mensagens.clear();
        mensagens.queueAnswer(port::MsgButton::Yes);
        QElapsedTimer relogio;
        relogio.start();
        // Declared after relogio, so its hook never outlives the timer it reads.
        Fases marcas(dm.Conexao(), relogio);
        registers::TFrmTipoDespesaRPPS f(dm);
        f.FormShow();
        const bool ok = f.BtnAtualizarClick();
        const double s = double(relogio.nsecsElapsed()) / 1e9;
        // The phases are taken while tela still holds the previous best, so fases and tela always
        // come from the same run.
        if (volta == 0 || s < tela)
            fases = marcas.texto();
        if (!ok) {
            out << "the classification was not saved: " << mensagens.texts().join(u" | ") << "\n";
            return 1;
        }
        if (volta == 0 || s < tela)
            tela = s;
    }
    // The count includes the pre-classified type-5 rows, while the hand runs report only the rows
    // they change, so the two figures differ by that tenth.
    const QString classificados = [&] {
        db::Transaction t(dm.Conexao(), db::Transaction::Mode::ReadOnly);
        db::Query q(t, QStringLiteral("SELECT COUNT(*) FROM DESPES WHERE PKEMP >= 1200001 AND "
                                      "TIPO_DESPESA_RPPS IS NOT NULL"));
        q.execute();
        // Empty when the query returns no row.
        return q.next() ? q.value(0).toString() : QString();
    }();

    double mao = 0;
    int mudadas = 0;
    QString fasesMao;
    for (int volta = 0; volta < 2; ++volta) {
        // Cleared the same way as before the form's runs, so both ways start from identical rows.
        limparTipos(dm.Conexao());
        QElapsedTimer relogio;
        relogio.start();
        Fases marcas(dm.Conexao(), relogio);
        // The changed-row count is taken from the last run.
        mudadas = aMao(dm.Conexao());
        const double s = double(relogio.nsecsElapsed()) / 1e9;
        if (volta == 0 || s < mao) {
            mao = s;
            fasesMao = marcas.texto();
        }
    }
    out << QStringLiteral("Atualizar Padrão: %1 s (%2 rows classified)\n")
               .arg(tela, 0, 'f', 3)
               .arg(classificados);
    out << QStringLiteral("reading and bound updates: %1 s (%2 rows changed)\n")
               .arg(mao, 0, 'f', 3)
               .arg(mudadas);
    out << QStringLiteral("form phases: %1 (end %2 s)\n").arg(fases).arg(tela, 0, 'f', 3);
    out << QStringLiteral("by hand phases: %1 (end %2 s)\n").arg(fasesMao).arg(mao, 0, 'f', 3);
    out << QStringLiteral("ratio form / by hand: %1\n").arg(tela / mao, 0, 'f', 2);
    return 0;
}
