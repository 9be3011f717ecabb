// obj_mainmenu: the main menu's pages, its navigation, the settings it
// applies, the room changes, and the title, version and settings texts.
#include <string>

#include "kit/Helpers.h"
#include "kit/Kit.h"
#include "scripts/languages.h"

using namespace kit;

namespace {

void Hover(Ctx& c) { c.Call(fn::audio_play_sound, {snd_click_hover, 0, false}); }
void Click(Ctx& c) { c.Call(fn::audio_play_sound, {snd_click1, 1, false}); }

void ApplyResolution(Ctx& c)
{
    const Val row(c.G(var::resolution));
    const Val width = c.Script(scr::get_resolution_width, {row});
    const Val height = c.Script(scr::get_resolution_height, {row});
    c.Script(scr::set_resolution, {width, height, Val(c.G(var::fullscreen))});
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
        const Val mx = c.B(bvar::mouse_x), my = c.B(bvar::mouse_y);
        if (!True(c.Call(fn::position_meeting, {mx, my, c.B(bvar::id)}))) continue;
        chosen = Val(c.V(var::buttonId));
        found = true;
    }
    if (found) c.Set(var::menuPosition, chosen.v);
}

} // namespace

GAME_EVENT(obj_mainmenu_Create_0)
{
    c.SetG(var::survival, Val(0).v);
    c.Call(fn::draw_enable_alphablend, {true});
    c.SetB(bvar::cursor_sprite, Val(spr_cursor).v);
    c.Set(var::menuPosition, Val(10).v);
    for (int slot : {var::settingsOn, var::settingsPadOn, var::settingsPosition, var::continueOn, var::newGameOn,
                     var::newGamePosition, var::buttonRight, var::buttonLeft, var::buttonY})
        c.Set(slot, Val(0).v);
    c.Set(var::settingY, Val(400).v);
    c.Set(var::headerOffset, Val(120).v);
    c.Set(var::listOffset, Val(59).v);
    c.Set(var::alpha, Val(0).v);
    if (GIs(c, var::controler, 1)) c.Set(var::menuPosition, Val(0).v);
    c.Call(fn::audio_sound_gain, {snd_music_mainmenu, Val(c.G(var::volume)), 50});
    c.Call(fn::application_surface_enable, {true});
    c.Call(fn::application_surface_draw_enable, {true});
}

