// obj_setup: the first code of the game. Create gives the globals their
// start values and reads (or first writes) the settings and achievements;
// Draw shows the two logos and goes to the main menu.
#include "kit/Kit.h"
#include "scripts/languages.h"

using namespace kit;

namespace {

const char* const kAchievementNames[17] = {
    "lumberjack",  "sub_zero",      "recycling",      "backup_power",     "weather_forecast", "there_will_be_blood",
    "bon_apetit",  "undertaker",    "handyman",       "firestarter",      "first_contact",    "engineer_is_in",
    "unexpected_visit", "patient_zero", "sunday_trip", "hardcore_survivor", "scholar"};

constexpr double kWindowRows[7][2] = {{960, 540},   {1280, 720},  {1600, 900}, {1920, 1080},
                                      {2560, 1440}, {3840, 2160}, {7680, 4320}};

bool OsIs(Ctx& c, double type)
{
    return Eq(c.B(bvar::os_type).v, type);
}

} // namespace

GAME_EVENT(obj_setup_Create_0)
{
    const Val f(c.Call(fn::window_get_fullscreen));
    c.Call(fn::window_set_fullscreen, {Eq(f.v, 0) ? 1 : 0});
    c.Call(fn::window_set_fullscreen, {f});
    c.Call(fn::audio_play_sound, {snd_music_mainmenu, 1, 0});

    c.SetG(var::fontDescription, Val(1).v);
    c.SetG(var::fontDialog, Val(3).v);
    c.SetG(var::fontMenu, Val(2).v);
    c.SetG(var::fontNotification, Val(5).v);

    c.Set(var::logoAlpha, Val(-0.5).v);
    c.Set(var::logoNumber, Val(1).v);
    c.Set(var::logoSprite, Val(spr_quov).v);
    c.Set(var::logoFrame, Val(0).v);

    c.SetG(var::guiRatio, Div(c.Call(fn::window_get_width), Val(1920).v).v);
    c.SetG(var::offsetY, Val(0).v);
    c.SetG(var::offsetX, Val(0).v);
    c.Call(fn::display_set_gui_size, {1920, 1080});
    c.SetG(var::mouseX, c.B(bvar::mouse_x).v);
    c.SetG(var::mouseY, c.B(bvar::mouse_y).v);

    c.SetG(var::loadGame, Val(0).v);
    c.SetG(var::survival, Val(0).v);
    c.SetG(var::survivalOn, Val(0).v);
    c.SetG(var::bestScore, Val(0).v);
    for (int k = 0; k < 3; ++k) SetElement(c.G(var::team), k, Val(0).v);

    c.SetG(var::language, Val(0).v);
    c.SetG(var::volume, Val(1).v);
    c.SetG(var::fullscreen, Val(1).v);
    c.SetG(var::voice, Val(1).v);
    c.SetG(var::notifications, Val(1).v);
    c.SetG(var::difficulty, Val(2).v);

    for (int r = 0; r < 7; ++r)
        for (int col = 0; col < 2; ++col) SetElement(c.G(var::window), Index2(r, col), Val(kWindowRows[r][col]).v);
    SetElement(c.G(var::window), Index2(7, 0), c.Call(fn::display_get_width));
    SetElement(c.G(var::window), Index2(7, 1), Mul(c.Call(fn::display_get_width), Val(0.5625).v).v);
    for (int r = 0; r < 7; ++r)
        for (int col = 0; col < 2; ++col)
            SetElement(c.G(var::windowName), Index2(r, col), Val(kWindowRows[r][col]).v);
    SetElement(c.G(var::windowName), Index2(7, 0), c.Call(fn::display_get_width));
    SetElement(c.G(var::windowName), Index2(7, 1), c.Call(fn::display_get_height));
    c.SetG(var::windowNumber, Val(7).v);

    // The offered sizes end at the first preset at least as wide as the
    // display, which becomes the display's own size.
    for (c.Set(var::i, Val(0).v); Lt(c.V(var::i), 7); c.Set(var::i, Add(c.V(var::i), Val(1).v).v)) {
        const int i = int(Num(c.V(var::i)));
        const Val width(c.Call(fn::display_get_width));
        if (Ge(Sub(ElementOf(c.G(var::window), Index2(i, 0)).v, width.v).v, 0)) {
            c.SetG(var::windowNumber, c.V(var::i));
            SetElement(c.G(var::window), Index2(i, 0), c.Call(fn::display_get_width));
            SetElement(c.G(var::window), Index2(i, 1), Mul(c.Call(fn::display_get_width), Val(0.5625).v).v);
            SetElement(c.G(var::windowName), Index2(i, 0), c.Call(fn::display_get_width));
            SetElement(c.G(var::windowName), Index2(i, 1), c.Call(fn::display_get_height));
            break;
        }
    }
    c.SetG(var::resolution, Val(3).v);

    for (int k = 0; k < 17; ++k) SetElement(c.G(var::achievment), k, Val(0).v);
    for (int k = 0; k < 17; ++k) SetElement(c.G(var::achievmentName), k, Val(kAchievementNames[k]).v);

    c.SetG(var::achievementToUpload, c.Call(fn::ds_list_create));
    c.SetG(var::controler, Val(0).v);
    if (OsIs(c, 16) || OsIs(c, 14) || OsIs(c, 15)) c.SetG(var::controler, Val(1).v);

    const Val language(c.Call(fn::os_get_language));
    if (IsString(language.v) && Text(language.v) == "en") c.SetG(var::language, Val(0).v);
    if (IsString(language.v) && Text(language.v) == "pl" && languages::Complete(c, 1)) c.SetG(var::language, Val(1).v);

    c.SetG(var::console, Val(0).v);
    if (OsIs(c, 15)) c.SetG(var::console, Val(1).v);
    if (OsIs(c, 16) || OsIs(c, 14)) c.SetG(var::console, Val(2).v);

    if (!True(c.Call(fn::file_exists, {"settings.ini"}))) c.Script(scr::settings_save);
    if (True(c.Call(fn::file_exists, {"settings.ini"}))) c.Script(scr::settings_load);
    if (!True(c.Call(fn::file_exists, {"achievments.ini"}))) c.Script(scr::achievments_save);
    if (True(c.Call(fn::file_exists, {"achievments.ini"}))) c.Script(scr::achievments_load);

    const double year = Num(c.Call(fn::round, {c.B(bvar::current_year)}));
    const double month = Num(c.Call(fn::round, {c.B(bvar::current_month)}));
    const double day = Num(c.Call(fn::round, {c.B(bvar::current_day)}));
    c.SetG(var::scrn_num, Val(((year * 100 + month) * 100 + day) * 100).v);
}

