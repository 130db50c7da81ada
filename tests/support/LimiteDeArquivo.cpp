#include "support/LimiteDeArquivo.h"

#include <csignal>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "port/AtomicFile.h"

namespace testsupport {

QString comLimiteDeTamanho(long limite, const std::function<QString()>& escrita)
{
    int canal[2];
    if (::pipe(canal) != 0)
        return QStringLiteral("<pipe>");
    const pid_t filho = ::fork();
    if (filho == 0) {
        ::close(canal[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit r{rlim_t(limite), rlim_t(limite)};
        ::setrlimit(RLIMIT_FSIZE, &r);
        QByteArray relato;
        try {
            relato = escrita().toUtf8();
        } catch (const port::IoError& e) {
            relato = e.reason().toUtf8();
        }
        (void)!::write(canal[1], relato.constData(), std::size_t(relato.size()));
        ::_exit(0);
    }
    ::close(canal[1]);
    QByteArray lido;
    char bloco[256];
    for (ssize_t n; (n = ::read(canal[0], bloco, sizeof bloco)) > 0;)
        lido.append(bloco, n);
    ::close(canal[0]);
    int status = 0;
    ::waitpid(filho, &status, 0);
    return QString::fromUtf8(lido);
}

} // namespace testsupport
