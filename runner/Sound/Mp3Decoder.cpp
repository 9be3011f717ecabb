/*
 * Decodes a whole MP3 held in memory through libmpg123. The decoder is pinned to signed 16-bit
 * stereo, given all the bytes in one feed, then read block by block into the output until the data
 * ends, the size cap is reached or the rate changes. Failures go through one helper that clears
 * the output, so a false result never carries samples.
 */
#include "Sound/Mp3Decoder.h"

#include <climits>
#include <cstring>

#include "Host/Host_Mpg123.h"

namespace {

// Deletes the decoder on every way out of the decode; api must be set before h, since the
// destructor calls through it.
struct CHandle {
    const HostMpg123Api* api = nullptr;
    mpg123_handle* h = nullptr;
    ~CHandle()
    {
        if (h) api->destroy(h);
    }
};

// Every rate the decoder knows, signed 16-bit, as stereo.
bool AllowStereo16(const HostMpg123Api* api, mpg123_handle* h)
{
    // Formats are cleared first so that the list holds nothing but the ones added below, which is
    // what lets the reader count on 4 bytes per frame.
    if (api->format_none(h) != MPG123_OK) return false;
    const long* rates = nullptr;
    size_t count = 0;
    api->rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        if (api->format(h, rates[i], MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK) return false;
    return true;
}

} // namespace

bool Mp3_Decode(const uint8_t* data, size_t size, Mp3Pcm* out, std::string* error)
{
    out->samples.clear();
    out->rate = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        out->samples.clear();
        out->rate = 0;
        return false;
    };
    if (!data || size == 0) return fail("the file is empty");
    if (size > size_t(LONG_MAX)) return fail("the file is too large");
    const HostMpg123Api* api = Host_Mpg123();
    if (!api) return fail("the MP3 decoder library (libmpg123) cannot be loaded");
    // Runs once for the process, and the outcome is kept: a failed start is not tried again.
    static const bool initialised = api->init() == MPG123_OK;
    if (!initialised) return fail("the decoder could not start");

    CHandle handle;
    handle.api = api;
    int code = MPG123_OK;
    handle.h = api->create(nullptr, &code);
    if (!handle.h) return fail(api->plain_strerror(code));
    // Quiet: the decoder's own complaints about damaged frames go nowhere.
    api->param(handle.h, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    if (!AllowStereo16(api, handle.h) || api->open_feed(handle.h) != MPG123_OK) return fail(api->strerror(handle.h));
    if (api->feed(handle.h, data, size) != MPG123_OK) return fail(api->strerror(handle.h));

    unsigned char block[16384];
    for (;;) {
        size_t done = 0;
        code = api->read(handle.h, block, sizeof block, &done);
        if (code == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0, encoding = 0;
            api->getformat(handle.h, &rate, &channels, &encoding);
            // A rate change inside one file is not followed: the piece ends there.
            if (out->rate != 0 && rate != out->rate) break;
            out->rate = int32_t(rate);
        }
        if (done > 0) {
            const size_t have = out->samples.size() * sizeof(int16_t);
            if (have + done > kMp3MaxPcmBytes) done = kMp3MaxPcmBytes - have;
            // The cap may cut anywhere, so whole left and right pairs are kept: 4,098 bytes become
            // 4,096.
            done -= done % (2 * sizeof(int16_t));
            const size_t at = out->samples.size();
            out->samples.resize(at + done / sizeof(int16_t));
            std::memcpy(out->samples.data() + at, block, done);
            if (out->samples.size() * sizeof(int16_t) >= kMp3MaxPcmBytes) break;
        }
        // All input was fed at once, so a wish for more is the normal end of the file.
        if (code == MPG123_DONE || code == MPG123_NEED_MORE) break;
        if (code != MPG123_OK && code != MPG123_NEW_FORMAT) {
            // A damaged frame after good ones: keep what was decoded.
            if (out->samples.empty()) return fail(api->strerror(handle.h));
            break;
        }
    }
    if (out->samples.empty() || out->rate <= 0) return fail("no audio frames found");
    return true;
}
