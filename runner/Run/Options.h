// The runner's sections of the options file: [DEFAULT] and [Windows].
#pragma once
#include <cstdint>

class IniFile;

// Orientations, Debug and Trace.
void Options_ReadDefaultSection(IniFile* options);
// The orientations the [DEFAULT] section allowed (0 for each when none was read).
void Options_GetOrientations(int& landscape, int& portrait, int& landscapeFlipped, int& portraitFlipped);
// Locks the screen orientation: 0 or less allows the orientations the
// options file allowed, anything else the current one (always landscape
// here) alone.
void Options_LockOrientation(int32_t which);
// Texture creation, vertex buffers, sync method and sleep margin.
void Options_ReadWindowsSection(IniFile* options);

