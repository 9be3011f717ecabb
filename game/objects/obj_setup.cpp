// obj_setup: the first code of the game. Create gives the globals their
// start values and reads (or first writes) the settings and achievements;
// Draw shows the two logos and goes to the main menu.
#include "kit/Script.h"
#include "scripts/languages.h"

using namespace kit;
using namespace kit::script;

namespace {

// The order matters: name k belongs to entry k of the achievment array, and Create fills both with
// the same count of 17.
const char* const kAchievementNames[17] = {
    "lumberjack",  "sub_zero",      "recycling",      "backup_power",     "weather_forecast", "there_will_be_blood",
    "bon_apetit",  "undertaker",    "handyman",       "firestarter",      "first_contact",    "engineer_is_in",
    "unexpected_visit", "patient_zero", "sunday_trip", "hardcore_survivor", "scholar"};

// Each row is width, then height, in rising order of width; the search for the display's size in
// Create depends on that order.
constexpr double kWindowRows[7][2] = {{960, 540},   {1280, 720},  {1600, 900}, {1920, 1080},
                                      {2560, 1440}, {3840, 2160}, {7680, 4320}};

const SelfVar logoAlpha{var::logoAlpha}, logoNumber{var::logoNumber}, logoSprite{var::logoSprite},
    logoFrame{var::logoFrame}, i{var::i};
struct global {
    static constexpr GlobalVar fontDescription{var::fontDescription}, fontDialog{var::fontDialog},
        fontMenu{var::fontMenu}, fontNotification{var::fontNotification}, guiRatio{var::guiRatio},
        offsetY{var::offsetY}, offsetX{var::offsetX}, mouseX{var::mouseX}, mouseY{var::mouseY},
        loadGame{var::loadGame}, survival{var::survival}, survivalOn{var::survivalOn}, bestScore{var::bestScore},
        language{var::language}, volume{var::volume}, fullscreen{var::fullscreen}, voice{var::voice},
        notifications{var::notifications}, difficulty{var::difficulty}, windowNumber{var::windowNumber},
        resolution{var::resolution}, achievementToUpload{var::achievementToUpload}, controler{var::controler},
        console{var::console}, scrn_num{var::scrn_num};
};

bool OsIs(double type) { return os_type == type; }

} // namespace

