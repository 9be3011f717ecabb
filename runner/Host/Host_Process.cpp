#include "Host/Host_Process.h"

#include "Host/Host_Http.h"

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>

std::string Host_ExecutablePath()
{
    char buf[PATH_MAX + 1];
    ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
    if (n <= 0) return std::string();
    return std::string(buf, size_t(n));
}

std::string Host_GetEnv(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string Host_GetWorkingDirectory()
{
    char buf[PATH_MAX + 1];
    if (!getcwd(buf, sizeof buf)) return std::string();
    return std::string(buf);
}

std::string Host_GetFullPath(const std::string& path)
{
    if (path.empty()) return path;
    std::string full = path[0] == '/' ? path : Host_GetWorkingDirectory() + "/" + path;
    // Fold "." and ".." parts without touching the file system.
    std::string out;
    size_t i = 0;
    while (i <= full.size()) {
        size_t j = full.find('/', i);
        if (j == std::string::npos) j = full.size();
        std::string part = full.substr(i, j - i);
        if (part == "..") {
            size_t cut = out.rfind('/');
            out.resize(cut == std::string::npos ? 0 : cut);
        } else if (!part.empty() && part != ".") {
            out += "/" + part;
        }
        i = j + 1;
    }
    return out.empty() ? "/" : out;
}

std::string Host_UserDataFolder(bool config)
{
    // Only an absolute folder counts: a relative one would move with the
    // working directory and split the user's files between two places.
    std::string v = Host_GetEnv(config ? "XDG_CONFIG_HOME" : "XDG_DATA_HOME");
    if (!v.empty() && v[0] == '/') return v;
    std::string home = Host_GetEnv("HOME");
    if (home.empty() || home[0] != '/') return std::string();
    return home + (config ? "/.config" : "/.local/share");
}

unsigned Host_UserId()
{
    return unsigned(getuid());
}

void Host_IgnoreFileSizeSignal()
{
    // Past a file-size limit a write then fails with EFBIG, which the writers
    // handle like a full disk, instead of the signal ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
}

void Host_IgnoreBrokenPipeSignal()
{
    std::signal(SIGPIPE, SIG_IGN);
}

namespace {

// How the process ends: the hook run once before it goes, the source of the
// line said on a failure, and whether an error line was already written.
struct ProcessExit_State {
    void (*hook)() = nullptr;
    std::string (*reason)() = nullptr;
    bool errorLineWritten = false;
};

ProcessExit_State s_exit;

} // namespace

void Host_SetExitHook(void (*hook)())
{
    s_exit.hook = hook;
}

void Host_SetExitReason(std::string (*reason)())
{
    s_exit.reason = reason;
}

void Host_NoteErrorLine()
{
    s_exit.errorLineWritten = true;
}

void Host_SayWhyOnFailure(int code)
{
    if (code == 0 || s_exit.errorLineWritten) return;
    s_exit.errorLineWritten = true;
    std::string reason = s_exit.reason ? s_exit.reason() : std::string();
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
    if (reason.empty())
        std::fprintf(stderr, "The run ended with exit code %d.\n", code);
    else
        std::fprintf(stderr, "The run ended with exit code %d: %s\n", code, reason.c_str());
    std::fflush(stderr);
}

void Host_Exit(int code)
{
    // Once: an exit from inside the hook goes straight on.
    if (void (*hook)() = s_exit.hook) {
        s_exit.hook = nullptr;
        hook();
    }
    Host_SayWhyOnFailure(code);
    std::fflush(nullptr);
    // A worker thread may still be inside the HTTP or TLS library, whose
    // exit handlers would tear its state down under it: leave without them.
    if (Host_HttpLibraryInUse()) _exit(code);
    std::exit(code);
}

namespace {

bool RegisterBarrier()
{
    const long supported = syscall(SYS_membarrier, MEMBARRIER_CMD_QUERY, 0, 0);
    if (supported < 0 || !(supported & MEMBARRIER_CMD_PRIVATE_EXPEDITED) ||
        !(supported & MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED))
        return false;
    return syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
}

} // namespace

bool Host_ProcessBarrierReady()
{
    static const bool ready = RegisterBarrier();
    return ready;
}

// Registered while the process has one thread: registering later waits for
// the scheduler to pass through every processor (tens of milliseconds here).
namespace {
[[maybe_unused]] const bool g_readyAtStart = Host_ProcessBarrierReady();
} // namespace

void Host_ProcessBarrier()
{
    syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0);
}
