// The two file areas: the bundle area (the game's folder, read only) and the
// save area (the per-user folder of the game).
#pragma once
#include <cstddef>
#include <string>

// Full path of a name in the bundle area; absolute names stay as they are.
std::string LoadSave_MapReadPath(const std::string& name);
// Full path of a name in the save area; absolute names stay as they are.
std::string LoadSave_MapWritePath(const std::string& name);

bool LoadSave_BundleFileExists(const char* name);
bool LoadSave_SaveFileExists(const char* name);
// The whole file in a memory-manager block (one zero byte after the end),
// or null; the length goes to *length.
void* LoadSave_ReadBundleFile(const char* name, size_t* length);
void* LoadSave_ReadSaveFile(const char* name, size_t* length);

// The file-area module is told that the options file was read.
void FileArea_OptionsLoaded();
