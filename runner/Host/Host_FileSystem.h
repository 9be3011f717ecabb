// File-system services of the file areas: path kinds and attributes,
// deleting, folder trees, whole-file writes that never leave half a file,
// and stdio streams opened by path.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

enum class HostPathKind { None, File, Directory, Other };

// What the path names (symbolic links followed).
HostPathKind Host_PathKind(const std::string& path);

// The absolute, "."/".."-free path with its deepest existing part resolved
// to where it really is (every symbolic link on the way followed); the part
// that does not exist yet is appended as written. Empty when the path cannot
// be resolved, as when it runs through a link that leads nowhere: whatever
// was written through such a link would land where the link says.
std::string Host_ResolvePath(const std::string& path);

// Attribute bits of a path as scripts see them.
enum : int {
    HOST_ATTR_READONLY = 1,
    HOST_ATTR_HIDDEN = 2,
    HOST_ATTR_SYSTEM = 4,
    HOST_ATTR_DIRECTORY = 16,
};
// 0 when the path does not exist.
int Host_PathAttributes(const std::string& path);

// Deletes one file (not a folder); true on success.
bool Host_RemoveFile(const std::string& path);
// Deletes a folder and everything in it. Symbolic links inside are removed
// as links; what they point to is never touched. True when all went.
bool Host_RemoveTree(const std::string& path);
// Writes the bytes to a temporary file beside the path and renames it over
// the path, so an interrupted write never leaves a partial file.
bool Host_WriteFileAtomic(const std::string& path, const void* data, size_t length);
// Why the calling thread's last Host_WriteFileAtomic failed ("No space left
// on device", ...); empty after a success.
const std::string& Host_LastWriteError();
// A stdio stream over the path, or null.
FILE* Host_OpenFile(const std::string& path, const char* mode);
