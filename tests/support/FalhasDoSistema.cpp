/*
 * Puts the test program's own definitions of file system calls in front of the C library's. Each
 * asks falhar whether the armed fault applies, then either returns -1 or calls the next
 * definition, found with dlsym(RTLD_NEXT). FalhaArmada arms a Falha for its lifetime through the
 * globals g_falha, g_passos and g_armada. falhar filters calls by name and by folder, counts the
 * matching ones as steps, and at the chosen step kills the process or sets errno.
 */
#include "support/FalhasDoSistema.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>

#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace testsupport {

namespace {

// Stored with release after g_falha and g_passos are set, so a call that loads true with acquire
// sees them; the other two globals have no lock.
std::atomic<bool> g_armada{false};
Falha g_falha;
std::vector<std::string> g_passos;

// Whether the call `nome` gets the fault; counts it as a step when it is one. errno is set for a
// failure.
// `fd` is the open file of the call, or -1 for a call that names a path.
bool falhar(const char* nome, int fd = -1)
{
    if (!g_armada.load(std::memory_order_acquire))
        return false;
    // An empty list lets every name count.
    if (!g_falha.chamadas.empty() &&
        std::find(g_falha.chamadas.begin(), g_falha.chamadas.end(), nome) == g_falha.chamadas.end())
        return false;
    struct stat aberto {};
    // Only fsync passes its descriptor, so with soPastas set every other call has fd -1 and is
    // never counted.
    if (g_falha.soPastas && (fd < 0 || ::fstat(fd, &aberto) != 0 || !S_ISDIR(aberto.st_mode)))
        return false;
    g_passos.emplace_back(nome);
    const int passo = int(g_passos.size());
    // With passo 3, steps 1 and 2 pass and step 3 fails; steps 4 on pass, unless daiEmDiante is
    // set, which fails them too. passo 0 only counts.
    if (g_falha.passo == 0 || passo < g_falha.passo || (passo > g_falha.passo && !g_falha.daiEmDiante))
        return false;
    // SIGKILL cannot be caught, so the process ends before the system call, with no cleanup.
    if (g_falha.erro == 0)
        ::kill(::getpid(), SIGKILL);
    errno = g_falha.erro;
    return true;
}

// The system's own function `nome`.
template <typename Funcao> Funcao real(const char* nome)
{
    // RTLD_NEXT skips this program's own definition, so the wrappers reach the library's function
    // rather than calling themselves.
    return reinterpret_cast<Funcao>(::dlsym(RTLD_NEXT, nome));
}

} // namespace

FalhaArmada::FalhaArmada(Falha falha)
{
    g_falha = std::move(falha);
    g_passos.clear();
    // Leaves room for the first 1024 steps without reallocating.
    g_passos.reserve(1024);
    g_armada.store(true, std::memory_order_release);
}

FalhaArmada::~FalhaArmada()
{
    g_armada.store(false, std::memory_order_release);
}

std::vector<std::string> FalhaArmada::passos() const
{
    return g_passos;
}

} // namespace testsupport

// In front of the system's functions: the program's own definitions are the ones its code and its
// libraries call. Each gives the armed fault its turn, then calls the system's.
extern "C" {

int fchmod(int fd, mode_t modo) __THROW
{
    // Looked up once, at the first call. Every wrapper below follows this pattern, returning -1
    // with errno from falhar without calling the system.
    static const auto sistema = testsupport::real<decltype(&::fchmod)>("fchmod");
    return testsupport::falhar("fchmod") ? -1 : sistema(fd, modo);
}

int fchown(int fd, uid_t dono, gid_t grupo) __THROW
{
    static const auto sistema = testsupport::real<decltype(&::fchown)>("fchown");
    return testsupport::falhar("fchown") ? -1 : sistema(fd, dono, grupo);
}

int stat(const char* caminho, struct stat* dados) __THROW
{
    static const auto sistema = testsupport::real<decltype(&::stat)>("stat");
    return testsupport::falhar("stat") ? -1 : sistema(caminho, dados);
}

int lstat(const char* caminho, struct stat* dados) __THROW
{
    static const auto sistema = testsupport::real<decltype(&::lstat)>("lstat");
    return testsupport::falhar("lstat") ? -1 : sistema(caminho, dados);
}

ssize_t fgetxattr(int fd, const char* nome, void* valor, size_t tamanho) __THROW
{
    static const auto sistema = testsupport::real<decltype(&::fgetxattr)>("fgetxattr");
    return testsupport::falhar("fgetxattr") ? -1 : sistema(fd, nome, valor, tamanho);
}

int fsetxattr(int fd, const char* nome, const void* valor, size_t tamanho, int opcoes) __THROW
{
    static const auto sistema = testsupport::real<decltype(&::fsetxattr)>("fsetxattr");
    return testsupport::falhar("fsetxattr") ? -1 : sistema(fd, nome, valor, tamanho, opcoes);
}

int fremovexattr(int fd, const char* nome) __THROW
{
    static const auto sistema = testsupport::real<decltype(&::fremovexattr)>("fremovexattr");
    return testsupport::falhar("fremovexattr") ? -1 : sistema(fd, nome);
}

ssize_t write(int fd, const void* dados, size_t tamanho)
{
    static const auto sistema = testsupport::real<decltype(&::write)>("write");
    return testsupport::falhar("write") ? -1 : sistema(fd, dados, tamanho);
}

ssize_t pwrite(int fd, const void* dados, size_t tamanho, off_t onde)
{
    static const auto sistema = testsupport::real<decltype(&::pwrite)>("pwrite");
    return testsupport::falhar("pwrite") ? -1 : sistema(fd, dados, tamanho, onde);
}

int fallocate(int fd, int modo, off_t onde, off_t tamanho)
{
    static const auto sistema = testsupport::real<decltype(&::fallocate)>("fallocate");
    return testsupport::falhar("fallocate") ? -1 : sistema(fd, modo, onde, tamanho);
}

int ftruncate(int fd, off_t tamanho) __THROW
{
    static const auto sistema = testsupport::real<decltype(&::ftruncate)>("ftruncate");
    return testsupport::falhar("ftruncate") ? -1 : sistema(fd, tamanho);
}

int fsync(int fd)
{
    static const auto sistema = testsupport::real<decltype(&::fsync)>("fsync");
    // Passes fd, so a fault with soPastas can strike an fsync of a folder while an fsync of a file
    // passes.
    return testsupport::falhar("fsync", fd) ? -1 : sistema(fd);
}

int rename(const char* de, const char* para) __THROW
{
    static const auto sistema = testsupport::real<decltype(&::rename)>("rename");
    return testsupport::falhar("rename") ? -1 : sistema(de, para);
}

int unlink(const char* caminho) __THROW
{
    static const auto sistema = testsupport::real<decltype(&::unlink)>("unlink");
    return testsupport::falhar("unlink") ? -1 : sistema(caminho);
}

int unlinkat(int pasta, const char* caminho, int opcoes) __THROW
{
    static const auto sistema = testsupport::real<decltype(&::unlinkat)>("unlinkat");
    return testsupport::falhar("unlinkat") ? -1 : sistema(pasta, caminho, opcoes);
}

} // extern "C"
