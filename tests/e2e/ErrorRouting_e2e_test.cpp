// Where a builtin's complaint goes, seen in the log of a headless run: a
// message for the user is one "ERROR!!! :: " line; a script error is the
// report with the event, object and call trace, after which the game goes
// on; a fatal report ends the game, so later messages are no longer shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "Sound/WaveImage.h"
#include "TestPaths.h"
#include "archive/ArchiveRooms.h"
#include "e2e/BuiltinCalls.h"

namespace ErrorRouting_e2e_test {

using namespace archive;

namespace {

enum class Route { Message, RuntimeError, Fatal };

struct RouteCase {
    const char* what;
    std::function<void(CBuiltinCalls&)> calls;
    std::string message;
    Route route;
};

// A message that is always shown on its own line while the game runs.
const char kProbe[] = "game_set_speed() - game time can't run backwards";

} // namespace

TEST(ErrorRoutingRun, EachComplaintGoesToTheMessageLineTheReportOrTheFatalReport)
{
    const RouteCase cases[] = {
        {"ninth nested target", [](CBuiltinCalls& c) {
             for (int i = 0; i < 9; ++i) c.Nums({4, 4}).Call("surface_create", 2).Drop();
             for (int i = 0; i < 9; ++i) c.Num(i).Call("surface_set_target", 1).Drop();
             for (int i = 0; i < 8; ++i) c.Call("surface_reset_target", 0).Drop();
         },
         "surface stack is full - ensure surface_reset_target() is called for each surface_set_target().",
         Route::Message},
        {"missing surface", [](CBuiltinCalls& c) { c.Nums({7, 0, 0}).Call("draw_surface", 3).Drop(); },
         "Trying to use non-existing surface.", Route::Message},
        {"play queue channels", [](CBuiltinCalls& c) { c.Nums({4, 44100, 7}).Call("audio_create_play_queue", 3).Drop(); },
         "audio_create_play_queue: channels should be audio_mono, audio_stereo, or audio_3d", Route::Message},
        {"camera count", [](CBuiltinCalls& c) { c.Call("camera_apply", 0).Drop(); },
         "camera_apply() - wrong number of arguments", Route::Message},
        {"gamepad threshold", [](CBuiltinCalls& c) { c.Nums({0, 2}).Call("gamepad_set_button_threshold", 2).Drop(); },
         "Button threshold is outside the accepted range", Route::Message},
        {"layer tile count", [](CBuiltinCalls& c) { c.Nums({1, 2, 3}).Call("layer_tile_exists", 3).Drop(); },
         "layer_tile_exists() - takes one or two parameters", Route::Message},

        {"surface of size 0", [](CBuiltinCalls& c) { c.Nums({0, 8}).Call("surface_create", 2).Drop(); },
         "Can't create a surface with either a width or height of 0", Route::RuntimeError},
        {"camera matrix", [](CBuiltinCalls& c) { c.Num(5).Call("camera_create", 0).Call("camera_set_view_mat", 2).Drop(); },
         "camera_set_view_mat() - array invalid (has it been created properly?)", Route::RuntimeError},
        {"square root", [](CBuiltinCalls& c) { c.Num(-4).Call("sqrt", 1).Drop(); },
         "Cannot apply sqrt to negative number.", Route::RuntimeError},
        {"missing path", [](CBuiltinCalls& c) { c.Nums({9, 0, 0, 0}).Call("draw_path", 4).Drop(); },
         "Trying to drawn non-existing path.", Route::RuntimeError},
        {"shown error", [](CBuiltinCalls& c) { c.Num(0).Text("not this way").Call("show_error", 2).Drop(); },
         "not this way", Route::RuntimeError},

        {"matrix type", [](CBuiltinCalls& c) { c.Num(7).Call("matrix_get", 1).Drop(); }, "Illegal matrix type",
         Route::Fatal},
        {"aborting error", [](CBuiltinCalls& c) { c.Num(1).Text("stop here").Call("show_error", 2).Drop(); },
         "stop here", Route::Fatal},
        {"primitive texture", [](CBuiltinCalls& c) { c.Nums({4, 5}).Call("draw_primitive_begin_texture", 2).Drop(); },
         "Illegal texture supplied.", Route::Fatal},
    };

    for (const RouteCase& k : cases) {
        SCOPED_TRACE(k.what);
        CBuiltinCalls c;
        k.calls(c);
        c.Text("went on").Print();
        c.Nums({-1, 0}).Call("game_set_speed", 2).Drop();
        HeaderDesc h;
        h.majorVersion = 2;
        OptionsDesc o;
        o.flags |= 0x4;  // the audio system
        CGameRun run;
        const CGameRun::Result r = run.Run(c.Game(h, o), 30);
        const std::string& out = r.output;
        const std::string all = out + r.debugOutput + r.stderrText;
        switch (k.route) {
        case Route::Message:
            EXPECT_EQ(r.exitCode, 0) << all;
            EXPECT_NE(out.find("ERROR!!! :: " + k.message + "\nwent on\n"), std::string::npos) << all;
            EXPECT_EQ(out.find("ERROR in"), std::string::npos) << all;
            EXPECT_NE(out.find(std::string("ERROR!!! :: ") + kProbe + "\n"), std::string::npos) << all;
            break;
        case Route::RuntimeError:
            EXPECT_EQ(r.exitCode, 0) << all;
            EXPECT_NE(out.find("ERROR!!! :: #####"), std::string::npos) << all;
            EXPECT_NE(out.find("\nERROR in\naction number 1\n"), std::string::npos) << all;
            EXPECT_NE(out.find(":\n\n\n" + k.message + "\n"), std::string::npos) << all;
            EXPECT_EQ(out.find("FATAL"), std::string::npos) << all;
            EXPECT_NE(out.find("went on\n"), std::string::npos) << all;
            EXPECT_NE(out.find(std::string("ERROR!!! :: ") + kProbe + "\n"), std::string::npos)
                << "the game goes on\n" << all;
            break;
        case Route::Fatal:
            EXPECT_NE(out.find("\nFATAL ERROR in\naction number 1\n"), std::string::npos) << all;
            EXPECT_NE(out.find(":\n\n\n" + k.message + "\n"), std::string::npos) << all;
            EXPECT_EQ(out.find(kProbe), std::string::npos) << "nothing more is shown once the game ends\n" << all;
            break;
        }
    }
}

// A name the function table cannot link is shown on its own as a load
// error, and the run ends with exit code 1.
TEST(ErrorRoutingRun, AnUnknownFunctionIsALoadMessageThatEndsTheRun)
{
    CBuiltinCalls c;
    c.Call("no_such_builtin", 0).Drop();
    c.Text("went on").Print();
    HeaderDesc h;
    h.majorVersion = 2;
    CGameRun run;
    const CGameRun::Result r = run.Run(c.Game(h), 30);
    EXPECT_EQ(r.exitCode, 1) << r.output << r.stderrText;
    EXPECT_NE(r.output.find("ERROR!!! :: Error on load\nUnable to find function no_such_builtin\n"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("ERROR in"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("went on"), std::string::npos) << r.output;
}

// A script that cannot be bound (the game has no code) stops the start with
// an aborting message of its own, not a script error report.
TEST(ErrorRoutingRun, AScriptThatCannotBeBoundIsAnAbortingMessage)
{
    HeaderDesc h;
    h.majorVersion = 2;
    CArchiveWriter w = MinimalArchive(h);
    w.Chunk("SCPT").Data().clear();
    WriteScripts(w, {ScriptDesc{"scr_broken", 0}});
    CGameRun run;
    const CGameRun::Result r = run.Run(w, 30);
    EXPECT_NE(r.output.find("ERROR!!! :: COMPILATION ERROR in Script: scr_broken\n"), std::string::npos)
        << r.output << r.stderrText;
    EXPECT_EQ(r.output.find("action number"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Run_Start"), std::string::npos) << "the game does not start\n" << r.output;
}

// A fatal report ends a headless game in the middle: the records the exit
// tears down (sounds of either audio system, paths read from the archive
// and made by scripts, particle types, a library's functions, an Ogg
// stream the decoder refused) go with it. The sanitised runner checks that
// nothing is left; here the run ends after the report.
TEST(ErrorRoutingRun, AFatalReportEndsTheGameWithItsRecordsFreed)
{
    CBuiltinCalls c;
    c.Nums({0, 1, 0}).Call("audio_play_sound", 3).Drop();
    c.Num(0).Call("sound_play", 1).Drop();
    c.Num(0).Call("path_duplicate", 1).Drop();
    c.Call("path_add", 0).Drop();
    c.Call("part_type_create", 0).Drop();
    c.Call("part_system_create", 0).Drop();
    c.Text("broken.ogg").Call("audio_create_stream", 1).Drop();
    // external_define("testlib.dll", "tl_add4", 0, real, 4, real x4)
    c.Nums({0, 0, 4, 0, 0, 0, 0}).Text("tl_add4").Text("testlib.dll").Call("external_define", 9).Drop();
    c.Num(1).Text("stop here").Call("show_error", 2).Drop();

    const auto chunks = [](CArchiveWriter& w) {
        SoundDesc effect;
        effect.name = "snd_boom";
        effect.kind = 0;
        effect.fileName = "boom.wav";
        effect.audoIndex = 0;
        WriteSounds(w, {effect});
        WriteAudio(w, {WaveImage(1, 22050, 16, 4410)});
        WritePaths(w, {PathDesc{.name = "pth_line", .points = {{0, 0, 100}, {64, 0, 100}}}});
    };
    for (const bool newAudio : {true, false}) {
        SCOPED_TRACE(newAudio ? "audio system" : "legacy sound system");
        HeaderDesc h;
        h.majorVersion = 2;
        OptionsDesc o;
        if (newAudio) o.flags |= 0x4;
        CGameRun run;
        std::ofstream(run.Dir() / "broken.ogg") << "OggS and then nothing";
        std::filesystem::copy_file(BRANTLE_TESTLIB, run.Dir() / "testlib.so");
        const CGameRun::Result r = run.Run(c.Game(h, o, chunks), 30);
        const std::string all = r.output + r.stdoutText + r.stderrText;
        EXPECT_EQ(r.exitCode, 0) << all;
        EXPECT_NE(r.output.find("FATAL ERROR in\n"), std::string::npos) << all;
        EXPECT_NE(r.output.find("stop here"), std::string::npos) << all;
    }
}

}  // namespace ErrorRouting_e2e_test
