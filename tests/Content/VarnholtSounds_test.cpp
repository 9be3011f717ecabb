// The game's sounds decoded from the archive as the runner decodes them:
// every one is mono (emitters place only mono sounds), and the loops run
// from their last sample into their first without a click.
#include <gtest/gtest.h>
#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Content/OggMemory.h"
#include "Content/PackedArchive.h"
#include "TestPaths.h"

namespace VarnholtSounds_test {

namespace {

const CPackedArchive& Packed()
{
    static const CPackedArchive archive(CPackedArchive::ReadFile(VARNHOLT_ARCHIVE));
    return archive;
}

struct Decoded {
    int channels = 0;
    std::vector<int16_t> samples;
};

// The sound's Ogg bytes from its audio entry, decoded whole.
Decoded Decode(const std::string& name)
{
    Decoded out;
    const CPackedArchive& a = Packed();
    const uint32_t s = a.Named("SOND", name);
    if (!s) {
        ADD_FAILURE() << "no sound " << name;
        return out;
    }
    const std::vector<uint32_t> audio = a.Records("AUDO");
    const int32_t entry = a.I32(s + 32);
    if (entry < 0 || size_t(entry) >= audio.size()) {
        ADD_FAILURE() << name << " has no audio entry";
        return out;
    }
    const uint32_t at = audio[size_t(entry)];
    const uint32_t length = a.U32(at);
    if (size_t(at) + 4 + length > a.Bytes().size()) {
        ADD_FAILURE() << name << "'s audio runs past the archive";
        return out;
    }
    ogg_memory::Bytes m{a.Bytes().data() + at + 4, length, 0};
    OggVorbis_File file;
    const ov_callbacks callbacks = ogg_memory::BytesCallbacks();
    if (ov_open_callbacks(&m, &file, nullptr, 0, callbacks) != 0) {
        ADD_FAILURE() << name << " is not Ogg Vorbis";
        return out;
    }
    out.channels = ov_info(&file, -1)->channels;
    char buffer[8192];
    int section = 0;
    for (;;) {
        const long n = ov_read(&file, buffer, sizeof buffer, &section);
        if (n <= 0) break;
        const size_t before = out.samples.size();
        out.samples.resize(before + size_t(n) / 2);
        std::memcpy(&out.samples[before], buffer, size_t(n) / 2 * 2);
    }
    ov_clear(&file);
    return out;
}

TEST(VarnholtSounds, EverySoundIsMono)
{
    const std::vector<uint32_t> sounds = Packed().Records("SOND");
    ASSERT_FALSE(sounds.empty());
    for (uint32_t s : sounds) {
        ASSERT_NE(s, 0u);
        const std::string name = Packed().String(Packed().U32(s));
        SCOPED_TRACE(name);
        const Decoded d = Decode(name);
        EXPECT_EQ(d.channels, 1);
        EXPECT_FALSE(d.samples.empty());
    }
}

TEST(VarnholtSounds, LoopsJoinTheirEndToTheirStartWithoutAClick)
{
    for (const char* name : {"snd_music_mainmenu", "snd_ambient_wind", "snd_furnance", "snd_fridge", "snd_powerplant"}) {
        SCOPED_TRACE(name);
        const Decoded d = Decode(name);
        ASSERT_GT(d.samples.size(), 1000u);
        // The steps from one sample to the next inside the sound; the join
        // may be no larger than the larger ones of them.
        std::vector<int> steps;
        for (size_t i = 1; i < d.samples.size(); ++i) steps.push_back(std::abs(d.samples[i] - d.samples[i - 1]));
        std::sort(steps.begin(), steps.end());
        const int large = steps[steps.size() * 99 / 100];
        const int join = std::abs(d.samples.front() - d.samples.back());
        EXPECT_LE(join, std::max(large, 64)) << "step at the loop point " << join << ", 99th percentile " << large;
        // And the start is not silence faded in, which would hide a seam.
        int loudest = 0;
        for (size_t i = 0; i < 2205; ++i) loudest = std::max(loudest, std::abs(int(d.samples[i])));
        EXPECT_GT(loudest, 200);
    }
}

// The cutscenes' spoken lines, each within the time its subtitle gives it:
// the intro's end before their subtitles clear, the outro's within their
// guard windows (a shorter one is started again in its window).
TEST(VarnholtSounds, SpokenLinesLastWithinTheirWindows)
{
    struct Window {
        const char* name;
        double least, most;  // seconds
    };
    const Window windows[] = {
        {"snd_intro_1", 0.3, 3.73}, {"snd_intro_2", 0.3, 4.19},  {"snd_intro_3", 0.3, 5.13},
        {"snd_intro_4", 0.3, 6.06}, {"snd_outro_1", 0.3, 2.8},   {"snd_outro_2", 0.94, 4.19},
        {"snd_outro_3", 0.94, 4.19}, {"snd_outro_4", 0.3, 2.33}, {"snd_outro_5", 1.87, 3.73},
    };
    std::vector<size_t> lengths;
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        const Decoded d = Decode(w.name);
        const double seconds = double(d.samples.size()) / 22050.0;
        EXPECT_GE(seconds, w.least);
        EXPECT_LE(seconds, w.most);
        // Speech: words separated by short pauses, not one swell of noise.
        int loud = 0, quietRuns = 0;
        bool quiet = true;
        for (size_t i = 0; i + 441 <= d.samples.size(); i += 441) {
            int peak = 0;
            for (size_t k = i; k < i + 441; ++k) peak = std::max(peak, std::abs(int(d.samples[k])));
            loud = std::max(loud, peak);
            const bool now = peak < 600;
            if (now && !quiet) ++quietRuns;
            quiet = now;
        }
        EXPECT_GT(loud, 4000);
        EXPECT_GE(quietRuns, 2);
        lengths.push_back(d.samples.size());
    }
    // Nine different lines, not one clip nine times.
    std::sort(lengths.begin(), lengths.end());
    EXPECT_EQ(std::unique(lengths.begin(), lengths.end()), lengths.end());
}

} // namespace

}  // namespace VarnholtSounds_test
