// A run of a game that never ends by itself, stopped once its log shows it
// got where the test needs it and it has run on a while after that, instead
// of at a fixed time limit that must cover a slow start on a loaded machine
// and is waited out in full on a quiet one.
#pragma once
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "e2e/BrantleExe.h"

extern char** environ;

struct StopWhenLogged {
    std::filesystem::path log;  // the run's "-output" file
    std::string text;           // once the log holds it...
    double runOnSeconds = 1;    // ...the run goes on this long (stretched as BrantleSeconds are), then stops
};

// Runs the shell command, whose last step must `exec` the time-limited run
// (`... && exec timeout ...`), so that the stop reaches the limiter, which
// passes it on to the game. The result is the run's exit status, or 124 (as
// a stop at the limit gives) when it was still running when stopped; -1
// when the shell could not be started.
inline int RunStoppedWhenLogged(const std::string& command, const StopWhenLogged& stop)
{
    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return -1;
    const auto runOn = std::chrono::duration<double>(stop.runOnSeconds * BrantleSeconds(1));
    bool seen = false;
    std::chrono::steady_clock::time_point stopAt;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (done < 0) return -1;
        const auto now = std::chrono::steady_clock::now();
        if (!seen) {
            std::ifstream f(stop.log);
            std::stringstream ss;
            ss << f.rdbuf();
            if (ss.str().find(stop.text) != std::string::npos) {
                seen = true;
                stopAt = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(runOn);
            }
        } else if (now >= stopAt) {
            kill(pid, SIGTERM);
            waitpid(pid, &status, 0);
            return 124;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
