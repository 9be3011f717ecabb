/*
 * Starts programs through posix_spawnp, then either waits for the end in Reap or leaves that to a
 * detached thread. The exit status is dropped, so true says nothing about whether the program
 * succeeded.
 */
#include "Host/Host_Spawn.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <spawn.h>
#include <sys/stat.h>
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
        // With a pump, WNOHANG returns 0 while the child runs, which gives the loop its turns.
        // Without one the call blocks and never returns 0, so a null pump is not called.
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

CHostSpawnSignals::CHostSpawnSignals()
{
    // Ignored signals stay ignored across exec, so they are named here; the flag makes the set
    // take effect.
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
}

CHostSpawnSignals::~CHostSpawnSignals()
{
    posix_spawnattr_destroy(&attributes);
}

bool Host_Spawn(const std::vector<std::string>& argv, bool wait, void (*pump)())
{
    return Host_SpawnIn(argv, std::string(), wait, pump);
}

bool Host_SpawnIn(const std::vector<std::string>& argv, const std::string& folder, bool wait, void (*pump)())
{
    if (argv.empty() || argv[0].empty()) return false;
    // The child would fail its chdir only after the fork; a folder that is
    // not there is refused up front so that the call reports it.
    struct stat st{};
    if (!folder.empty() && (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // These pointers borrow argv's strings, which must outlive the spawn call.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    const CHostSpawnSignals signals;
    const int rc = posix_spawnp(&pid, args[0], &actions, &signals.attributes, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    if (wait) return Reap(pid, true, pump);
    // Without this wait the ended child would stay a zombie.
    std::thread([pid] { Reap(pid, true, nullptr); }).detach();
    return true;
}
