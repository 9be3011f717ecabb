// obj_mainmenu: the main menu's pages, its navigation, the settings it
// applies, the room changes, and the title, version and settings texts, and
// the word that a saved game was set aside as damaged.
#include <algorithm>
#include <string>

#include "kit/Script.h"
#include "scripts/languages.h"

using namespace kit;
using namespace kit::script;

namespace {

const SelfVar menuPosition{var::menuPosition}, settingsOn{var::settingsOn}, settingsPadOn{var::settingsPadOn},
    settingsPosition{var::settingsPosition}, continueOn{var::continueOn}, newGameOn{var::newGameOn},
    newGamePosition{var::newGamePosition}, buttonRight{var::buttonRight}, buttonLeft{var::buttonLeft},
    buttonY{var::buttonY}, settingY{var::settingY}, headerOffset{var::headerOffset}, listOffset{var::listOffset},
    alpha{var::alpha}, breakLine{var::breakLine}, buttonId{var::buttonId}, refusedFor{var::refusedFor};
const GlobalVar survival{var::survival}, controler{var::controler}, volume{var::volume}, back{var::back},
    up{var::up}, down{var::down}, enter{var::enter}, enterReleased{var::enterReleased}, difficulty{var::difficulty},
    mouseX{var::mouseX}, mouseY{var::mouseY}, survivalOn{var::survivalOn}, language{var::language},
    notifications{var::notifications}, voice{var::voice}, fullscreen{var::fullscreen},
    resolution{var::resolution}, windowNumber{var::windowNumber}, windowName{var::windowName},
    loadGame{var::loadGame}, fontDescription{var::fontDescription}, fontDialog{var::fontDialog},
    fontMenu{var::fontMenu}, continueRefused{var::continueRefused};

// How long the menu says that the saved game was set aside, unless the
// player clicks or presses Enter or Escape (A or B on a pad) first.
constexpr double kRefusedSeconds = 10;
constexpr double kRefusedX = 112, kRefusedY = 790;

void Hover() { audio_play_sound(snd_click_hover, 0, false); }
void Click() { audio_play_sound(snd_click1, 1, false); }
// global.<g> = (global.<g> + 1) mod 2
void Toggle(const GlobalVar& g) { g = (g + 1) % 2; }

void ApplyResolution(Ctx& c)
{
    const Val row = resolution;
    const Val width = c.Script(scr::get_resolution_width, {row});
    const Val height = c.Script(scr::get_resolution_height, {row});
    c.Script(scr::set_resolution, {width, height, Val(fullscreen)});
}

Val MenuText(int entry)
{
    return ObjGet(obj_texts, var::menu, entry);
}

const std::pair<int, const char*> kEntrySprites[] = {{obj_button_new_game, "spr_new_game_"},
                                                     {obj_button_continue, "spr_continue_"},
                                                     {obj_button_survival, "spr_survival_"},
                                                     {obj_button_options, "spr_options_"},
                                                     {obj_button_exit, "spr_exit_"}};

// The main entry under the pointer, by the entries' own test, becomes the
// selection; away from them the selection stays as the entries left it.
void SelectUnderPointer(Ctx& c)
{
    Val chosen;
    bool found = false;
    for (With w(c, obj_parent_mainmenu); w.Valid() && !found; w.Next()) {
        if (!position_meeting(mouse_x, mouse_y, id)) continue;
        chosen = buttonId;
        found = true;
    }
    if (found) menuPosition = chosen;
}

// Below the main entries, from their left edge, under a shadow as the
// entries have; it fades out over its last second.
void DrawRefused()
{
    if (!(refusedFor > 0)) return;
    const Val text = MenuText(37);
    if (!IsString(text) || Text(text).empty()) return;
    const double fade = std::min(1.0, Num(refusedFor) / Num(room_speed));
    draw_set_font(fontDescription);
    draw_set_halign(0);
    draw_set_alpha(fade * 0.6);
    draw_set_colour(0);
    draw_text(kRefusedX + 2, kRefusedY + 2, text);
    draw_set_alpha(fade);
    draw_set_colour(0xFFFFFF);
    draw_text(kRefusedX, kRefusedY, text);
    draw_set_alpha(1);
    draw_set_colour(0xC0C0C0);
}

} // namespace

