/*
 * Implements the start-up checks as functions that return decisions and message texts and show
 * nothing themselves. Message lines are joined with carriage returns, and empty strings in the
 * lists become blank lines. verificarVelmor reads the executable's version through
 * versaoDoExecutavel and compares it with the minimum; scriptAceito compares the TABDEF script
 * number; tituloPrincipal builds the caption.
 */
#include "core/VerificacoesInicio.h"

#include <QFile>

#include "core/Funcoes.h"
#include "core/PeVersion.h"

namespace core {

namespace {

const QString kCr = QStringLiteral("\r");

QString linhas(const QStringList& l)
{
    return l.join(kCr);
}

} // namespace

bool abreDesenvolvimento(const QStringList& argumentos)
{
    // The size check guards the index. With only the program and one parameter, such as {"prog",
    // "design"}, the result is false.
    return argumentos.size() > 2 && argumentos[2] == u"design";
}

QString mensagemAno(const QString& anoAtu)
{
    return QStringLiteral("Atenção! Execução permitida somente para bases de 2019! Exercício Atual: ") +
           anoAtu;
}

VerificacaoVelmor verificarVelmor(const QString& arquivo)
{
    if (arquivo.isEmpty())
        return {SituacaoVelmor::Ausente, {}};
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {SituacaoVelmor::ErroLeitura, {}};
    // A file that opens but has no readable version is reported as out of date with version "0",
    // not as a read error.
    const auto versao = versaoDoExecutavel(f.readAll());
    if (!versao)
        return {SituacaoVelmor::Desatualizado, QStringLiteral("0")};
    QString digitos;
    for (quint16 parte : *versao)
        digitos += QString::number(parte);
    // The four numbers are compared in order: read as one integer of joined digits, 8.0.1.0
    // ("8010") or 9.0.0.0 would count as older than 8.0.0.349.
    const bool antiga = *versao < kVersaoVelmorMinima;
    return {antiga ? SituacaoVelmor::Desatualizado : SituacaoVelmor::Aceito, digitos};
}

QString mensagemVelmorAusente()
{
    return linhas({QStringLiteral("Arquivo \"VELMOR8\" não foi encontrado."), QString(),
                   QStringLiteral("Atualize seu sistema.")});
}

QString mensagemVelmorDesatualizado(const QString& versao, const QString& localConfigurado)
{
    return linhas({QStringLiteral("Arquivo \"VELMOR8\" esta desatualizado."), QString(),
                   QStringLiteral("Versão Velmor : ") + versao,
                   QStringLiteral("Versão Aceita..: 800349 (ou superior)"), QString(),
                   QStringLiteral("Atualize-o e volte a abrir este Módulo!"), QString(),
                   QStringLiteral("Local Configurado: \"") + localConfigurado + u'"'});
}

QString mensagemVelmorErro(const QString& localConfigurado)
{
    return linhas({QStringLiteral("Erro ao fazer a leitura do arquivo XML. "),
                   QStringLiteral("Deseja abrir as configurações para ajustar o caminho?"), QString(),
                   QStringLiteral("Local Configurado: \"") + localConfigurado + u'"',
                   QStringLiteral(
                       "Obs.: Necessário que o caminho destes XMLs seja na pasta \"TABDEF/MT\" do sistema")});
}

bool scriptAceito(std::optional<int> nroScript)
{
    // A missing row counts as 0 and is refused like any number below kScriptMinimo; 12825 itself
    // passes.
    return nroScript.value_or(0) >= kScriptMinimo;
}

QString mensagemTabDef(const QString& nroScript)
{
    return linhas(
        {QStringLiteral("A Tabela de Definições (TABDEF) está desatualizada!!!"), QString(),
         QStringLiteral("Versão TabDef : ") + nroScript,
         QStringLiteral("Versão Aceita..: %1 (ou superior)").arg(kScriptMinimo), QString(),
         QStringLiteral("Entre no Módulo Principal > Menu Atualização e efetue a atualização do mesmo!!!")});
}

QString tituloPrincipal(const std::optional<QString>& dataHora, const QString& versao)
{
    QString t = QStringLiteral("KORV 8.0 - MÓDULO VUV/AD");
    // Without a date the date part is skipped, leaving only the title followed by the version.
    if (dataHora)
        t += QStringLiteral(" - Atualizado dia ") + *dataHora;
    return t + QStringLiteral(" - Versão: ") + versao;
}

} // namespace core
