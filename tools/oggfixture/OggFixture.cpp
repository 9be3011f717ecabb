// Writes a deterministic Ogg Vorbis file of a sine tone:
//   brantle_oggfixture OUT.ogg CHANNELS RATE FRAMES [FREQUENCY]
// The encoder runs with a fixed serial number and fixed input, so the same
// arguments give the same bytes on the same library version. The fixtures in
// tests/data/ogg were written with:
//   mono_22050.ogg 1 22050 22050 440; stereo_44100.ogg 2 44100 22050 330;
//   empty.ogg 1 22050 0
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Drains the pages the stream has ready. With flush, a partly filled page is forced out too;
// without it, libogg holds packets back until a page is full enough. A page points into the
// stream's own memory, so it is written before the next one is asked for. False means a short
// write.
bool WritePages(FILE* out, ogg_stream_state* stream, bool flush)
{
    ogg_page page;
    while (flush ? ogg_stream_flush(stream, &page) : ogg_stream_pageout(stream, &page)) {
        if (std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), out) !=
                static_cast<size_t>(page.header_len) ||
            std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), out) != static_cast<size_t>(page.body_len)) {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s OUT.ogg CHANNELS RATE FRAMES [FREQUENCY]\n", argv[0]);
        return 2;
    }
    const int channels = std::atoi(argv[2]);
    const long rate = std::atol(argv[3]);
    const long frames = std::atol(argv[4]);
    const double tone = argc > 5 ? std::atof(argv[5]) : 440.0;
    if (channels < 1 || channels > 2 || rate <= 0 || frames < 0) {
        std::fprintf(stderr, "bad arguments\n");
        return 2;
    }
    FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }

    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.1f) != 0) {
        std::fprintf(stderr, "encoder set-up failed\n");
        return 1;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x42524e54);

    ogg_packet header, headerComment, headerCode;
    // A decoder needs these three packets first and in this order: identification, comment,
    // set-up.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // The flush makes the audio start on a fresh page, as Vorbis in Ogg requires.
    bool ok = WritePages(out, &stream, true);

    const long chunk = 1024;
    long packets = 0;
    // With 2500 frames the passes take 1024, 1024, 452 and then 0. The last one ends the input and
    // collects the blocks still held back; with 0 frames it is the only pass.
    for (long done = 0; ok;) {
        long count = frames - done < chunk ? frames - done : chunk;
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (long i = 0; i < count; ++i) {
                double t = static_cast<double>(done + i) / static_cast<double>(rate);
                for (int c = 0; c < channels; ++c) {
                    // Channel c plays c + 1 times the tone, so 440 gives 440 Hz and 880 Hz in
                    // stereo. Time counts from the start of the file, which keeps the wave
                    // unbroken between chunks.
                    buffer[c][i] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * tone * (c + 1) * t));
                }
            }
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count)); // 0 marks the end
        // The encoder looks ahead, so one write may yield no block or several.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                // Short pages, so that tests can cut one out of the middle.
                ok = ok && WritePages(out, &stream, ++packets % 8 == 0);
            }
        }
        if (count == 0) break;
        done += count;
    }
    // Sends out the packets gathered since the last page, with the end-of-stream mark.
    ok = ok && WritePages(out, &stream, true);

    // The info goes last because the encoder state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // Buffered bytes may reach the disk only now, so a late write error shows up here.
    if (std::fclose(out) != 0) ok = false;
    return ok ? 0 : 1;
}
