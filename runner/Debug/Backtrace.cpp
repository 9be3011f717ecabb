/*
 * Formats the host's captured stack addresses as one line of text per frame, then hands out a
 * malloc copy, because the caller releases it with free().
 */
#include "Debug/Backtrace.h"

#include <cstdlib>
#include <cstring>

#include "Host/Host_Backtrace.h"
#include "Platform/StringBuilder.h"

namespace {
constexpr int kMaxFrames = 100;
constexpr size_t kMaxNameLength = 255;
} // namespace

char* Debug_CaptureBacktrace()
{
    void* frames[kMaxFrames];
    int count = Host_CaptureBacktrace(frames, kMaxFrames);
    if (count <= 0) return nullptr;

    StringBuilder sb{};
    HostSymbol symbol;
    // Frame 0 is the capture routine itself.
    for (int i = 1; i < count; ++i) {
        Host_LookupSymbol(frames[i], symbol);
        if (symbol.name.size() > kMaxNameLength) symbol.name.resize(kMaxNameLength);
        // Numbers run down to 0 at the outermost frame: with count 5, frames 1 to 4 print as 3 to
        // 0. Only the low 32 address bits are shown.
        sb.AppendF("%i: %s - 0x%0X\r\n", count - i - 1, symbol.name.c_str(),
                   unsigned(symbol.address & 0xFFFFFFFFu));
    }
    char* result = nullptr;
    if (sb.text) {
        result = static_cast<char*>(std::malloc(size_t(sb.length) + 1));
        if (!result) std::abort();
        std::memcpy(result, sb.text, size_t(sb.length) + 1);
    }
    sb.Free();
    return result;
}
