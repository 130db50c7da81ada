/*
 * Runs a write in a forked child under RLIMIT_FSIZE with SIGXFSZ ignored, so the limit binds only
 * the child, and returns its report.
 */
#include "support/LimiteDeArquivo.h"

#include <csignal>

#include <sys/resource.h>

#include "support/ProcessoFilho.h"

namespace testsupport {

QString comLimiteDeTamanho(long limite, const std::function<QString()>& escrita)
{
    ProcessoFilho filho([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit r{rlim_t(limite), rlim_t(limite)};
        ::setrlimit(RLIMIT_FSIZE, &r);
        return escrita();
    });
    return filho.pronto();
}

} // namespace testsupport
