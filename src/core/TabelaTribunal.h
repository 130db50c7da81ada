#pragma once

#include <QString>
#include <QStringList>

#include "data/Packet.h"

class QObject;

// Reading one court reference table (a data packet of the court's APLIC tables folder).
// Every reader looks the table up here: the exact name first, then the same name in another
// letter case. A table that is not there gives one Portuguese message that names the file and
// the folder and says where the folder is set. UI thread only for the functions that show it.
namespace core {

// A court table missing from the folder it was looked for in. It is a data::PacketError, so
// callers that handle an unreadable packet handle it too; message() and what() are the clerk's
// message.
class TabelaTribunalAusente : public data::PacketError {
public:
    TabelaTribunalAusente(const QString& pasta, const QString& arquivo);
    const QString& pasta() const { return m_pasta; }
    const QString& arquivo() const { return m_arquivo; }

private:
    QString m_pasta;
    QString m_arquivo;
};

// "Tabela do Aplic "X.XML" não encontrada na pasta:", the folder, an empty line and where to
// check the folder (lines broken by a lone CR).
QString mensagemTabelaAusente(const QString& pasta, const QString& arquivo);

// The path of the table `arquivo` in `pasta` (a folder ending in its separator, as the folder
// lookup hands it), or "" when it is not there.
QString caminhoTabelaTribunal(const QString& pasta, const QString& arquivo);

// Loads the table. Throws TabelaTribunalAusente when it is not there and data::PacketError
// when it cannot be read.
data::ClientDataSet lerTabelaTribunal(const QString& pasta, const QString& arquivo);
// Same, for a path that is the folder followed by the file name.
data::ClientDataSet lerTabelaTribunal(const QString& caminho);

// Shows the message of a missing table through the message service (caption "Atenção",
// warning icon). With `janela`, a window being shown (its show event), the message waits until
// the event loop runs again, so that it comes over the window on screen; a nested message loop
// inside a show event leaves the window mapped at a default size. The wait ends with the window.
void avisarTabelaAusente(const TabelaTribunalAusente& ausente, QObject* janela = nullptr);

// Checks that every table of `arquivos` is in `pasta`; shows the message of the first one
// missing (as avisarTabelaAusente, `janela` included) and answers false, else answers true.
// An empty folder (not configured, already told by the folder lookup) is not checked.
bool conferirTabelasTribunal(const QString& pasta, const QStringList& arquivos, QObject* janela = nullptr);

} // namespace core
