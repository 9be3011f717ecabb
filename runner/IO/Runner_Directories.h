// The game, executable and save directories of the run.
#pragma once
#include <string>

// Folder of the game file, ending in '/'. Cached until Runner_FreeGameDirectory.
const std::string& Runner_GetGameDirectory();
void Runner_FreeGameDirectory();
// Full path of the executable. Cached for the process.
const std::string& Runner_GetExecutablePath();
// The project name made one folder name: separators and control characters
// become '_', and a name of dots only becomes as many '_'.
std::string Runner_SafeFolderName(const std::string& name);
// The save area: "<user data folder>/<safe project name>/"; empty while the
// project name is. Without a usable home folder, "<temp>/brantle-<uid>" stands
// in for the user data folder. Cached until replaced.
const std::string& Runner_GetSaveDirectory();
void Runner_SetSaveDirectory(const std::string& directory);
