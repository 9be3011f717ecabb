#include "Sound/Mp3Decoder.h"

#include <mpg123.h>

#include <climits>
#include <cstring>

namespace {

struct CHandle {
    mpg123_handle* h = nullptr;
    ~CHandle()
    {
        if (h) mpg123_delete(h);
    }
};

// Every rate the decoder knows, signed 16-bit, as stereo.
bool AllowStereo16(mpg123_handle* h)
{
    if (mpg123_format_none(h) != MPG123_OK) return false;
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        if (mpg123_format(h, rates[i], MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK) return false;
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
    static const bool initialised = mpg123_init() == MPG123_OK;
    if (!initialised) return fail("the decoder could not start");

    CHandle handle;
    int code = MPG123_OK;
    handle.h = mpg123_new(nullptr, &code);
    if (!handle.h) return fail(mpg123_plain_strerror(code));
    // Quiet: the decoder's own complaints about damaged frames go nowhere.
    mpg123_param(handle.h, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    if (!AllowStereo16(handle.h) || mpg123_open_feed(handle.h) != MPG123_OK) return fail(mpg123_strerror(handle.h));
    if (mpg123_feed(handle.h, data, size) != MPG123_OK) return fail(mpg123_strerror(handle.h));

    unsigned char block[16384];
    for (;;) {
        size_t done = 0;
        code = mpg123_read(handle.h, block, sizeof block, &done);
        if (code == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(handle.h, &rate, &channels, &encoding);
            // A rate change inside one file is not followed: the piece ends there.
            if (out->rate != 0 && rate != out->rate) break;
            out->rate = int32_t(rate);
        }
        if (done > 0) {
            const size_t have = out->samples.size() * sizeof(int16_t);
            if (have + done > kMp3MaxPcmBytes) done = kMp3MaxPcmBytes - have;
            done -= done % (2 * sizeof(int16_t));
            const size_t at = out->samples.size();
            out->samples.resize(at + done / sizeof(int16_t));
            std::memcpy(out->samples.data() + at, block, done);
            if (out->samples.size() * sizeof(int16_t) >= kMp3MaxPcmBytes) break;
        }
        if (code == MPG123_DONE || code == MPG123_NEED_MORE) break;
        if (code != MPG123_OK && code != MPG123_NEW_FORMAT) {
            // A damaged frame after good ones: keep what was decoded.
            if (out->samples.empty()) return fail(mpg123_strerror(handle.h));
            break;
        }
    }
    if (out->samples.empty() || out->rate <= 0) return fail("no audio frames found");
    return true;
}
