#include "core/VerificacoesInicio.h"

#include "core/Funcoes.h"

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
    const QString versao = GetFileVersion(arquivo);
    bool ok = false;
    const int numero = versao.toInt(&ok);
    // Four numbers of up to five digits each can overflow an integer: the reading error.
    if (!ok)
        return {SituacaoVelmor::ErroLeitura, versao};
    return {numero < kVersaoVelmorMinima ? SituacaoVelmor::Desatualizado : SituacaoVelmor::Aceito, versao};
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
                   QStringLiteral("Versão Aceita..: %1 (ou superior)").arg(kVersaoVelmorMinima), QString(),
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
    if (dataHora)
        t += QStringLiteral(" - Atualizado dia ") + *dataHora;
    return t + QStringLiteral(" - Versão: ") + versao;
}

} // namespace core
