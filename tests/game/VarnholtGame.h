// The real game in-process: Varnholt's own code entries on its packed
// archive, headless on the off-screen GL device, with a save area seeded by
// the test, a virtual display of the test's size, frames on a fake clock
// (16,667 µs apart, no sleeping), input given by call, and the game's
// globals and instances read by name.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Code/RValue.h"
#include "Host/FakePads.h"
#include "Host/Host_Video.h"
#include "Run/ArchiveTestUtil.h"
#include "kit/Kit.h"

class CInstance;

namespace vg {

struct GameOptions {
    int displayWidth = 1920, displayHeight = 1080;
    // Files put in the save area before the game starts (name, bytes).
    std::map<std::string, std::string> saveFiles;
    // The language the system reports (os_get_language).
    std::string systemLanguage = "en";
    // When set, the game runs from a copy of its folder (the text tables)
    // that this changes first; otherwise from the build's folder.
    std::function<void(const std::filesystem::path&)> prepareGameFolder;
    // Builtins to add or replace before the game loads (name, handler).
    std::vector<std::pair<std::string, void (*)(RValue*, CInstance*, CInstance*, int32_t, RValue*)>> builtins;
    // Draw on the off-screen GL device, for a test that reads pixels
    // (Frame) or what the GL device reports (texture pages, shaders).
    // Otherwise every Draw event runs as in the game, into a device that
    // keeps textures and surfaces but rasterises nothing: frames cost a
    // hundredth as much.
    bool pixels = false;
    // What os_type reads, in place of the system this runner is built for
    // (6, Linux): 0 lets a test take a script's Windows branch.
    std::optional<double> osType;
    // The real audio system on an output that keeps what it is given: the
    // mixer plays each frame's share of sound as the frame clock moves,
    // audio_is_playing answers from the voices, and the test reads the
    // mixed samples (AudioSince). Otherwise audio is off and a stand-in
    // answers audio_is_playing (see SoundPlaying).
    bool audio = false;
};

// A call that stops, pauses or resumes sounds: the builtin's name and its
// first argument (-1 for audio_stop_all).
struct SoundCall {
    std::string builtin;
    int sound;
    bool operator==(const SoundCall&) const = default;
    friend void PrintTo(const SoundCall& c, std::ostream* os) { *os << c.builtin << "(" << c.sound << ")"; }
};

class CVarnholtGame : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the game and runs rm_setup's start (obj_setup's Create).
    void Start(const GameOptions& options = {});
    void Frames(int n);
    // Frames until the room is index room (at most limit frames); false when
    // it never came. Asked for the main menu from the first room, it passes
    // over the studio logos.
    bool FramesUntilRoom(int room, int limit = 2000);
    // One frame that comes the given time after the previous one (delta_time
    // is that long, give or take the fake clock's few microseconds).
    void FrameLasting(int64_t microseconds);
    // Asks for a room change as room_goto does and runs the frame that
    // carries it out.
    void GotoRoom(int room);

    // Input, applied to the next frame.
    void KeyDown(int vk);
    void KeyUp(int vk);
    // Down for one frame, up in the next.
    void Tap(int vk);
    void MouseMove(int x, int y);
    void MouseDown(int button = 1);
    void MouseUp(int button = 1);
    void Click(int x, int y);
    // Down and up again before the next frame.
    void ShortClick(int x, int y);
    // Moved there, down and up again, all before the next frame.
    void InstantClick(int x, int y);
    // Pad 0: a button bit of the controller word (0 up, 1 down, 2 left,
    // 3 right, 12 A, 13 B), the left stick (-1 .. 1, up positive).
    void PadButton(int bit, bool down);
    void PadTap(int bit);
    void PadStick(double x, double y);

    // Reads by name: a global, a variable of the first live instance of an
    // object; the value is a copy the caller does not release.
    double GlobalReal(const std::string& name);
    std::string GlobalText(const std::string& name);
    RValue* GlobalSlot(const std::string& name);
    double InstanceReal(const std::string& object, const std::string& variable);
    double InstanceBuiltin(const std::string& object, const std::string& variable);
    CInstance* Instance(const std::string& object);
    int InstanceCount(const std::string& object);
    // The ids of the live instances of an object, in the room's order.
    std::vector<int32_t> InstanceIds(const std::string& object);
    void SetGlobal(const std::string& name, double value);
    void SetInstance(const std::string& object, const std::string& variable, double value);
    // Elements of array variables ([i], or [row, column] as row * 32000 +
    // column).
    double GlobalElement(const std::string& name, int index);
    void SetGlobalElement(const std::string& name, int index, double value);
    // Gives the global a new array of these numbers.
    void SetGlobalArray(const std::string& name, const std::vector<double>& values);
    double InstanceElement(const std::string& object, const std::string& variable, int index);
    // Calls a game script by name with real arguments.
    double Script(const std::string& name, std::vector<double> args = {});

    int Room() const;
    bool Ended() const;
    // The console text of the run (debug lines included).
    std::string Log() const;
    // Sounds started with audio_play_sound or audio_play_sound_on, by sound
    // index, in order.
    const std::vector<int>& SoundsStarted() const;
    // How long a started sound lasts on the frame clock, in place of the
    // one second the null audio gives a sound whose length it cannot tell.
    void SoundLasts(int sound, double seconds);
    // audio_stop_sound, audio_stop_all, audio_pause_sound and
    // audio_resume_sound as the game called them, in order.
    const std::vector<SoundCall>& SoundCalls() const;
    // Whether audio_is_playing answers yes for the sound: started, not yet
    // past its length on the frame clock, not stopped since. Only a sound
    // the game's audio system holds counts: a game that never started its
    // audio system plays nothing here either.
    bool SoundPlaying(int sound) const;
    // With audio on: the interleaved 16-bit stereo samples mixed so far, at
    // 48 kHz, from the sample index given (AudioMark) to the last frame.
    size_t AudioMark() const;
    std::vector<int16_t> AudioSince(size_t mark) const;

    // The application surface as 0xAARRGGBB pixels, top row first; saved as
    // a PNG of that name in the test folder when a name is given.
    std::vector<uint32_t> Frame(const std::string& png = "");
    // The last frame as presented (the room as the post-draw pass put it,
    // with the GUI layer over it), read and saved as Frame does.
    std::vector<uint32_t> Screen(const std::string& png = "");
    // A screenshot for people to look at, saved as Frame does, only in a
    // game started with pixels; otherwise nothing. Tests that draw only for
    // their screenshots start with pixels = ShotsWanted(), so that ordinary
    // runs skip the drawing.
    void Shot(const std::string& png);

public:
    // Whether pictures for people are asked for (VARNHOLT_SHOTS=1).
    static bool ShotsWanted();

protected:

    std::filesystem::path save;
    CFakePads pads;

private:
    IHostVideo* m_video = nullptr;  // the Window module's
    std::unique_ptr<CLoadedArchive> m_loaded;
    std::filesystem::path m_root;
    std::filesystem::path m_oldCwd;
    bool m_started = false;
    std::vector<int> m_tapped;
    std::vector<int> m_padTapped;
    bool m_pixels = false;
    bool m_audio = false;
    int64_t m_audioStart = 0;
    // Lets the mixer play up to the frame clock and waits until it has.
    void MixToNow();
};

// For prepareGameFolder: every English text table of the game folder copied
// under each of the language codes given, so that those languages are whole.
void CopyEnglishTablesAs(const std::filesystem::path& folder, const std::vector<std::string>& codes);

// Calls a runner builtin by name with numbers, outside any instance; its
// result as a number.
double CallBuiltin(const char* name, std::vector<double> args);
// The same with any values (texts too), as the instance given (none: outside
// any instance); a text result gives 0.
double CallBuiltinAs(CInstance* self, const char* name, std::vector<kit::Val> args);

} // namespace vg