GAME_EVENT(obj_setup_Draw_0)
{
    if (Eq(c.V(var::logoNumber), 3) && Ge(c.V(var::logoAlpha), 1) && Lt(c.V(var::logoFrame), 5))
        c.Set(var::logoFrame, Add(c.V(var::logoFrame), Val(0.25).v).v);
    if (Eq(c.Call(fn::round, {Val(c.V(var::logoFrame))}), 1) &&
        !True(c.Call(fn::audio_is_playing, {snd_glitch_logo})))
        c.Call(fn::audio_play_sound, {snd_glitch_logo, 0, 0});
    c.Call(fn::draw_sprite_ext, {Val(c.V(var::logoSprite)), double(int64_t(Num(c.V(var::logoFrame)))),
                                 Div(c.B(bvar::room_width).v, Val(2).v), Div(c.B(bvar::room_height).v, Val(2).v),
                                 1, 1, 0, 0xFFFFFF, Val(c.V(var::logoAlpha))});
    if (Eq(c.V(var::logoNumber), 5)) c.Call(fn::room_goto, {rm_mainmenu});
    if (Eq(c.V(var::logoNumber), 1) && Lt(c.V(var::logoAlpha), 3))
        c.Set(var::logoAlpha, Add(c.V(var::logoAlpha), Val(0.025).v).v);
    if (Eq(c.V(var::logoNumber), 1) && Ge(c.V(var::logoAlpha), 3)) c.Set(var::logoNumber, Val(2).v);
    if (Eq(c.V(var::logoNumber), 2) && Gt(c.V(var::logoAlpha), -0.5))
        c.Set(var::logoAlpha, Sub(c.V(var::logoAlpha), Val(0.025).v).v);
    if (Eq(c.V(var::logoNumber), 2) && Le(c.V(var::logoAlpha), -0.5)) c.Set(var::logoNumber, Val(3).v);
    if (Eq(c.V(var::logoNumber), 3)) c.Set(var::logoSprite, Val(spr_tamberlow).v);
    if (Eq(c.V(var::logoNumber), 3) && Lt(c.V(var::logoAlpha), 3))
        c.Set(var::logoAlpha, Add(c.V(var::logoAlpha), Val(0.025).v).v);
    if (Eq(c.V(var::logoNumber), 3) && Ge(c.V(var::logoAlpha), 3)) c.Set(var::logoNumber, Val(4).v);
    if (Eq(c.V(var::logoNumber), 4) && Ge(c.V(var::logoAlpha), 0))
        c.Set(var::logoAlpha, Sub(c.V(var::logoAlpha), Val(0.025).v).v);
    if (Eq(c.V(var::logoNumber), 4) && Lt(c.V(var::logoAlpha), 0)) c.Set(var::logoNumber, Val(5).v);
}
