/*
 * Replaces getaddrinfo so that look-ups of one chosen name are counted and sleep a set delay
 * before the next definition in the lookup order answers them. The constructor sets the name and
 * delay and zeroes the count under the mutex. The destructor clears the name and delay but leaves
 * the count.
 */
#include "support/NomesLentos.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include <dlfcn.h>
#include <netdb.h>

namespace {

std::mutex g_mutex;
QByteArray g_host;
std::chrono::milliseconds g_delay{0};
std::atomic<int> g_count{0};

using GetAddrInfo = int (*)(const char*, const char*, const addrinfo*, addrinfo**);

GetAddrInfo systems()
{
    // Resolved once through RTLD_NEXT, which gives the definition that follows this one.
    static const auto real = reinterpret_cast<GetAddrInfo>(::dlsym(RTLD_NEXT, "getaddrinfo"));
    return real;
}

} // namespace

// The process's getaddrinfo: this executable's definition comes before the C library's for every
// library it loads (the Firebird client's look-ups included).
extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** result)
{
    // The delay is copied under the lock and slept outside it, so concurrent look-ups do not queue
    // behind one another's sleep.
    std::chrono::milliseconds delay{0};
    if (node) {
        std::lock_guard lock(g_mutex);
        if (!g_host.isEmpty() && std::strcmp(node, g_host.constData()) == 0) {
            ++g_count;
            delay = g_delay;
        }
    }
    if (delay.count() > 0)
        std::this_thread::sleep_for(delay);
    return systems()(node, service, hints, result);
}

namespace testsupport {

NomesLentos::NomesLentos(const QByteArray& host, std::chrono::milliseconds delay)
{
    std::lock_guard lock(g_mutex);
    g_host = host;
    g_delay = delay;
    g_count = 0;
}

NomesLentos::~NomesLentos()
{
    std::lock_guard lock(g_mutex);
    g_host.clear();
    g_delay = std::chrono::milliseconds(0);
}

int NomesLentos::count() const
{
    return g_count.load();
}

} // namespace testsupport