GAME_EVENT(obj_mainmenu_Step_0)
{
    // 1. Save check.
    c.Set(var::continueOn, Val(True(c.Call(fn::file_exists, {"continue.ini"})) ? 1 : 0).v);

    // 2. New-game page.
    if (Is(c, var::newGameOn, 1)) {
        if (True(c.Call(fn::keyboard_check_pressed, {27})) || GIs(c, var::back, 1)) c.Set(var::newGameOn, Val(0).v);
        ObjSetB(obj_normal, bvar::x, Val(1074).v);
        ObjSetB(obj_normal, bvar::y, Val(550).v);
        ObjSetB(obj_hard, bvar::x, Val(1074).v);
        ObjSetB(obj_hard, bvar::y, Val(615).v);
        if (GIs(c, var::controler, 1)) {
            if (GIs(c, var::up, 1) && Gt(c.V(var::newGamePosition), 1)) {
                Inc(c, var::newGamePosition, -1);
                Hover(c);
            }
            if (GIs(c, var::down, 1) && Lt(c.V(var::newGamePosition), 3)) {
                Inc(c, var::newGamePosition, 1);
                Hover(c);
            }
            if ((Is(c, var::newGamePosition, 1) || Is(c, var::newGamePosition, 2)) && GIs(c, var::enter, 1)) {
                Click(c);
                c.SetG(var::difficulty, c.V(var::newGamePosition));
                c.Call(fn::room_goto, {rm_intro});
            }
        }
        if (GIs(c, var::controler, 0)) {
            const Val mx(c.G(var::mouseX)), my(c.G(var::mouseY));
            if (!True(c.Call(fn::position_meeting, {mx, my, obj_normal})) &&
                !True(c.Call(fn::position_meeting, {mx, my, obj_hard})))
                c.Set(var::newGamePosition, Val(-1).v);
        }
    } else {
        ObjSetB(obj_normal, bvar::x, Val(-1074).v);
        ObjSetB(obj_hard, bvar::x, Val(-1074).v);
    }

    // 3. Main-page navigation.
    if (Is(c, var::settingsOn, 0) && Is(c, var::newGameOn, 0)) {
        if (GIs(c, var::up, 1) && Gt(c.V(var::menuPosition), 0)) Inc(c, var::menuPosition, -1);
        if (GIs(c, var::down, 1) && Lt(c.V(var::menuPosition), 4)) Inc(c, var::menuPosition, 1);
        if (GIs(c, var::up, 1) && Is(c, var::menuPosition, 2) && GIs(c, var::survivalOn, 0))
            Inc(c, var::menuPosition, -1);
        if (GIs(c, var::up, 1) && Is(c, var::menuPosition, 1) && Is(c, var::continueOn, 0))
            Inc(c, var::menuPosition, -1);
        if (GIs(c, var::down, 1) && Is(c, var::menuPosition, 1) && Is(c, var::continueOn, 0))
            Inc(c, var::menuPosition, 1);
        if (GIs(c, var::down, 1) && Is(c, var::menuPosition, 2) && GIs(c, var::survivalOn, 0))
            Inc(c, var::menuPosition, 1);
    }

    // 4. Settings page.
    if (Is(c, var::settingsOn, 1)) {
        if (GIs(c, var::up, 1) && Gt(c.V(var::settingsPosition), 0)) {
            Inc(c, var::settingsPosition, -1);
            if (Is(c, var::settingsPosition, 3)) Inc(c, var::settingsPosition, -1);
            Hover(c);
        }
        if (GIs(c, var::down, 1) &&
            Lt(Sub(c.V(var::settingsPosition), ObjGet(obj_button_back, var::buttonId).v).v, 0)) {
            Inc(c, var::settingsPosition, 1);
            if (Is(c, var::settingsPosition, 3)) Inc(c, var::settingsPosition, 1);
            Hover(c);
        }
        const bool left = Is(c, var::buttonLeft, 1), right = Is(c, var::buttonRight, 1);
        auto row = [&](double r) { return Is(c, var::settingsPosition, r); };
        // Only the languages the game holds every table of are offered.
        const int language = int(Num(c.G(var::language)));
        if (row(0) && right) c.SetG(var::language, Val(languages::Step(c, language, 1)).v);
        if (row(0) && left) c.SetG(var::language, Val(languages::Step(c, language, -1)).v);
        if (row(1) && right && Lt(c.G(var::volume), 1)) {
            GInc(c, var::volume, 0.1);
            c.Call(fn::audio_master_gain, {Val(c.G(var::volume))});
        }
        if (row(1) && left && Gt(c.G(var::volume), 0)) {
            GInc(c, var::volume, -0.1);
            c.Call(fn::audio_master_gain, {Val(c.G(var::volume))});
        }
        if (row(2) && right) Toggle(c, var::notifications);
        if (row(2) && left) Toggle(c, var::notifications);
        if (row(3) && right) Toggle(c, var::voice);
        if (row(3) && left) Toggle(c, var::voice);
        if (row(4) && (right || left)) {
            Toggle(c, var::fullscreen);
            ApplyResolution(c);
        }
        if (row(5) && (right || left)) {
            if (left && Gt(c.G(var::resolution), 0)) GInc(c, var::resolution, -1);
            if (right && Lt(Sub(c.G(var::resolution), c.G(var::windowNumber)).v, 0)) GInc(c, var::resolution, 1);
            ApplyResolution(c);
        }
    }

    // 5. Placing the settings objects.
    if (Is(c, var::settingsOn, 1)) {
        ObjSetB(obj_button_back, bvar::x, Val(1020).v);
        ObjSetB(obj_button_left, bvar::x, Val(1024).v);
        if (GIs(c, var::controler, 0)) ObjSetB(obj_settings_active, bvar::x, Val(1000).v);
    }
    if (Is(c, var::settingsOn, 1) &&
        Gt(Sub(c.V(var::settingsPosition), Sub(ObjGet(obj_button_back, var::buttonId).v, Val(1).v).v).v, 0))
        ObjSetB(obj_button_left, bvar::x, Val(-1000).v);
    if (Is(c, var::settingsOn, 0)) {
        ObjSetB(obj_button_back, bvar::x, Val(-1000).v);
        ObjSetB(obj_button_left, bvar::x, Val(-1000).v);
        ObjSetB(obj_button_right, bvar::x, Val(-1000).v);
    }

    // 6. Activation of the main entries. In mouse mode a click acts on the
    // entry under the pointer at the click: the entries select themselves in
    // their own Step, after this one, so a pointer that arrived in the
    // click's step would otherwise leave the selection of the step before.
    if (GIs(c, var::controler, 0) && Is(c, var::settingsOn, 0) && Is(c, var::newGameOn, 0) &&
        (GIs(c, var::enter, 1) || GIs(c, var::enterReleased, 1)))
        SelectUnderPointer(c);
    if (Is(c, var::menuPosition, 0) && GIs(c, var::enter, 1) && Is(c, var::newGameOn, 0)) {
        c.Set(var::newGameOn, Val(1).v);
        c.Set(var::newGamePosition, Val(1).v);
        Click(c);
    }
    if (Is(c, var::menuPosition, 1) && Is(c, var::continueOn, 1) && GIs(c, var::enterReleased, 1)) {
        c.Call(fn::room_goto, {rm_game});
        c.SetG(var::loadGame, Val(1).v);
        Click(c);
    }
    if (Is(c, var::menuPosition, 2) && GIs(c, var::survivalOn, 1) && GIs(c, var::enterReleased, 1)) {
        Click(c);
        c.SetG(var::survival, Val(1).v);
        c.Call(fn::room_goto, {rm_intro});
    }
    if (Is(c, var::menuPosition, 3) && Is(c, var::settingsOn, 0) && GIs(c, var::enter, 1)) {
        c.Set(var::settingsOn, Val(1).v);
        Click(c);
    }
    if (Is(c, var::menuPosition, 4) && GIs(c, var::enter, 1)) c.Call(fn::game_end);

    // 7. Language refresh.
    if ((Is(c, var::buttonRight, 1) || Is(c, var::buttonLeft, 1)) && Is(c, var::settingsOn, 1) &&
        Is(c, var::settingsPosition, 0)) {
        ObjSet(obj_texts, var::loadLanguage, Val(1).v);
        const Val language(c.Call(fn::string, {Val(c.G(var::language))}));
        for (const auto& [object, prefix] : kEntrySprites)
            ObjSetB(object, bvar::sprite_index, c.Call(fn::asset_get_index, {Add(Val(prefix).v, language.v)}));
    }
}

