// obj_cutscenes: directs the intro (four panels, the crew line-up, then the
// game room) and the outro (five panels, the credits, then the main menu).
#include "kit/Helpers.h"
#include "kit/Kit.h"

using namespace kit;

namespace {

Val Entry(int k) { return ObjGet(obj_texts, var::cutscenes, k); }
void Play(Ctx& c, int sound) { c.Call(fn::audio_play_sound, {sound, 0, false}); }
bool RoundIs(Ctx& c, double v) { return Eq(c.Call(fn::round, {Val(c.V(var::timer))}), v); }
bool OnNext(Ctx& c)
{
    return True(c.Call(fn::position_meeting, {Val(c.G(var::mouseX)), Val(c.G(var::mouseY)), obj_intro_next}));
}

void Panel(Ctx& c, int box, int entry, int voice)
{
    SetV(c, var::box, Val(box));
    SetV(c, var::cutsceneText, Entry(entry));
    Play(c, voice);
}

void Intro(Ctx& c)
{
    const Val timer(c.V(var::timer));
    c.SetG(var::voice, Val(1).v);
    if (!Playing(c, snd_intro) && Is(c, var::cutsceneAudio, 0)) {
        c.Call(fn::randomize);
        SetElement(c.G(var::team), 0, Val(c.Call(fn::choose, {1, 2})).v);
        SetElement(c.G(var::team), 1, Val(c.Call(fn::choose, {3, 6})).v);
        SetElement(c.G(var::team), 2, Val(c.Call(fn::choose, {4, 5})).v);
        Play(c, snd_intro);
        c.Call(fn::audio_sound_gain, {snd_intro, 1, 100});
        SetV(c, var::cutsceneAudio, Val(1));
        if (Eq(c.G(var::survival), 1)) {
            c.Call(fn::room_goto, {rm_game});
            c.Call(fn::audio_stop_sound, {snd_intro});
        }
    }
    if (Ge(c.V(var::timer), 0.5) && Is(c, var::box, 0)) Panel(c, 1, 0, snd_intro_1);
    if (Ge(c.V(var::timer), 6) && Is(c, var::box, 1)) {
        ObjSetB(obj_intro_box1, bvar::image_speed, Val(0).v);
        Panel(c, 2, 1, snd_intro_2);
    }
    if (Ge(c.V(var::timer), 12) && Is(c, var::box, 2)) Panel(c, 3, 2, snd_intro_3);
    if (Ge(c.V(var::timer), 19) && Is(c, var::box, 3)) Panel(c, 4, 3, snd_intro_4);
    if (RoundIs(c, 26)) {
        SetV(c, var::box, Val(-1));
        SetV(c, var::cutsceneText, Val(""));
    }
    if (RoundIs(c, 5) || RoundIs(c, 11) || RoundIs(c, 18)) SetV(c, var::cutsceneText, Val(""));
    const bool confirmed = Eq(c.G(var::enterReleased), 1);
    if (confirmed && Gt(c.V(var::timer), 0.5)) ObjSetB(obj_intro_next, bvar::y, Val(980).v);
    if (confirmed && !Is(c, var::box, -1) && !Is(c, var::box, 6) && OnNext(c)) {
        SetV(c, var::timer, Val(26));
        SetV(c, var::box, Val(-1));
    }
    if (Gt(c.V(var::timer), 25) && !Exists(c, obj_intro_crew)) Inc(c, var::fadeOut, 0.025);
    if (Ge(c.V(var::fadeOut), 1.25) && !Exists(c, obj_intro_crew)) c.Call(fn::instance_create, {0, 0, obj_intro_crew});
    if (Exists(c, obj_intro_crew)) {
        c.Call(fn::audio_sound_gain, {snd_intro, 0, 400});
        if (Gt(c.V(var::fadeOut), 0) && !Is(c, var::box, 6)) Inc(c, var::fadeOut, -0.025);
        if (Lt(c.V(var::fadeOut), 0.5)) {
            Val text = Add(Entry(10).v, ObjGet(obj_intro_crew, var::name2).v);
            text = Add(text.v, ObjGet(obj_intro_crew, var::name3).v);
            text = Add(text.v, ObjGet(obj_intro_crew, var::name1).v);
            SetV(c, var::cutsceneText, Add(text.v, Entry(11).v));
            SetV(c, var::cutsceneText2, Entry(16));
            ObjSetB(obj_intro_next, bvar::y, Val(980).v);
        }
        if (OnNext(c) && Eq(c.G(var::enterReleased), 1) && Gt(c.V(var::timer), 27)) SetV(c, var::box, Val(6));
        if (Is(c, var::box, 6)) Inc(c, var::fadeOut, 0.025);
        if (Is(c, var::box, 6) && Gt(c.V(var::fadeOut), 1)) {
            c.Call(fn::audio_stop_sound, {snd_music_mainmenu});
            c.Call(fn::audio_stop_sound, {snd_intro});
            SetV(c, var::cutsceneText2, Val(""));
            c.Call(fn::room_goto, {rm_game});
        }
    }
    if (Eq(c.G(var::controler), 1) && Ge(c.V(var::timer), 1)) {
        c.SetG(var::mouseX, Add(ObjGetB(obj_intro_next, bvar::x).v, Val(15).v).v);
        c.SetG(var::mouseY, Add(ObjGetB(obj_intro_next, bvar::y).v, Val(40).v).v);
    }
    (void)timer;
}

void PlayOnce(Ctx& c, int sound)
{
    if (!Playing(c, sound)) Play(c, sound);
}

void Outro(Ctx& c)
{
    auto at = [&](double t) { return Ge(c.V(var::timer), t); };
    auto below = [&](double t) { return Lt(c.V(var::timer), t); };
    c.SetG(var::voice, Val(1).v);
    if (!Playing(c, snd_outro) && Is(c, var::cutsceneAudio, 0)) {
        c.Call(fn::audio_stop_all);
        Play(c, snd_outro);
        if (True(c.Call(fn::file_exists, {"continue.ini"}))) c.Call(fn::file_delete, {"continue.ini"});
        c.Call(fn::ini_open, {"settings.ini"});
        c.Call(fn::ini_write_real, {"settings", "survival", 1});
        c.Call(fn::ini_close);
        c.SetG(var::survivalOn, Val(1).v);
        SetV(c, var::cutsceneAudio, Val(1));
    }
    if (at(1) && Is(c, var::box, 0)) SetV(c, var::box, Val(1));
    if (at(3) && Is(c, var::box, 1)) Panel(c, 2, 4, snd_outro_1);
    if (at(6) && below(7) && Is(c, var::box, 2)) {
        SetV(c, var::cutsceneText, Entry(5));
        PlayOnce(c, snd_outro_2);
    }
    if (at(12) && below(13) && Is(c, var::box, 2)) {
        ObjSetB(obj_outro_box1, bvar::image_speed, Val(0.02).v);
        SetV(c, var::cutsceneText, Entry(6));
        PlayOnce(c, snd_outro_3);
    }
    if (at(15) && Is(c, var::box, 2)) SetV(c, var::box, Val(3));
    if (at(18) && Is(c, var::box, 3)) {
        SetV(c, var::box, Val(4));
        SetV(c, var::cutsceneText, Entry(7));
        PlayOnce(c, snd_outro_4);
    }
    if (at(20) && Is(c, var::box, 4)) SetV(c, var::box, Val(5));
    if (at(24) && Is(c, var::box, 5)) {
        ObjSetB(obj_outro_box5, bvar::image_index, Val(1).v);
        SetV(c, var::cutsceneText, Entry(8));
        if (below(26)) PlayOnce(c, snd_outro_5);
    }
    if (at(28)) {
        SetV(c, var::box, Val(10));
        SetV(c, var::cutsceneText, Val(""));
        Inc(c, var::fadeOut, 0.05);
    }
    if (Gt(c.V(var::timer), 29)) {
        Inc(c, var::creditsY, -1.15);
        ObjSetB(obj_outro_box5, bvar::image_index, Val(0).v);
    }
    if (RoundIs(c, 5) || RoundIs(c, 11) || RoundIs(c, 17) || RoundIs(c, 21)) SetV(c, var::cutsceneText, Val(""));
    if (Gt(c.V(var::timer), 97)) c.Call(fn::room_goto, {rm_mainmenu});
}

} // namespace

