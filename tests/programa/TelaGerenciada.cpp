#include "TelaGerenciada.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

extern char** environ;

namespace programatest {

namespace {

// The Xvfb holding the nested server is as large as the largest screen a test gives it (an
// office's 1366 by 768 scaled 150%, and room to spare).
constexpr QSize kAnfitriao(2560, 1600);
// Each server says it is ready, and openbox takes the screen, well within this.
constexpr int kEsperaInicio = 30000;
// A window framed, a screen resized: the X server and openbox answer within this.
constexpr int kEsperaResposta = 5000;
// A frame that stayed put over this many looks, a look apart, is where it stays.
constexpr int kOlhadasParada = 4;
constexpr int kIntervaloOlhada = 50;

struct FimConexao {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using Conexao = std::unique_ptr<xcb_connection_t, FimConexao>;

Conexao conectar(const QString& display)
{
    Conexao c(xcb_connect(display.toLocal8Bit().constData(), nullptr));
    if (xcb_connection_has_error(c.get()))
        return {};
    return c;
}

xcb_window_t raiz(xcb_connection_t* c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

template <typename T> std::unique_ptr<T, decltype(&std::free)> resposta(T* r)
{
    return {r, &std::free};
}

// The window `janela` hangs from (its parent), or none.
xcb_window_t pai(xcb_connection_t* c, xcb_window_t janela)
{
    auto arvore = resposta(xcb_query_tree_reply(c, xcb_query_tree(c, janela), nullptr));
    return arvore ? arvore->parent : xcb_window_t(XCB_WINDOW_NONE);
}

// A window's rectangle in its parent, its border included.
QRect geometria(xcb_connection_t* c, xcb_window_t janela)
{
    auto g = resposta(xcb_get_geometry_reply(c, xcb_get_geometry(c, janela), nullptr));
    if (!g)
        return {};
    return QRect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
}

// Whether the root window of the display carries the window manager's mark.
bool comGerenciador(xcb_connection_t* c)
{
    static const char nome[] = "_NET_SUPPORTING_WM_CHECK";
    auto atomo = resposta(xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof nome - 1, nome), nullptr));
    if (!atomo || atomo->atom == XCB_ATOM_NONE)
        return false;
    auto p = resposta(xcb_get_property_reply(
        c, xcb_get_property(c, 0, raiz(c), atomo->atom, XCB_ATOM_WINDOW, 0, 1), nullptr));
    return p && xcb_get_property_value_length(p.get()) >= 4;
}

} // namespace

TelaGerenciada::TelaGerenciada(QSize tamanho)
{
    if (!m_pasta.isValid()) {
        m_erro = QStringLiteral("cannot make a temporary folder for the X servers' logs");
        return;
    }
    m_erro = iniciar(QStringLiteral("Xvfb"),
                     {QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("%1x%2x24").arg(kAnfitriao.width()).arg(kAnfitriao.height()),
                      QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")},
                     true, &m_anfitriao);
    if (!m_erro.isEmpty())
        return;
    m_erro = iniciar(QStringLiteral("Xephyr"),
                     {QStringLiteral("-resizeable"), QStringLiteral("-no-host-grab"), QStringLiteral("-dpi"),
                      QStringLiteral("96"), QStringLiteral("-screen"),
                      QStringLiteral("%1x%2").arg(tamanho.width()).arg(tamanho.height()),
                      QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")},
                     true, &m_display);
    if (!m_erro.isEmpty())
        return;
    m_erro = iniciar(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")}, false, nullptr);
    if (!m_erro.isEmpty())
        return;
    Conexao c = conectar(m_display);
    const QDeadlineTimer prazo(kEsperaInicio);
    while (c && !comGerenciador(c.get()) && vivo(m_gerenciador) && !prazo.hasExpired())
        ::usleep(20000);
    if (!c || !comGerenciador(c.get())) {
        m_erro = QStringLiteral("openbox did not take the screen %1 within %2 s\n%3")
                     .arg(m_display)
                     .arg(kEsperaInicio / 1000)
                     .arg(log(QStringLiteral("openbox")));
        return;
    }
    qputenv("DISPLAY", m_display.toLocal8Bit());
}

QString TelaGerenciada::log(const QString& nome) const
{
    QFile f(m_pasta.filePath(nome + QStringLiteral(".log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

bool TelaGerenciada::vivo(pid_t pid) const
{
    siginfo_t info{};
    return pid > 0 &&
           !(::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid);
}

QString TelaGerenciada::iniciar(const QString& nome, const QStringList& argumentos, bool comDisplayFd,
                                QString* display)
{
    const QString programa = QStandardPaths::findExecutable(nome);
    if (programa.isEmpty())
        return QStringLiteral("%1 is not installed: the windows are checked under a window manager on X "
                              "servers of the test's own (scripts/deps installs xvfb, xserver-xephyr and "
                              "openbox)")
            .arg(nome);
    // Everything the child needs is made before the fork: between fork and exec a threaded
    // process may only make system calls.
    constexpr int kFdDisplay = 3;
    std::vector<std::string> textos{QFile::encodeName(programa).toStdString()};
    if (comDisplayFd)
        textos.insert(textos.end(), {"-displayfd", std::to_string(kFdDisplay)});
    for (const QString& a : argumentos)
        textos.push_back(a.toStdString());
    std::vector<char*> args;
    for (std::string& t : textos)
        args.push_back(t.data());
    args.push_back(nullptr);
    // Xephyr shows on the Xvfb, openbox manages the Xephyr; openbox reads the system's settings,
    // not those of the user running the tests.
    const QString seuDisplay = nome == u"openbox" ? m_display : m_anfitriao;
    std::vector<std::string> variaveis;
    for (char** v = environ; *v; ++v)
        if (std::strncmp(*v, "DISPLAY=", 8) != 0 && std::strncmp(*v, "XDG_CONFIG_HOME=", 16) != 0)
            variaveis.emplace_back(*v);
    if (!seuDisplay.isEmpty())
        variaveis.push_back("DISPLAY=" + seuDisplay.toStdString());
    variaveis.push_back("XDG_CONFIG_HOME=" + QFile::encodeName(m_pasta.path()).toStdString());
    std::vector<char*> ambiente;
    for (std::string& v : variaveis)
        ambiente.push_back(v.data());
    ambiente.push_back(nullptr);
    const std::string saida =
        QFile::encodeName(m_pasta.filePath(nome + QStringLiteral(".log"))).toStdString();
    int canal[2] = {-1, -1};
    if (comDisplayFd && ::pipe2(canal, O_CLOEXEC) != 0)
        return QStringLiteral("pipe failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    const pid_t pai = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0)
        return QStringLiteral("fork failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    if (pid == 0) {
        // Ended with the test process (a server told so removes its lock and socket).
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != pai)
            ::_exit(127);
        const int log = ::open(saida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (log >= 0) {
            ::dup2(log, STDOUT_FILENO);
            ::dup2(log, STDERR_FILENO);
        }
        if (comDisplayFd)
            ::dup2(canal[1], kFdDisplay);
        ::execve(args[0], args.data(), ambiente.data());
        ::_exit(127);
    }
    if (nome == u"openbox")
        m_gerenciador = pid;
    if (!comDisplayFd)
        return {};
    ::close(canal[1]);
    // The server writes its display's number once clients can connect.
    QByteArray numero;
    const QDeadlineTimer prazo(kEsperaInicio);
    while (!numero.endsWith('\n') && !prazo.hasExpired()) {
        pollfd p{canal[0], POLLIN, 0};
        if (::poll(&p, 1, int(std::max<qint64>(1, prazo.remainingTime()))) <= 0)
            continue;
        char bloco[16];
        const ssize_t lidos = ::read(canal[0], bloco, sizeof bloco);
        if (lidos <= 0)
            break;
        numero.append(bloco, lidos);
    }
    ::close(canal[0]);
    if (!numero.endsWith('\n'))
        return QStringLiteral("%1 did not start within %2 s (%3)\n%4")
            .arg(nome)
            .arg(kEsperaInicio / 1000)
            .arg(vivo(pid) ? QStringLiteral("still running") : QStringLiteral("it ended"))
            .arg(log(nome));
    *display = u':' + QString::fromLatin1(numero.trimmed());
    return {};
}

QSize TelaGerenciada::tamanho() const
{
    Conexao c = conectar(m_display);
    return c ? geometria(c.get(), raiz(c.get())).size() : QSize();
}

bool TelaGerenciada::redimensionar(QSize tamanho)
{
    // The Xephyr shows in the one window of the Xvfb; resized, it resizes its screen.
    Conexao anfitriao = conectar(m_anfitriao);
    if (!anfitriao)
        return false;
    xcb_connection_t* c = anfitriao.get();
    auto arvore = resposta(xcb_query_tree_reply(c, xcb_query_tree(c, raiz(c)), nullptr));
    if (!arvore)
        return false;
    const xcb_window_t* filhas = xcb_query_tree_children(arvore.get());
    for (int i = 0; i < xcb_query_tree_children_length(arvore.get()); ++i) {
        auto atributos =
            resposta(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, filhas[i]), nullptr));
        if (!atributos || atributos->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        const uint32_t valores[] = {uint32_t(tamanho.width()), uint32_t(tamanho.height())};
        xcb_configure_window(c, filhas[i], XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, valores);
    }
    xcb_flush(c);
    if (!QTest::qWaitFor([&] { return this->tamanho() == tamanho; }, kEsperaResposta))
        return false;
    // The Xephyr tells its clients of its output's new size only once asked to look at its
    // outputs again, as a screen settings tool does.
    Conexao nesta = conectar(m_display);
    if (!nesta)
        return false;
    resposta(xcb_randr_get_screen_resources_reply(
        nesta.get(), xcb_randr_get_screen_resources(nesta.get(), raiz(nesta.get())), nullptr));
    return true;
}

QRect TelaGerenciada::moldura(const QWidget& janela) const
{
    Conexao conexao = conectar(m_display);
    if (!conexao)
        return {};
    xcb_connection_t* c = conexao.get();
    // The window manager's frame is the window's ancestor that hangs from the root.
    const xcb_window_t r = raiz(c);
    xcb_window_t w = xcb_window_t(janela.winId());
    for (xcb_window_t p = pai(c, w); p != XCB_WINDOW_NONE && p != r; p = pai(c, w))
        w = p;
    return geometria(c, w);
}

bool TelaGerenciada::esperarMoldura(const QWidget& janela) const
{
    QRect antes;
    int parada = 0;
    const QDeadlineTimer prazo(kEsperaResposta);
    while (!prazo.hasExpired()) {
        QTest::qWait(kIntervaloOlhada);
        Conexao c = conectar(m_display);
        const bool emMoldura = c && pai(c.get(), xcb_window_t(janela.winId())) != raiz(c.get());
        const QRect agora = moldura(janela);
        parada = emMoldura && agora == antes ? parada + 1 : 0;
        antes = agora;
        if (parada >= kOlhadasParada)
            return true;
    }
    return false;
}

} // namespace programatest
