#include "Sound/Ogg_Links.h"

#include <ogg/ogg.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr long kReadBytes = 4096;

// The offset of every page that begins a link after the first: a page that
// begins a logical stream (BOS) after a page of the link before it.
std::vector<int64_t> LaterLinkStarts(void* source, const ov_callbacks& callbacks)
{
    std::vector<int64_t> starts;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    int64_t at = 0;  // the stream offset of the first byte the sync has not given back
    bool linkHasData = false;
    for (;;) {
        ogg_page page;
        const long n = ogg_sync_pageseek(&sync, &page);
        if (n > 0) {
            if (ogg_page_bos(&page)) {
                if (linkHasData) starts.push_back(at);
                linkHasData = false;
            } else {
                linkHasData = true;
            }
            at += n;
            continue;
        }
        if (n < 0) {
            at += -n;
            continue;
        }
        char* buffer = ogg_sync_buffer(&sync, kReadBytes);
        const size_t got = buffer ? callbacks.read_func(buffer, 1, size_t(kReadBytes), source) : 0;
        if (got == 0) break;
        ogg_sync_wrote(&sync, long(got));
    }
    ogg_sync_clear(&sync);
    return starts;
}

} // namespace

int OggLinks_CheckLater(void* source, const ov_callbacks& callbacks)
{
    // A stream that cannot seek is read one link at a time as it plays.
    if (!callbacks.seek_func || callbacks.seek_func(source, 0, SEEK_SET) != 0) return 0;
    const std::vector<int64_t> starts = LaterLinkStarts(source, callbacks);
    int result = 0;
    for (int64_t start : starts) {
        if (callbacks.seek_func(source, start, SEEK_SET) != 0) break;
        // Forward only: the decoder reads this link's headers and nothing else.
        const ov_callbacks forward = {callbacks.read_func, nullptr, nullptr, nullptr};
        OggVorbis_File file;
        result = ov_open_callbacks(source, &file, nullptr, 0, forward);
        ov_clear(&file);
        if (result != 0) break;
    }
    callbacks.seek_func(source, 0, SEEK_SET);
    return result;
}