GAME_EVENT(obj_mainmenu_Draw_0)
{
    c.Call(fn::draw_set_colour, {0xC0C0C0});
    c.Call(fn::draw_set_font, {Val(c.G(var::fontDescription))});
    c.Call(fn::draw_set_halign, {0});
    c.Call(fn::draw_text, {1815, 10, "ver.: 1.02"});
    c.SetB(bvar::background_hspeed, Val(-0.6).v, 1);
    c.SetB(bvar::background_hspeed, Val(-0.2).v, 2);
    if (!True(c.Call(fn::audio_is_playing, {snd_music_mainmenu})))
        c.Call(fn::audio_play_sound, {snd_music_mainmenu, 1, false});
    Inc(c, var::alpha, 0.02);
    c.Call(fn::draw_sprite_ext, {spr_title, 0, 0, 0, 1, 1, 0, 0xFFFFFF, Val(c.V(var::alpha))});
    if (!Is(c, var::settingsOn, 1) && !Is(c, var::newGameOn, 1)) return;

    c.Call(fn::draw_set_colour, {0});
    c.Call(fn::draw_set_alpha, {0.7});
    c.Call(fn::draw_rectangle, {960, 0, 1920, 1080, false});
    c.Call(fn::draw_set_alpha, {1});
    c.Call(fn::draw_set_colour, {0xFFFFFF});
    c.Call(fn::draw_set_halign, {0});
    c.Call(fn::draw_set_font, {Val(c.G(var::fontDialog))});
    const double settingY = Num(c.V(var::settingY));
    if (Is(c, var::newGameOn, 1)) {
        c.Set(var::breakLine, c.Call(fn::string_width, {MenuText(33)}));
        c.Call(fn::draw_text_ext,
               {1074, settingY + 72, MenuText(33), 30, Div(c.V(var::breakLine), Val(0.5).v)});
    }
    c.Call(fn::draw_set_font, {Val(c.G(var::fontMenu))});
    if (!Is(c, var::settingsOn, 1)) return;
    c.Call(fn::draw_text, {1054, settingY, MenuText(0)});
    c.Call(fn::draw_text, {1054, settingY + 120, MenuText(1)});
    c.Call(fn::draw_text, {1054, settingY + 240, MenuText(6)});
    c.Call(fn::draw_text, {1054, settingY + 360, MenuText(2)});
    c.Call(fn::draw_text, {1054, settingY + 480, MenuText(3)});
    c.Call(fn::draw_set_font, {Val(c.G(var::fontDescription))});
    // Each language's own name: entries 14 to 26 in language order.
    const int entry = int(Num(c.G(var::language))) + 14;
    c.Call(fn::draw_text, {1054, settingY + 59, MenuText(entry)});
    c.Call(fn::draw_sprite, {spr_settings_volume, c.Call(fn::round, {Mul(c.G(var::volume), Val(10).v)}), 1043,
                             settingY + 120 + 59});
    if (GIs(c, var::notifications, 1)) c.Call(fn::draw_text, {1054, settingY + 240 + 59, MenuText(8)});
    if (GIs(c, var::notifications, 0)) c.Call(fn::draw_text, {1054, settingY + 240 + 59, MenuText(9)});
    if (GIs(c, var::fullscreen, 0)) c.Call(fn::draw_text, {1054, settingY + 360 + 59, MenuText(5)});
    if (GIs(c, var::fullscreen, 1)) c.Call(fn::draw_text, {1054, settingY + 360 + 59, MenuText(4)});
    const int row = int(Num(c.G(var::resolution)));
    const Val width(c.Call(fn::string, {ElementOf(c.G(var::windowName), Index2(row, 0))}));
    const Val height(c.Call(fn::string, {ElementOf(c.G(var::windowName), Index2(row, 1))}));
    c.Call(fn::draw_text, {1054, settingY + 480 + 59, Add(Add(width.v, Val("x").v).v, height.v)});
    const double lines[6] = {59, 120 + 59, 240 + 59, -1, 360 + 59, 480 + 59};
    for (int r = 0; r < 6; ++r)
        if (lines[r] >= 0 && Is(c, var::settingsPosition, r)) c.Set(var::buttonY, Val(settingY + lines[r]).v);
}
