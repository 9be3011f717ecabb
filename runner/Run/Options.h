// The runner's sections of the options file: [DEFAULT] and [Windows].
#pragma once

class IniFile;

// Orientations, Debug and Trace.
void Options_ReadDefaultSection(IniFile* options);
// The orientations the [DEFAULT] section allowed (0 for each when none was read).
void Options_GetOrientations(int& landscape, int& portrait, int& landscapeFlipped, int& portraitFlipped);
// Texture creation, vertex buffers, sync method and sleep margin.
void Options_ReadWindowsSection(IniFile* options);

