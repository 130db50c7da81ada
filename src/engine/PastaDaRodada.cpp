#include "engine/PastaDaRodada.h"

#include <cerrno>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "engine/ErroGeracao.h"
#include "port/AtomicFile.h"

namespace engine {

namespace {

// The run's folder is made at one level, as always: the folder chosen on the screen must
// exist. True when this call made it.
bool criarPasta(const QString& pasta)
{
    if (QFileInfo(pasta).isDir())
        return false;
    if (::mkdir(QFile::encodeName(pasta).constData(), 0777) == 0)
        return true;
    const int erro = errno;
    if (QFileInfo(pasta).isDir())
        return false;
    throw ErroGeracao(QStringLiteral("Não é possível criar o diretório: ") + pasta + QStringLiteral(" (") +
                      port::writeFailureReason(erro) + u')');
}

} // namespace

PastaDaRodada::PastaDaRodada(QString caminho) : m_caminho(std::move(caminho))
{
    for (int tentativa = 0;; ++tentativa) {
        m_criada = criarPasta(m_caminho) || m_criada;
        m_feitaAqui = m_criada;
        try {
            m_trava = port::FolderLock::tryLock(m_caminho);
            return;
        } catch (const port::IoError&) {
            // A run stopped by its checks removes the folder it made, perhaps just after this
            // one found it there.
            if (tentativa == 2 || QFileInfo(m_caminho).isDir()) {
                if (m_criada)
                    QDir().rmdir(m_caminho);
                throw;
            }
        }
    }
}

int PastaDaRodada::sincronizar() const
{
    if (!m_trava)
        return 0;
    if (const int erro = m_trava->sync(); erro != 0 || !m_feitaAqui)
        return erro;
    return port::syncFolder(QFileInfo(QDir::cleanPath(m_caminho)).absolutePath());
}

PastaDaRodada::~PastaDaRodada()
{
    m_trava.reset();
    if (m_criada)
        QDir().rmdir(m_caminho);
}

} // namespace engine
