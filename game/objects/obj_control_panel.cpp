// obj_control_panel: the bar at the bottom right of the game room. Its Step
// runs the pause and fast-forward switches and the clock rate while the
// pause menu is closed, and the menu's cursor while it is open; its drawing
// events draw the scanner light, the map icons, the saving wheel, the bar
// with its readouts, the pause menu with its help picture and the side bars.
#include <cmath>
#include <string>

#include "kit/Helpers.h"
#include "kit/Kit.h"

using namespace kit;

namespace {

constexpr int c_white = 16777215;
constexpr int vk_control = 17, vk_space = 32;
constexpr int gp_face3 = 32771, gp_face4 = 32772;

double N(Ctx& c, int slot) { return Num(c.V(slot)); }
void SetN(Ctx& c, int slot, double v) { c.Set(slot, Val(v).v); }
void Sound(Ctx& c, int sound, int priority) { c.Call(fn::audio_play_sound, {sound, priority, false}); }
Val Rounded(Ctx& c, const Val& v) { return Val(c.Call(fn::round, {v})); }
Val TextOf(int32_t object, int slot, int entry) { return ElementOf(ObjGet(object, slot).v, entry); }

// A subimage read from another object's variable: one that holds no number
// (the object has not set it yet) shows frame 0 instead of stopping the game.
double Frame(const RValue& v) { return Num(v); }

// A switch flips between 0 and 1 by the remainder of (value + 1) / 2.
void Hovered(Ctx& c)
{
    SetN(c, var::backFrame, 0);
    Sound(c, snd_click_hover, 0);
}

// Part A: the switches and the clock rate, with the menu closed.
void Switches(Ctx& c)
{
    if (True(c.Call(fn::keyboard_check_pressed, {vk_space})) ||
        True(c.Call(fn::gamepad_button_check_released, {0, gp_face3}))) {
        Flip(c, var::pause);
        Sound(c, snd_click, 1);
        c.SetG(var::pause, Val(Is(c, var::pause, 1) ? 1 : 0).v);
    }
    if (True(c.Call(fn::keyboard_check_pressed, {vk_control})) ||
        True(c.Call(fn::gamepad_button_check_released, {0, gp_face4}))) {
        Flip(c, var::rewind);
        Sound(c, snd_click, 1);
    }
    if (Is(c, var::rewind, 0) || Is(c, var::pause, 1)) {
        ObjSet(obj_game_control, var::secondsRatio, Mul(Val(0.01).v, c.G(var::deltaTime)).v);
        SetN(c, var::rewindFrame, 0);
        c.Call(fn::audio_stop_sound, {snd_rewind});
    }
    if (Is(c, var::rewind, 1) && Is(c, var::pause, 0)) {
        ObjSet(obj_game_control, var::secondsRatio, Mul(Val(0.04).v, c.G(var::deltaTime)).v);
        if (IsNumber(c.V(var::rewindFrame))) Inc(c, var::rewindFrame, 0.2);
        if (!True(c.Call(fn::audio_is_playing, {snd_rewind}))) Sound(c, snd_rewind, 1);
    }
}

// Part B: the menu's cursor, with the menu open.
void MenuCursor(Ctx& c)
{
    if (GIs(c, var::controler, 1) && Is(c, var::showHelp, 0)) {
        if (GIs(c, var::up, 1) && Gt(c.V(var::menuPosition), 1)) {
            Inc(c, var::menuPosition, -1);
            Hovered(c);
        }
        if (GIs(c, var::down, 1) && Lt(c.V(var::menuPosition), 3)) {
            Inc(c, var::menuPosition, 1);
            Hovered(c);
        }
    }
    if (GIs(c, var::controler, 0) && Is(c, var::showHelp, 0)) {
        const double mx = Num(c.Call(fn::device_mouse_x_to_gui, {0}));
        const double my = Num(c.Call(fn::device_mouse_y_to_gui, {0}));
        const double bx = N(c, var::buttonX), by = N(c, var::buttonY), space = N(c, var::buttonSpaceH);
        auto inside = [&](int wSlot, int hSlot, double centre) {
            const double w = N(c, wSlot), h = N(c, hSlot);
            return bx - w / 2 < mx && mx < bx + w / 2 && centre - h / 2 < my && my < centre + h / 2;
        };
        int hit = 0;
        if (inside(var::buttonContinueW, var::buttonContinueH, by - space)) hit = 1;
        else if (inside(var::buttonBackW, var::buttonBackH, by)) hit = 2;
        else if (inside(var::buttonHelpW, var::buttonHelpH, by + space)) hit = 3;
        if (hit != 0) {
            SetN(c, var::menuPosition, hit);
            if (Is(c, var::hover, 0)) {
                SetN(c, var::hover, 1);
                Hovered(c);
            }
        } else {
            SetN(c, var::menuPosition, 0);
            SetN(c, var::hover, 0);
        }
    }
    if (Is(c, var::showHelp, 1) && GIs(c, var::backReleased, 1)) SetN(c, var::showHelp, 0);
}

// Map icons, over the whole base only.
void MapIcons(Ctx& c)
{
    if (!Eq(ObjGet(obj_camera, var::zoom).v, 1)) return;
    const double viewX = Num(c.B(bvar::view_xview, 0).v), viewY = Num(c.B(bvar::view_yview, 0).v);
    const double ratio = Num(c.B(bvar::view_wview, 0).v) / 1920;
    const double crewY = 750 - viewY, facilityY = 820 - viewY;
    for (With w(c, obj_parent_character); w.Valid(); w.Next()) {
        const double x = Num(c.B(bvar::x).v);
        if (Le(c.V(var::life), 0))
            c.Call(fn::draw_sprite, {spr_map_people, 0, (x - (Num(c.B(bvar::direction).v) - 90) - viewX) / ratio, crewY});
        if (Gt(c.V(var::life), 0))
            c.Call(fn::draw_sprite, {spr_ui_state_mini, Frame(c.V(var::stateIcon)), (x - viewX) / ratio, crewY});
    }
    auto over = [&](int sprite) { c.Call(fn::draw_sprite, {sprite, 0, (Num(c.B(bvar::x).v) - viewX) / ratio, facilityY}); };
    for (With w(c, obj_parent_active); w.Valid(); w.Next())
        if (Is(c, var::damage, 1)) over(spr_map_active);
    if (Le(ObjGet(obj_powerplant, var::active).v, 0) && Le(ObjGet(obj_battery, var::active).v, 0))
        for (int object : {obj_weatherstation, obj_fridge, obj_labolatory, obj_capsule_back})
            for (With w(c, object); w.Valid(); w.Next()) over(spr_map_energy);
}

// The caption and the turning wheel after a save: 2 degrees per frame of
// the room's speed, so the caption shows for 160 such frames (about 2.7 s)
// however fast the frames are drawn.
void SavingWheel(Ctx& c)
{
    if (Eq(ObjGet(obj_game_control, var::loadingWheel).v, 0)) return;
    const Val wheel = Sub(ObjGet(obj_game_control, var::loadingWheel).v, Mul(Val(2).v, c.G(var::deltaTime)).v);
    ObjSet(obj_game_control, var::loadingWheel, wheel.v);
    c.Call(fn::draw_set_colour, {c_white});
    c.Call(fn::draw_set_font, {Val(c.G(var::fontDialog))});
    c.Call(fn::draw_set_halign, {0});
    // "Saving", or that the last save did not reach the disk.
    c.Call(fn::draw_text, {105, 17, TextOf(obj_texts, var::description, GIs(c, var::saveFailed, 1) ? 21 : 13)});
    c.Call(fn::draw_sprite_ext, {spr_loading_wheel, 0, 75, 33, 1, 1, wheel, c_white, 1});
    if (Lt(wheel.v, -320)) ObjSet(obj_game_control, var::loadingWheel, Val(0).v);
}

void SurvivalMessage(Ctx& c)
{
    const bool survival = GIs(c, var::survival, 1);
    if (Lt(c.G(var::time), 0.1) && survival) ObjSet(obj_game_control, var::survivalMessage, Val(4).v);
    if (Ge(ObjGet(obj_game_control, var::survivalMessage).v, 0) && survival) {
        if (Le(c.V(var::gong), 0) && !True(c.Call(fn::audio_is_playing, {snd_survival_gong}))) {
            Sound(c, snd_survival_gong, 0);
            SetN(c, var::gong, 1);
        }
        ObjSet(obj_game_control, var::survivalMessage,
               Sub(ObjGet(obj_game_control, var::survivalMessage).v, Val(0.07).v).v);
        c.Call(fn::draw_set_halign, {1});
        c.Call(fn::draw_set_colour, {c_white});
        c.Call(fn::draw_set_font, {Val(c.G(var::fontMenu))});
        const Val caption = Add(Add(TextOf(obj_texts, var::cutscenes, 12).v, Val(" ").v).v, Str(c, Val(c.G(var::dayCounter))).v);
        c.Call(fn::draw_text, {960, 340, caption});
    }
    if (GIs(c, var::pause, 0)) Inc(c, var::gong, -0.001);
}

// The bar, its two buttons and the clock, day and weather readouts.
void Bar(Ctx& c)
{
    const double barX = N(c, var::barX), barY = N(c, var::barY);
    c.Call(fn::draw_sprite, {spr_control_panel, Frame(c.V(var::rewindFrame)), barX, barY + 60});
    if (Is(c, var::rewind, 0)) c.Call(fn::draw_sprite, {spr_cp_rewind_stop, 0, barX - 60, barY});
    else c.Call(fn::draw_sprite, {spr_cp_rewind, Frame(c.V(var::rewindFrame)), barX - 60, barY});
    c.Call(fn::draw_sprite, {spr_cp_pause, Frame(c.V(var::pause)), barX - 120, barY});
    c.Call(fn::draw_set_colour, {c_white});
    c.Call(fn::draw_set_halign, {1});
    c.Call(fn::draw_set_valign, {0});
    c.Call(fn::draw_set_font, {font_resources_bold});
    c.Call(fn::draw_text, {barX - 400, barY + 23, Add(Str(c, Rounded(c, Val(c.G(var::time)))).v, Val(":00").v)});
    c.Call(fn::draw_text, {barX - 280, barY + 23, Str(c, Val(c.G(var::dayCounter)))});
    if (Le(ObjGet(obj_weatherstation, var::damage).v, 0) && Eq(ObjGet(obj_weatherstation, var::active).v, 1)) {
        c.Call(fn::draw_sprite, {spr_weather_box_icon, Frame(ObjGet(obj_weatherstation, var::weatherIcon).v), barX - 240, barY + 12});
        c.Call(fn::draw_text, {barX - 160, barY + 23, Add(Str(c, Rounded(c, Val(c.G(var::temperature)))).v, Val("°").v)});
    } else {
        c.Call(fn::draw_sprite, {spr_weather_box_icon, 0, barX - 240, barY + 12});
        c.Call(fn::draw_text, {barX - 160, barY + 23, "--°"});
    }
}

// The strip at the bottom left: battery hours while the plant is down and
// the battery supplies, the energy icon otherwise; then the three stores.
void Resources(Ctx& c)
{
    const Val plantDamage = ObjGet(obj_powerplant, var::damage);
    if (Gt(plantDamage.v, 0) && Gt(ObjGet(obj_battery, var::amount).v, 0)) {
        c.Call(fn::draw_sprite, {spr_ui_resources, 0, 0, 1080});
        const Val hours = Rounded(c, Div(ObjGet(obj_battery, var::amount).v,
                                         Div(Val(100).v, ObjGet(obj_battery, var::batteryMax).v).v));
        c.Script(scr::draw_text_weight, {450, 1043, font_resources_bold, Str(c, hours), font_resources, "h", 2});
    } else {
        const Val frame = ObjGet(obj_powerplant, var::activeFrame);
        if (Eq(frame.v, 3)) SetN(c, var::energyFrame, 1);
        else if (Eq(frame.v, 0)) SetN(c, var::energyFrame, 0);
        c.Call(fn::draw_sprite, {spr_ui_resources, 1, 0, 1080});
        c.Call(fn::draw_sprite, {spr_ui_energy, Gt(plantDamage.v, 0) ? Frame(c.V(var::energyFrame)) : 0.0, 361, 1083});
    }
    for (auto [x, store] : {std::pair{100, obj_wood}, {215, obj_fridge}, {343, obj_wastes}}) {
        // A store whose fields are not set yet reads 0/0.
        const Val amount = Add(Str(c, Rounded(c, Frame(ObjGet(store, var::stat1).v))).v, Val("/").v);
        const Val capacity = Str(c, Val(Frame(ObjGet(store, var::level).v) * 10));
        c.Script(scr::draw_text_weight, {x, 1043, font_resources, amount, font_resources_bold, capacity, 2});
    }
}

// The highlight bar and indicator of the current entry.
void Highlight(Ctx& c)
{
    int entry = 0;
    for (int k = 1; k <= 3 && entry == 0; ++k)
        if (Is(c, var::menuPosition, k)) entry = k;
    if (entry == 0) return;
    const int widths[] = {var::buttonContinueW, var::buttonBackW, var::buttonHelpW};
    const double w = N(c, widths[entry - 1]), space = N(c, var::buttonSpaceH);
    const double centre = N(c, var::positionHeight) + (entry - 2) * space;
    if (Lt(c.V(var::backFrame), 4)) Inc(c, var::backFrame, 0.5);
    const double left = N(c, var::buttonX) - w / 2;
    c.Call(fn::draw_sprite, {spr_menu_indicator, 0, left - 50, centre - space / 2});
    if (entry == 3)
        c.Call(fn::draw_sprite_ext, {spr_menu_background, Val(c.V(var::backFrame)), left - 46, centre - space / 2 + 33, 0.6, 1, 0, c_white, 1});
    else
        c.Call(fn::draw_sprite, {spr_menu_background, Val(c.V(var::backFrame)), left - 46, centre - space / 2 + 33});
}

void Select(Ctx& c)
{
    const bool released = GIs(c, var::enterReleased, 1);
    if (Is(c, var::menuPosition, 1) && released) {
        if (GIs(c, var::pauseMenu, 1)) c.SetG(var::pause, c.G(var::pauseTemp));
        c.SetG(var::pauseMenu, Val(0).v);
    }
    if (Is(c, var::menuPosition, 2) && released) c.SetG(var::gameExit, Val(1).v);
    if (Is(c, var::menuPosition, 3) && released) SetN(c, var::showHelp, 1);
}

// The help picture and its texts for the input in use.
void Help(Ctx& c)
{
    const bool pad = GIs(c, var::controler, 1), mouse = GIs(c, var::controler, 0);
    const bool family1 = GIs(c, var::console, 1);
    if (mouse) c.Call(fn::draw_sprite, {spr_help, 0, 0, 0});
    else if (pad || GIs(c, var::console, 0)) c.Call(fn::draw_sprite, {spr_help, 1, 0, 0});
    else if (family1) c.Call(fn::draw_sprite, {spr_help, 2, 0, 0});
    constexpr double m = 70;
    c.Call(fn::draw_set_colour, {c_white});
    c.Call(fn::draw_set_font, {Val(c.G(var::fontDialog))});
    c.Call(fn::draw_set_halign, {0});
    auto help = [&](int k) { return TextOf(obj_texts, var::help, k); };
    auto row = [&](double x, double y, const Val& text) { c.Call(fn::draw_text, {x, y, text}); };
    const double ys[] = {178, 325, 470, 615, 760, 910};
    // Set A: platform family 1; B: gamepad; C: mouse and keyboard.
    const int setA[] = {5, 12, 5, 6, 13, 11}, setB[] = {5, 11, 12, 5, 6, 13}, setC[] = {12, 7, 11, 13, 8};
    const int* left = nullptr;
    if (family1) left = setA;
    else if (pad) left = setB;
    if (left) {
        row(10 * m + 220, 178, help(7));
        for (int i = 0; i < 6; ++i) row(m, ys[i], help(left[i]));
    } else if (mouse) {
        for (int i = 0; i < 5; ++i) row(m, ys[i + 1], help(setC[i]));
    }
    c.Call(fn::draw_set_halign, {2});
    if (family1 || pad) {
        const Val right[] = {help(6), TextOf(obj_texts, var::gui, 21), help(2), help(8), help(0), help(11)};
        for (int i = 0; i < 6; ++i) row(1920 - m, ys[i], right[i]);
    } else if (mouse) {
        row(1920 - m, 178, help(12));
        row(1920 - m, 325, help(0));
    }
    c.Call(fn::draw_set_font, {Val(c.G(var::fontDialog))});
    c.Call(fn::draw_set_halign, {2});
    const Val close = TextOf(obj_texts, var::menu, 13);
    if (pad || family1 || GIs(c, var::console, 2)) {
        c.Call(fn::draw_sprite, {spr_button_console_back, (pad || family1) ? 0 : 1, 1830, 1050});
        row(1790, 1032, close);
    } else {
        row(1850, 1032, Add(close.v, Val("  [ESC]").v));
    }
}

void PauseMenu(Ctx& c)
{
    c.Call(fn::draw_set_alpha, {0.8});
    c.Call(fn::draw_set_colour, {0});
    c.Call(fn::draw_rectangle, {0, 0, 1920, 1200, false});
    c.Call(fn::draw_set_alpha, {1});
    const Val language = Str(c, Val(c.G(var::language)));
    auto entry = [&](const char* stem) { return Val(c.Call(fn::asset_get_index, {Add(Val(stem).v, language.v)})); };
    const Val continueSprite = entry("spr_pause_continue_"), backSprite = entry("spr_pause_back_"),
              helpSprite = entry("spr_pause_help_");
    c.Set(var::buttonContinueW, Val(c.Call(fn::sprite_get_width, {continueSprite})).v);
    c.Set(var::buttonBackW, Val(c.Call(fn::sprite_get_width, {backSprite})).v);
    c.Set(var::buttonHelpW, Val(c.Call(fn::sprite_get_width, {helpSprite})).v);
    if (Is(c, var::showHelp, 0)) {
        const double x = N(c, var::positionWidth), y = N(c, var::positionHeight), space = N(c, var::buttonSpaceH);
        c.Call(fn::draw_sprite, {continueSprite, 0, x, y - space});
        c.Call(fn::draw_sprite, {backSprite, 0, x, y});
        c.Call(fn::draw_sprite, {helpSprite, 0, x, y + space});
    }
    Highlight(c);
    Select(c);
    if (Is(c, var::showHelp, 1)) Help(c);
}

} // namespace

