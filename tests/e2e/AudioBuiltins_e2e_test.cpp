// The audio builtins as a game meets them, across their guards: a game on
// the audio system, the same game under "-noaudio", and a game on the legacy
// sound system. Each run prints what every call answered, between two
// marks, and the whole print is compared.
#include "e2e/BuiltinCalls.h"
#include "e2e/GameRun.h"

#include <functional>
#include <map>

#include "Code/VMAssembler.h"

#include "archive/ArchiveChunks.h"
#include "archive/ArchiveRooms.h"
#include "Sound/WaveImage.h"

namespace AudioBuiltins_e2e_test {

using namespace archive;

namespace {

// It is printed through the same path as the answers, as the text "424242" that RunCalls looks
// for, so a call under test must not answer this number.
constexpr double kMark = 424242;

// Calls of builtins by name with number arguments, each answer printed.
struct CPrintedCalls {
    vmasm::Asm a;
    // In order of first use, each name once. A name's index here is the id its calls carry, so the
    // functions must be written in this order.
    std::vector<std::string> names;
    // Where each call of a name sits, counted from the start of this code; RunCalls adds the place
    // where the code lands in the archive.
    std::map<std::string, std::vector<int32_t>> sites;

    // Emits one call and leaves its answer on the stack. As Mark comes first, "real" gets id 0,
    // "show_debug_message" 1 and the first builtin under test 2.
    void Site(const std::string& name, uint16_t argc)
    {
        // This check has to come before sites[name], which creates the entry: the other way round
        // the name would never enter names and the search below would run past its end.
        if (!sites.count(name)) names.push_back(name);
        // Taken before the call is emitted, so that it is the place of the call itself and not of
        // what follows it.
        sites[name].push_back(a.Here());
        int32_t id = 0;
        while (names[size_t(id)] != name) ++id;
        a.Call(id, argc);
    }
    CPrintedCalls& Call(const std::string& name, std::vector<double> args)
    {
        // Last argument first, which leaves the first one on top of the stack. Each is pushed as a
        // double and converted to a variable.
        for (auto it = args.rbegin(); it != args.rend(); ++it) a.PushD(*it).Conv(vmasm::D, vmasm::V);
        Site(name, uint16_t(args.size()));
        // The answer still on the stack is the one argument of this call, so nothing is pushed in
        // between.
        Site("show_debug_message", 1);
        // Drops what show_debug_message itself answers, so that each Call leaves the stack as it
        // found it.
        a.Popz(vmasm::V);
        return *this;
    }
    // real hands its number back, so the mark becomes a printed line like any other answer.
    CPrintedCalls& Mark() { return Call("real", {kMark}); }
};

// The output between the two marks; after the first to the end where a
// runtime error ended the run before the second.
std::string RunCalls(bool audioSystem, const char* args, const std::function<void(CPrintedCalls&)>& calls)
{
    HeaderDesc h;
    h.majorVersion = 2;
    h.roomOrder = {0};
    OptionsDesc o;
    // The only difference in the archive between a game on the audio system and a legacy one; the
    // sound and the room are the same.
    if (audioSystem) o.flags |= 0x4;
    CArchiveWriter w = MinimalArchive(h, o);
    SoundDesc sound;
    sound.name = "snd_wave";
    sound.kind = 101;
    // The first and only entry that WriteAudio writes below.
    sound.audoIndex = 0;
    WriteSounds(w, {sound});
    // One second of sound: 44100 samples × 2 channels × 2 bytes = 176400 bytes, which is why
    // audio_sound_length answers 1.
    WriteAudio(w, {WaveImage(2, 44100, 16, 176400)});

    CPrintedCalls k;
    k.Mark();
    calls(k);
    k.Mark();
    // The calls run as the creation code of the first room, and must all have been emitted by now,
    // since the words are taken here.
    std::vector<Label> starts = WriteCode(w, {CodeDesc{.name = "brl_RoomCC_first_Create", .bytecode = k.a.words}}, true);
    std::vector<FunctionDesc> functions;
    for (const std::string& name : k.names) {
        FunctionDesc f{name, {}};
        // Turns a place within the code into a place in the archive, one reference for each call
        // of the function.
        for (int32_t at : k.sites[name]) f.references.push_back(starts[0] + at);
        functions.push_back(f);
    }
    WriteFunctions(w, functions, true);
    WriteRooms(w, {RoomDesc{.name = "first", .creationCode = 0, .format = 2}});
    CGameRun run;
    const CGameRun::Result r = run.Run(w, 30, args);
    return BetweenMarks(r.output, "424242");
}

// One call of most audio builtins, each kind of argument and answer among them.
void AudioSystemCalls(CPrintedCalls& k)
{
    k.Call("audio_system", {});
    // The first sound played gets the handle 400001, which later calls name outright; the two
    // played through the emitter and at a position get 400002 and 400003.
    k.Call("audio_play_sound", {0, 5, 0});
    k.Call("audio_is_playing", {400001});
    k.Call("audio_is_paused", {400001});
    k.Call("audio_exists", {0});
    k.Call("audio_get_type", {0});
    k.Call("audio_get_name", {0});
    k.Call("audio_sound_gain", {0, 0.5, 0});
    k.Call("audio_sound_get_gain", {0});
    k.Call("audio_sound_pitch", {0, 1.5});
    k.Call("audio_sound_get_pitch", {0});
    k.Call("audio_sound_length", {0});
    k.Call("audio_sound_set_track_position", {400001, 0.25});
    k.Call("audio_sound_get_track_position", {400001});
    k.Call("audio_master_gain", {0.25});
    k.Call("audio_get_master_gain", {0});
    k.Call("audio_set_master_gain", {0, 0.75});
    k.Call("audio_get_master_gain", {0});
    k.Call("audio_falloff_set_model", {2});
    k.Call("audio_channel_num", {8});
    k.Call("audio_play_music", {0, 0});
    k.Call("audio_music_is_playing", {});
    k.Call("audio_emitter_create", {});
    k.Call("audio_emitter_exists", {0});
    k.Call("audio_emitter_position", {0, 1.5, 2.5, 3.5});
    k.Call("audio_emitter_velocity", {0, -1, -2, -3});
    k.Call("audio_emitter_gain", {0, 0.5});
    k.Call("audio_emitter_pitch", {0, 2});
    k.Call("audio_emitter_falloff", {0, 10, 20, 1});
    for (const char* name : {"audio_emitter_get_gain", "audio_emitter_get_pitch", "audio_emitter_get_x",
                             "audio_emitter_get_y", "audio_emitter_get_z", "audio_emitter_get_vx",
                             "audio_emitter_get_vy", "audio_emitter_get_vz"})
        k.Call(name, {0});
    // Answers 1, not the 2 that emitter 0 was given above.
    k.Call("audio_emitter_get_pitch", {7});  // no such emitter
    k.Call("audio_emitter_set_listener_mask", {0, 3});
    k.Call("audio_emitter_get_listener_mask", {0});
    k.Call("audio_play_sound_on", {0, 0, 0, 1});
    k.Call("audio_play_sound_at", {0, 1, 2, 3, 10, 20, 1, 0, 1});
    k.Call("audio_listener_position", {1, 2, 3});
    k.Call("audio_listener_set_velocity", {0, 4, 5, 6});
    k.Call("audio_listener_orientation", {0, 0, 1, 0, -1, 0});
    k.Call("audio_listener_get_data", {0});
    // There is only listener 0, so this answers -1, as does asking for the info of listener 1
    // below.
    k.Call("audio_listener_get_data", {1});
    k.Call("audio_get_listener_info", {});
    k.Call("audio_get_listener_info", {1});
    k.Call("audio_get_listener_count", {});
    k.Call("audio_set_listener_mask", {5});
    k.Call("audio_get_listener_mask", {});
    k.Call("audio_sound_set_listener_mask", {400001, 2});
    k.Call("audio_sound_get_listener_mask", {400001});
    k.Call("audio_group_is_loaded", {0});
    k.Call("audio_group_name", {0});
    k.Call("audio_group_load_progress", {0});
    k.Call("audio_create_buffer_sound", {-1, 4, 44100, 0, 16, 0});
    k.Call("audio_create_play_queue", {4, 44100, 0});
    k.Call("audio_free_play_queue", {0});
    k.Call("audio_free_buffer_sound", {12345});
    k.Call("audio_get_recorder_count", {});
    k.Call("audio_create_sync_group", {0});
    k.Call("audio_sync_group_is_playing", {0});
    k.Call("audio_sync_group_get_track_pos", {0});
    k.Call("audio_destroy_sync_group", {0});
    k.Call("audio_stop_recording", {3});
    k.Call("audio_pause_all", {});
    k.Call("audio_stop_all", {});
    // The same question as near the start, now answered 0 instead of 1 because everything was
    // stopped just before.
    k.Call("audio_is_playing", {400001});
    k.Call("sound_isplaying", {0});
    k.Call("cd_present", {});
    k.Call("cd_number", {});
}

} // namespace

TEST(AudioBuiltinsRun, TheAudioSystemAnswersEachCall)
{
    // Answers come in call order, with fractions printed to two places; some calls also log a line
    // of their own before their answer.
    EXPECT_EQ(RunCalls(true, "", AudioSystemCalls),
              "1\n400001\n1\n0\n1\n0\nsnd_wave\n0\n0.50\n0\n1.50\n1\n0\n0.25\n0\n0.25\n0\n0.75\n0\n"
              "Audio setting channel count to 8\n0\naudio_play_music :: deprecated function\n0\n"
              "audio_music_is_playing :: deprecated function\n0\n0\n1\n0\n0\n0\n0\n0\n0.50\n2\n1.50\n2.50\n"
              "3.50\n-1\n-2\n-3\n1\n0\n3\n400002\n400003\n0\n0\n0\n0\n-1\n1\n-1\n1\n0\n5\n0\n1\n1\n"
              "<undefined>\n100\naudio_create_buffer_sound: Invalid buffer id: -1\n-1\ncreate queue 200000\n"
              "200000\n0\n0\n0\n0\n0\n0\n0\naudio_stop_recording : recorder 3 is not currently recording\n"
              "-1\n0\n0\n0\n0\n0\n0\n");
}

TEST(AudioBuiltinsRun, UnderNoAudioEveryCallLeavesItsResultButTheAlwaysAnsweringOnes)
{
    // Even audio_get_name answers 0 here. Only audio_stop_recording still logs its message and
    // answers -1.
    EXPECT_EQ(RunCalls(true, "-noaudio", AudioSystemCalls),
              "0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n"
              "0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n"
              "0\n0\n0\n0\naudio_stop_recording : recorder 3 is not currently recording\n-1\n0\n0\n0\n0\n0\n"
              "0\n");
}

// On the legacy system the audio builtins answer their empty values, the
// legacy ones serve, and a missing sound is a runtime error.
TEST(AudioBuiltinsRun, ALegacyGameIsServedByTheLegacyBuiltins)
{
    const std::string printed = RunCalls(false, "", [](CPrintedCalls& k) {
        k.Call("audio_system", {});
        k.Call("audio_create_play_queue", {4, 44100, 0});
        k.Call("audio_free_buffer_sound", {0});
        k.Call("audio_create_buffer_sound", {0, 4, 44100, 0, 16, 0});
        k.Call("audio_emitter_get_pitch", {0});
        k.Call("audio_get_listener_info", {});
        // The game has only sound 0. Asking whether the missing sound 9 plays just answers 0,
        // while setting its volume at the end is an error.
        k.Call("sound_isplaying", {9});
        k.Call("sound_global_volume", {0.5});
        k.Call("sound_background_tempo", {1});
        k.Call("cd_playing", {});
        // Has to stay last: the error ends the code, so neither an answer nor the second mark is
        // printed and the error report closes the compared text.
        k.Call("sound_volume", {9, 1});
    });
    EXPECT_EQ(printed,
              "0\n-1\n0\n-1\n1\n-1\n0\n0\n0\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "FATAL ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Sound does not exist.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n"
              "\n");
}

} // namespace AudioBuiltins_e2e_test
