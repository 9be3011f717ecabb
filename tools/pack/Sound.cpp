/*
 * Turns a sound entry into mono samples, and samples into an Ogg Vorbis file. Synthesise sizes the
 * buffer and hands it to the generator picked by the voice name; generators read their duration
 * from the buffer's size and overwrite its contents, while speech comes from Voice_Speak with a
 * length of its own. A loop then has its tail mixed into its start, and Sound_Synthesise applies
 * the level and clamps last. Noise seeds are fixed and filters start at rest on each call, so a
 * generated voice does not vary from run to run.
 */
#include "pack/Sound.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "pack/Voice.h"

namespace pack {

namespace {

constexpr double kTau = 6.283185307179586;

// Xorshift generator. A state of zero would stay zero for good, so the constructor sets the lowest
// bit; seeds 4 and 5 therefore give the same sequence. The state runs from 1 to 2^32 - 1, which
// Next maps to just inside -1..1.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed | 1) {}
    double Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return double(state) / 2147483648.0 - 1.0;
    }
};

// One-pole low-pass filter.
struct LowPass {
    // y carries the last output from call to call, so each signal needs a filter of its own, fed
    // once per sample in time order. A cutoff of 300 Hz gives a = 0.082: the output closes about
    // 8% of the gap to the input at each sample.
    double a, y = 0;
    explicit LowPass(double cutoff) : a(1.0 - std::exp(-kTau * cutoff / kSoundRate)) {}
    double operator()(double x) { return y += a * (x - y); }
};

// Straight rise to 1 over the attack, then a straight fall to 0 at length. With attack 0.005 and
// length 0.09, t = 0.0475 gives 1 - 0.0425 / 0.085 = 0.5. The 1e-6 keeps the division finite when
// length does not exceed the attack.
double Envelope(double t, double attack, double length)
{
    if (t < attack) return t / attack;
    return std::max(0.0, 1.0 - (t - attack) / std::max(1e-6, length - attack));
}

// Frequency in hertz, counted in semitones from the A at 220 Hz: 12 gives 440, -12 gives 110.
double Note(int semitone) { return 220.0 * std::pow(2.0, semitone / 12.0); }

// A slow minor progression over a wind bed; whole bars fit the length. A
// piece played once fades in and out; a loop runs at full strength to its
// end, which is then faded over its start.
void Music(std::vector<float>& s, bool loop)
{
    // Each row is one bar's chord, in semitones for Note. The four bars take 12 s, so a loop whose
    // seconds are a multiple of 12 is back on the first chord in the part that JoinLoop mixes into
    // its start.
    const int chords[4][3] = {{0, 3, 7}, {-4, 0, 3}, {-7, -3, 0}, {-2, 2, 5}};
    const int arp[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    const double bar = 3.0, step = bar / 8.0;
    Noise noise(7);
    LowPass wind(300), pad(900);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kSoundRate;
        const int b = int(t / bar) % 4;
        const double tb = std::fmod(t, bar);
        double v = 0;
        for (int k = 0; k < 3; ++k) v += 0.07 * std::sin(kTau * Note(chords[b][k] - 12) * t);
        // Softens the chord change: the pad stands at 0.3 on the bar line and reaches full
        // strength 0.28 s into the bar.
        v = pad(v) * std::min(1.0, std::min(tb / 0.4, (bar - tb) / 0.4) + 0.3);
        // Eighth of the bar now playing, an index into arp. At t = 7.5, b is 2, tb is 1.5 and n is
        // 4, so the note is chords[2][0] + 12 = 5 semitones, about 294 Hz; tn restarts its decay
        // at each step.
        const int n = int(tb / step);
        const double tn = std::fmod(tb, step);
        v += 0.16 * std::sin(kTau * Note(chords[b][arp[n]] + 12) * t) * std::exp(-tn * 5.0);
        v += 0.08 * wind(noise.Next()) * (0.6 + 0.4 * std::sin(kTau * 0.11 * t));
        const double fade = loop ? 1.0 : std::min(1.0, std::min(t / 0.5, (double(s.size()) / kSoundRate - t) / 1.0));
        s[i] = float(v * fade);
    }
}

void Glitch(std::vector<float>& s)
{
    Noise noise(11);
    double held = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kSoundRate;
        // A new value every 37 samples is about 596 a second.
        if (i % 37 == 0) held = noise.Next();  // sample-and-hold crush
        const bool gate = std::sin(kTau * 13.0 * t) + 0.4 * std::sin(kTau * 31.0 * t) > 0.1;
        // Time also multiplies inside the frequency term, so the pitch heard is 180 + 1200 t
        // hertz: 780 Hz at half a second.
        const double square = std::sin(kTau * (180.0 + 600.0 * t) * t) > 0 ? 0.3 : -0.3;
        s[i] = float((gate ? 0.5 * held + square : 0.1 * held) * Envelope(t, 0.01, double(s.size()) / kSoundRate));
    }
}

