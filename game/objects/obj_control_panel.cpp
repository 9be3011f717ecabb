// obj_control_panel: the bar at the bottom right of the game room. Its Step
// runs the pause and fast-forward switches and the clock rate while the
// pause menu is closed, and the menu's cursor while it is open; its drawing
// events draw the scanner light, the map icons, the saving wheel, the bar
// with its readouts, the pause menu with its help picture and the side bars.
#include <string>
#include <utility>

#include "kit/Script.h"
#include "scripts/day_words.h"

using namespace kit;
using namespace kit::script;

namespace {

// Turns key, pad and mouse input into the pause, the clock rate and the menu choice, and draws the
// interface from the same fields. Step runs either the switches or the menu cursor, depending on
// global pauseMenu. The drawing events also change state: they count down the saving wheel and the
// survival message, refresh the button widths the cursor tests against, and carry out the selected
// menu entry. An entry is therefore chosen in Step but acted on in the GUI draw that follows.
constexpr int c_white = 16777215;
constexpr int vk_control = 17, vk_space = 32;
constexpr int gp_face3 = 32771, gp_face4 = 32772;

// self.pause and self.rewind are pauseOn and rewindOn here: pause and rewind
// are C library names too.
const SelfVar pauseOn{var::pause}, rewindOn{var::rewind}, rewindFrame{var::rewindFrame}, energyFrame{var::energyFrame},
    gong{var::gong}, barX{var::barX}, barY{var::barY}, rewindButton{var::rewindButton},
    pauseButton{var::pauseButton}, hover{var::hover}, backFrame{var::backFrame}, showHelp{var::showHelp},
    fadeOut{var::fadeOut}, menuPosition{var::menuPosition}, buttonContinueW{var::buttonContinueW},
    buttonContinueH{var::buttonContinueH}, buttonBackW{var::buttonBackW}, buttonBackH{var::buttonBackH},
    buttonHelpW{var::buttonHelpW}, buttonHelpH{var::buttonHelpH}, buttonSpaceH{var::buttonSpaceH},
    buttonX{var::buttonX}, buttonY{var::buttonY}, positionWidth{var::positionWidth},
    positionHeight{var::positionHeight}, life{var::life}, stateIcon{var::stateIcon}, damage{var::damage};

// global.<name>
struct global {
    static constexpr GlobalVar pause{var::pause}, deltaTime{var::deltaTime}, controler{var::controler}, up{var::up},
        down{var::down}, backReleased{var::backReleased}, saveFailed{var::saveFailed}, fontDialog{var::fontDialog},
        survival{var::survival}, time{var::time}, dayCounter{var::dayCounter}, fontMenu{var::fontMenu},
        temperature{var::temperature}, enterReleased{var::enterReleased}, pauseMenu{var::pauseMenu},
        pauseTemp{var::pauseTemp}, gameExit{var::gameExit}, console{var::console}, language{var::language},
        guiRatio{var::guiRatio}, offsetX{var::offsetX};
};

// Goes through the engine's own round function, so halves round in the readouts as they do
// elsewhere in the game.
Val Rounded(const Val& v) { return Current().Call(fn::round, {v}); }
Val TextOf(int32_t object, int slot, int entry) { return ElementOf(ObjGet(object, slot), entry); }

// A subimage read from another object's variable: one that holds no number
// (the object has not set it yet) shows frame 0 instead of stopping the game.
double Frame(const Val& v) { return Num(v); }

// Setting backFrame to 0 makes Highlight grow its bar again from the first frame, so call this
// when the cursor arrives at an entry, not on each step it rests there.
void Hovered()
{
    backFrame = 0;
    audio_play_sound(snd_click_hover, 0, false);
}

// Part A: the switches and the clock rate, with the menu closed. A switch
// flips between 0 and 1 by the remainder of (value + 1) / 2.
void Switches()
{
    // The virtual keys made in Create send the same key codes, so a touch on a bar button takes
    // these branches too.
    if (keyboard_check_pressed(vk_space) || gamepad_button_check_released(0, gp_face3)) {
        pauseOn = (pauseOn + 1) % 2;
        audio_play_sound(snd_click, 1, false);
        // global pause is written only when the switch flips. Code that lifts the pause elsewhere
        // must clear pauseOn as well, as obj_cheatcode does; otherwise pauseOn stays 1, and the
        // next press turns it to 0 and pauses nothing.
        global::pause = pauseOn == 1 ? 1 : 0;
    }
    if (keyboard_check_pressed(vk_control) || gamepad_button_check_released(0, gp_face4)) {
        rewindOn = (rewindOn + 1) % 2;
        audio_play_sound(snd_click, 1, false);
    }
    // Pause wins over fast-forward but leaves rewindOn alone, so fast-forward resumes when the
    // pause ends. The rate stays at its normal value here even while paused; it is global pause
    // that tells the other objects to stand still.
    if (rewindOn == 0 || pauseOn == 1) {
        ObjSet(obj_game_control, var::secondsRatio, 0.01 * global::deltaTime);
        rewindFrame = 0;
        audio_stop_sound(snd_rewind);
    }
    if (rewindOn == 1 && pauseOn == 0) {
        // Four times the normal rate: with deltaTime 1 the ratio is 0.04 instead of 0.01. Both
        // branches rewrite it on each step with the menu closed, so a value set elsewhere does not
        // last.
        ObjSet(obj_game_control, var::secondsRatio, 0.04 * global::deltaTime);
        if (IsNumber(rewindFrame)) rewindFrame += 0.2;
        // Tested first because this runs on each step, and an unchecked call would stack a new
        // copy of the sound every time.
        if (!audio_is_playing(snd_rewind)) audio_play_sound(snd_rewind, 1, false);
    }
}

// Part B: the menu's cursor, with the menu open.
void MenuCursor()
{
    if (global::controler == 1 && showHelp == 0) {
        // The cursor stops at 1 and 3 without wrapping. If the mouse last left it at 0, down moves
        // it to the first entry and up does nothing.
        if (global::up == 1 && menuPosition > 1) {
            menuPosition += -1;
            Hovered();
        }
        if (global::down == 1 && menuPosition < 3) {
            menuPosition += 1;
            Hovered();
        }
    }
    if (global::controler == 0 && showHelp == 0) {
        const double mx = Num(device_mouse_x_to_gui(0));
        const double my = Num(device_mouse_y_to_gui(0));
        const double bx = Num(buttonX), by = Num(buttonY), space = Num(buttonSpaceH);
        // The boxes are centred on buttonX and buttonY, while the entries are drawn at
        // positionWidth and positionHeight. Both pairs are 960 and 540, giving centres at 460, 540
        // and 620; change them together or the mouse will miss the pictures.
        auto inside = [&](const SelfVar& width, const SelfVar& height, double centre) {
            const double w = Num(width), h = Num(height);
            return bx - w / 2 < mx && mx < bx + w / 2 && centre - h / 2 < my && my < centre + h / 2;
        };
        int hit = 0;
        if (inside(buttonContinueW, buttonContinueH, by - space)) hit = 1;
        else if (inside(buttonBackW, buttonBackH, by)) hit = 2;
        else if (inside(buttonHelpW, buttonHelpH, by + space)) hit = 3;
        if (hit != 0) {
            menuPosition = hit;
            // hover keeps the sound to one play per visit. It is cleared only when the pointer is
            // over no entry, so sliding straight from one box into another is silent.
            if (hover == 0) {
                hover = 1;
                Hovered();
            }
        } else {
            // Position 0 means no entry: Highlight draws nothing and Select ignores a release made
            // beside the buttons.
            menuPosition = 0;
            hover = 0;
        }
    }
    if (showHelp == 1 && global::backReleased == 1) showHelp = 0;
}

// Map icons, over the whole base only.
void MapIcons(Ctx& c)
{
    if (!(ObjGet(obj_camera, var::zoom) == 1)) return;
    const double viewX = Num(c.B(bvar::view_xview, 0)), viewY = Num(c.B(bvar::view_yview, 0));
    // Room units per GUI pixel across. With a view 3840 wide the ratio is 2, so a member 1000
    // units right of the view's left edge gets an icon at 500.
    const double ratio = Num(c.B(bvar::view_wview, 0)) / 1920;
    const double crewY = 750 - viewY, facilityY = 820 - viewY;
    for (With w(c, obj_parent_character); w.Valid(); w.Next()) {
        const double px = Num(x);
        // The icon of a dead member is moved 90 room units along x: direction 0 adds 90, direction
        // 180 subtracts 90. The shift comes before the division, so it scales with the view.
        if (life <= 0) draw_sprite(spr_map_people, 0, (px - (Num(direction) - 90) - viewX) / ratio, crewY);
        if (life > 0) draw_sprite(spr_ui_state_mini, Frame(stateIcon), (px - viewX) / ratio, crewY);
    }
    // x is looked up when the lambda runs, so it belongs to the instance the surrounding With has
    // reached.
    auto over = [&](int sprite) { draw_sprite(sprite, 0, (Num(x) - viewX) / ratio, facilityY); };
    for (With w(c, obj_parent_active); w.Valid(); w.Next())
        if (damage == 1) over(spr_map_active);
    if (ObjGet(obj_powerplant, var::active) <= 0 && ObjGet(obj_battery, var::active) <= 0)
        for (int object : {obj_weatherstation, obj_fridge, obj_labolatory, obj_capsule_back})
            for (With w(c, object); w.Valid(); w.Next()) over(spr_map_energy);
}

// The caption and the turning wheel after a save: 2 degrees per frame of
// the room's speed, so the caption shows for 160 such frames (about 2.7 s)
// however fast the frames are drawn.
void SavingWheel()
{
    // 0 means idle. Any other value is both the countdown and the angle the wheel is drawn at, and
    // it runs down until it passes -320, where it returns to 0.
    if (ObjGet(obj_game_control, var::loadingWheel) == 0) return;
    const Val wheel = ObjGet(obj_game_control, var::loadingWheel) - 2 * global::deltaTime;
    ObjSet(obj_game_control, var::loadingWheel, wheel);
    draw_set_colour(c_white);
    draw_set_font(global::fontDialog);
    draw_set_halign(0);
    // "Saving", or that the last save did not reach the disk.
    draw_text(105, 17, TextOf(obj_texts, var::description, global::saveFailed == 1 ? 21 : 13));
    draw_sprite_ext(spr_loading_wheel, 0, 75, 33, 1, 1, wheel, c_white, 1);
    if (wheel < -320) ObjSet(obj_game_control, var::loadingWheel, 0);
}

void SurvivalMessage()
{
    const bool survival = global::survival == 1;
    // While the hour is below 0.1 the message is held at 4. After that it loses 0.07 per draw and
    // goes below 0 after about 58 draws, which ends the caption.
    if (global::time < 0.1 && survival) ObjSet(obj_game_control, var::survivalMessage, 4);
    if (ObjGet(obj_game_control, var::survivalMessage) >= 0 && survival) {
        // gong goes to 1 when the sound plays and loses 0.001 per unpaused draw, so it takes about
        // 1000 draws before another gong can sound. That outlasts the caption, which keeps one
        // message from sounding twice.
        if (gong <= 0 && !audio_is_playing(snd_survival_gong)) {
            audio_play_sound(snd_survival_gong, 0, false);
            gong = 1;
        }
        ObjSet(obj_game_control, var::survivalMessage, ObjGet(obj_game_control, var::survivalMessage) - 0.07);
        draw_set_halign(1);
        draw_set_colour(c_white);
        draw_set_font(global::fontMenu);
        draw_text(960, 340, day_words::Caption(TextOf(obj_texts, var::cutscenes, 12), global::dayCounter));
    }
    if (global::pause == 0) gong += -0.001;
}

// The bar, its two buttons and the clock, day and weather readouts.
void Bar()
{
    const double bx = Num(barX), by = Num(barY);
    draw_sprite(spr_control_panel, Frame(rewindFrame), bx, by + 60);
    if (rewindOn == 0) draw_sprite(spr_cp_rewind_stop, 0, bx - 60, by);
    else draw_sprite(spr_cp_rewind, Frame(rewindFrame), bx - 60, by);
    draw_sprite(spr_cp_pause, Frame(pauseOn), bx - 120, by);
    draw_set_colour(c_white);
    draw_set_halign(1);
    draw_set_valign(0);
    draw_set_font(font_resources_bold);
    // The hour is rounded, not cut: a time of 13.6 reads 14:00.
    draw_text(bx - 400, by + 23, string(Rounded(global::time)) + ":00");
    draw_text(bx - 280, by + 23, string(global::dayCounter));
    if (ObjGet(obj_weatherstation, var::damage) <= 0 && ObjGet(obj_weatherstation, var::active) == 1) {
        draw_sprite(spr_weather_box_icon, Frame(ObjGet(obj_weatherstation, var::weatherIcon)), bx - 240, by + 12);
        draw_text(bx - 160, by + 23, string(Rounded(global::temperature)) + "°");
    } else {
        draw_sprite(spr_weather_box_icon, 0, bx - 240, by + 12);
        draw_text(bx - 160, by + 23, "--°");
    }
}

// The strip at the bottom left: battery hours while the plant is down and
// the battery supplies, the energy icon otherwise; then the three stores.
void Resources(Ctx& c)
{
    const Val plantDamage = ObjGet(obj_powerplant, var::damage);
    if (plantDamage > 0 && ObjGet(obj_battery, var::amount) > 0) {
        draw_sprite(spr_ui_resources, 0, 0, 1080);
        // Converts the charge into hours, with 100 standing for batteryMax hours. With amount 50
        // and batteryMax 24, 100 / 24 is about 4.17, and 50 / 4.17 gives 12.
        const Val hours = Rounded(ObjGet(obj_battery, var::amount) / (100 / ObjGet(obj_battery, var::batteryMax)));
        c.Script(scr::draw_text_weight, {450, 1043, font_resources_bold, string(hours), font_resources, "h", 2});
    } else {
        const Val frame = ObjGet(obj_powerplant, var::activeFrame);
        // Only frames 3 and 0 change energyFrame; on the frames between, it keeps its last value,
        // so the icon switches at the ends of the plant's animation. It is shown only while the
        // plant is damaged.
        if (frame == 3) energyFrame = 1;
        else if (frame == 0) energyFrame = 0;
        draw_sprite(spr_ui_resources, 1, 0, 1080);
        draw_sprite(spr_ui_energy, plantDamage > 0 ? Frame(energyFrame) : 0.0, 361, 1083);
    }
    for (auto [left, store] : {std::pair{100, obj_wood}, {215, obj_fridge}, {343, obj_wastes}}) {
        // A store whose fields are not set yet reads 0/0.
        const Val amount = string(Rounded(Frame(ObjGet(store, var::stat1)))) + "/";
        // Capacity is ten per level, so a store at level 3 holding 12 reads 12/30.
        const Val capacity = string(Frame(ObjGet(store, var::level)) * 10);
        c.Script(scr::draw_text_weight, {left, 1043, font_resources, amount, font_resources_bold, capacity, 2});
    }
}

// The highlight bar and indicator of the current entry.
void Highlight()
{
    int entry = 0;
    for (int k = 1; k <= 3 && entry == 0; ++k)
        if (menuPosition == k) entry = k;
    if (entry == 0) return;
    const SelfVar widths[] = {buttonContinueW, buttonBackW, buttonHelpW};
    const double w = Num(widths[entry - 1]), space = Num(buttonSpaceH);
    // Entry 2 sits on positionHeight and its neighbours one space away: 460, 540 and 620.
    const double centre = Num(positionHeight) + (entry - 2) * space;
    // Reaches 4 in eight draws and stays there until Hovered sets it back.
    if (backFrame < 4) backFrame += 0.5;
    const double left = Num(buttonX) - w / 2;
    draw_sprite(spr_menu_indicator, 0, left - 50, centre - space / 2);
    if (entry == 3)
        draw_sprite_ext(spr_menu_background, backFrame, left - 46, centre - space / 2 + 33, 0.6, 1, 0, c_white, 1);
    else
        draw_sprite(spr_menu_background, backFrame, left - 46, centre - space / 2 + 33);
}

void Select()
{
    const bool released = global::enterReleased == 1;
    if (menuPosition == 1 && released) {
        // Brings back the pause state kept in pauseTemp, so a game that was already paused before
        // the menu opened stays paused after Continue.
        if (global::pauseMenu == 1) global::pause = global::pauseTemp;
        global::pauseMenu = 0;
    }
    if (menuPosition == 2 && released) global::gameExit = 1;
    // Enter pressed again while help is showing only sets showHelp once more, because MenuCursor
    // does not move the cursor until help closes.
    if (menuPosition == 3 && released) showHelp = 1;
}

// The help picture and its texts for the input in use.
void Help()
{
    const bool pad = global::controler == 1, mouse = global::controler == 0;
    const bool family1 = global::console == 1;
    if (mouse) draw_sprite(spr_help, 0, 0, 0);
    else if (pad || global::console == 0) draw_sprite(spr_help, 1, 0, 0);
    else if (family1) draw_sprite(spr_help, 2, 0, 0);
    constexpr double m = 70;
    draw_set_colour(c_white);
    draw_set_font(global::fontDialog);
    draw_set_halign(0);
    auto help = [](int k) { return TextOf(obj_texts, var::help, k); };
    auto row = [](double px, double py, const Val& text) { draw_text(px, py, text); };
    const double ys[] = {178, 325, 470, 615, 760, 910};
    // Set A: platform family 1; B: gamepad; C: mouse and keyboard.
    const int setA[] = {5, 12, 5, 6, 13, 11}, setB[] = {5, 11, 12, 5, 6, 13}, setC[] = {12, 7, 11, 13, 8};
    // Stays null for mouse input and for an input that fits no set; the platform family is tested
    // before the pad, so its texts win when both hold.
    const int* left = nullptr;
    if (family1) left = setA;
    else if (pad) left = setB;
    if (left) {
        row(10 * m + 220, 178, help(7));
        for (int i = 0; i < 6; ++i) row(m, ys[i], help(left[i]));
    } else if (mouse) {
        // Starts one row down, at 325, and ends at 910.
        for (int i = 0; i < 5; ++i) row(m, ys[i + 1], help(setC[i]));
    }
    draw_set_halign(2);
    if (family1 || pad) {
        const Val right[] = {help(6), TextOf(obj_texts, var::gui, 21), help(2), help(8), help(0), help(11)};
        for (int i = 0; i < 6; ++i) row(1920 - m, ys[i], right[i]);
    } else if (mouse) {
        row(1920 - m, 178, help(12));
        row(1920 - m, 325, help(0));
    }
    draw_set_font(global::fontDialog);
    draw_set_halign(2);
    const Val close = TextOf(obj_texts, var::menu, 13);
    if (pad || family1 || global::console == 2) {
        draw_sprite(spr_button_console_back, (pad || family1) ? 0 : 1, 1830, 1050);
        row(1790, 1032, close);
    } else {
        row(1850, 1032, close + "  [ESC]");
    }
}

void PauseMenu()
{
    draw_set_alpha(0.8);
    draw_set_colour(0);
    draw_rectangle(0, 0, 1920, 1200, false);
    // Alpha is shared drawing state; without this reset everything drawn afterwards would be
    // translucent.
    draw_set_alpha(1);
    const Val language = string(global::language);
    // Builds the sprite name from the language number: language 1 gives spr_pause_continue_1. A
    // new language needs all three sprites under its number.
    auto entry = [&](const char* stem) { return asset_get_index(stem + language); };
    const Val continueSprite = entry("spr_pause_continue_"), backSprite = entry("spr_pause_back_"),
              helpSprite = entry("spr_pause_help_");
    // Widths differ between languages, so they are refreshed on each draw for Highlight and for
    // the mouse test in the next Step. Heights keep the values Create took from the sprites
    // numbered 0.
    buttonContinueW = sprite_get_width(continueSprite);
    buttonBackW = sprite_get_width(backSprite);
    buttonHelpW = sprite_get_width(helpSprite);
    if (showHelp == 0) {
        const double px = Num(positionWidth), py = Num(positionHeight), space = Num(buttonSpaceH);
        draw_sprite(continueSprite, 0, px, py - space);
        draw_sprite(backSprite, 0, px, py);
        draw_sprite(helpSprite, 0, px, py + space);
    }
    Highlight();
    // Runs before the help test, so choosing help shows it in the same draw, on top of the
    // highlight.
    Select();
    if (showHelp == 1) Help();
}

} // namespace

