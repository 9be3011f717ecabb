// The game, executable and save directories of the run.
#pragma once
#include <string>

// Folder of the game file, ending in '/'. Cached until Runner_FreeGameDirectory.
const std::string& Runner_GetGameDirectory();
void Runner_FreeGameDirectory();
// Full path of the executable. Cached for the process.
const std::string& Runner_GetExecutablePath();
// The save area: "<user data folder>/<project name>/"; empty while the
// project name is. Cached until replaced.
const std::string& Runner_GetSaveDirectory();
void Runner_SetSaveDirectory(const std::string& directory);
