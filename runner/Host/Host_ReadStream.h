// A file opened for reading piece by piece (streamed sounds).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class IHostReadStream {
public:
    virtual ~IHostReadStream() = default;
    // Bytes read (0 at the end or on failure).
    virtual size_t Read(void* destination, size_t bytes) = 0;
    // Origin 0 start, 1 current, 2 end; 0 on success, -1 on failure.
    virtual int Seek(int64_t offset, int origin) = 0;
    virtual int64_t Tell() = 0;
};

// Null when the file cannot be opened.
IHostReadStream* Host_OpenReadStream(const std::string& path);
