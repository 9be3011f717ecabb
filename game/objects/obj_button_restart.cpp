// obj_button_restart: the one button of the lost-game screen. It raises the
// monolith to the height it had grown, silences what the game left playing,
// deletes the saved game, keeps a survival record and leads back to the
// main menu.
#include "kit/Script.h"
#include "scripts/day_words.h"

using namespace kit;
using namespace kit::script;

namespace {

constexpr int c_white = 16777215;

const SelfVar hover{var::hover}, backFrame{var::backFrame};
const GlobalVar monolith{var::monolith}, survival{var::survival}, mouseX{var::mouseX}, mouseY{var::mouseY},
    enter{var::enter}, controler{var::controler}, console{var::console}, dayCounter{var::dayCounter},
    bestScore{var::bestScore}, fontMenu{var::fontMenu}, fontDialog{var::fontDialog};

// The texts live in arrays on obj_texts: slot picks the array, entry the element in it.
Val TextOf(int slot, int entry) { return ElementOf(ObjGet(obj_texts, slot), entry); }

// "<label>:  <n> <day or days>"
Val DaysLine(int labelEntry, const Val& days)
{
    const Val unit = day_words::CountWord(ObjGet(obj_texts, var::cutscenes), days);
    Val line = TextOf(var::cutscenes, labelEntry) + ":  ";
    line += string(days);
    return line + " " + unit;
}

} // namespace

GAME_EVENT(obj_button_restart_Create_0)
{
    hover = 0;
    backFrame = 0;
    // Indexed by the monolith's level, 0 to 3; a smaller y stands higher. Any other level leaves
    // the background where the room put it.
    const double heights[] = {606, 490, 360, 90};
    for (int level = 0; level < 4; ++level)
        if (monolith == level) c.SetB(bvar::background_y, heights[level], 1);
    // Comes after the loop, so that survival mode overrides the height chosen by level.
    if (survival == 1) c.SetB(bvar::background_y, 800, 1);
    for (int sound : {snd_rewind, snd_monolith1, snd_monolith2, snd_monolith3, snd_hoshin1, snd_hoshin2, snd_hoshin3,
                      snd_hoshin4})
        audio_stop_sound(sound);
    // Runs on creation, so the save is gone as soon as this screen opens, whether or not the
    // button is ever pressed.
    if (file_exists("continue.ini")) file_delete("continue.ini");
}

GAME_EVENT(obj_button_restart_Step_0)
{
    if (position_meeting(mouseX, mouseY, id)) {
        // hover still holds the previous step's state here, so the sound plays once on entering
        // the button.
        if (hover == 0) audio_play_sound(snd_click_hover, 1, false);
        hover = 1;
        if (enter == 1) {
            audio_play_sound(snd_click, 1, false);
            // The room changes only after the event has finished, so the record below is still
            // saved in this step.
            room_goto(rm_mainmenu);
        }
    } else {
        hover = 0;
    }
    // With a gamepad the pointer is parked on the button, so the next step's hit test succeeds and
    // enter alone is enough.
    if (controler == 1) {
        mouseX = x;
        mouseY = y;
    }
    // Raising bestScore in memory makes the test fail from the next step on, so the file is
    // written once per record: 12 days against a best of 9 stores 12, and then 12 > 12 is false.
    if (survival == 1 && dayCounter > Num(bestScore)) {
        bestScore = dayCounter;
        ini_open("settings.ini");
        ini_write_real("settings", "best", bestScore);
        ini_close();
    }
}

GAME_EVENT(obj_button_restart_Draw_0)
{
    const double px = Num(x), py = Num(y);
    draw_set_colour(c_white);
    draw_set_font(fontMenu);
    draw_set_halign(0);
    draw_text(px, py - 7, TextOf(var::menu, 30));
    if (hover == 1) {
        draw_sprite(spr_menu_background, backFrame, px - 50, py + 15);
        draw_sprite(spr_menu_indicator, 0, px - 50, py - 20);
        // Half a frame per draw, so the background opens over 8 draws and holds at frame 4 until
        // the pointer leaves.
        if (backFrame < 4) backFrame += 0.5;
    } else {
        backFrame = 0;
    }
    draw_set_font(fontDialog);
    draw_set_halign(2);
    const double w = Num(room_width), h = Num(room_height);
    if (controler == 1 || console == 1 || console == 2) {
        // Frame 1 is left for console 2 without a gamepad; a gamepad in use always gives frame 0.
        const int frame = (controler == 1 || console == 1) ? 0 : 1;
        draw_sprite(spr_button_console_accept, frame, w - 100, h - 80);
        draw_text(w - 140, h - 98, TextOf(var::menu, 13));
    }
    if (!(survival == 1)) return;
    draw_set_font(fontMenu);
    draw_set_halign(1);
    const Val days = DaysLine(14, dayCounter);
    draw_text(960, 390, days);
    // string_width measures in the current font, so fontMenu has to be set before this. The text
    // is centred on 960, so the skull stays 50 pixels left of its edge: a width of 400 puts it at
    // 710, the text starting at 760.
    draw_sprite(spr_go_skull, 0, 910 - Num(string_width(days)) / 2, 420);
    const Val best = DaysLine(15, bestScore);
    draw_text(960, 465, best);
    draw_sprite(spr_go_crown, 0, 910 - Num(string_width(best)) / 2, 493);
}