GAME_EVENT(obj_setup_Create_0)
{
    const Val f = window_get_fullscreen();
    // Switches to the opposite mode and straight back, so the window ends in the mode it was found
    // in.
    window_set_fullscreen(f == 0 ? 1 : 0);
    window_set_fullscreen(f);
    // The menu's music loops: its end runs on into its start without a gap.
    audio_play_sound(snd_music_mainmenu, 1, 1);

    global::fontDescription = 1;
    global::fontDialog = 3;
    global::fontMenu = 2;
    global::fontNotification = 5;

    // Starting below 0 gives about 20 draws of empty screen before the first logo begins to show.
    logoAlpha = -0.5;
    logoNumber = 1;
    logoSprite = spr_quov;
    logoFrame = 0;

    // The GUI layer is always laid out as 1920 by 1080; guiRatio is the window's width against
    // that, 1 for a window 1920 wide.
    global::guiRatio = window_get_width() / 1920;
    global::offsetY = 0;
    global::offsetX = 0;
    display_set_gui_size(1920, 1080);
    global::mouseX = mouse_x;
    global::mouseY = mouse_y;

    global::loadGame = 0;
    global::survival = 0;
    global::survivalOn = 0;
    global::bestScore = 0;
    for (int k = 0; k < 3; ++k) SetElement(c.G(var::team), k, 0);

    global::language = 0;
    global::volume = 1;
    global::fullscreen = 1;
    global::voice = 1;
    global::notifications = 1;
    global::difficulty = 2;

    RValue& window = c.G(var::window);
    for (int r = 0; r < 7; ++r)
        for (int col = 0; col < 2; ++col) SetElement(window, Index2(r, col), kWindowRows[r][col]);
    SetElement(window, Index2(7, 0), display_get_width());
    // 0.5625 is 9/16, so the window keeps a 16:9 shape whatever the display's shape, while
    // windowName holds the true height: a 1920 by 1200 display gives a 1920 by 1080 window named
    // 1920 by 1200.
    SetElement(window, Index2(7, 1), display_get_width() * 0.5625);
    RValue& windowName = c.G(var::windowName);
    for (int r = 0; r < 7; ++r)
        for (int col = 0; col < 2; ++col) SetElement(windowName, Index2(r, col), kWindowRows[r][col]);
    SetElement(windowName, Index2(7, 0), display_get_width());
    SetElement(windowName, Index2(7, 1), display_get_height());
    // Row 7, the display's own size, stands if the display is wider than every preset.
    global::windowNumber = 7;

    // The offered sizes end at the first preset at least as wide as the
    // display, which becomes the display's own size.
    for (i = 0; i < 7; i += 1) {
        const int row = int(Num(i));
        const Val width = display_get_width();
        // A display 1366 wide passes over 960 and 1280 and stops at 1600: windowNumber becomes 2
        // and row 2 becomes 1366 by 768.375.
        if (ElementOf(window, Index2(row, 0)) - width >= 0) {
            global::windowNumber = i;
            SetElement(window, Index2(row, 0), display_get_width());
            SetElement(window, Index2(row, 1), display_get_width() * 0.5625);
            SetElement(windowName, Index2(row, 0), display_get_width());
            SetElement(windowName, Index2(row, 1), display_get_height());
            // Without the break each wider preset would be overwritten with the display's size
            // too.
            break;
        }
    }
    global::resolution = 3;

    for (int k = 0; k < 17; ++k) SetElement(c.G(var::achievment), k, 0);
    for (int k = 0; k < 17; ++k) SetElement(c.G(var::achievmentName), k, kAchievementNames[k]);

    global::achievementToUpload = ds_list_create();
    global::controler = 0;
    if (OsIs(16) || OsIs(14) || OsIs(15)) global::controler = 1;

    const Val language = os_get_language();
    if (IsString(language) && Text(language) == "en") global::language = 0;
    // Polish is taken only if its texts pass the completeness check; otherwise language keeps the
    // 0 set above.
    if (IsString(language) && Text(language) == "pl" && languages::Complete(c, 1)) global::language = 1;

    global::console = 0;
    if (OsIs(15)) global::console = 1;
    if (OsIs(16) || OsIs(14)) global::console = 2;

    // The start values are in place before this, so a first run has them ready to save and a load
    // comes after them. The file is looked for again before loading, so if it could not be written
    // the start values simply stay.
    if (!file_exists("settings.ini")) c.Script(scr::settings_save);
    if (file_exists("settings.ini")) c.Script(scr::settings_load);
    if (!file_exists("achievments.ini")) c.Script(scr::achievments_save);
    if (file_exists("achievments.ini")) c.Script(scr::achievments_load);

    const double year = Num(c.Call(fn::round, {current_year}));
    const double month = Num(c.Call(fn::round, {current_month}));
    const double day = Num(c.Call(fn::round, {current_day}));
    // Year, month, day and two zeros run together as one number. The screenshot object puts it in
    // the file name and adds 1 per shot, so a hundred shots fit before the number reaches the next
    // day's.
    global::scrn_num = ((year * 100 + month) * 100 + day) * 100;
}

GAME_EVENT(obj_setup_Draw_0)
{
    if (logoNumber == 3 && logoAlpha >= 1 && logoFrame < 5) logoFrame += 0.25;
    // The rounded frame is 1 for several draws, so the check for a playing sound keeps the glitch
    // from starting again on each.
    if (Eq(c.Call(fn::round, {logoFrame}), 1) && !audio_is_playing(snd_glitch_logo))
        audio_play_sound(snd_glitch_logo, 0, 0);
    // logoAlpha runs past the visible range on purpose of timing: below 0 nothing shows, and from
    // 1 up to 3 the logo stays solid for about 80 draws.
    draw_sprite_ext(logoSprite, double(int64_t(Num(logoFrame))), room_width / 2, room_height / 2, 1, 1, 0, 0xFFFFFF,
                    logoAlpha);
    if (logoNumber == 5) room_goto(rm_mainmenu);
    // logoNumber is the stage: 1 and 3 fade a logo in, 2 and 4 fade it out, 5 leaves for the menu.
    // The tests run in order, so a stage that ends can hand over to the next within the same draw.
    if (logoNumber == 1 && logoAlpha < 3) logoAlpha += 0.025;
    if (logoNumber == 1 && logoAlpha >= 3) logoNumber = 2;
    if (logoNumber == 2 && logoAlpha > -0.5) logoAlpha -= 0.025;
    if (logoNumber == 2 && logoAlpha <= -0.5) logoNumber = 3;
    // The sprite changes while logoAlpha is at or below -0.5, so the swap itself is never seen.
    if (logoNumber == 3) logoSprite = spr_tamberlow;
    if (logoNumber == 3 && logoAlpha < 3) logoAlpha += 0.025;
    if (logoNumber == 3 && logoAlpha >= 3) logoNumber = 4;
    // This fade ends just below 0 instead of at -0.5, so the menu follows without the empty pause
    // that parts the two logos.
    if (logoNumber == 4 && logoAlpha >= 0) logoAlpha -= 0.025;
    if (logoNumber == 4 && logoAlpha < 0) logoNumber = 5;
}
