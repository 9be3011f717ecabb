// The game's sounds decoded from the archive as the runner decodes them:
// every one is mono (emitters place only mono sounds), the loops run from
// their last sample into their first without a click, and music, ambience,
// effects and speech each stand in their own band of loudness.
#include <gtest/gtest.h>
#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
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
    int rate = 0;
    float gain = 1.0f;  // the sound's own gain in its record
    std::vector<int16_t> samples;
};

// The sound's Ogg bytes from its audio entry, decoded whole.
Decoded DecodeOnce(const std::string& name)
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
    out.rate = int(ov_info(&file, -1)->rate);
    out.gain = a.F32(s + 20);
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

// Each sound is decoded once for all the tests here.
const Decoded& Decode(const std::string& name)
{
    static std::map<std::string, Decoded> decoded;
    auto found = decoded.find(name);
    if (found == decoded.end()) found = decoded.emplace(name, DecodeOnce(name)).first;
    return found->second;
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

// Loudness as a listener weighs it: the samples at the sound's own gain,
// K-weighted (a high shelf of +4 dB above 1.5 kHz, a high pass at 38 Hz),
// in blocks of 400 ms overlapping by three quarters (the whole sound for a
// shorter one), the blocks below -70 dB and then those 10 dB below the
// mean left out; in dB of a full-scale square wave (LUFS).
struct Biquad {
    double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double operator()(double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

Biquad HighShelf(double rate)
{
    const double gain = 4.0, fc = 1500.0, q = 1.0 / std::sqrt(2.0);
    const double A = std::pow(10.0, gain / 40.0), w = 2 * M_PI * fc / rate, alpha = std::sin(w) / (2 * q),
                 c = std::cos(w), r = 2 * std::sqrt(A) * alpha;
    const double a0 = (A + 1) - (A - 1) * c + r;
    return {A * ((A + 1) + (A - 1) * c + r) / a0, -2 * A * ((A - 1) + (A + 1) * c) / a0,
            A * ((A + 1) + (A - 1) * c - r) / a0, 2 * ((A - 1) - (A + 1) * c) / a0, ((A + 1) - (A - 1) * c - r) / a0};
}

Biquad HighPass(double rate)
{
    const double fc = 38.0, q = 0.5, w = 2 * M_PI * fc / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    const double a0 = 1 + alpha;
    return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

double Loudness(const std::vector<int16_t>& samples, int rate, double gain)
{
    Biquad shelf = HighShelf(rate), pass = HighPass(rate);
    // The running sum of the weighted squares, so that each block's power is
    // one difference.
    std::vector<double> sums(samples.size() + 1, 0.0);
    for (size_t i = 0; i < samples.size(); ++i) {
        const double v = pass(shelf(gain * samples[i] / 32768.0));
        sums[i + 1] = sums[i] + v * v;
    }
    const size_t block = std::min(samples.size(), size_t(rate * 4 / 10)), hop = std::max<size_t>(1, block / 4);
    std::vector<double> powers;
    for (size_t at = 0; block > 0 && at + block <= samples.size(); at += hop)
        powers.push_back((sums[at + block] - sums[at]) / double(block));
    auto lufs = [](double power) { return power > 0 ? -0.691 + 10 * std::log10(power) : -200.0; };
    auto gatedMean = [&](double gate) {
        double sum = 0;
        int n = 0;
        for (double p : powers)
            if (lufs(p) > gate) sum += p, ++n;
        return n ? sum / n : 0.0;
    };
    const double ungated = gatedMean(-70.0);
    return lufs(gatedMean(std::max(-70.0, lufs(ungated) - 10.0)));
}

// The bands, in LUFS at the sound's own gain, each 4 dB wide: the music
// about -23 and the ambience (the loops under the base) about -28, beds under
// everything else; the effects about -20, a little above the music; the
// spoken lines about -18, to be understood over the intro's music. A sound
// that peaks high for its loudness may stand lower in its band (its samples
// are kept below 0.9 of full scale). The two zoom sounds play at the low
// gains of their records (0.3 and 0.27): at full scale in their samples
// they are soft effects.
struct Band {
    const char* kind;
    double least, most;
};
constexpr Band kMusic{"music", -25.0, -21.0}, kAmbience{"ambience", -30.0, -26.0}, kEffect{"effect", -22.0, -18.0},
    kSoftEffect{"soft", -26.0, -22.0}, kSpeech{"speech", -20.0, -16.0};

const Band& BandOf(const std::string& name)
{
    for (const char* music : {"snd_music_mainmenu", "snd_intro", "snd_outro"})
        if (name == music) return kMusic;
    for (const char* bed : {"snd_ambient_wind", "snd_furnance", "snd_fridge", "snd_powerplant"})
        if (name == bed) return kAmbience;
    if (name == "snd_zoomin" || name == "snd_zoomout") return kSoftEffect;
    if (name.rfind("snd_intro_", 0) == 0 || name.rfind("snd_outro_", 0) == 0) return kSpeech;
    return kEffect;
}

TEST(VarnholtSounds, EverySoundStandsInTheLoudnessBandOfItsKind)
{
    // The measure itself: a full-scale 1 kHz sine reads about -3 LUFS
    // (+0.7 dB of the shelf at 1 kHz, -3 dB of a sine's power), and halving
    // it takes 6 dB off; silence reads as nothing.
    std::vector<int16_t> sine(22050);
    for (size_t i = 0; i < sine.size(); ++i) sine[i] = int16_t(32767 * std::sin(2 * M_PI * 1000.0 * double(i) / 22050));
    EXPECT_NEAR(Loudness(sine, 22050, 1.0), -3.0, 0.5);
    EXPECT_NEAR(Loudness(sine, 22050, 1.0) - Loudness(sine, 22050, 0.5), 6.02, 0.05);
    EXPECT_LT(Loudness(std::vector<int16_t>(22050, 0), 22050, 1.0), -100.0);

    std::string table;
    const std::vector<uint32_t> sounds = Packed().Records("SOND");
    ASSERT_FALSE(sounds.empty());
    for (uint32_t s : sounds) {
        ASSERT_NE(s, 0u);
        const std::string name = Packed().String(Packed().U32(s));
        SCOPED_TRACE(name);
        const Decoded d = Decode(name);
        ASSERT_FALSE(d.samples.empty());
        int peak = 0;
        for (int16_t v : d.samples) peak = std::max(peak, std::abs(int(v)));
        const double loudness = Loudness(d.samples, d.rate, d.gain);
        const Band& band = BandOf(name);
        char line[160];
        std::snprintf(line, sizeof line, "%-28s %-9s gain %.2f  %6.1f LUFS  peak %.2f\n", name.c_str(), band.kind,
                      double(d.gain), loudness, d.gain * peak / 32768.0);
        table += line;
        EXPECT_GE(loudness, band.least) << band.kind;
        EXPECT_LE(loudness, band.most) << band.kind;
        EXPECT_LT(peak, 0.95 * 32768) << "its samples are clipped, or nearly";
    }
    // The table, for whoever levels the sounds.
    if (const char* path = std::getenv("VARNHOLT_LOUDNESS_TABLE")) std::ofstream(path) << table;
}

} // namespace

}  // namespace VarnholtSounds_test
