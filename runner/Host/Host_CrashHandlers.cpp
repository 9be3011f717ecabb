// Fatal-signal handlers: report once through the caller's callback, dump a
// native backtrace to stderr and leave with exit code 1.
#include "Host/Host_Process.h"

#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "Host/Host_Backtrace.h"

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kAltStackSize = 64 * 1024;

// The crash callback, whether a crash is being handled, and the signal stack.
struct CrashState {
    std::atomic<void (*)(int, void*)> onCrash{nullptr};
    std::atomic<bool> crashing{false};
    // Held so that leak checkers see the signal stack as in use. Nothing reads
    // it, so without volatile the compiler drops the store and the stack looks
    // leaked at exit.
    void* volatile altStack = nullptr;
};

CrashState s_crash;
thread_local bool t_inHandler = false;

void WriteStderr(const char* text)
{
    size_t len = 0;
    while (text[len]) ++len;
    ssize_t ignored = write(STDERR_FILENO, text, len);
    (void)ignored;
}

void OnFatalSignal(int sig, siginfo_t* info, void*)
{
    // A fault inside the handler itself: leave at once.
    if (t_inHandler) _exit(1);
    t_inHandler = true;
    // Another thread is already reporting; let it finish and end the process.
    if (s_crash.crashing.exchange(true)) {
        for (;;) pause();
    }
    if (auto cb = s_crash.onCrash.load()) cb(sig, info ? info->si_addr : nullptr);

    // From this function out (the capture's own frame left out).
    void* frames[65];
    int count = Host_CaptureBacktrace(frames, 65);
    WriteStderr("Native backtrace:\n");
    if (count > 1) backtrace_symbols_fd(frames + 1, count - 1, STDERR_FILENO);
    _exit(1);
}

} // namespace

void Host_InstallCrashHandlers(void (*onCrash)(int signal, void* address))
{
    s_crash.onCrash = onCrash;

    // The stack of the installing thread can be the one that overflowed, so
    // the handler runs on a stack of its own (kept for the life of the
    // process). A big enough one already set for this thread is kept.
    stack_t current{};
    if (sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) != 0 ||
        current.ss_size < kAltStackSize) {
        if (void* mem = std::malloc(kAltStackSize)) {
            stack_t ss{};
            ss.ss_sp = mem;
            ss.ss_size = kAltStackSize;
            if (sigaltstack(&ss, nullptr) != 0)
                std::free(mem);
            else
                s_crash.altStack = mem;
        }
    }

    struct sigaction sa{};
    sa.sa_sigaction = OnFatalSignal;
    // NODEFER: a fault inside the callback comes back here (and leaves at
    // once) instead of being held blocked, which would let the kernel kill us.
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&sa.sa_mask);
    for (int sig : kFatalSignals) sigaction(sig, &sa, nullptr);
}
