// Process-wide state of the runner's spine: the argument vector of the pass,
// the game file, the game-change and first-run flags and the main thread.
#pragma once
#include <string>
#include <vector>

// Words of the command line of the current pass; the first is the program.
// A game change replaces it with a vector it builds itself.
const std::vector<std::string>& Runner_Arguments();
// Game file path; empty when none.
const std::string& Runner_GameFilePath();
// Set by a prepared game change: the outer loop runs another pass.
bool Runner_GameChangePending();
// True until the end of the first pass.
bool Runner_IsFirstRun();

void Runner_SetArguments(std::vector<std::string> arguments);
void Runner_SetGameFilePath(const std::string& path);
// A game change asks for another pass with the arguments it built.
void Runner_QueueGameChange(std::vector<std::string> arguments);
// A pass starts with no game change pending.
void Runner_ClearGameChange();
void Runner_EndFirstRun();

// The process's exit status: 0 unless the game of the last pass could not be
// loaded or prepared. Each pass starts at 0.
void Runner_SetExitCode(int code);
int Runner_ExitCode();

// Records the calling thread as the one that owns the window and its messages.
void Runner_SetMainThread();
bool Runner_OnMainThread();

bool Runner_IsHeadless();
