// Starting other programs: always from an argument vector, never through a
// shell, so no text of a script is ever read as shell syntax.
#pragma once
#include <spawn.h>
#include <string>
#include <vector>

// Spawn attributes that give the program the system's default action for
// the signals this process ignores (a broken pipe, the file-size limit): a
// started program must not inherit them.
struct CHostSpawnSignals {
    CHostSpawnSignals();
    ~CHostSpawnSignals();
    CHostSpawnSignals(const CHostSpawnSignals&) = delete;
    CHostSpawnSignals& operator=(const CHostSpawnSignals&) = delete;
    posix_spawnattr_t attributes;
};

// Starts argv[0] (searched on PATH) with the arguments. With wait set, polls
// every 50 ms until the program ends, calling pump (when given) between
// polls. Without it, the program is reaped in the background. False when it
// could not be started.
bool Host_Spawn(const std::vector<std::string>& argv, bool wait, void (*pump)());
// The same, started in that folder (the current one when empty). False, with
// nothing started, when the folder cannot be entered.
bool Host_SpawnIn(const std::vector<std::string>& argv, const std::string& folder, bool wait, void (*pump)());
