// An Ogg Vorbis stream read from bytes in memory, for tests that decode
// clips out of the packed archive.
#pragma once
#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

// The names live apart from the runner's own reader of memory streams.
namespace ogg_memory {

struct Bytes {
    const uint8_t* data;
    size_t size, at;
};

inline size_t ReadBytes(void* out, size_t size, size_t count, void* source)
{
    Bytes* m = static_cast<Bytes*>(source);
    const size_t n = std::min(size * count, m->size - m->at);
    std::memcpy(out, m->data + m->at, n);
    m->at += n;
    return size ? n / size : 0;
}

inline int SeekBytes(void* source, ogg_int64_t offset, int origin)
{
    Bytes* m = static_cast<Bytes*>(source);
    const int64_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? int64_t(m->at) : int64_t(m->size);
    const int64_t to = base + offset;
    if (to < 0 || to > int64_t(m->size)) return -1;
    m->at = size_t(to);
    return 0;
}

inline long TellBytes(void* source) { return long(static_cast<Bytes*>(source)->at); }

inline ov_callbacks BytesCallbacks() { return ov_callbacks{ReadBytes, SeekBytes, nullptr, TellBytes}; }

} // namespace ogg_memory
