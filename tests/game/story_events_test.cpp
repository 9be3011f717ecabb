// The story's calendar on the real game with a 30-day story: the radio's
// first message on day 3, the monolith's first rise on day 6 (it climbs 0.6
// a step with its shake until it stands at 1990), Corb's arrival on day 9
// with its achievement, the cold snaps in the forecast, the second rise
// waiting for chapter 6, the third rise and the closing messages; none of
// it in a survival game. Then the monolith's awakening as the layer draws
// it, and its stages and a vision saved as pictures. The clock is moved to
// just before each hour tick.
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/SaveFiles.h"
#include "game/StoryGame.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"

namespace story_events_test {

namespace {

using namespace varnholt;

class StoryEvents : public storygame::CStoryGame {
protected:
    void NewGame(double survival = 0, bool pixels = false)
    {
        vg::GameOptions o;
        o.pixels = pixels;
        StartStory(o, survival);
        Frames(2);
    }
    // The hour tick of hour `hour` on day `day`, the box closed before.
    void Tick(double day, double hour)
    {
        SetInstance("obj_story", "displayTime", 0);
        Frames(1);
        JumpTo(day, hour - 0.52);
        UntilTick();
    }
    std::string StoryText() { return kit::Text(kit::ObjGet(obj_story, var::text).v); }
    std::string Events(int k) { return kit::Text(kit::ObjGet(obj_texts, var::events, k).v); }
    // Whether the forecast holds a sixth day, where a cold snap is written.
    bool SixthDay()
    {
        const kit::Val temp = kit::ObjGet(obj_game_control, var::temp);
        return RValue_ArrayElementPtr(&temp.v, 5) != nullptr;
    }
    double Background(const std::string& v) { return InstanceReal("obj_background", v); }
    // The pauses and resumes of sounds called in the next frame.
    std::vector<vg::SoundCall> HeldOrLetGo()
    {
        const size_t before = SoundCalls().size();
        Frames(1);
        std::vector<vg::SoundCall> calls;
        for (size_t k = before; k < SoundCalls().size(); ++k)
            if (SoundCalls()[k].builtin != "audio_stop_sound" && SoundCalls()[k].builtin != "audio_stop_all")
                calls.push_back(SoundCalls()[k]);
        return calls;
    }
    static std::vector<vg::SoundCall> Each(const std::string& builtin, int voice)
    {
        std::vector<vg::SoundCall> calls;
        for (int sound : {voice, int(snd_ambient_wind), int(snd_furnance), int(snd_fridge)})
            calls.push_back({builtin, sound});
        return calls;
    }
};

TEST_F(StoryEvents, RadioThenTheFirstRiseThenCorbArrives)
{
    NewGame();
    ASSERT_EQ(GlobalReal("gameLenght"), 30);

    // Day 3, hour 14: the radio's first message, the radio's portrait; the
    // game's sounds hold no voice for it.
    Tick(3, 14);
    EXPECT_EQ(Story("ravmundTalk"), 1);
    EXPECT_EQ(Story("characterId"), 10);
    EXPECT_EQ(StoryText(), kit::Text(kit::ObjGet(obj_texts, var::story, kit::Index2(8, 1)).v));
    EXPECT_EQ(Story("showDialog"), 1);
    EXPECT_EQ(Story("displayTime"), 360 * Story("textLines") - 1);
    EXPECT_EQ(Story("audioVoice"), -1);
    // Not again at the next hour 14 of a day without a message.
    Tick(4, 14);
    EXPECT_EQ(Story("ravmundTalk"), 1);

    // Day 6, hour 14: the first rise, told by the member out at work.
    const std::vector<int32_t> crew = InstanceIds("obj_parent_character");
    ASSERT_EQ(crew.size(), 3u);
    kit::ObjSet(crew[1], var::workId, kit::Val(2).v);
    const double stationY = InstanceBuiltin("obj_weatherstation", "y");
    Tick(6, 14);
    EXPECT_EQ(Background("monolithLevel"), 1);
    EXPECT_EQ(GlobalReal("monolith"), 1);
    EXPECT_EQ(Started(snd_monolith1), 1);
    EXPECT_EQ(Story("characterId"), kit::Num(kit::ObjGet(crew[1], var::characterId).v));
    EXPECT_EQ(StoryText(), Events(2));
    EXPECT_EQ(InstanceElement("obj_story", "event", 1), 1);

    // The monolith climbs 0.6 a step from 2490, the station 0.05, with a
    // shake while it moves.
    double y = Background("monolithY");
    EXPECT_GE(y, 2490 - 0.6 - 1e-9);
    for (int k = 0; k < 5; ++k) {
        Frames(1);
        EXPECT_NEAR(Background("monolithY"), y - 0.6, 1e-9);
        y = Background("monolithY");
        EXPECT_EQ(InstanceCount("obj_monolithshake"), 1);
    }
    const int steps = int(std::round((2490 - y) / 0.6));
    EXPECT_NEAR(InstanceBuiltin("obj_weatherstation", "y"), stationY - 0.05 * steps, 1e-3);
    // Near its stage's height: the last steps, then the shake ends.
    SetInstance("obj_background", "monolithY", 1990.9);
    Frames(2);
    EXPECT_NEAR(Background("monolithY"), 1989.7, 1e-9);
    Frames(1);
    EXPECT_NEAR(Background("monolithY"), 1989.7, 1e-9);
    EXPECT_EQ(InstanceCount("obj_monolithshake"), 0);

    // Day 9, hour 1: Corb arrives at the room's left edge and the
    // achievement is written.
    Tick(9, 1);
    EXPECT_EQ(Story("characterId"), 7);
    EXPECT_EQ(StoryText(), Events(0));
    Frames(1);
    int32_t corb = -1;
    for (int32_t id : InstanceIds("obj_parent_character"))
        if (kit::Text(kit::ObjGet(id, var::description).v) == "Corb") corb = id;
    ASSERT_NE(corb, -1);
    // Made at the room's left edge, one frame's walk from it now.
    EXPECT_NEAR(kit::Num(kit::ObjGetB(corb, bvar::x).v), 0, 10);
    EXPECT_EQ(InstanceElement("obj_story", "characterList", 7), Story("storyIndex"));
    EXPECT_EQ(vg::IniSection(save / "achievments.ini", "achievments")["11"], "1.000000");
}

// The rest of the calendar, each at its hour tick: cold snaps written into
// the forecast's sixth day, the second rise held back until chapter 6, the
// third rise in the monolith's voice, the closing message with the scanner
// light, and Ravmund.
TEST_F(StoryEvents, ColdSnapsTheLaterRisesAndTheClosingFollowTheCalendar)
{
    NewGame();
    // Day 2 has none: the forecast keeps its five days.
    Tick(2, 6);
    EXPECT_FALSE(SixthDay()) << "day 2";
    struct Snap {
        double day, low, high;
    };
    for (const Snap& s : {Snap{4, -72, -66}, Snap{5, -34, -32}, Snap{13, -68, -66}, Snap{14, -39, -38}}) {
        SCOPED_TRACE(s.day);
        Tick(s.day, 6);
        ASSERT_TRUE(SixthDay());
        const double t = InstanceElement("obj_game_control", "temp", 5);
        EXPECT_GE(t, s.low);
        EXPECT_LE(t, s.high);
    }

    // Day 10 at chapter 5: no second rise; at chapter 6 it comes, silent.
    SetInstance("obj_story", "storyIndex", 5);
    Tick(10, 14);
    EXPECT_EQ(Background("monolithLevel"), 0);
    SetInstance("obj_story", "storyIndex", 6);
    Tick(11, 14);
    EXPECT_EQ(Background("monolithLevel"), 2);
    EXPECT_EQ(GlobalReal("monolith"), 2);
    EXPECT_EQ(Started(snd_monolith2), 1);
    EXPECT_EQ(Story("showDialog"), 0);

    Tick(19, 14);
    EXPECT_EQ(Background("monolithLevel"), 3);
    EXPECT_EQ(Story("characterId"), 9);
    EXPECT_EQ(StoryText(), Events(6));

    EXPECT_EQ(InstanceCount("obj_light_scanner"), 0);
    Tick(20, 14);
    EXPECT_EQ(StoryText(), Events(7));
    EXPECT_EQ(InstanceCount("obj_light_scanner"), 1);
    Tick(23, 14);
    EXPECT_EQ(StoryText(), Events(10));
    EXPECT_EQ(InstanceCount("obj_light_scanner"), 1);

    Tick(21, 1);
    EXPECT_EQ(Story("characterId"), 8);
    EXPECT_EQ(StoryText(), Events(1));
    EXPECT_EQ(InstanceReal("obj_character_generator", "spawnCharacter"), 2);
}

TEST_F(StoryEvents, ASurvivalGameHasNoCalendar)
{
    NewGame(1);
    for (auto [day, hour] : {std::pair{3.0, 14.0}, {4, 6}, {6, 14}, {9, 1}}) {
        SCOPED_TRACE(day);
        Tick(day, hour);
        EXPECT_EQ(Story("ravmundTalk"), 0);
        EXPECT_EQ(Story("showDialog"), 0);
        EXPECT_FALSE(SixthDay());
    }
    // The layer stands risen and open from its first step.
    EXPECT_EQ(Background("monolithY"), 480);
    EXPECT_EQ(Background("coverX"), 460);
    EXPECT_EQ(Background("eyeY"), 120);
    EXPECT_EQ(InstanceCount("obj_light_monolith"), 1);
    // The story still holds and lets go of the sounds.
    EXPECT_EQ(HeldOrLetGo(), Each("audio_resume_sound", int(Story("audioVoice"))));
}

// Every paused frame the story pauses the speaker's voice and the base's
// wind, furnace and fridge, in that order; every running frame it resumes
// the same four.
TEST_F(StoryEvents, PauseHoldsTheVoiceAndTheBasesSoundsEveryFrameUntilItEnds)
{
    NewGame();
    SetInstance("obj_story", "audioVoice", snd_intro_1);
    EXPECT_EQ(HeldOrLetGo(), Each("audio_resume_sound", snd_intro_1));
    // Space pauses in the panel's step, after the story's.
    Tap(32);
    Frames(1);
    ASSERT_EQ(GlobalReal("pause"), 1);
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(HeldOrLetGo(), Each("audio_pause_sound", snd_intro_1));
    }
    Tap(32);
    Frames(1);
    ASSERT_EQ(GlobalReal("pause"), 0);
    for (int frame = 0; frame < 2; ++frame) EXPECT_EQ(HeldOrLetGo(), Each("audio_resume_sound", snd_intro_1));
}

// Woken by the weather station, the cover slides 0.3 a drawn frame; the eye
// starts in the frame the cover ends and opens 0.2 a frame; the light comes
// in the frame the eye ends and again whenever it is gone. Paused, nothing
// moves.
TEST_F(StoryEvents, TheAwakeningSlidesTheCoverOpensTheEyeAndLightsTheMonolith)
{
    NewGame();
    SetInstance("obj_background", "lightState", 1);
    Frames(3);
    EXPECT_NEAR(Background("coverX"), 0.9, 1e-9);
    EXPECT_NEAR(Background("coverY"), 0.51, 1e-9);
    SetGlobal("pause", 1);
    Frames(3);
    EXPECT_NEAR(Background("coverX"), 0.9, 1e-9);
    SetGlobal("pause", 0);

    SetInstance("obj_background", "coverX", 459.8);
    Frames(1);
    EXPECT_EQ(Background("lightState"), 2);
    EXPECT_NEAR(Background("eyeY"), 0.2, 1e-9);
    SetInstance("obj_background", "eyeY", 119.9);
    EXPECT_EQ(InstanceCount("obj_light_monolith"), 0);
    Frames(1);
    EXPECT_EQ(Background("lightState"), 3);
    EXPECT_EQ(InstanceCount("obj_light_monolith"), 1);
    Frames(5);
    EXPECT_EQ(InstanceCount("obj_light_monolith"), 1) << "one light, not one a frame";
}

// The monolith at each of its stages and a glitch vision, drawn over many
// frames and saved as PNGs for a person to look at (VARNHOLT_SHOTS=1). With
// pixels each stage's picture differs from the previous one, and the vision
// changes the screen while it shows.
class StoryShots : public storygame::CStoryGame {
protected:
    void NewGame()
    {
        vg::GameOptions o;
        o.pixels = ShotsWanted();
        StartStory(o);
        MouseMove(960, 540);
        Frames(2);
    }
    // Pixels of a screen rectangle that differ between two frames.
    static int Changed(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int x0, int y0, int x1, int y1)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += a[size_t(y) * 1920 + x] != b[size_t(y) * 1920 + x];
        return n;
    }
};

