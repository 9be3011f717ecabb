// Writes a deterministic MP3 file of a sine tone:
//   brantle_mp3fixture OUT.mp3 CHANNELS RATE FRAMES [FREQUENCY]
// Constant bit rate, no tag, fixed input: the same arguments give the same
// bytes on the same library version. The fixtures in tests/data/mp3 were
// written with:
//   tone_stereo.mp3 2 44100 44100 440
#include <lame/lame.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s OUT.mp3 CHANNELS RATE FRAMES [FREQUENCY]\n", argv[0]);
        return 2;
    }
    const int channels = std::atoi(argv[2]);
    const int rate = std::atoi(argv[3]);
    const int frames = std::atoi(argv[4]);
    const double tone = argc > 5 ? std::atof(argv[5]) : 440.0;
    if (channels < 1 || channels > 2 || rate <= 0 || frames < 0) {
        std::fprintf(stderr, "bad arguments\n");
        return 2;
    }
    lame_global_flags* lame = lame_init();
    lame_set_num_channels(lame, channels);
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_mode(lame, channels == 1 ? MONO : STEREO);
    lame_set_brate(lame, 64);
    lame_set_VBR(lame, vbr_off);
    lame_set_bWriteVbrTag(lame, 0);
    lame_set_quality(lame, 5);
    if (lame_init_params(lame) < 0) {
        std::fprintf(stderr, "the encoder refused the settings\n");
        return 1;
    }
    std::vector<short> left(size_t(frames) + 1), right(size_t(frames) + 1);
    const double pi = 3.14159265358979323846;
    for (int i = 0; i < frames; ++i) {
        const double s = 0.5 * std::sin(2.0 * pi * tone * i / rate);
        left[size_t(i)] = short(std::lround(s * 32767.0));
        right[size_t(i)] = short(std::lround(-s * 32767.0));
    }
    std::vector<unsigned char> out(size_t(1.25 * frames) + 7200 * 2);
    int n = lame_encode_buffer(lame, left.data(), right.data(), frames, out.data(), int(out.size()));
    if (n < 0) return 1;
    int m = lame_encode_flush(lame, out.data() + n, int(out.size()) - n);
    if (m < 0) return 1;
    lame_close(lame);
    FILE* f = std::fopen(argv[1], "wb");
    if (!f) return 1;
    const bool ok = std::fwrite(out.data(), 1, size_t(n + m), f) == size_t(n + m);
    return std::fclose(f) == 0 && ok ? 0 : 1;
}