GAME_EVENT(obj_control_panel_Create_0)
{
    for (int slot : {var::pause, var::rewind, var::rewindFrame, var::energyFrame, var::gong}) SetN(c, slot, 0);
    SetN(c, var::barX, 1920);
    SetN(c, var::barY, 1020);
    const double barX = N(c, var::barX), barY = N(c, var::barY);
    auto area = [&](double x, int sprite, int key) {
        return Val(c.Call(fn::virtual_key_add, {x, barY, Val(c.Call(fn::sprite_get_width, {sprite})),
                                                 Val(c.Call(fn::sprite_get_height, {sprite})), key}));
    };
    c.Set(var::rewindButton, area(barX - 60, spr_cp_rewind, vk_control).v);
    c.Set(var::pauseButton, area(barX - 120, spr_cp_pause, vk_space).v);
    for (int slot : {var::hover, var::backFrame, var::showHelp, var::fadeOut}) SetN(c, slot, 0);
    c.SetG(var::guiRatio, Div(Val(c.Call(fn::window_get_width)).v, Val(1920).v).v);
    SetN(c, var::menuPosition, 1);
    auto size = [&](int wSlot, int hSlot, int sprite) {
        c.Set(wSlot, Val(c.Call(fn::sprite_get_width, {sprite})).v);
        c.Set(hSlot, Val(c.Call(fn::sprite_get_height, {sprite})).v);
    };
    size(var::buttonContinueW, var::buttonContinueH, spr_pause_continue_0);
    size(var::buttonBackW, var::buttonBackH, spr_pause_back_0);
    size(var::buttonHelpW, var::buttonHelpH, spr_pause_help_0);
    SetN(c, var::buttonSpaceH, 80);
    SetN(c, var::buttonX, 960);
    SetN(c, var::buttonY, 540);
    SetN(c, var::positionWidth, 960);
    SetN(c, var::positionHeight, 540);
}

