// Files and folders by full path, without any area mapping.
#pragma once
#include <cstdio>
#include <string>

// A stdio stream over a UTF-8 path and mode.
FILE* File_OpenUtf8(const std::string& path, const char* mode);
std::string File_GetCurrentDirectory();
// True for a regular file (not a folder or device).
bool File_Exists(const std::string& path);
bool File_DirectoryExists(const std::string& path);
bool File_CreateDirectory(const std::string& path);
// Creates the folder and its missing parents, outermost first; true when it
// exists afterwards. Stops at the first folder it cannot create.
bool File_CreateDirectoryTree(const std::string& path);
// Creates the folder that is to hold the file; nothing for a bare name.
void File_CreateDirectoryOf(const std::string& path);
