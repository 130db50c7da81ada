// aplic_bench --database PATH --load TEXT --month MM --entity N --out DIR
//             [--layouts A,B,...] [--empty-files] [--hash] [--date DD/MM/YYYY] [--aplic DIR]
//             [--compare-totals]
//
// Runs the generation the screen runs, without a window: the same checks and data fixes
// before the engine (a check that stops the run prints its message and exits with 1), the
// run's folder made under DIR (which must exist), the options record built as the screen
// builds it, Gera_arquivos with the same writers. Prints per layout its rows and seconds,
// then the totals, errors and warnings. Messages shown during the run go to the error
// output, each question answered with its default button. --compare-totals compares the
// journal's revenue and expense totals, as the screen does with "Ignorar Verificação Receita
// x Despesa" unticked. The database password comes from VUVAD_DB_PASSWORD (never from the
// command line); the user is QNBKORV8.
#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>

#include "core/Configuracao.h"
#include "data/ClientDataSet.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "engine/Catalogo.h"
#include "engine/GeracaoSemTela.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "port/MessageService.h"
#include "port/PtBr.h"

namespace {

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
    bool compararTotais = false;
};

// The writers' clock starts when the checks are over.
class Progresso : public engine::ProgressoGeracao {
public:
    void inicioGeracao() override { relogio.start(); }
    QElapsedTimer relogio;
};

void uso(QTextStream& err)
{
    err << "uso: aplic_bench --database PATH --load TEXT --month MM --entity N --out DIR\n"
           "                 [--layouts A,B,...] [--empty-files] [--hash] [--date DD/MM/YYYY] [--aplic DIR]\n"
           "                 [--compare-totals]\n"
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
        else if (opcao == u"--compare-totals")
            a.compararTotais = true;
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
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
    if (!a->layouts.isEmpty())
        escolha.layoutsMarcados = a->layouts;
    escolha.gerarSemRegistros = a->semRegistros;
    escolha.gerarAssinatura = a->hash;
    escolha.ignorarReceitaDespesa = !a->compararTotais;

    // No dialog can open here: every message of the run is written out instead.
    port::HeadlessMessageService mensagens(err);

    db::Connection conexao;
    try {
        db::ConnectionParams parametros;
        parametros.database = a->banco;
        parametros.password = qEnvironmentVariable("VUVAD_DB_PASSWORD");
        conexao.open(parametros);
    } catch (const db::DbError& e) {
        err << "Erro ao Conectar com a Base de Dados!\n" << e.message() << "\n";
        return 1;
    }

    data::ClientDataSet cdsLog;
    data::ClientDataSet cdsHash;
    Progresso progresso;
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

    int registros = 0;
    int gravados = 0;
    out << QStringLiteral("%1 %2 %3\n")
               .arg(QStringLiteral("layout"), -32)
               .arg(QStringLiteral("rows"), 10)
               .arg(QStringLiteral("seconds"), 10);
    const std::vector<engine::ArquivoGerado> nenhum;
    for (const engine::ArquivoGerado& f : resultado.modulo ? resultado.modulo->arquivosGerados() : nenhum) {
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
               .arg(total > 0 ? double(registros) / total : 0.0, 0, 'f', 0)
               .arg(resultado.erros)
               .arg(resultado.advertencias);
    QString mensagem = resultado.mensagem.text;
    mensagem.replace(u'\r', u'\n');
    out << mensagem << "\n";
    return resultado.concluida ? 0 : 1;
}
