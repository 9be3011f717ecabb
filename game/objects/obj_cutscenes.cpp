// obj_cutscenes: directs the intro (four panels, the crew line-up, then the
// game room) and the outro (five panels, the credits, then the main menu).
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

// Plays two timed sequences driven by one clock, timer, and one stage number, box. Create clears
// both and leaves cutscene at 0, for which Step runs neither sequence; 1 selects Intro and 2
// selects Outro. Step advances timer, and a new panel appears once its time has come and box still
// holds the panel before it, which keeps the panels in order. The sequences leave their captions,
// fadeOut and creditsY in the instance, and Draw turns these into the picture. Both end by
// changing the room.
const SelfVar cutscene{var::cutscene}, box{var::box}, timer{var::timer}, cutsceneAudio{var::cutsceneAudio},
    fadeOut{var::fadeOut}, creditsY{var::creditsY}, cutsceneText{var::cutsceneText},
    cutsceneText2{var::cutsceneText2};
const GlobalVar voice{var::voice}, survival{var::survival}, survivalOn{var::survivalOn},
    enterReleased{var::enterReleased}, controler{var::controler}, mouseX{var::mouseX}, mouseY{var::mouseY},
    fontDialog{var::fontDialog};

Val Entry(int k) { return ObjGet(obj_texts, var::cutscenes, k); }
void Play(int sound) { audio_play_sound(sound, 0, false); }
// True for about one whole unit of timer, not for one step: with v = 5 it holds from about 4.5 to
// 5.5, so steps of uneven length cannot miss it.
bool RoundIs(Ctx& c, double v) { return c.Call(fn::round, {timer}) == v; }
bool OnNext() { return bool(position_meeting(mouseX, mouseY, obj_intro_next)); }

void Panel(int number, int entry, int sound)
{
    box = number;
    cutsceneText = Entry(entry);
    Play(sound);
}

void Intro(Ctx& c)
{
    voice = 1;
    if (!audio_is_playing(snd_intro) && cutsceneAudio == 0) {
        randomize();
        // The three pairs share no number, so a team cannot hold the same one twice.
        SetElement(c.G(var::team), 0, choose(1, 2));
        SetElement(c.G(var::team), 1, choose(3, 6));
        SetElement(c.G(var::team), 2, choose(4, 5));
        Play(snd_intro);
        audio_sound_gain(snd_intro, 1, 100);
        cutsceneAudio = 1;
        // Survival needs the team drawn above but not the panels, so it leaves here. room_goto
        // takes effect after the event, so the rest of Intro still runs this once.
        if (survival == 1) {
            room_goto(rm_game);
            audio_stop_sound(snd_intro);
        }
    }
    if (timer >= 0.5 && box == 0) Panel(1, 0, snd_intro_1);
    if (timer >= 6 && box == 1) {
        ObjSetB(obj_intro_box1, bvar::image_speed, 0);
        Panel(2, 1, snd_intro_2);
    }
    if (timer >= 12 && box == 2) Panel(3, 2, snd_intro_3);
    if (timer >= 19 && box == 3) Panel(4, 3, snd_intro_4);
    if (RoundIs(c, 26)) {
        box = -1;
        cutsceneText = "";
    }
    // Blanks the caption ahead of the next panel. Each window must close before that panel starts,
    // or it would wipe the new text: 11 covers about 10.5 to 11.5, and panel 3 starts at 12.
    if (RoundIs(c, 5) || RoundIs(c, 11) || RoundIs(c, 18)) cutsceneText = "";
    const bool confirmed = enterReleased == 1;
    if (confirmed && timer > 0.5) ObjSetB(obj_intro_next, bvar::y, 980);
    if (confirmed && !(box == -1) && !(box == 6) && OnNext()) {
        timer = 26;
        box = -1;
    }
    if (timer > 25 && !instance_exists(obj_intro_crew)) fadeOut += 0.025;
    if (fadeOut >= 1.25 && !instance_exists(obj_intro_crew)) instance_create(0, 0, obj_intro_crew);
    if (instance_exists(obj_intro_crew)) {
        audio_sound_gain(snd_intro, 0, 400);
        if (fadeOut > 0 && !(box == 6)) fadeOut += -0.025;
        if (fadeOut < 0.5) {
            cutsceneText = Entry(10) + ObjGet(obj_intro_crew, var::name2) + ObjGet(obj_intro_crew, var::name3) +
                           ObjGet(obj_intro_crew, var::name1) + Entry(11);
            cutsceneText2 = Entry(16);
            ObjSetB(obj_intro_next, bvar::y, 980);
        }
        // The wait for 27 matters because the test for 26 above keeps setting box back to -1 until
        // about 26.5, which would undo the 6.
        if (OnNext() && enterReleased == 1 && timer > 27) box = 6;
        if (box == 6) fadeOut += 0.025;
        if (box == 6 && fadeOut > 1) {
            audio_stop_sound(snd_music_mainmenu);
            audio_stop_sound(snd_intro);
            cutsceneText2 = "";
            room_goto(rm_game);
        }
    }
    if (controler == 1 && timer >= 1) {
        mouseX = ObjGetB(obj_intro_next, bvar::x) + 15;
        mouseY = ObjGetB(obj_intro_next, bvar::y) + 40;
    }
}

