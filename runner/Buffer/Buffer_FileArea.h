// Buffer files in the save and bundle areas. A written name goes through the
// file areas' write mapping, as every saved script file does; a read name
// must also be relative to the area (no root, no ".." part).
#pragma once
#include <cstddef>
#include <string>

bool BufferFile_IsSafeName(const char* name);
// The save-area path of a name; empty for a refused one.
std::string BufferFile_SavePath(const char* name);
// Writes the whole file in the save area, creating its folders; false for a
// refused name or a failed write.
bool BufferFile_WriteSave(const char* name, const void* data, size_t size);
// The file from the save area when it is there, else from the bundle area,
// in a memory-manager block; null when refused or found in neither.
void* BufferFile_Read(const char* name, size_t* length);
bool BufferFile_InBundle(const char* name);

// Folders named by the "temprloc" group option. They are kept, but they never
// widen where a buffer may be written: that stays inside the save area.
void BufferFile_AddUserSaveFolder(const char* folder);