GAME_EVENT(obj_control_panel_Create_0)
{
    for (const SelfVar& v : {pauseOn, rewindOn, rewindFrame, energyFrame, gong}) v = 0;
    barX = 1920;
    barY = 1020;
    const double bx = Num(barX), by = Num(barY);
    auto area = [&](double left, int sprite, int key) {
        return virtual_key_add(left, by, sprite_get_width(sprite), sprite_get_height(sprite), key);
    };
    // The touch areas use the same left and top values that Bar draws the buttons at; move both
    // together.
    rewindButton = area(bx - 60, spr_cp_rewind, vk_control);
    pauseButton = area(bx - 120, spr_cp_pause, vk_space);
    for (const SelfVar& v : {hover, backFrame, showHelp, fadeOut}) v = 0;
    global::guiRatio = window_get_width() / 1920;
    menuPosition = 1;
    auto size = [](const SelfVar& width, const SelfVar& height, int sprite) {
        width = sprite_get_width(sprite);
        height = sprite_get_height(sprite);
    };
    size(buttonContinueW, buttonContinueH, spr_pause_continue_0);
    size(buttonBackW, buttonBackH, spr_pause_back_0);
    size(buttonHelpW, buttonHelpH, spr_pause_help_0);
    buttonSpaceH = 80;
    buttonX = 960;
    buttonY = 540;
    positionWidth = 960;
    positionHeight = 540;
}

