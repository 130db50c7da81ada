// annex_bench --database PATH [--accounts N] [--month MM] [--entity N] [--keep DIR]
//
// Copies the database (a synthetic municipality, see bench/README.md) into a scratch
// installation and adds to the entity N bank accounts (2,000 by default; keys from 1450001)
// with ten entries a month each, under two movement details of different resource sources.
// Then prints through the annex module's PDF seam:
//   - the current-account detail of every court account of the entity for "CARGA MENSAL" of
//     December (the year's journal: opening before 01.12, December's movement);
//   - Anexo XXVIII of the month (the entity's bank accounts by resource source).
// Each print's statements are recorded through the connection's statement hook and then only
// read to their end in a read-only transaction. Prints per report the rows of its main
// statement, pages, seconds of the print (data and PDF), pages per second, the reading's
// seconds, the ratio print / reading and the statements read in more than half a second.
// The database password comes from VUVAD_DB_PASSWORD.
#include <cstdio>
#include <memory>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "LeituraDasFontes.h"
#include "annexes/UdmAnexos.h"
#include "annexes/UdmRelatorios.h"
#include "core/BaseDados.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "port/MessageService.h"
#include "port/AtomicFile.h"
#include "report/PdfExport.h"
#include "report/PreparedReport.h"

namespace {

constexpr int kPrimeiraConta = 1450001;

struct Argumentos {
    QString banco;
    int contas = 2000;
    QString mes = QStringLiteral("06");
    QString entidade = QStringLiteral("1");
    QString manter;
};

// N bank accounts of the entity, each with a detail of ordinary resources and one of another
// source, ten entries a month up to December (a third under the second detail) and a
// reconciled balance at each month's end.
void acrescentarContas(db::Connection& c, int contas, int entidade)
{
    db::Transaction t(c);
    db::Query conta(
        t, QStringLiteral("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO, RECUR) "
                          "VALUES (?, ?, '001', '00001', ?, ?, ?)"));
    db::Query detalhe(t,
                      QStringLiteral("INSERT INTO DESCON_DETALHE (CONTAD, CONTA, FONINDUSO, FONGRUPO, "
                                     "FONCODIGO, FONRO, VINGRUPO, VINCODIGO) VALUES (?, ?, '1', '1', ?, ?, "
                                     "'0', '0')"));
    db::Query lancamento(t, QStringLiteral("INSERT INTO ORDCAI (CONTA, DTLAN, DEBIT, CREDI, CONTAD) "
                                           "VALUES (?, ?, ?, ?, ?)"));
    for (int i = 0; i < contas; ++i) {
        const std::int64_t codigo = kPrimeiraConta + i;
        const bool aplicacao = i % 5 == 4;
        conta.bind(0, db::Value(codigo));
        conta.bind(1, db::Value(std::int64_t(entidade)));
        conta.bind(2, db::Value(QStringLiteral("%1-%2").arg(70000 + i).arg(i % 10)));
        conta.bind(3, db::Value(aplicacao ? QStringLiteral("31140101") : QStringLiteral("31210101")));
        conta.bind(4, db::Value(QStringLiteral("CONTA DE TESTE %1").arg(i + 1)));
        conta.execute();
        for (int d = 0; d < 2; ++d) {
            detalhe.bind(0, db::Value(codigo * 2 + d));
            detalhe.bind(1, db::Value(codigo));
            detalhe.bind(2, db::Value(d ? QStringLiteral("02") : QStringLiteral("00")));
            detalhe.bind(3, db::Value(d ? QStringLiteral("102000") : QStringLiteral("100000")));
            detalhe.execute();
        }
        for (int mes = 1; mes <= 12; ++mes) {
            for (int k = 0; k < 10; ++k) {
                const std::int64_t valor = 1000 + (i * 37 + mes * 11 + k * 7) % 90000;
                lancamento.bind(0, db::Value(codigo));
                lancamento.bind(1, db::Value(QDate(2019, mes, 1 + 2 * k)));
                lancamento.bind(2, db::Value(port::Decimal::fromUnscaled(k % 2 ? valor : 0, 2)));
                lancamento.bind(3, db::Value(port::Decimal::fromUnscaled(k % 2 ? 0 : valor * 2, 2)));
                lancamento.bind(4, db::Value(codigo * 2 + (k % 3 == 2 ? 1 : 0)));
                lancamento.execute();
            }
        }
    }
    t.commit();
}

struct Medida {
    int paginas = 0;
    double impressao = 0;
    double montagem = 0; // of the print: the report's layout,
    double pdf = 0;      // its drawing to PDF
    double arquivo = 0;  // and the file's writing
    long linhas = 0;     // of the statements' reading, all together
    long principais = 0;
    double leitura = 0;
    QStringList lentas; // the statements read in more than half a second
};

// Prints through `imprimir`, recording its statements, and reads them again.
template <typename Imprimir>
Medida medir(core::TDM& dm, annexes::TdmAnexos& anexos, const QString& pdf, Imprimir imprimir)
{
    Medida m;
    std::vector<ConsultaFonte> consultas;
    db::Connection& c = dm.Conexao();
    c.setStatementHook([&consultas](const QString& sql, const std::vector<db::Value>& valores) {
        consultas.push_back({{}, sql, valores});
    });
    anexos.setSaida([&m, pdf](report::Report& rel, const annexes::DescritorAnexo&) {
        QElapsedTimer parte;
        parte.start();
        const report::PreparedReport preparado = rel.prepare();
        m.paginas = preparado.pageCount();
        m.montagem += parte.nsecsElapsed() / 1e9;
        parte.restart();
        const QByteArray bytes = report::renderPdf(preparado, rel.layout().name);
        m.pdf += parte.nsecsElapsed() / 1e9;
        parte.restart();
        port::writeFileAtomic(pdf, bytes);
        m.arquivo += parte.nsecsElapsed() / 1e9;
    });
    QElapsedTimer relogio;
    relogio.start();
    imprimir();
    m.impressao = relogio.nsecsElapsed() / 1e9;
    c.setStatementHook({});
    for (const ConsultaFonte& q : consultas) {
        const Leitura l = lerAteOFim(c, q.sql, q.valores);
        m.linhas += l.linhas;
        m.principais = std::max(m.principais, l.linhas);
        m.leitura += l.segundos;
        if (!l.erro.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(l.erro));
        if (l.segundos > 0.5)
            m.lentas.push_back(QStringLiteral("    %1 rows, %2 s: %3")
                                   .arg(l.linhas)
                                   .arg(l.segundos, 0, 'f', 3)
                                   .arg(q.sql.simplified().left(100)));
    }
    return m;
}

void mostrar(QTextStream& out, const char* nome, const Medida& m)
{
    out << nome << ": " << m.principais << " rows, " << m.paginas << " pages\n"
        << QStringLiteral("  print:   %1 s (%2 pages/s)\n")
               .arg(m.impressao, 0, 'f', 3)
               .arg(m.paginas / m.impressao, 0, 'f', 1)
        << QStringLiteral("    of which layout %1 s, PDF drawing %2 s, file %3 s\n")
               .arg(m.montagem, 0, 'f', 3)
               .arg(m.pdf, 0, 'f', 3)
               .arg(m.arquivo, 0, 'f', 3)
        << QStringLiteral("  reading: %1 s (%2 rows of every statement)\n")
               .arg(m.leitura, 0, 'f', 3)
               .arg(m.linhas)
        << QStringLiteral("  ratio print / reading: %1\n").arg(m.impressao / m.leitura, 0, 'f', 2);
    for (const QString& l : m.lentas)
        out << l << "\n";
    out.flush();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    Argumentos a;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--database")
            a.banco = args[i + 1];
        else if (args[i] == u"--accounts")
            a.contas = args[i + 1].toInt();
        else if (args[i] == u"--month")
            a.mes = args[i + 1];
        else if (args[i] == u"--entity")
            a.entidade = args[i + 1];
        else if (args[i] == u"--keep")
            a.manter = args[i + 1];
    }
    if (a.banco.isEmpty() || !QFile::exists(a.banco)) {
        err << "annex_bench --database PATH [--accounts N] [--month MM] [--entity N] [--keep DIR]\n";
        return 2;
    }
    QTemporaryDir temporaria;
    const QString raiz = a.manter.isEmpty() ? temporaria.path() : QDir(a.manter).absolutePath();
    const QString dados = raiz + QStringLiteral("/ARQ2019/");
    QDir().mkpath(dados);
    QDir().mkpath(raiz + QStringLiteral("/prog"));
    QFile::remove(dados + QStringLiteral("KORV2019.FDB"));
    if (!QFile::copy(a.banco, dados + QStringLiteral("KORV2019.FDB"))) {
        err << "Não foi possível copiar " << a.banco << "\n";
        return 1;
    }
    QFile ini(raiz + QStringLiteral("/prog/KORV.INI"));
    if (!ini.open(QIODevice::WriteOnly))
        return 1;
    ini.write((QStringLiteral("[KORV]\r\nAno=2019\r\nCaminho_Base_Dados=") + raiz + QStringLiteral("/\r\n"))
                  .toLatin1());
    ini.close();

