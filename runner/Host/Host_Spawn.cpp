#include "Host/Host_Spawn.h"

#include <cerrno>
#include <chrono>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// Waits for the child to end, pumping between polls when asked.
bool Reap(pid_t pid, bool block, void (*pump)())
{
    int status = 0;
    for (;;) {
        const pid_t r = waitpid(pid, &status, block && pump ? WNOHANG : 0);
        if (r == pid) break;
        if (r < 0 && errno != EINTR) return false;
        if (r == 0) {
            pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    return true;
}

} // namespace

bool Host_Spawn(const std::vector<std::string>& argv, bool wait, void (*pump)())
{
    if (argv.empty() || argv[0].empty()) return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    if (wait) return Reap(pid, true, pump);
    std::thread([pid] { Reap(pid, true, nullptr); }).detach();
    return true;
}