TEST_F(StoryShots, MonolithStagesAndAVision)
{
    NewGame();
    kit::ObjSetB(obj_camera, bvar::x, kit::Val(12000).v);
    kit::ObjSetB(obj_fader, bvar::image_alpha, kit::Val(0).v);
    struct Stage {
        const char* png;
        double level, y, coverX, eyeY;
    };
    const Stage stages[] = {
        {"story_monolith_0_buried.png", 0, 2490, 0, 0},  {"story_monolith_1_first_rise.png", 1, 1990, 0, 0},
        {"story_monolith_2_second_rise.png", 2, 1230, 0, 0}, {"story_monolith_3_risen.png", 3, 480, 0, 0},
        {"story_monolith_4_awake.png", 3, 480, 460, 120},
    };
    std::vector<uint32_t> before;
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.png);
        SetInstance("obj_background", "monolithLevel", s.level);
        SetInstance("obj_background", "monolithY", s.y);
        SetInstance("obj_background", "coverX", s.coverX);
        SetInstance("obj_background", "coverY", s.coverX * 0.17 / 0.3);
        SetInstance("obj_background", "eyeY", s.eyeY);
        Frames(30);
        EXPECT_EQ(InstanceReal("obj_background", "monolithY"), s.y) << "at its stage the monolith rests";
        if (!ShotsWanted()) continue;
        const std::vector<uint32_t> now = Frame(s.png);
        if (!before.empty()) {
            EXPECT_GT(Changed(before, now, 0, 0, 1920, 1080), 100);
        }
        before = now;
    }

    // A vision near the camera: row 2 at x 9562, zoomed in.
    SetInstance("obj_camera", "zoomChoice", 2);
    kit::ObjSetB(obj_camera, bvar::x, kit::Val(9562).v);
    Frames(200);
    SetGlobal("dayCounter", 25);
    SetInstance("obj_varnholt", "glitchCooldown", 0);
    Frames(1);
    ASSERT_EQ(InstanceReal("obj_varnholt", "active"), 2);
    if (!ShotsWanted()) return;
    const std::vector<uint32_t> idle = Frame();
    Frames(12);  // k 5: frame 1 over a faint frame 0
    const std::vector<uint32_t> shown = Frame("story_vision_2.png");
    EXPECT_GT(Changed(idle, shown, 0, 0, 1920, 1080), 1000);
    Frames(40);  // k 21: the pause in the middle
    const std::vector<uint32_t> gap = Frame();
    EXPECT_GT(Changed(shown, gap, 0, 0, 1920, 1080), 1000);
}

} // namespace

} // namespace story_events_test