    port::HeadlessMessageService mensagens(err);
    core::Ambiente ambiente;
    ambiente.pastaPrograma = raiz + QStringLiteral("/prog/");
    try {
        core::TDM dm(ambiente);
        annexes::TdmRelatorios relatorios(dm.Conexao(), raiz);
        annexes::TdmAnexos anexos(dm, relatorios);
        {
            QElapsedTimer relogio;
            relogio.start();
            acrescentarContas(dm.Conexao(), a.contas, a.entidade.toInt());
            out << a.contas << " bank accounts added in " << relogio.elapsed() / 1000.0 << " s\n";
        }
        const Medida detalhe = medir(dm, anexos, raiz + QStringLiteral("/RelDetalha.pdf"), [&] {
            anexos.ImprimirDetalhamento(QStringLiteral("CARGA MENSAL"), QStringLiteral("12"), a.entidade,
                                        QStringLiteral("00000000000"), QStringLiteral("99999999999"));
        });
        mostrar(out, "current-account detail, December", detalhe);
        const Medida xxviii = medir(dm, anexos, raiz + QStringLiteral("/RelAnexoXXVIII.pdf"),
                                    [&] { anexos.ImprimirAnexoXXVIII(a.mes, a.entidade); });
        mostrar(out, "Anexo XXVIII", xxviii);
        return detalhe.paginas > 0 && xxviii.paginas > 0 ? 0 : 1;
    } catch (const db::DbError& e) {
        err << e.message() << "\n";
        return 1;
    }
}
