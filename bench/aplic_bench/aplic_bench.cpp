// aplic_bench --database PATH --load TEXT --month MM --entity N --out DIR
//             [--layouts A,B,...] [--empty-files] [--hash] [--date DD/MM/YYYY] [--aplic DIR]
//             [--data-dir DIR] [--compare-totals] [--read-only | --compare]
//
// Runs the generation the screen runs, without a window: the same checks and data fixes
// before the engine (a check that stops the run prints its message and exits with 1), the
// run's folder made under DIR (which must exist), the options record built as the screen
// builds it, Gera_arquivos with the same writers. Prints per layout its rows and seconds,
// then the totals, errors and warnings, and each error the run logged. Messages shown during the run go to the error
// output, each question answered with its default button. --compare-totals compares the
// journal's revenue and expense totals, as the screen does with "Ignorar Verificação Receita
// x Despesa" unticked. --data-dir is the year's data folder that every writer reads (the
// invoices' PDF files in its NOTAS folder, the plan-execution register "PPAExecucao.XML");
// without it, the folder KORV.INI of the program folder names, as the screen takes it. The
// database password comes from VUVAD_DB_PASSWORD (never from the command line); the user is
// QNBKORV8.
//
// --read-only measures the run's physical limit in the same process: the run goes on as
// usual while its source queries are recorded (each text as the SQL trace gives it, with the
// values the connection sees bound to it); then each is run again, only fetching every row
// and reading every column. Prints per query its file, rows, seconds and plan, the total, and
// a raw fetch of SELECT * FROM DESORC through the db layer's lowest level (best of three),
// whose rate the read-only pass is compared to. --compare prints the run's table as well, and
// the ratio run / read-only for the whole run and for each layout of more than 10,000 rows.
// bench/README.md tells how to build a large synthetic database for these comparisons.
#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>

#include "LeituraDasFontes.h"
#include "core/Configuracao.h"
#include "core/TrataErros.h"
#include "data/ClientDataSet.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/EngineWait.h"
#include "engine/Catalogo.h"
#include "engine/GeracaoSemTela.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "port/MessageService.h"
#include "port/PtBr.h"