GAME_EVENT(obj_mainmenu_Create_0)
{
    survival = 0;
    draw_enable_alphablend(true);
    cursor_sprite = spr_cursor;
    menuPosition = 10;
    for (const SelfVar& v : {settingsOn, settingsPadOn, settingsPosition, continueOn, newGameOn, newGamePosition,
                             buttonRight, buttonLeft, buttonY})
        v = 0;
    settingY = 400;
    headerOffset = 120;
    listOffset = 59;
    alpha = 0;
    if (controler == 1) menuPosition = 0;
    // Back from a Continue whose saved game was set aside as damaged.
    refusedFor = continueRefused == 1 ? kRefusedSeconds * room_speed : 0;
    continueRefused = 0;
    audio_sound_gain(snd_music_mainmenu, volume, 50);
    application_surface_enable(true);
    application_surface_draw_enable(true);
}

GAME_EVENT(obj_mainmenu_Step_0)
{
    // 1. Save check; the word that a saved game was set aside lasts until
    // the player acts or its time is up.
    continueOn = file_exists("continue.ini") ? 1 : 0;
    if (refusedFor > 0) refusedFor = enter == 1 || back == 1 ? Val(0) : refusedFor - 1;

    // 2. New-game page.
    if (newGameOn == 1) {
        if (keyboard_check_pressed(27) || back == 1) newGameOn = 0;
        ObjSetB(obj_normal, bvar::x, 1074);
        ObjSetB(obj_normal, bvar::y, 550);
        ObjSetB(obj_hard, bvar::x, 1074);
        ObjSetB(obj_hard, bvar::y, 615);
        if (controler == 1) {
            if (up == 1 && newGamePosition > 1) {
                newGamePosition += -1;
                Hover();
            }
            if (down == 1 && newGamePosition < 3) {
                newGamePosition += 1;
                Hover();
            }
            if ((newGamePosition == 1 || newGamePosition == 2) && enter == 1) {
                Click();
                difficulty = newGamePosition;
                room_goto(rm_intro);
            }
        }
        if (controler == 0) {
            if (!position_meeting(mouseX, mouseY, obj_normal) && !position_meeting(mouseX, mouseY, obj_hard))
                newGamePosition = -1;
        }
    } else {
        ObjSetB(obj_normal, bvar::x, -1074);
        ObjSetB(obj_hard, bvar::x, -1074);
    }

    // 3. Main-page navigation.
    if (settingsOn == 0 && newGameOn == 0) {
        if (up == 1 && menuPosition > 0) menuPosition += -1;
        if (down == 1 && menuPosition < 4) menuPosition += 1;
        if (up == 1 && menuPosition == 2 && survivalOn == 0) menuPosition += -1;
        if (up == 1 && menuPosition == 1 && continueOn == 0) menuPosition += -1;
        if (down == 1 && menuPosition == 1 && continueOn == 0) menuPosition += 1;
        if (down == 1 && menuPosition == 2 && survivalOn == 0) menuPosition += 1;
    }

    // 4. Settings page.
    if (settingsOn == 1) {
        if (up == 1 && settingsPosition > 0) {
            settingsPosition += -1;
            if (settingsPosition == 3) settingsPosition += -1;
            Hover();
        }
        if (down == 1 && settingsPosition - ObjGet(obj_button_back, var::buttonId) < 0) {
            settingsPosition += 1;
            if (settingsPosition == 3) settingsPosition += 1;
            Hover();
        }
        const bool left = buttonLeft == 1, right = buttonRight == 1;
        auto row = [&](double r) { return settingsPosition == r; };
        // Only the languages the game holds every table of are offered.
        const int current = int(Num(language));
        if (row(0) && right) language = languages::Step(c, current, 1);
        if (row(0) && left) language = languages::Step(c, current, -1);
        if (row(1) && right && volume < 1) {
            volume += 0.1;
            audio_master_gain(volume);
        }
        if (row(1) && left && volume > 0) {
            volume += -0.1;
            audio_master_gain(volume);
        }
        if (row(2) && right) Toggle(notifications);
        if (row(2) && left) Toggle(notifications);
        if (row(3) && right) Toggle(voice);
        if (row(3) && left) Toggle(voice);
        if (row(4) && (right || left)) {
            Toggle(fullscreen);
            ApplyResolution(c);
        }
        if (row(5) && (right || left)) {
            if (left && resolution > 0) resolution += -1;
            if (right && resolution - windowNumber < 0) resolution += 1;
            ApplyResolution(c);
        }
    }

    // 5. Placing the settings objects.
    if (settingsOn == 1) {
        ObjSetB(obj_button_back, bvar::x, 1020);
        ObjSetB(obj_button_left, bvar::x, 1024);
        if (controler == 0) ObjSetB(obj_settings_active, bvar::x, 1000);
    }
    if (settingsOn == 1 && settingsPosition - (ObjGet(obj_button_back, var::buttonId) - 1) > 0)
        ObjSetB(obj_button_left, bvar::x, -1000);
    if (settingsOn == 0) {
        ObjSetB(obj_button_back, bvar::x, -1000);
        ObjSetB(obj_button_left, bvar::x, -1000);
        ObjSetB(obj_button_right, bvar::x, -1000);
    }

    // 6. Activation of the main entries. In mouse mode a click acts on the
    // entry under the pointer at the click: the entries select themselves in
    // their own Step, after this one, so a pointer that arrived in the
    // click's step would otherwise leave the selection of the step before.
    if (controler == 0 && settingsOn == 0 && newGameOn == 0 && (enter == 1 || enterReleased == 1))
        SelectUnderPointer(c);
    if (menuPosition == 0 && enter == 1 && newGameOn == 0) {
        newGameOn = 1;
        newGamePosition = 1;
        Click();
    }
    if (menuPosition == 1 && continueOn == 1 && enterReleased == 1) {
        room_goto(rm_game);
        loadGame = 1;
        Click();
    }
    if (menuPosition == 2 && survivalOn == 1 && enterReleased == 1) {
        Click();
        survival = 1;
        room_goto(rm_intro);
    }
    if (menuPosition == 3 && settingsOn == 0 && enter == 1) {
        settingsOn = 1;
        Click();
    }
    if (menuPosition == 4 && enter == 1) game_end();

    // 7. Language refresh.
    if ((buttonRight == 1 || buttonLeft == 1) && settingsOn == 1 && settingsPosition == 0) {
        ObjSet(obj_texts, var::loadLanguage, 1);
        const Val name = string(language);
        for (const auto& [object, prefix] : kEntrySprites)
            ObjSetB(object, bvar::sprite_index, asset_get_index(prefix + name));
    }
}

