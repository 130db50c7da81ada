/*
 * Builds throw-away installations for the start-up tests and reads results back from their
 * databases. Instalacao lays out the program, database and court-table folders under a temporary
 * directory in montar and writes KORV.INI there. Its gravar methods add the settings packet,
 * velmor8.exe and the revenue table, and completar writes all three. ProgramaRodando starts the
 * program as a separate offscreen process pointed at the program folder; conectou then watches the
 * process's open files until the database file appears. The query helpers open a new connection on
 * each call and turn each row into text.
 */
#include "InstalacaoTeste.h"

#include <functional>
#include <stdexcept>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "PeStub.h"
#include "TestApp.h"
#include "data/ClientDataSet.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/FixtureDb.h"

namespace coretest {

Instalacao::Instalacao()
{
    montar();
}

Instalacao::Instalacao(const testsupport::FixtureDb& banco)
{
    // montar must run before the copy, because it creates the ARQ2019 folder and sets m_banco, the
    // copy's destination. QFile::copy won't overwrite an existing file, and a failed copy throws,
    // so no test runs on a missing database.
    montar();
    if (!QFile::copy(banco.path(), m_banco))
        throw std::runtime_error("cannot copy the fixture database");
}

void Instalacao::montar()
{
    // An invalid QTemporaryDir means no folder could be made, and every path set below would point
    // nowhere.
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    const QString raiz = m_dir.path();
    QDir().mkpath(raiz + QStringLiteral("/program"));
    QDir().mkpath(raiz + QStringLiteral("/KORV_8/ARQ2019"));
    m_pastaTabelas = raiz + QStringLiteral("/KORV_8/TABDEF/MT/");
    QDir().mkpath(m_pastaTabelas);
    m_banco = raiz + QStringLiteral("/KORV_8/ARQ2019/KORV2019.FDB");
    m_ambiente.pastaPrograma = raiz + QStringLiteral("/program/");
    m_ambiente.separador = u'/';
    // KORV.INI names exercise 2019 and points Caminho_Base_Dados at the KORV_8 folder, whose
    // ARQ2019 folder holds the database file m_banco.
    gravarIni(m_ambiente.pastaPrograma + QStringLiteral("KORV.INI"),
              QStringLiteral("[KORV]\nAno=2019\nSO_Servidor=LINUX\nCaminho_Base_Dados=") + raiz +
                  QStringLiteral("/KORV_8/\nTERMINAL_SERVICES=N\n"));
}

void Instalacao::gravarParametros(const std::optional<QString>& local, const QString& nome,
                                  data::PacketFormat forma)
{
    // A packet with one field and one record: LOCAL_APLIC holds local, or the court tables' folder
    // when local is empty. It is saved in the program folder under nome, in the chosen format.
    data::ClientDataSet cds({data::stringField(QStringLiteral("LOCAL_APLIC"), 255)});
    cds.createDataSet();
    cds.appendRecord({local.value_or(m_pastaTabelas)});
    data::savePacket(cds, m_ambiente.pastaPrograma + nome, forma);
}

void Instalacao::gravarVelmor(const std::optional<std::array<quint16, 4>>& versao)
{
    // Truncate replaces any earlier image, so the version tests can rewrite the file between
    // cases.
    QFile f(m_ambiente.pastaPrograma + QStringLiteral("velmor8.exe"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write velmor8.exe");
    f.write(pestub::imagemPe(versao));
}

void Instalacao::gravarEspecificacao(const std::vector<std::pair<QString, QString>>& linhas)
{
    data::ClientDataSet cds({data::stringField(QStringLiteral("ESPRC_CODIGO"), 30),
                             data::stringField(QStringLiteral("ESPRC_DESCRICAO"), 100),
                             data::stringField(QStringLiteral("ESPRC_CONTA_PAI"), 30)});
    cds.createDataSet();
    // Each row stores its code, a description made of "RECEITA " plus the code, and the parent
    // exactly as given, dotted or not. The table is saved as an ANSI XML packet in the court
    // tables' folder.
    for (const auto& [codigo, pai] : linhas)
        cds.appendRecord({codigo, QStringLiteral("RECEITA ") + codigo, pai});
    data::savePacket(cds, m_pastaTabelas + QStringLiteral("ESPECIFICACAO_RECEITA.XML"),
                     data::PacketFormat::AnsiXml);
}

void Instalacao::completar()
{
    gravarParametros();
    gravarVelmor(std::array<quint16, 4>{8, 0, 0, 349});
    gravarEspecificacao(especificacaoPadrao());
}

std::vector<std::pair<QString, QString>> especificacaoPadrao()
{
    // Two chains run from leaf to root: the first gives its parents undotted and ends at a row
    // with an empty parent, while the second gives them dotted.
    return {
        // 1113.03.11: level 7 under a level-5 parent.
        {QStringLiteral("1.1.1.3.03.1.1.00.00.00"), QStringLiteral("1113030000000000")},
        {QStringLiteral("1.1.1.3.03.0.0.00.00.00"), QStringLiteral("1113000000000000")},
        {QStringLiteral("1.1.1.3.00.0.0.00.00.00"), QStringLiteral("1110000000000000")},
        {QStringLiteral("1.1.1.0.00.0.0.00.00.00"), QStringLiteral("1100000000000000")},
        {QStringLiteral("1.1.0.0.00.0.0.00.00.00"), QStringLiteral("1000000000000000")},
        {QStringLiteral("1.0.0.0.00.0.0.00.00.00"), QString()},
        // 1718.01.21: level 7 under a level-3 parent.
        {QStringLiteral("1.7.1.8.01.2.1.00.00.00"), QStringLiteral("1.7.1.0.00.0.0.00.00.00")},
        {QStringLiteral("1.7.1.0.00.0.0.00.00.00"), QStringLiteral("1.7.0.0.00.0.0.00.00.00")},
        {QStringLiteral("1.7.0.0.00.0.0.00.00.00"), QStringLiteral("1.0.0.0.00.0.0.00.00.00")},
    };
}

namespace {

// Whether the process holds the file open.
bool abriu(qint64 pid, const QString& arquivo)
{
    // Both sides are resolved paths: canonicalFilePath follows links, and each entry under the
    // Linux /proc/<pid>/fd folder is a link to a file the process holds open, so symLinkTarget
    // yields that file's path.
    const QString alvo = QFileInfo(arquivo).canonicalFilePath();
    const QDir descritores(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& fd : descritores.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        if (fd.symLinkTarget() == alvo)
            return true;
    }
    return false;
}

} // namespace

ProgramaRodando::ProgramaRodando(const Instalacao& instalacao, const QString& programa)
    : m_banco(instalacao.banco())
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ambiente.insert(QStringLiteral("VUVAD_PROGRAM_DIR"), instalacao.pastaPrograma());
    m_processo.setProcessEnvironment(ambiente);
    m_processo.start(programa, {});
}

ProgramaRodando::~ProgramaRodando()
{
    // Only a process that is still running is killed, with a wait of up to 60 seconds for it to
    // end.
    if (m_processo.state() != QProcess::NotRunning) {
        m_processo.kill();
        m_processo.waitForFinished(60000);
    }
}

bool ProgramaRodando::conectou()
{
    if (!m_processo.waitForStarted()) {
        m_erro = m_processo.errorString();
        return false;
    }
    // The database file is polled every 20 ms for up to 60 seconds, stopping early if the process
    // ends. Afterwards the outcomes are told apart: an ended process reports its standard error,
    // and a running one that never opened the file reports that start-up never connected.
    const QDeadlineTimer limite(60000);
    while (!abriu(m_processo.processId(), m_banco) && !limite.hasExpired() &&
           m_processo.state() == QProcess::Running)
        QThread::msleep(20);
    if (m_processo.state() != QProcess::Running) {
        m_erro =
            QStringLiteral("the program ended: ") + QString::fromLocal8Bit(m_processo.readAllStandardError());
        return false;
    }
    if (!abriu(m_processo.processId(), m_banco)) {
        m_erro = QStringLiteral("start-up never connected");
        return false;
    }
    return true;
}

namespace {

// The rows of a query on the database at `caminho`, each read by `ler` (the first one only
// unless `todas`).
void lerLinhas(const QString& caminho, const QString& sql, const std::function<void(const db::Query&)>& ler,
               bool todas = false)
{
    // A new connection and transaction on each call, with nothing committed. ler is never called
    // when the query returns no row.
    db::Connection c;
    db::ConnectionParams p;
    p.database = caminho;
    c.open(p);
    db::Transaction t(c);
    db::Query q(t, sql);
    q.execute();
    while (q.next()) {
        ler(q);
        if (!todas)
            break;
    }
}

QString textoGravado(const db::Value& v)
{
    if (v.isNull())
        return QStringLiteral("<null>");
    QString texto;
    // Control characters are written as their code in four hex digits, upper-cased, so a line feed
    // reads <U+000A>; every other character is kept as it is.
    for (const QChar ch : v.toString())
        texto += ch.category() == QChar::Other_Control
                     ? QStringLiteral("<U+%1>").arg(ch.unicode(), 4, 16, QLatin1Char('0')).toUpper()
                     : QString(ch);
    return texto;
}

} // namespace

QString valorNoBanco(const QString& caminho, const QString& sql)
{
    QString valor = QStringLiteral("<none>");
    lerLinhas(caminho, sql, [&valor](const db::Query& q) {
        const db::Value v = q.value(0);
        valor = v.isNull() ? QStringLiteral("<null>") : v.toString();
    });
    return valor;
}

QStringList linhaNoBanco(const QString& caminho, const QString& sql)
{
    // Only the first row is asked for, so the list holds at most one entry.
    const QList<QStringList> linhas = linhasNoBanco(caminho, sql, false);
    return linhas.isEmpty() ? QStringList() : linhas.front();
}

QList<QStringList> linhasNoBanco(const QString& caminho, const QString& sql, bool todas)
{
    QList<QStringList> linhas;
    lerLinhas(
        caminho, sql,
        [&linhas](const db::Query& q) {
            QStringList linha;
            // Each column becomes its name, '=' and the value as textoGravado renders it, in the
            // query's column order.
            for (int i = 0; i < int(q.columns().size()); ++i)
                linha << q.columns()[std::size_t(i)].name + u'=' + textoGravado(q.value(i));
            linhas << linha;
        },
        todas);
    return linhas;
}

} // namespace coretest
