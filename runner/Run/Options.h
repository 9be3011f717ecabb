// The runner's sections of the options file: [DEFAULT] and [Windows].
#pragma once

class IniFile;

// Orientations, Debug and Trace.
void Options_ReadDefaultSection(IniFile* options);
// Texture creation, vertex buffers, sync method and sleep margin.
void Options_ReadWindowsSection(IniFile* options);

// Set by "CreateTexturesOnDemand".
extern bool g_CreateTexturesOnDemand;
