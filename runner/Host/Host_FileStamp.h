// What tells one state of a file from another without reading it: its
// device and inode, its size, and when its content and its record last
// changed. A file replaced or written again gets a different stamp.
#pragma once
#include <cstdint>
#include <string>

struct HostFileStamp {
    uint64_t device = 0, inode = 0;
    int64_t size = -1;
    int64_t contentSeconds = 0, contentNanoseconds = 0;
    int64_t recordSeconds = 0, recordNanoseconds = 0;
    bool operator==(const HostFileStamp&) const = default;
};

// False when the path names no regular file.
bool Host_FileStampOf(const std::string& path, HostFileStamp* out);