void Tick(std::vector<float>& s)
{
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kSoundRate;
        s[i] = float(0.5 * std::sin(kTau * 1500.0 * t) * std::exp(-t * 90.0));
    }
}

void Click(std::vector<float>& s)
{
    Noise noise(5);
    LowPass lp(2500);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kSoundRate;
        s[i] = float(0.5 * lp(noise.Next()) * std::exp(-t * 60.0) + 0.4 * std::sin(kTau * 420.0 * t) * std::exp(-t * 35.0));
    }
}

void Blip(std::vector<float>& s)
{
    LowPass lp(3000);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kSoundRate;
        // Two notes of 0.09 s. The envelope below restarts every 0.09 s, so 0.18 s holds one of
        // each and a longer buffer repeats the upper one.
        const double f = t < 0.09 ? 660.0 : 990.0;
        const double square = std::sin(kTau * f * t) > 0 ? 0.25 : -0.25;
        s[i] = float(lp(square) * Envelope(std::fmod(t, 0.09), 0.005, 0.09));
    }
}

// Wind: low-passed noise swelling and easing.
void Wind(std::vector<float>& s)
{
    Noise noise(17);
    LowPass lp(420), slow(0.4);
    const double length = double(s.size()) / kSoundRate;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kSoundRate;
        // Both sines make whole cycles over the buffer, so gust is 0.55 at either end; it stays
        // within 0.1 to 1.
        const double gust = 0.55 + 0.45 * std::sin(kTau * 2.0 * t / length) * std::sin(kTau * 3.0 * t / length);
        s[i] = float(0.9 * lp(noise.Next()) * gust + 0.1 * slow(noise.Next()));
    }
}

// A machine's hum: mains harmonics over a faint hiss.
void Hum(std::vector<float>& s)
{
    Noise noise(23);
    LowPass lp(1200);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kSoundRate;
        // The partials share a period of 0.02 s, so a loop of a whole number of such periods meets
        // its start in phase.
        s[i] = float(0.22 * std::sin(kTau * 50.0 * t) + 0.12 * std::sin(kTau * 100.0 * t) +
                     0.05 * std::sin(kTau * 150.0 * t) + 0.04 * lp(noise.Next()));
    }
}

// A fire: a rumbling bed with crackles.
void Fire(std::vector<float>& s)
{
    Noise noise(29), pops(31);
    LowPass bed(250), crack(4000);
    double pop = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Next passes 0.9993 with a chance of 0.00035 per sample, about 8 pops a second. A pop
        // sets the level instead of adding to it, so close pops cannot pile up; it halves in about
        // 86 samples, or 4 ms.
        if (pops.Next() > 0.9993) pop = 0.6;
        pop *= 0.992;
        s[i] = float(0.5 * bed(noise.Next()) + pop * crack(noise.Next()));
    }
}

// A deep rumble that swells and fades over the whole sound.
void Rumble(std::vector<float>& s)
{
    Noise noise(37);
    LowPass lp(90), lp2(160);
    const double length = double(s.size()) / kSoundRate;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kSoundRate;
        const double shape = std::sin(M_PI * t / length);
        // The large gain makes up for the 90 Hz filter, which leaves noise at about a ninth of its
        // level. Squaring the shape holds the second layer back to the middle of the swell.
        s[i] = float(2.2 * lp(noise.Next()) * shape + 0.6 * lp2(noise.Next()) * shape * shape);
    }
}

// A step in snow: a short soft crunch.
void Step(std::vector<float>& s)
{
    Noise noise(41);
    LowPass lp(1800);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kSoundRate;
        s[i] = float(0.7 * lp(noise.Next()) * Envelope(t, 0.02, double(s.size()) / kSoundRate));
    }
}

// A bell-like chime: a few inharmonic partials decaying.
void Chime(std::vector<float>& s)
{
    const double partials[4] = {1.0, 2.76, 5.4, 8.93};
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kSoundRate;
        double v = 0;
        // Higher partials start quieter and die sooner. The amplitudes add up to 2.08 at most, so
        // the 0.4 below keeps the sum under 1.
        for (int k = 0; k < 4; ++k) v += std::sin(kTau * 196.0 * partials[k] * t) * std::exp(-t * (1.2 + k)) / (k + 1);
        s[i] = float(0.4 * v * std::min(1.0, t / 0.005));
    }
}

// A rising or falling breath of noise (zooms, panels sliding).
void Swoosh(std::vector<float>& s)
{
    Noise noise(43);
    const double length = double(s.size()) / kSoundRate;
    double y = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kSoundRate;
        const double cutoff = 300.0 + 2500.0 * t / length;
        // The filter is written out here because its cutoff climbs from 300 to 2800 Hz, while
        // LowPass fixes its coefficient when built.
        y += (1.0 - std::exp(-kTau * cutoff / kSoundRate)) * (noise.Next() - y);
        s[i] = float(0.8 * y * std::sin(M_PI * t / length));
    }
}

// A heavy knock: wood struck, a crate set down.
void Thud(std::vector<float>& s)
{
    Noise noise(47);
    LowPass lp(700);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kSoundRate;
        s[i] = float((0.6 * std::sin(kTau * 95.0 * t) + 0.5 * lp(noise.Next())) * std::exp(-t * 14.0));
    }
}

