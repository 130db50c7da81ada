/*
 * Finds and loads court tables, and turns a missing one into TabelaTribunalAusente, whose text
 * comes from mensagemTabelaAusente. Every lookup goes through caminhoTabelaTribunal, which
 * delegates to port::findFile; the loaders throw when it finds nothing. conferirTabelasTribunal
 * checks a list up front and reports the first missing table through avisarTabelaAusente.
 */
#include "core/TabelaTribunal.h"

#include <algorithm>
#include <utility>

#include <QTimer>

#include "port/FileLookup.h"
#include "port/MessageService.h"

namespace core {

namespace {

// The folder part of a path, separator included, and the file name after it.
std::pair<QString, QString> separar(const QString& caminho)
{
    const qsizetype barra = std::max(caminho.lastIndexOf(u'/'), caminho.lastIndexOf(u'\\'));
    return {caminho.left(barra + 1), caminho.mid(barra + 1)};
}

} // namespace

TabelaTribunalAusente::TabelaTribunalAusente(const QString& pasta, const QString& arquivo)
    : data::PacketError(Cause::Missing, pasta + arquivo, UserText{mensagemTabelaAusente(pasta, arquivo)}),
      m_pasta(pasta), m_arquivo(arquivo)
{
}

QString mensagemTabelaAusente(const QString& pasta, const QString& arquivo)
{
    // The folder is the one of "Configurações > Configurações Gerais", field "Local das
    // Tabelas do Aplic:"; the court's installer of auxiliary files fills it.
    return QStringLiteral("Tabela do Aplic \"") + arquivo + QStringLiteral("\" não encontrada na pasta:\r") +
           pasta +
           QStringLiteral("\r\rVerifique em Configurações > Configurações Gerais o campo \"Local das "
                          "Tabelas do Aplic\" (a pasta das tabelas do Aplic do Tribunal)!!!");
}

QString caminhoTabelaTribunal(const QString& pasta, const QString& arquivo)
{
    // The folder and the name are joined directly, so the folder must already end in its
    // separator.
    return port::findFile(pasta + arquivo);
}

data::ClientDataSet lerTabelaTribunal(const QString& pasta, const QString& arquivo)
{
    const QString caminho = caminhoTabelaTribunal(pasta, arquivo);
    if (caminho.isEmpty())
        throw TabelaTribunalAusente(pasta, arquivo);
    return data::loadPacket(caminho);
}

data::ClientDataSet lerTabelaTribunal(const QString& caminho)
{
    const auto [pasta, arquivo] = separar(caminho);
    return lerTabelaTribunal(pasta, arquivo);
}

void avisarTabelaAusente(const TabelaTribunalAusente& ausente, QObject* janela)
{
    const port::Message aviso =
        port::Message::of(QStringLiteral("Atenção"), ausente.message(), port::MsgIcon::Warning);
    // With janela as the context, the queued call is dropped if the window is destroyed first; the
    // lambda holds its own copy of aviso, so the message outlives this call.
    if (janela)
        QTimer::singleShot(0, janela, [aviso] { port::MessageService::current().show(aviso); });
    else
        port::MessageService::current().show(aviso);
}

bool conferirTabelasTribunal(const QString& pasta, const QStringList& arquivos, QObject* janela)
{
    // Returns true at once for an empty folder, without checking any table.
    if (pasta.isEmpty())
        return true;
    for (const QString& arquivo : arquivos)
        if (caminhoTabelaTribunal(pasta, arquivo).isEmpty()) {
            avisarTabelaAusente(TabelaTribunalAusente(pasta, arquivo), janela);
            return false;
        }
    return true;
}

} // namespace core
