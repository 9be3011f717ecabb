// The open-file dialog that asks for a game file when none was found.
#pragma once
#include <string>

// The chosen path, or empty when the dialog was cancelled or is unavailable.
std::string Runner_AskForGameFile();