GAME_EVENT(obj_control_panel_Step_0)
{
    if (GIs(c, var::pauseMenu, 0)) Switches(c);
    if (GIs(c, var::pauseMenu, 1)) MenuCursor(c);
}

GAME_EVENT(obj_control_panel_Draw_0)
{
    if (!True(c.Call(fn::instance_exists, {obj_light_scanner}))) return;
    c.Call(fn::draw_sprite_ext,
           {spr_light_scanner_red, 0, ObjGetB(obj_light_scanner, bvar::x), ObjGetB(obj_light_scanner, bvar::y),
            ObjGetB(obj_light_scanner, bvar::image_xscale), ObjGetB(obj_light_scanner, bvar::image_yscale), 0, c_white, 1});
}

GAME_EVENT(obj_control_panel_Draw_74)
{
    MapIcons(c);
    SavingWheel(c);
}

GAME_EVENT(obj_control_panel_Draw_64)
{
    SurvivalMessage(c);
    Bar(c);
    Resources(c);
    if (GIs(c, var::pauseMenu, 1)) PauseMenu(c);
    if (GIs(c, var::pauseMenu, 0)) SetN(c, var::showHelp, 0);
    if (Gt(c.V(var::fadeOut), 0)) {
        c.Call(fn::draw_set_colour, {0});
        c.Call(fn::draw_set_alpha, {Val(c.V(var::fadeOut))});
        c.Call(fn::draw_rectangle, {0, 0, 1920, 1080, false});
        c.Call(fn::draw_set_alpha, {1});
    }
}

GAME_EVENT(obj_control_panel_Draw_75)
{
    c.Call(fn::draw_set_colour, {0});
    const double offset = Num(c.G(var::offsetX));
    if (!Gt(c.G(var::offsetX), 0)) return;
    const double w = Num(c.Call(fn::window_get_width)), h = Num(c.Call(fn::window_get_height));
    c.Call(fn::draw_rectangle, {-offset, 0, 0, h, false});
    c.Call(fn::draw_rectangle, {w - 2 * offset, 0, w, h, false});
}