GAME_EVENT(obj_cutscenes_Create_0)
{
    for (int slot : {var::cutscene, var::box, var::timer, var::cutsceneAudio, var::fadeOut, var::creditsY})
        SetV(c, slot, Val(0));
    SetV(c, var::cutsceneText, Val(""));
    SetV(c, var::cutsceneText2, Val(""));
    c.Call(fn::audio_sound_gain, {snd_music_mainmenu, 0, 100});
}

GAME_EVENT(obj_cutscenes_Step_0)
{
    Inc(c, var::timer, 0.0012);
    if (Is(c, var::cutscene, 1)) Intro(c);
    c.Set(var::timer, Add(c.V(var::timer), Div(Val(1).v, c.B(bvar::room_speed).v).v).v);
    if (Is(c, var::cutscene, 2)) Outro(c);
}

GAME_EVENT(obj_cutscenes_Draw_0)
{
    c.Call(fn::draw_set_font, {Val(c.G(var::fontDialog))});
    c.Call(fn::draw_set_halign, {1});
    c.Call(fn::draw_set_colour, {0xFFFFFF});
    const Val w = c.B(bvar::room_width), h = c.B(bvar::room_height);
    const Val cx = Div(w.v, Val(2).v);
    const bool oneLine = Text(c.V(var::cutsceneText2)).empty() && IsString(c.V(var::cutsceneText2));
    c.Call(fn::draw_text, {cx, Sub(h.v, Val(oneLine ? 80 : 97).v), Val(c.V(var::cutsceneText))});
    c.Call(fn::draw_text, {cx, Sub(h.v, Val(63).v), Val(c.V(var::cutsceneText2))});
    if (Gt(c.V(var::fadeOut), 0)) {
        c.Call(fn::draw_set_colour, {0});
        c.Call(fn::draw_set_alpha, {Val(c.V(var::fadeOut))});
        c.Call(fn::draw_rectangle, {0, 0, w, h, false});
        c.Call(fn::draw_set_alpha, {1});
    }
    if (Is(c, var::cutscene, 2) && Gt(c.V(var::timer), 20)) {
        c.Call(fn::draw_sprite, {spr_outro_credits1, 0, 512, Add(c.V(var::creditsY), Val(1090).v)});
        c.Call(fn::draw_sprite, {spr_outro_credits2, 0, 512, Add(c.V(var::creditsY), Val(2810).v)});
    }
}
