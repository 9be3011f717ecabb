// The story's calendar: cold snaps pushed into the forecast, the monolith's
// three rises, the two survivors' arrivals, the closing messages after the
// last rise and the radio's eight messages. Days follow the game's length.
#include <string>

#include "scripts/story.h"

namespace story {

namespace {

Val Round(Ctx& c, double v)
{
    return Val(c.Call(fn::round, {v}));
}

// The day round(gameLenght / q + shift).
Val Day(Ctx& c, double q, double shift = 0)
{
    return Round(c, Num(c.G(var::gameLenght)) / q + shift);
}

bool On(Ctx& c, const Val& day)
{
    return Same(c.G(var::dayCounter), day.v);
}

// The hour tick of the hour held in slot.
bool AtHour(Ctx& c, int slot)
{
    return GIs(c, var::timeChange, 1) && Same(Hour(c).v, c.V(slot));
}

void SetEvent(Ctx& c, int k)
{
    SetElement(c.V(var::event), k, Val(1).v);
}

Val EventText(int k)
{
    return ObjGet(obj_texts, var::events, k);
}

// The monolith moves on to its next stage and its quake is heard again.
void Rise(Ctx& c, int level, int sound)
{
    ObjSet(obj_background, var::monolithLevel, Val(level).v);
    c.SetG(var::monolith, Val(level).v);
    c.Call(fn::audio_play_sound, {sound, 0, false});
    c.Call(fn::audio_sound_gain, {snd_monolithquake, 1, 0});
}

void FirstRise(Ctx& c)
{
    Rise(c, 1, snd_monolith1);
    // The speaker is a member out in the woods or the wastes, the last one
    // met; without one the previous speaker tells it.
    Val speaker(c.V(var::characterId));
    for (With w(c, obj_parent_character); w.Valid(); w.Next())
        if (Eq(c.V(var::workId), 2) || Eq(c.V(var::workId), 1)) speaker = Val(c.V(var::characterId));
    SetV(c, var::characterId, speaker);
    if (!Is(c, var::characterId, 0)) {
        SetV(c, var::textDisplay, Val(""));
        SetV(c, var::text, EventText(2));
        SetV(c, var::showDialog, 1);
        MeasureAndTime(c);
    }
    SetEvent(c, 1);
}

// A radio message, with its voice when the game's sounds hold one.
void Radio(Ctx& c)
{
    const int message = int(V(c, var::ravmundTalk));
    OpenEvent(c, ObjGet(obj_texts, var::story, Index2(8, 1 + message)), 10);
    SetV(c, var::ravmundTalk, message + 1);
    if (!GIs(c, var::voice, 1)) return;
    SetV(c, var::audioVoice, Val(c.Call(fn::asset_get_index, {"snd_voice_8_" + std::to_string(message + 1)})));
    if (Ge(c.V(var::audioVoice), 0)) c.Call(fn::audio_play_sound, {Val(c.V(var::audioVoice)), 0, false});
}

} // namespace

void ColdSnaps(Ctx& c)
{
    const Val dawnBefore = Sub(c.G(var::dayHour), Val(1).v);
    if (!(GIs(c, var::timeChange, 1) && Same(Hour(c).v, dawnBefore.v) && GIs(c, var::survival, 0))) return;
    struct Snap {
        double q, shift, low, high;
    };
    for (const Snap& s : {Snap{5, -6, -82, -66}, Snap{5, -5, -24, -22}, Snap{3, -6, -72, -66}, Snap{3, -5, -34, -32},
                          Snap{1.5, -7, -68, -66}, Snap{1.5, -6, -39, -38}}) {
        if (On(c, Day(c, s.q, s.shift)))
            ObjSet(obj_game_control, var::temp, Val(c.Call(fn::irandom_range, {s.low, s.high})).v, 5);
    }
    if (On(c, Val(19)) && GIs(c, var::difficulty, 1))
        ObjSet(obj_game_control, var::temp, Val(c.Call(fn::irandom_range, {-24, -21})).v, 5);
}

void Events(Ctx& c)
{
    if (!(GIs(c, var::timeChange, 1) && GIs(c, var::survival, 0))) return;
    const Val fifth = Day(c, 5), third = Day(c, 3), twoThirds = Day(c, 1.5);

    if (!EventDone(c, 1) && On(c, fifth) && AtHour(c, var::eventTime)) FirstRise(c);

    if (!EventDone(c, 2) && Is(c, var::storyIndex, 6) && Ge(c.G(var::dayCounter), Num(third.v)) &&
        AtHour(c, var::eventTime)) {
        Rise(c, 2, snd_monolith2);
        SetEvent(c, 2);
    }

    if (!EventDone(c, 3) && On(c, Val(Num(twoThirds.v) - 1)) && AtHour(c, var::eventTime)) {
        Rise(c, 3, snd_monolith3);
        OpenEvent(c, EventText(6), 9);
        SetEvent(c, 3);
    }

    if (EventDone(c, 3) && AtHour(c, var::eventTime)) {
        for (int k = 0; k <= 3; ++k) {
            if (!On(c, Val(Num(twoThirds.v) + k))) continue;
            OpenEvent(c, EventText(7 + k), 9);
            if (k == 0 && !True(c.Call(fn::instance_exists, {obj_light_scanner})))
                c.Call(fn::instance_create, {c.B(bvar::x), c.B(bvar::y), obj_light_scanner});
        }
    }

    if (!EventDone(c, 5) && On(c, Val(Num(third.v) - 1)) && AtHour(c, var::eventTime2)) {
        ObjSet(obj_character_generator, var::spawnCharacter, Val(1).v);
        OpenEvent(c, EventText(0), 7);
        SetEvent(c, 5);
    }

    if (!EventDone(c, 6) && On(c, Val(Num(twoThirds.v) + 1)) && AtHour(c, var::eventTime2)) {
        ObjSet(obj_character_generator, var::spawnCharacter, Val(2).v);
        OpenEvent(c, EventText(1), 8);
        SetEvent(c, 6);
    }

    if (Lt(c.V(var::ravmundTalk), 8) && GIs(c, var::survival, 0) &&
        On(c, Val(3 + V(c, var::ravmundTalk) * 2)) && AtHour(c, var::eventTime))
        Radio(c);
}

void PauseSounds(Ctx& c)
{
    const int call = GIs(c, var::pause, 1) ? fn::audio_pause_sound : fn::audio_resume_sound;
    for (const Val& sound : {Val(c.V(var::audioVoice)), Val(snd_ambient_wind), Val(snd_furnance), Val(snd_fridge)})
        c.Call(call, {sound});
}

} // namespace story
