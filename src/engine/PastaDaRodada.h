#pragma once

#include <optional>

#include <QString>

#include "port/FileLock.h"

namespace engine {

// The folder of a run, held for that run from its first step to its end: another run into it
// (a second window, a headless run, another clerk on a shared folder) finds it held and stops
// before it reads anything, so it never writes there meanwhile. The lock is one the system keeps
// for the process (port::FolderLock), so a run that is killed leaves the folder free; taking
// it clears the folder of the temporary files of writers that are no longer alive. Not
// thread-safe.
class PastaDaRodada {
public:
    // Makes the folder (`caminho` ends with the separator; one level only: its parent must exist)
    // and takes its lock. tomada() is false when another run holds it. Throws ErroGeracao
    // ("Não é possível criar o diretório: …" and the cause) when the folder cannot be made, and
    // port::IoError when its lock file cannot be.
    explicit PastaDaRodada(QString caminho);
    PastaDaRodada(const PastaDaRodada&) = delete;
    PastaDaRodada& operator=(const PastaDaRodada&) = delete;
    // Releases the folder; a folder made here is removed again unless manter() was called, so a
    // run stopped by its checks leaves none.
    ~PastaDaRodada();

    [[nodiscard]] bool tomada() const { return m_trava.has_value(); }
    // The run went on: the folder stays, whoever made it.
    void manter() { m_criada = false; }
    // The files the run renamed into the folder reach the disk (their writers leave that to the
    // folder's holder), and so does the folder itself where this run made it (its parent, which
    // holds its name, is synced too: a stick pulled out after the run keeps the whole folder):
    // once, before the run is told done. The error number, or 0 (port::syncFolder).
    [[nodiscard]] int sincronizar() const;

private:
    QString m_caminho;
    bool m_criada = false; // removed again unless kept
    bool m_feitaAqui = false;
    std::optional<port::FolderLock> m_trava;
};

} // namespace engine