GAME_EVENT(obj_control_panel_Step_0)
{
    if (global::pauseMenu == 0) Switches();
    if (global::pauseMenu == 1) MenuCursor();
}

GAME_EVENT(obj_control_panel_Draw_0)
{
    // The light's position and scale are read from the scanner, so there must be one.
    if (!instance_exists(obj_light_scanner)) return;
    draw_sprite_ext(spr_light_scanner_red, 0, ObjGetB(obj_light_scanner, bvar::x), ObjGetB(obj_light_scanner, bvar::y),
                    ObjGetB(obj_light_scanner, bvar::image_xscale), ObjGetB(obj_light_scanner, bvar::image_yscale), 0,
                    c_white, 1);
}

GAME_EVENT(obj_control_panel_Draw_74)
{
    MapIcons(c);
    SavingWheel();
}

GAME_EVENT(obj_control_panel_Draw_64)
{
    SurvivalMessage();
    Bar();
    Resources(c);
    if (global::pauseMenu == 1) PauseMenu();
    // Comes after PauseMenu, so closing the menu through Continue clears help in the same draw.
    if (global::pauseMenu == 0) showHelp = 0;
    // fadeOut is the opacity itself, 1 being fully black, and it is drawn last to cover the bar
    // and the menu too.
    if (fadeOut > 0) {
        draw_set_colour(0);
        draw_set_alpha(fadeOut);
        draw_rectangle(0, 0, 1920, 1080, false);
        draw_set_alpha(1);
    }
}

GAME_EVENT(obj_control_panel_Draw_75)
{
    draw_set_colour(0);
    const double offset = Num(global::offsetX);
    if (!(global::offsetX > 0)) return;
    const double w = Num(window_get_width()), h = Num(window_get_height());
    // The left bar ends at 0 and the right one starts two offsets before w. With w 1920 and offset
    // 240 they run from -240 to 0 and from 1440 to 1920, leaving 1440 uncovered between them.
    draw_rectangle(-offset, 0, 0, h, false);
    draw_rectangle(w - 2 * offset, 0, w, h, false);
}