GAME_EVENT(obj_mainmenu_Draw_0)
{
    draw_set_colour(0xC0C0C0);
    draw_set_font(fontDescription);
    draw_set_halign(0);
    draw_text(1815, 10, "ver.: 1.02");
    c.SetB(bvar::background_hspeed, -0.6, 1);
    c.SetB(bvar::background_hspeed, -0.2, 2);
    // Started again, looped, whenever something stopped it.
    if (!audio_is_playing(snd_music_mainmenu)) audio_play_sound(snd_music_mainmenu, 1, true);
    alpha += 0.02;
    draw_sprite_ext(spr_title, 0, 0, 0, 1, 1, 0, 0xFFFFFF, alpha);
    DrawRefused();
    if (!(settingsOn == 1) && !(newGameOn == 1)) return;

    draw_set_colour(0);
    draw_set_alpha(0.7);
    draw_rectangle(960, 0, 1920, 1080, false);
    draw_set_alpha(1);
    draw_set_colour(0xFFFFFF);
    draw_set_halign(0);
    draw_set_font(fontDialog);
    const double y0 = Num(settingY);
    if (newGameOn == 1) {
        breakLine = string_width(MenuText(33));
        draw_text_ext(1074, y0 + 72, MenuText(33), 30, breakLine / 0.5);
    }
    draw_set_font(fontMenu);
    if (!(settingsOn == 1)) return;
    draw_text(1054, y0, MenuText(0));
    draw_text(1054, y0 + 120, MenuText(1));
    draw_text(1054, y0 + 240, MenuText(6));
    draw_text(1054, y0 + 360, MenuText(2));
    draw_text(1054, y0 + 480, MenuText(3));
    draw_set_font(fontDescription);
    // Each language's own name: entries 14 to 26 in language order.
    const int entry = int(Num(language)) + 14;
    draw_text(1054, y0 + 59, MenuText(entry));
    draw_sprite(spr_settings_volume, c.Call(fn::round, {volume * 10}), 1043, y0 + 120 + 59);
    if (notifications == 1) draw_text(1054, y0 + 240 + 59, MenuText(8));
    if (notifications == 0) draw_text(1054, y0 + 240 + 59, MenuText(9));
    if (fullscreen == 0) draw_text(1054, y0 + 360 + 59, MenuText(5));
    if (fullscreen == 1) draw_text(1054, y0 + 360 + 59, MenuText(4));
    const int r = int(Num(resolution));
    const Val width = string(ElementOf(windowName, Index2(r, 0)));
    const Val height = string(ElementOf(windowName, Index2(r, 1)));
    draw_text(1054, y0 + 480 + 59, width + "x" + height);
    const double lines[6] = {59, 120 + 59, 240 + 59, -1, 360 + 59, 480 + 59};
    for (int i = 0; i < 6; ++i)
        if (lines[i] >= 0 && settingsPosition == i) buttonY = y0 + lines[i];
}
