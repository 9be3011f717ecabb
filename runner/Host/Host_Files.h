// File-system services used by the shell: listing, folders, moves.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct HostDirEntry {
    std::string name;
    bool directory = false;
    bool readOnly = false;   // no write permission for the owner
    bool hidden = false;     // name starts with '.'
    bool system = false;     // neither a regular file nor a folder
};

bool Host_ListDirectory(const std::string& path, std::vector<HostDirEntry>& out);
bool Host_MakeDirectory(const std::string& path);
bool Host_MoveFile(const std::string& from, const std::string& to);
bool Host_FileExists(const std::string& path);
// Reads a whole file; false when it cannot be opened or read.
bool Host_ReadFile(const std::string& path, std::vector<uint8_t>& out);
// The size of a regular file; -1 when the path names none.
int64_t Host_FileSize(const std::string& path);
// Reads up to capacity bytes of a file into the caller's block; *length
// gets the count read. False when it cannot be opened or read.
bool Host_ReadFileInto(const std::string& path, void* block, size_t capacity, size_t* length);
// Reads at most limit bytes of a file; *cut tells whether more followed.
bool Host_ReadFileUpTo(const std::string& path, size_t limit, std::vector<uint8_t>& out, bool* cut);
