// A headless game has no sound output: the null device serves in its place,
// and "-noaudio" opens no device at all.
#include "e2e/GameRun.h"

#include <fstream>
#include <iterator>
#include <map>

#include "Code/VMAssembler.h"

#include "archive/ArchiveChunks.h"
#include "archive/ArchiveRooms.h"
#include "Sound/WaveImage.h"
#include "TestPaths.h"

namespace Audio_e2e_test {

using namespace archive;

TEST(AudioRun, HeadlessGamesFallBackToTheNullDevice)
{
    const char* fallback = "No audio output devices found.  Will fallback to use dummy output.\n";
    struct Case {
        const char* args;
        bool fallsBack;
    } cases[] = {{"", true}, {"-noaudio", false}};
    for (const Case& c : cases) {
        CGameRun run;
        HeaderDesc h;
        h.roomOrder = {0};
        CArchiveWriter w = MinimalArchive(h);
        // A creation code that does nothing ends the headless run at the first room.
        WriteCode(w, {CodeDesc{.name = "brl_RoomCC_first_Create", .bytecode = {}}}, true);
        WriteRooms(w, {RoomDesc{.name = "first", .creationCode = 0}});
        const CGameRun::Result r = run.Run(w, 30, c.args);
        EXPECT_EQ(r.exitCode, 0) << c.args << "\n" << r.output << r.stderrText;
        EXPECT_EQ(r.output.find(fallback) != std::string::npos, c.fallsBack) << c.args << "\n" << r.output;
    }
}

namespace {

// A silent 16-bit PCM WAVE image.
std::vector<uint8_t> Wave16(int channels, uint32_t rate, uint32_t dataBytes)
{
    return WaveImage(channels, rate, 16, dataBytes);
}

std::vector<uint8_t> ReadFixture(const char* name)
{
    std::ifstream in(std::string(BRANTLE_TEST_DATA) + "/ogg/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds calls of builtins by name and records each call site for the
// function table. Arguments are pushed last to first; CallOnStack takes
// its arguments from what earlier calls left.
struct CCalls {
    vmasm::Asm a;
    std::vector<std::string> names;
    std::map<std::string, std::vector<int32_t>> sites;

    int32_t Site(const std::string& name)
    {
        if (!sites.count(name)) names.push_back(name);
        sites[name].push_back(a.Here());
        int32_t id = 0;
        while (names[size_t(id)] != name) ++id;
        return id;
    }
    CCalls& Call(const std::string& name, std::vector<double> args)
    {
        for (auto it = args.rbegin(); it != args.rend(); ++it) a.PushD(*it).Conv(vmasm::D, vmasm::V);
        const int32_t id = Site(name);
        a.Call(id, uint16_t(args.size()));
        return *this;
    }
    CCalls& CallOnStack(const std::string& name, uint16_t argc)
    {
        const int32_t id = Site(name);
        a.Call(id, argc);
        return *this;
    }
    CCalls& Print() { return CallOnStack("show_debug_message", 1).Drop(); }
    CCalls& Drop()
    {
        a.Popz(vmasm::V);
        return *this;
    }
};

SoundDesc Sound(const std::string& name, uint32_t kind, int32_t audoIndex)
{
    SoundDesc d;
    d.name = name;
    d.kind = kind;
    d.audoIndex = audoIndex;
    return d;
}

} // namespace

// A game on the audio system plays a plain WAVE, reads the lengths of it
// and of a compressed Ogg, and plays on an emitter it placed; without audio every call leaves its result as the
// VM passed it in, a real 0.
TEST(AudioRun, PlainAndCompressedSoundsLoadPlayAndReportTheirLengths)
{
    const char* fallback = "No audio output devices found.  Will fallback to use dummy output.\n";
    struct Case {
        const char* args;
        const char* printed;
    } cases[] = {{"", "1\n1\n1\n1\n0\n5\n1\n0\n256\nsnd_ogg\naudio_music_is_playing :: deprecated function\n0\n"},
                 {"-noaudio", "0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n"}};
    for (const Case& c : cases) {
        HeaderDesc h;
        h.majorVersion = 2;
        h.roomOrder = {0};
        OptionsDesc o;
        o.flags |= 0x4; // the audio system, not the legacy one
        CArchiveWriter w = MinimalArchive(h, o);
        WriteSounds(w, {Sound("snd_wave", 101, 0), Sound("snd_ogg", 102, 1)});
        WriteAudio(w, {Wave16(2, 44100, 176400), ReadFixture("mono_22050.ogg")});

        CCalls k;
        k.Call("audio_system", {}).Print();
        k.Call("audio_sound_length", {0}).Print();
        k.Call("audio_sound_length", {1}).Print();
        k.Call("audio_play_sound", {0, 1, 0}).CallOnStack("audio_is_playing", 1).Print();
        k.Call("audio_emitter_create", {}).Print();
        k.Call("audio_emitter_position", {0, 5, 0, 0}).Drop();
        k.Call("audio_emitter_get_x", {0}).Print();
        k.Call("audio_play_sound_on", {0, 0, 0, 1}).CallOnStack("audio_is_playing", 1).Print();
        // Asked without its listener argument: listener 0's map.
        k.Call("audio_get_listener_info", {}).Print();
        k.Call("audio_sound_pitch", {0, 1000}).Drop();
        k.Call("audio_sound_get_pitch", {0}).Print();
        k.Call("audio_get_name", {1}).Print();
        k.Call("audio_music_is_playing", {}).Print();
        std::vector<Label> starts =
            WriteCode(w, {CodeDesc{.name = "brl_RoomCC_first_Create", .bytecode = k.a.words}}, true);
        std::vector<FunctionDesc> functions;
        for (const std::string& name : k.names) {
            FunctionDesc f{name, {}};
            for (int32_t at : k.sites[name]) f.references.push_back(starts[0] + at);
            functions.push_back(f);
        }
        WriteFunctions(w, functions, true);
        WriteRooms(w, {RoomDesc{.name = "first", .creationCode = 0, .format = 2}});

        CGameRun run;
        const CGameRun::Result r = run.Run(w, 30, c.args);
        EXPECT_EQ(r.exitCode, 0) << c.args << "\n" << r.output << r.stderrText;
        EXPECT_EQ(r.output.find(fallback) != std::string::npos, *c.args == 0) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.printed), std::string::npos) << c.args << "\n" << r.output;
    }
}

}  // namespace Audio_e2e_test
