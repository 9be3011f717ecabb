// The story's calendar: cold snaps pushed into the forecast, the monolith's
// three rises, the two survivors' arrivals, the closing messages after the
// last rise and the radio's eight messages. Days follow the game's length.
#include <string>

#include "kit/Script.h"
#include "scripts/story.h"

using namespace kit::script;

namespace story {

namespace {

const SelfVar characterId{var::characterId}, workId{var::workId}, textDisplay{var::textDisplay}, text{var::text},
    showDialog{var::showDialog}, ravmundTalk{var::ravmundTalk}, audioVoice{var::audioVoice},
    storyIndex{var::storyIndex};
const GlobalVar gameLenght{var::gameLenght}, dayCounter{var::dayCounter}, timeChange{var::timeChange},
    monolith{var::monolith}, voice{var::voice}, dayHour{var::dayHour}, survival{var::survival},
    difficulty{var::difficulty};

// global.<name>
struct global {
    static constexpr GlobalVar pause{var::pause};
};

Val Round(Ctx& c, double v) { return c.Call(fn::round, {v}); }

// The day round(gameLenght / q + shift).
Val Day(Ctx& c, double q, double shift = 0) { return Round(c, Num(gameLenght) / q + shift); }

bool On(const Val& day) { return dayCounter == day; }

// The hour tick of the hour held in slot.
bool AtHour(Ctx& c, int slot) { return timeChange == 1 && Hour(c) == SelfVar{slot}; }

void SetEvent(Ctx& c, int k) { SetElement(c.V(var::event), k, 1); }

Val EventText(int k) { return ObjGet(obj_texts, var::events, k); }

// The monolith moves on to its next stage and its quake is heard again.
void Rise(int level, int sound)
{
    ObjSet(obj_background, var::monolithLevel, level);
    monolith = level;
    audio_play_sound(sound, 0, false);
    audio_sound_gain(snd_monolithquake, 1, 0);
}

void FirstRise(Ctx& c)
{
    Rise(1, snd_monolith1);
    // The speaker is a member out in the woods or the wastes, the last one
    // met; without one the previous speaker tells it.
    Val speaker = characterId;
    for (With w(c, obj_parent_character); w.Valid(); w.Next())
        if (workId == 2 || workId == 1) speaker = characterId;
    characterId = speaker;
    if (!(characterId == 0)) {
        textDisplay = "";
        text = EventText(2);
        showDialog = 1;
        MeasureAndTime(c);
    }
    SetEvent(c, 1);
}

// A radio message, with its voice when the game's sounds hold one.
void Radio(Ctx& c)
{
    const int message = int(Num(ravmundTalk));
    OpenEvent(c, ObjGet(obj_texts, var::story, Index2(8, 1 + message)), 10);
    ravmundTalk = message + 1;
    if (!(voice == 1)) return;
    audioVoice = asset_get_index("snd_voice_8_" + std::to_string(message + 1));
    if (audioVoice >= 0) audio_play_sound(audioVoice, 0, false);
}

} // namespace

void ColdSnaps(Ctx& c)
{
    const Val dawnBefore = dayHour - 1;
    if (!(timeChange == 1 && Hour(c) == dawnBefore && survival == 0)) return;
    struct Snap {
        double q, shift, low, high;
    };
    for (const Snap& s : {Snap{5, -6, -82, -66}, Snap{5, -5, -24, -22}, Snap{3, -6, -72, -66}, Snap{3, -5, -34, -32},
                          Snap{1.5, -7, -68, -66}, Snap{1.5, -6, -39, -38}}) {
        if (On(Day(c, s.q, s.shift))) ObjSet(obj_game_control, var::temp, irandom_range(s.low, s.high), 5);
    }
    if (On(19) && difficulty == 1) ObjSet(obj_game_control, var::temp, irandom_range(-24, -21), 5);
}

void Events(Ctx& c)
{
    if (!(timeChange == 1 && survival == 0)) return;
    const Val fifth = Day(c, 5), third = Day(c, 3), twoThirds = Day(c, 1.5);

    if (!EventDone(c, 1) && On(fifth) && AtHour(c, var::eventTime)) FirstRise(c);

    if (!EventDone(c, 2) && storyIndex == 6 && dayCounter >= Num(third) && AtHour(c, var::eventTime)) {
        Rise(2, snd_monolith2);
        SetEvent(c, 2);
    }

    if (!EventDone(c, 3) && On(Num(twoThirds) - 1) && AtHour(c, var::eventTime)) {
        Rise(3, snd_monolith3);
        OpenEvent(c, EventText(6), 9);
        SetEvent(c, 3);
    }

    if (EventDone(c, 3) && AtHour(c, var::eventTime)) {
        for (int k = 0; k <= 3; ++k) {
            if (!On(Num(twoThirds) + k)) continue;
            OpenEvent(c, EventText(7 + k), 9);
            if (k == 0 && !instance_exists(obj_light_scanner)) instance_create(x, y, obj_light_scanner);
        }
    }

    if (!EventDone(c, 5) && On(Num(third) - 1) && AtHour(c, var::eventTime2)) {
        ObjSet(obj_character_generator, var::spawnCharacter, 1);
        OpenEvent(c, EventText(0), 7);
        SetEvent(c, 5);
    }

    if (!EventDone(c, 6) && On(Num(twoThirds) + 1) && AtHour(c, var::eventTime2)) {
        ObjSet(obj_character_generator, var::spawnCharacter, 2);
        OpenEvent(c, EventText(1), 8);
        SetEvent(c, 6);
    }

    if (ravmundTalk < 8 && survival == 0 && On(3 + Num(ravmundTalk) * 2) && AtHour(c, var::eventTime)) Radio(c);
}

void PauseSounds(Ctx&)
{
    const bool paused = global::pause == 1;
    for (const Val& sound : std::initializer_list<Val>{audioVoice, snd_ambient_wind, snd_furnance, snd_fridge}) {
        if (paused) audio_pause_sound(sound);
        else audio_resume_sound(sound);
    }
}

} // namespace story