namespace {

enum class Modo { Rodada, SoLeitura, Comparacao };

struct Argumentos {
    QString banco;
    QString carga;
    int mes = 0;
    int entidade = 0;
    QString saida;
    QStringList layouts;
    bool semRegistros = false;
    bool hash = false;
    QDate data;
    QString aplic;
    QString dados; // the year's data folder (its NOTAS folder holds the invoices' files)
    bool compararTotais = false;
    Modo modo = Modo::Rodada;
};

// Layouts of more rows than this get their own ratio run / read-only.
constexpr int kLinhasDeLayoutGrande = 10000;
const QString kLeituraBruta = QStringLiteral("SELECT * FROM DESORC");

void uso(QTextStream& err)
{
    err << "uso: aplic_bench --database PATH --load TEXT --month MM --entity N --out DIR\n"
           "                 [--layouts A,B,...] [--empty-files] [--hash] [--date DD/MM/YYYY] [--aplic DIR]\n"
           "                 [--data-dir DIR] [--compare-totals] [--read-only | --compare]\n"
           "--load aceita o texto do tipo de geração (\"CARGA MENSAL\") ou o seu índice (0 a 8).\n";
}

std::optional<Argumentos> lerArgumentos(const QStringList& args, QTextStream& err)
{
    Argumentos a;
    for (int i = 1; i < args.size(); ++i) {
        const QString& opcao = args.at(i);
        auto valor = [&]() -> QString {
            if (i + 1 >= args.size()) {
                err << "falta o valor de " << opcao << "\n";
                return {};
            }
            return args.at(++i);
        };
        if (opcao == u"--database")
            a.banco = valor();
        else if (opcao == u"--load")
            a.carga = valor();
        else if (opcao == u"--month")
            a.mes = valor().toInt();
        else if (opcao == u"--entity")
            a.entidade = valor().toInt();
        else if (opcao == u"--out")
            a.saida = valor();
        else if (opcao == u"--layouts")
            a.layouts = valor().split(u',', Qt::SkipEmptyParts);
        else if (opcao == u"--empty-files")
            a.semRegistros = true;
        else if (opcao == u"--hash")
            a.hash = true;
        else if (opcao == u"--aplic")
            a.aplic = valor();
        else if (opcao == u"--data-dir")
            a.dados = valor();
        else if (opcao == u"--compare-totals")
            a.compararTotais = true;
        else if (opcao == u"--read-only")
            a.modo = Modo::SoLeitura;
        else if (opcao == u"--compare")
            a.modo = Modo::Comparacao;
        else if (opcao == u"--date") {
            const QString texto = valor();
            const auto data = port::PtBr::parseDate(texto);
            if (!data) {
                err << "data inválida: " << texto << "\n";
                return std::nullopt;
            }
            a.data = *data;
        } else {
            err << "opção desconhecida: " << opcao << "\n";
            return std::nullopt;
        }
    }
    if (a.banco.isEmpty() || a.carga.isEmpty() || a.saida.isEmpty())
        return std::nullopt;
    return a;
}

const engine::TipoCarga* cargaDoArgumento(const QString& texto)
{
    bool numero = false;
    const int indice = texto.toInt(&numero);
    if (numero && indice >= 0 && indice < int(engine::tiposCarga().size()))
        return &engine::tiposCarga()[std::size_t(indice)];
    return engine::tipoCargaPorTexto(texto.trimmed().toUpper());
}

double taxa(double linhas, double segundos)
{
    return segundos > 0 ? linhas / segundos : 0.0;
}

void imprimirRodada(QTextStream& out, const std::vector<engine::ArquivoGerado>& arquivos, double total,
                    const engine::ResultadoGeracao& resultado)
{
    int registros = 0;
    int gravados = 0;
    out << QStringLiteral("%1 %2 %3\n")
               .arg(QStringLiteral("layout"), -32)
               .arg(QStringLiteral("rows"), 10)
               .arg(QStringLiteral("seconds"), 10);
    for (const engine::ArquivoGerado& f : arquivos) {
        if (!f.construido) {
            out << QStringLiteral("%1 %2\n").arg(f.layout, -32).arg(QStringLiteral("(not built yet)"), 21);
            continue;
        }
        out << QStringLiteral("%1 %2 %3\n")
                   .arg(f.layout, -32)
                   .arg(f.registros, 10)
                   .arg(f.segundos, 10, 'f', 3);
        registros += f.registros;
        gravados += f.gravado ? 1 : 0;
    }
    out << QStringLiteral("total: %1 files, %2 rows, %3 s (%4 rows/s); errors %5, warnings %6\n")
               .arg(gravados)
               .arg(registros)
               .arg(total, 0, 'f', 3)
               .arg(taxa(registros, total), 0, 'f', 0)
               .arg(resultado.erros)
               .arg(resultado.advertencias);
    QString mensagem = resultado.mensagem.text;
    mensagem.replace(u'\r', u'\n');
    out << mensagem << "\n";
}

// The log rows of kind "E" of the run, one a line: a run over the synthetic municipality logs none.
void imprimirErros(QTextStream& out, const data::ClientDataSet& log)
{
    for (int i = 0; i < log.recordCount(); ++i) {
        const data::RecordView r = log.recordAt(i);
        if (r.value(QStringLiteral("tipo")).toString() != u"E")
            continue;
        QString problema = r.value(QStringLiteral("problema")).toString();
        problema.replace(u'\r', u' ');
        out << QStringLiteral("error %1 %2 (line %3): %4\n")
                   .arg(r.value(QStringLiteral("Arquivo")).toString(), r.value(QStringLiteral("erro")).toString())
                   .arg(r.value(QStringLiteral("linha")).toInt())
                   .arg(problema.simplified());
    }
}

// The read-only pass over the run's source queries, then the raw fetch it is measured against.
std::vector<Leitura> imprimirLeituras(QTextStream& out, db::Connection& conexao,
                                      const std::vector<ConsultaFonte>& consultas)
{
    out << QStringLiteral("read-only pass\n%1 %2 %3  plan\n")
               .arg(QStringLiteral("file"), -32)
               .arg(QStringLiteral("rows"), 10)
               .arg(QStringLiteral("seconds"), 10);
    std::vector<Leitura> leituras;
    long linhas = 0;
    double segundos = 0;
    for (const ConsultaFonte& c : consultas) {
        const Leitura l = lerAteOFim(conexao, c.sql, c.valores);
        out << QStringLiteral("%1 %2 %3  %4\n")
                   .arg(c.arquivo, -32)
                   .arg(l.linhas, 10)
                   .arg(l.segundos, 10, 'f', 3)
                   .arg(l.erro.isEmpty() ? l.plano.split(u'\n').join(QStringLiteral(" | "))
                                         : QStringLiteral("failed: ") + l.erro.simplified());
        linhas += l.linhas;
        segundos += l.segundos;
        leituras.push_back(l);
    }
    out << QStringLiteral("read-only: %1 queries, %2 rows, %3 s (%4 rows/s)\n")
               .arg(consultas.size())
               .arg(linhas)
               .arg(segundos, 0, 'f', 3)
               .arg(taxa(linhas, segundos), 0, 'f', 0);

    Leitura bruta;
    for (int volta = 0; volta < 3; ++volta) {
        const Leitura l = lerAteOFim(conexao, kLeituraBruta);
        if (volta == 0 || l.segundos < bruta.segundos)
            bruta = l;
    }
    if (!bruta.erro.isEmpty()) {
        out << kLeituraBruta << ": failed: " << bruta.erro.simplified() << "\n";
        return leituras;
    }
    const double taxaBruta = taxa(bruta.linhas, bruta.segundos);
    out << QStringLiteral("raw fetch %1: %2 rows, %3 s (%4 rows/s); read-only pass at %5% of that rate\n")
               .arg(kLeituraBruta)
               .arg(bruta.linhas)
               .arg(bruta.segundos, 0, 'f', 3)
               .arg(taxaBruta, 0, 'f', 0)
               .arg(taxaBruta > 0 ? 100.0 * taxa(linhas, segundos) / taxaBruta : 0.0, 0, 'f', 1);
    return leituras;
}

// The run against its physical limit: the whole run, and each large layout against its own
// source queries.
void imprimirRazoes(QTextStream& out, const std::vector<engine::ArquivoGerado>& arquivos, double total,
                    const std::vector<ConsultaFonte>& consultas, const std::vector<Leitura>& leituras)
{
    double leitura = 0;
    for (const Leitura& l : leituras)
        leitura += l.segundos;
    out << QStringLiteral("ratio run / read-only: whole run %1 s / %2 s = %3\n")
               .arg(total, 0, 'f', 3)
               .arg(leitura, 0, 'f', 3)
               .arg(leitura > 0 ? total / leitura : 0.0, 0, 'f', 2);
    for (const engine::ArquivoGerado& f : arquivos) {
        if (!f.construido || f.registros <= kLinhasDeLayoutGrande)
            continue;
        double fonte = 0;
        for (std::size_t i = 0; i < consultas.size(); ++i) {
            if (consultas[i].arquivo.compare(f.arquivo, Qt::CaseInsensitive) == 0)
                fonte += leituras[i].segundos;
        }
        out << QStringLiteral("ratio run / read-only: %1 (%2 rows) %3 s / %4 s = %5\n")
                   .arg(f.layout)
                   .arg(f.registros)
                   .arg(f.segundos, 0, 'f', 3)
                   .arg(fonte, 0, 'f', 3)
                   .arg(fonte > 0 ? f.segundos / fonte : 0.0, 0, 'f', 2);
    }
}

int rodar(const QCoreApplication& app)
{
    QTextStream out(stdout);
    QTextStream err(stderr);

    const std::optional<Argumentos> a = lerArgumentos(app.arguments(), err);
    if (!a) {
        uso(err);
        return 2;
    }
    const engine::TipoCarga* carga = cargaDoArgumento(a->carga);
    if (!carga) {
        err << "tipo de geração desconhecido: " << a->carga << "\n";
        return 2;
    }
    if (carga->indice == engine::IndiceCarga::Mensal && (a->mes < 1 || a->mes > 12)) {
        err << "mês de referência obrigatório na carga mensal (01 a 12)\n";
        return 2;
    }

    engine::EscolhaGeracao escolha;
    escolha.carga = carga->indice;
    escolha.mes = a->mes;
    escolha.entidade = a->entidade;
    escolha.pastaSaida = QDir(a->saida).absolutePath() + u'/';
    escolha.dataReferencia = a->data;
    escolha.pastaDados = a->dados.isEmpty()
                             ? core::CaminhoDB(QStringLiteral("D"), core::Ambiente::doProcesso())
                             : QDir(a->dados).absolutePath() + u'/';
    if (!a->layouts.isEmpty())
        escolha.layoutsMarcados = a->layouts;
    escolha.gerarSemRegistros = a->semRegistros;
    escolha.gerarAssinatura = a->hash;
    escolha.ignorarReceitaDespesa = !a->compararTotais;

    // No dialog can open here: every message of the run is written out instead.
    port::HeadlessMessageService mensagens(err);

    // Outlives the connection, whose statement hook it may receive.
    ProgressoDoBench progresso;
    db::Connection conexao;
    try {
        db::ConnectionParams parametros;
        parametros.database = a->banco;
        parametros.password = qEnvironmentVariable("VUVAD_DB_PASSWORD");
        conexao.open(parametros);
    } catch (const db::DbError& e) {
        QString causa = core::causaFalhaConexao(e.message(), a->banco, core::AberturaBanco::GeracaoSemJanela);
        causa.replace(u'\r', u'\n');
        err << "Erro ao Conectar com a Base de Dados!\n" << causa << "\n";
        return 1;
    }

    data::ClientDataSet cdsLog;
    data::ClientDataSet cdsHash;
    if (a->modo != Modo::Rodada)
        conexao.setStatementHook([&progresso](const QString& sql, const std::vector<db::Value>& valores) {
            progresso.executada(sql, valores);
        });
    engine::RecursosGeracao recursos{.conexao = conexao,
                                     .cdsLog = cdsLog,
                                     .cdsHash = cdsHash,
                                     .progresso = progresso,
                                     .pathAplic = a->aplic,
                                     .pastaPrograma = core::Ambiente::doProcesso().pastaPrograma};
    engine::ResultadoGeracao resultado;
    try {
        if (const std::optional<port::Message> parada = engine::verificarBase(conexao, escolha)) {
            port::MessageService::current().show(*parada);
            return 1;
        }
        resultado = engine::executarGeracao(escolha, recursos, layouts::registroEscritores());
    } catch (const std::exception& e) {
        // A check's database error: the run does not start.
        err << engine::descricaoDoErro(e) << "\n";
        return 1;
    }
    if (!resultado.iniciada) {
        port::MessageService::current().show(resultado.mensagem);
        return 1;
    }
    const double total = progresso.relogio.isValid() ? double(progresso.relogio.nsecsElapsed()) / 1e9 : 0.0;
    conexao.setStatementHook({});
    const std::vector<engine::ArquivoGerado> nenhum;
    const std::vector<engine::ArquivoGerado>& arquivos =
        resultado.modulo ? resultado.modulo->arquivosGerados() : nenhum;

    if (a->modo != Modo::SoLeitura) {
        imprimirRodada(out, arquivos, total, resultado);
        imprimirErros(out, cdsLog);
    }
    if (a->modo != Modo::Rodada) {
        const std::vector<Leitura> leituras = imprimirLeituras(out, conexao, progresso.consultas());
        if (a->modo == Modo::Comparacao)
            imprimirRazoes(out, arquivos, total, progresso.consultas(), leituras);
    }
    return resultado.concluida ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int fim = rodar(app);
    // A try of a server that stopped answering may still be out: the client library's own
    // shutdown would wait on it.
    db::endAtOnceIfEngineCallsOut(fim);
    return fim;
}