// A loop's end runs on into its start: the last part is faded over the
// first, so the sound repeats without a click.
void JoinLoop(std::vector<float>& s, size_t overlap)
{
    // Start and tail must not share samples, so a buffer of no more than two overlaps is left as
    // it is.
    if (s.size() <= 2 * overlap) return;
    const size_t n = s.size() - overlap;
    for (size_t i = 0; i < overlap; ++i) {
        // At i = 0 the tail has full weight, so s[0] becomes the old s[n], the sample that
        // followed s[n - 1], now the last. For a 2 s loop n is 44100 and the tail is 11025
        // samples.
        const double w = double(i) / double(overlap);
        s[i] = float(s[i] * w + s[n + i] * (1.0 - w));
    }
    s.resize(n);
}

bool Synthesise(const SoundEntry& sound, std::vector<float>& samples, std::string& error)
{
    if (sound.voice == "speech") {
        // The comma form sets the error first and then returns false.
        if (!Voice_Speak(sound.text, sound.rate, samples, error)) return error = sound.name + ": " + error, false;
        const double seconds = double(samples.size()) / kSoundRate;
        if (seconds < sound.windowMin || seconds > sound.windowMax) {
            char text[160];
            std::snprintf(text, sizeof text, ": spoken, it lasts %.2f s, outside its window of %.2f to %.2f s",
                          seconds, sound.windowMin, sound.windowMax);
            return error = sound.name + text, false;
        }
        // Speech leaves here, so the entry's seconds and loop have no effect on it.
        return true;
    }
    // A loop is made longer by the part that is faded over its start.
    const size_t length = size_t(sound.seconds * kSoundRate);
    const size_t overlap = sound.loop ? size_t(kSoundRate / 2) : 0;
    samples.assign(length + overlap, 0.0f);
    if (sound.voice == "music") Music(samples, sound.loop);
    else if (sound.voice == "glitch") Glitch(samples);
    else if (sound.voice == "tick") Tick(samples);
    else if (sound.voice == "click") Click(samples);
    else if (sound.voice == "blip") Blip(samples);
    else if (sound.voice == "wind") Wind(samples);
    else if (sound.voice == "hum") Hum(samples);
    else if (sound.voice == "fire") Fire(samples);
    else if (sound.voice == "rumble") Rumble(samples);
    else if (sound.voice == "step") Step(samples);
    else if (sound.voice == "chime") Chime(samples);
    else if (sound.voice == "swoosh") Swoosh(samples);
    else if (sound.voice == "thud") Thud(samples);
    else return error = sound.name + ": unknown voice " + sound.voice, false;
    if (sound.loop) JoinLoop(samples, overlap);
    return true;
}

} // namespace

bool Sound_Synthesise(const SoundEntry& sound, std::vector<float>& samples, std::string& error)
{
    if (!Synthesise(sound, samples, error)) return false;
    // The level is in decibels: 0 leaves the samples alone, -6 about halves them. Clamping comes
    // after the gain, so a raised level flattens peaks at full scale.
    const float gain = float(std::pow(10.0, sound.level / 20.0));
    for (float& v : samples) v = std::clamp(v * gain, -1.0f, 1.0f);
    return true;
}

// The result is empty only when the encoder refuses its settings; no samples at all still give the
// headers and an ended stream.
std::vector<uint8_t> Sound_EncodeOgg(const std::vector<float>& samples, int serial)
{
    std::vector<uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kSoundRate, 0.2f) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);
    ogg_page og;
    ogg_packet op;
    // The page points into the stream's own buffers, which later calls reuse, so its bytes are
    // copied at once.
    auto writePage = [&]() {
        out.insert(out.end(), og.header, og.header + og.header_len);
        out.insert(out.end(), og.body, og.body + og.body_len);
    };
    ogg_packet header, comment, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    // A decoder needs these three packets first and in this order. Flushing after them makes the
    // audio begin on a fresh page, as Vorbis in Ogg requires.
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    while (ogg_stream_flush(&os, &og)) writePage();

    const size_t chunk = 1024;
    bool done = false;
    for (size_t at = 0; !done;) {
        const size_t n = std::min(chunk, samples.size() - at);
        if (n == 0) {
            // Writing zero samples tells the encoder that the input has ended, so it can mark its
            // last packet. 2500 samples go in as 1024, 1024, 452 and then 0.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, int(n));
            std::copy(samples.begin() + long(at), samples.begin() + long(at + n), buffer[0]);
            vorbis_analysis_wrote(&vd, int(n));
            at += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            // No packet is taken here, since the bitrate calls that follow hand the packets out.
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    writePage();
                    if (ogg_page_eos(&og)) done = true;
                }
            }
        }
        if (n == 0) done = true;
    }
    while (ogg_stream_flush(&os, &og)) writePage();
    // The info is cleared last because the encoder state refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

} // namespace pack
