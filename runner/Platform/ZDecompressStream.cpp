// Inflating length-prefixed zlib blocks held in memory streams.
#include <zlib.h>

#include <cstddef>
#include <cstdint>

#include "Debug/Console.h"
#include "Platform/MemoryManager.h"
#include "Platform/MemoryStream.h"

namespace {
constexpr int kChunk = 16384;

voidpf ZAlloc(voidpf, uInt items, uInt size)
{
    // Multiplied in 64 bits, since the product of two uInt values can wrap in 32 and ask for too
    // small a block.
    uint64_t bytes = (uint64_t)items * size;
    if (bytes == 0 || bytes > 0x7FFFFFFF) return Z_NULL;
    return MemoryManager_Alloc((size_t)bytes, __FILE__, __LINE__, true);
}

void ZFree(voidpf, voidpf block)
{
    MemoryManager_Free(block);
}

// Inflates the rest of `source` into `destination`: 0 when the zlib stream
// ended, else a zlib error (the data error for a block that stops early).
int InflateStream(MemoryStream& source, MemoryStream& destination)
{
    z_stream zs{};
    zs.zalloc = ZAlloc;
    zs.zfree = ZFree;
    zs.opaque = Z_NULL;
    int ret = inflateInit(&zs);
    if (ret != Z_OK) return ret;

    unsigned char in[kChunk];
    unsigned char out[kChunk];
    do {
        int64_t got = source.Read(in, kChunk);
        // Input that runs out before the zlib end marker leaves ret short of Z_STREAM_END, which
        // becomes the data error below; an empty source ends this way too.
        if (got <= 0) break;
        zs.avail_in = (uInt)got;
        zs.next_in = in;
        // A full output buffer may mean that zlib holds more, so inflate is called again. If
        // nothing was left it reports Z_BUF_ERROR with no output, which only ends this inner loop.
        do {
            zs.avail_out = kChunk;
            zs.next_out = out;
            ret = inflate(&zs, Z_NO_FLUSH);
            // No preset dictionary is supplied, so a stream that asks for one counts as damaged.
            if (ret == Z_NEED_DICT) ret = Z_DATA_ERROR;
            if (ret == Z_DATA_ERROR || ret == Z_MEM_ERROR || ret == Z_STREAM_ERROR) {
                inflateEnd(&zs);
                return ret;
            }
            int64_t have = kChunk - (int64_t)zs.avail_out;
            if (have > 0 && destination.Write(out, have) != have) {
                inflateEnd(&zs);
                return Z_ERRNO;
            }
        } while (zs.avail_out == 0);
    } while (ret != Z_STREAM_END);
    inflateEnd(&zs);
    return ret == Z_STREAM_END ? Z_OK : Z_DATA_ERROR;
}
} // namespace

// Reads a 32-bit length, then inflates that many bytes as one zlib block. The caller owns the
// returned stream, which is null when inflating fails.
MemoryStream* ZDecompressStream(MemoryStream* stream)
{
    if (!stream) return nullptr;
    uint32_t n = (uint32_t)stream->ReadInt32();
    auto* block = new MemoryStream(0);
    block->CopyFrom(stream, n, n != 0);
    DebugConsoleOutput("ZDecompressStream %d\n", (int)n);

    auto* result = new MemoryStream(0);
    block->SetPosition(0);
    if (InflateStream(*block, *result) != Z_OK) {
        delete result;
        result = nullptr;
    }
    DebugConsoleOutput("Done ZDecompressStream\n");
    delete block;
    if (result) result->SetPosition(0);
    return result;
}
