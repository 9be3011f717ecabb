// A headless game loads an audio group from "audiogroup1.dat" beside it,
// is refused a play while it loads, hears the load event, plays the group's
// sound and unloads the group again; another makes buffer sounds and a play
// queue from its buffers.
#include <fstream>
#include <map>

#include "e2e/BuiltinCalls.h"
#include "e2e/GameRun.h"
#include "Sound/WaveImage.h"

namespace AudioGroup_e2e_test {

using namespace archive;

namespace {

std::vector<uint8_t> Wave8(uint32_t rate, uint32_t dataBytes) { return WaveImage(1, rate, 8, dataBytes, 0x80); }

SoundDesc Sound(const char* name, uint32_t group, int32_t audoIndex)
{
    SoundDesc d;
    d.name = name;
    d.group = group;
    d.audoIndex = audoIndex;
    return d;
}

// One object whose Create event and asynchronous event 72 run the calls.
CArchiveWriter Game(const CBuiltinCalls& create, const CBuiltinCalls& loaded)
{
    HeaderDesc h;
    h.majorVersion = 2;
    h.roomOrder = {0};
    OptionsDesc o;
    o.flags |= 0x4; // the audio system, not the legacy one
    CArchiveWriter w = MinimalArchive(h, o);
    WriteSounds(w, {Sound("snd_main", 0, 0), Sound("snd_music", 1, 0)});
    WriteAudio(w, {Wave8(8000, 8000)});
    WriteAudioGroups(w, {"audiogroup_default", "grp_music"});
    WriteCallCode(w, {{"brl_Object_obj_audio_Create_0", &create}, {"brl_Object_obj_audio_Other_72", &loaded}});
    w.Chunk("OBJT").Data().clear();
    WriteObjects(w, {ObjectDesc{.name = "obj_audio", .events = {ObjectEventDesc{0, 0, 0}, ObjectEventDesc{7, 72, 1}}}});
    RoomDesc room{.name = "first", .format = 2};
    room.instances = std::vector<RoomInstanceDesc>{{.object = 0, .id = 100001}};
    w.Chunk("ROOM").Data().clear();
    WriteRooms(w, {room});
    return w;
}

// A game on the audio system whose room creation code runs the calls.
CArchiveWriter RoomGame(const CBuiltinCalls& calls)
{
    HeaderDesc h;
    h.majorVersion = 2;
    OptionsDesc o;
    o.flags |= 0x4;
    return calls.Game(h, o);
}

} // namespace

TEST(AudioBufferRun, BufferSoundsAndQueuesFromScriptBuffers)
{
    CBuiltinCalls k;
    k.Nums({88200, 1, 1}).Call("buffer_create", 3).Drop();  // buffer 0
    k.Nums({1000, 1, 1}).Call("buffer_create", 3).Drop();   // buffer 1
    k.Nums({0, 4, 44100, 0, 0, 0}).Call("audio_create_buffer_sound", 6).Print();
    k.Num(100000).Call("audio_sound_length", 1).Print();
    k.Nums({1, 1, 44100, 200, 900, 0}).Call("audio_create_buffer_sound", 6).Print();
    k.Nums({1, 1, 44100, 200, 0, 0}).Call("audio_create_buffer_sound", 6).Print();
    k.Num(100000).Call("audio_free_buffer_sound", 1).Print();
    k.Nums({1, 1, 44100, 0, 0, 1}).Call("audio_create_buffer_sound", 6).Print(); // the freed slot
    k.Nums({4, 44100, 0}).Call("audio_create_play_queue", 3).Print();
    k.Nums({200000, 0, 0, 0}).Call("audio_queue_sound", 4).Print();
    k.Nums({200000, 1, 0, 0}).Call("audio_queue_sound", 4).Print();
    k.Nums({200000, 1, 1}).Call("audio_play_sound", 3).Call("audio_is_playing", 1).Print();
    k.Num(200000).Call("audio_free_play_queue", 1).Print();
    k.Num(200000).Call("audio_free_play_queue", 1).Print();
    CGameRun run;
    const CGameRun::Result r = run.Run(RoomGame(k), 30);
    EXPECT_EQ(r.exitCode, 0) << r.output << r.stderrText;
    const char* printed = "100000\n1\n"
                          "audio_create_buffer_sound: not enough data in buffer to create sound with offset 200 "
                          "length 900\n-1\n100001\n1\n100000\ncreate queue 200000\n200000\n400001\n400001\n1\n1\n0\n";
    EXPECT_NE(r.output.find(printed), std::string::npos) << r.output;
}

TEST(AudioGroupRun, LoadEventPlayAndUnload)
{
    CBuiltinCalls create;
    create.Num(1).Call("audio_group_load", 1).Print();
    create.Num(1).Call("audio_group_load", 1).Print(); // already loading
    create.Nums({1, 1, 0}).Call("audio_play_sound", 3).Print();
    create.Num(0).Call("audio_group_is_loaded", 1).Print();
    CBuiltinCalls loaded;
    loaded.Num(1).Call("audio_group_is_loaded", 1).Print();
    loaded.Num(1).Call("audio_group_load_progress", 1).Print();
    loaded.Nums({1, 1, 1}).Call("audio_play_sound", 3).Call("audio_is_playing", 1).Print();
    loaded.Num(1).Call("audio_group_name", 1).Print();
    loaded.Num(1).Call("audio_group_unload", 1).Print();
    loaded.Num(1).Call("audio_group_is_loaded", 1).Print();

    CGameRun run;
    const std::vector<uint8_t> file = BuildAudioGroupFile({Wave8(8000, 16000)});
    std::ofstream(run.Dir() / "audiogroup1.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    // The game never ends by itself: it runs until stopped, a second after
    // the unload (time for a second load event, which must not come).
    const CGameRun::Result r = run.RunUntilLogged(Game(create, loaded), 30, "Audio group 1 -> Unloaded\n");
    const std::string& out = r.output;
    const std::string expected[] = {
        "Audio group 1 -> Loading...\n",
        "1\n0\nsnd_music: Audio Group 1 is not loaded\n-1\n1\n",
        "Audio group 1 -> Loaded\n",
        "1\n100\n1\ngrp_music\nAudio group 1 -> Unloading...\n1\n0\n",
        "Audio group 1 -> Unloaded\n",
    };
    size_t at = 0;
    for (const std::string& text : expected) {
        const size_t found = out.find(text, at);
        ASSERT_NE(found, std::string::npos) << "missing in order: " << text << "\n" << out << r.stderrText;
        at = found + text.size();
    }
    // One load event only.
    EXPECT_EQ(out.find("grp_music", at), std::string::npos) << out;
}

}  // namespace AudioGroup_e2e_test
