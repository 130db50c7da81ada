/*
 * Runs a generation's checks and data fixes in two parts, both over PreVerificacoes on the
 * caller's connection. verificarBase checks the exercise and the journal's event version, applies
 * the fixes and, for an entity of type "1", checks deduction revenues. prepararGeracao checks the
 * output folder, the exercise again, the detail level and the journal totals, removes duplicate
 * documents, then deletes the old error log, empties the MD5 list and resets the progress bars.
 * Each part returns the first stopping message instead of showing it; only a failed FazAjustes is
 * shown here, and the run goes on.
 */
#include "engine/PreparacaoGeracao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "core/Funcoes.h"
#include "core/VerificacoesInicio.h"
#include "data/ClientDataSet.h"
#include "engine/Catalogo.h"
#include "engine/PreVerificacoes.h"
#include "engine/ProgressoGeracao.h"
#include "engine/TdmArqs.h"

namespace engine {

namespace {

// Joins the lines of a message with a carriage return alone.
const QString kCr = QStringLiteral("\r");

port::Message aviso(const QString& texto)
{
    return port::Message::of(QStringLiteral("Atenção"), texto, port::MsgIcon::Warning);
}

// The platform's simple message box: the application's title, no icon.
port::Message mensagemSimples(const QString& texto)
{
    return port::Message::of(QCoreApplication::applicationName(), texto, port::MsgIcon::None);
}

// Rebuilds the MD5 list from TdmArqs::camposHash instead of only emptying it, so its fields always
// match those definitions; logging is turned off before the emptying so no change log is kept.
void esvaziarHash(data::ClientDataSet& cdsHash)
{
    cdsHash.close();
    cdsHash.clearFields();
    for (const data::FieldDef& campo : TdmArqs::camposHash())
        cdsHash.addField(campo);
    cdsHash.createDataSet();
    cdsHash.setLogChanges(false);
    cdsHash.emptyDataSet();
}

// A database of another exercise (or without one) is refused as start-up refuses it, before
// anything is written to it or to the output folder.
std::optional<port::Message> exercicioRecusado(const InstalacaoGeracao& instalacao)
{
    if (instalacao.ano.trimmed() == core::kAnoPermitido)
        return std::nullopt;
    return mensagemSimples(core::mensagemAno(instalacao.ano));
}

// The layouts the caller marked, or when it marked none, every layout the screen lists for the
// load type.
int quantidadeMarcada(const EscolhaGeracao& escolha)
{
    return int(escolha.layoutsMarcados ? escolha.layoutsMarcados->size()
                                       : layoutsDaTela(escolha.carga).size());
}

} // namespace

std::optional<port::Message> verificarPastaSaida(const QString& pasta)
{
    if (pasta.trimmed().isEmpty() || !QDir(pasta).exists())
        return aviso(QStringLiteral("Local onde o Arquivo será gerado Inexistente!"));
    return std::nullopt;
}

std::optional<port::Message> verificarBase(db::Connection& conexao, const EscolhaGeracao& escolha)
{
    PreVerificacoes verificacoes(conexao);
    // The exercise is checked first, so a database of another year is refused before any fix
    // writes to it.
    if (std::optional<port::Message> recusa = exercicioRecusado(verificacoes.lerInstalacao()))
        return recusa;
    if (verificacoes.eventosDesatualizados())
        return mensagemSimples(PreVerificacoes::mensagemEventos());

    // With no entity chosen the type stays empty, so the deduction check below is skipped.
    const QString tipoEntidade = escolha.entidade ? verificacoes.tipoEntidade(*escolha.entidade) : QString();

    // A failed fix is shown at once but does not stop the run; the deduction check still follows.
    if (!verificacoes.FazAjustes())
        port::MessageService::current().show(core::mensagemErroGravacao());

    if (tipoEntidade == u"1") {
        if (const std::optional<QString> mensagem = verificacoes.verificarDeducoes())
            return mensagemSimples(*mensagem);
    }
    return std::nullopt;
}

PreparacaoGeracao prepararGeracao(const EscolhaGeracao& escolha, RecursosGeracao& recursos)
{
    PreparacaoGeracao preparacao;
    // Each check stores its message in parada and returns at once, so the first check that fails
    // decides the message.
    if ((preparacao.parada = verificarPastaSaida(escolha.pastaSaida)))
        return preparacao;

    PreVerificacoes verificacoes(recursos.conexao);
    // The installation row is read here once, for the detail level and for the year and the
    // switches the run takes from it; the fixes of the first part never touch these columns.
    const InstalacaoGeracao instalacao = verificacoes.lerInstalacao();
    if ((preparacao.parada = exercicioRecusado(instalacao)))
        return preparacao;
    preparacao.instalacaoDiferenciada = instalacaoDiferenciada(instalacao.cgc);
    if (core::Empty(instalacao.nivelDetalha)) {
        preparacao.parada = aviso(QStringLiteral("Nivel de Detalhamento não informado!") + kCr +
                                  QStringLiteral("Entre no menu \"Configurações > Gerais\" e informe!!!"));
        return preparacao;
    }

    // No chosen entity reads as entity 0 in the totals and the carried-over check.
    const int entidade = escolha.entidade.value_or(0);
    if ((escolha.carga == IndiceCarga::Planejamento || escolha.carga == IndiceCarga::Inicial) &&
        !escolha.ignorarReceitaDespesa) {
        bool ok = false;
        const int ano = instalacao.ano.toInt(&ok);
        // Both totals cover only January 1st (start and end the same day, both included); 2019 is
        // used when MEXER is not a number.
        const QDate primeiroDia(ok ? ano : 2019, 1, 1);
        const TotaisConfronto receita = verificacoes.totaisReceita(entidade, primeiroDia, primeiroDia);
        if (!receita.iguais()) {
            preparacao.parada = aviso(PreVerificacoes::mensagemReceita(receita));
            return preparacao;
        }
        const TotaisConfronto despesa = verificacoes.totaisDespesa(entidade, primeiroDia, primeiroDia);
        if (!despesa.iguais()) {
            preparacao.parada = aviso(PreVerificacoes::mensagemDespesa(despesa));
            return preparacao;
        }
    }

    // Deletions are committed as they go, so those made before a failure stay; the message carries
    // the database's text.
    const ResultadoDuplicidade duplicidade = verificacoes.removerDocumentosDuplicados();
    if (!duplicidade.ok) {
        preparacao.parada =
            port::Message::of(QStringLiteral("Erro"),
                              QStringLiteral("Erro ao excluir os Documentos Diversos em duplicidade!") + kCr +
                                  kCr + QStringLiteral("Descrição do Erro: ") + duplicidade.erro,
                              port::MsgIcon::Error);
        return preparacao;
    }
    preparacao.duplicadosRemovidos = duplicidade.removidos;

    // The result is not checked: a missing file is no error.
    QFile::remove(recursos.pastaPrograma + QStringLiteral("LOG_ERROS.XML"));

    // The engine empties it again; a run stopped below leaves it empty.
    if (escolha.gerarAssinatura)
        esvaziarHash(recursos.cdsHash);

    // One step more than the layouts counted: with 5 marked layouts the total bar's maximum is 6.
    recursos.progresso.totalMaximo(1 + quantidadeMarcada(escolha));
    recursos.progresso.totalPosicao(0);
    recursos.progresso.parcialTotal(0);
    recursos.progresso.parcialPosicao(0);

    // Comes after the bars are reset, so a monthly run stopped here still reports how many
    // duplicates were removed.
    if (escolha.carga == IndiceCarga::Mensal) {
        if (const std::optional<QString> mensagem = verificacoes.verificarRestosAPagar(entidade))
            preparacao.parada = aviso(*mensagem);
    }
    return preparacao;
}

} // namespace engine