void PlayOnce(int sound)
{
    if (!audio_is_playing(sound)) Play(sound);
}

void Outro(Ctx& c)
{
    voice = 1;
    if (!audio_is_playing(snd_outro) && cutsceneAudio == 0) {
        audio_stop_all();
        Play(snd_outro);
        if (file_exists("continue.ini")) file_delete("continue.ini");
        ini_open("settings.ini");
        ini_write_real("settings", "survival", 1);
        ini_close();
        survivalOn = 1;
        cutsceneAudio = 1;
    }
    if (timer >= 1 && box == 0) box = 1;
    if (timer >= 3 && box == 1) Panel(2, 4, snd_outro_1);
    // box stays 2 from 3 to 15, so this block runs in every step of its time window; PlayOnce
    // keeps it from starting the speech anew each time.
    if (timer >= 6 && timer < 7 && box == 2) {
        cutsceneText = Entry(5);
        PlayOnce(snd_outro_2);
    }
    if (timer >= 12 && timer < 13 && box == 2) {
        ObjSetB(obj_outro_box1, bvar::image_speed, 0.02);
        cutsceneText = Entry(6);
        PlayOnce(snd_outro_3);
    }
    if (timer >= 15 && box == 2) box = 3;
    if (timer >= 18 && box == 3) {
        box = 4;
        cutsceneText = Entry(7);
        PlayOnce(snd_outro_4);
    }
    if (timer >= 20 && box == 4) box = 5;
    if (timer >= 24 && box == 5) {
        ObjSetB(obj_outro_box5, bvar::image_index, 1);
        cutsceneText = Entry(8);
        // box stays 5 until 28, so without this limit a speech that ended earlier would start
        // over.
        if (timer < 26) PlayOnce(snd_outro_5);
    }
    if (timer >= 28) {
        box = 10;
        cutsceneText = "";
        fadeOut += 0.05;
    }
    if (timer > 29) {
        // At a room speed of 60 timer gains about 0.0179 a step, so between 29 and 97 the credits
        // rise for about 3806 steps, or 4377 pixels.
        creditsY += -1.15;
        ObjSetB(obj_outro_box5, bvar::image_index, 0);
    }
    if (RoundIs(c, 5) || RoundIs(c, 11) || RoundIs(c, 17) || RoundIs(c, 21)) cutsceneText = "";
    if (timer > 97) room_goto(rm_mainmenu);
}

} // namespace

GAME_EVENT(obj_cutscenes_Create_0)
{
    // The handles are constant, but assigning to one writes the instance's variable behind it.
    for (const SelfVar& v : {cutscene, box, timer, cutsceneAudio, fadeOut, creditsY}) v = 0;
    cutsceneText = "";
    cutsceneText2 = "";
    audio_sound_gain(snd_music_mainmenu, 0, 100);
}

GAME_EVENT(obj_cutscenes_Step_0)
{
    timer += 0.0012;
    if (cutscene == 1) Intro(c);
    timer += 1 / room_speed;
    if (cutscene == 2) Outro(c);
}

GAME_EVENT(obj_cutscenes_Draw_0)
{
    draw_set_font(fontDialog);
    draw_set_halign(1);
    draw_set_colour(0xFFFFFF);
    const Val w = room_width, h = room_height;
    const Val cx = w / 2;
    const bool oneLine = Text(cutsceneText2).empty() && IsString(cutsceneText2);
    draw_text(cx, h - (oneLine ? 80 : 97), cutsceneText);
    draw_text(cx, h - 63, cutsceneText2);
    // Drawn after the captions so that the fade covers them too; the credits come later and stay
    // visible on the black.
    if (fadeOut > 0) {
        draw_set_colour(0);
        draw_set_alpha(fadeOut);
        draw_rectangle(0, 0, w, h, false);
        draw_set_alpha(1);
    }
    if (cutscene == 2 && timer > 20) {
        draw_sprite(spr_outro_credits1, 0, 512, creditsY + 1090);
        draw_sprite(spr_outro_credits2, 0, 512, creditsY + 2810);
    }
}
