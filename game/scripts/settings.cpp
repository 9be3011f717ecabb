// settings.ini and achievments.ini: written and read whole at start-up,
// the settings again when the settings page is left.
#include <cmath>
#include <string>

#include "kit/Script.h"
#include "scripts/languages.h"

using namespace kit;
using namespace kit::script;

namespace {

struct SettingKey {
    const char* key;
    int global;
    double lowest, highest;
    bool whole;
};

// The keys in the order they are written, with the values each may hold.
constexpr SettingKey kSettings[] = {
    {"language", var::language, 0, 12, true},       {"volume", var::volume, 0, 1, false},
    {"voice", var::voice, 0, 1, false},             {"notifications", var::notifications, 0, 1, false},
    {"fullscreen", var::fullscreen, 0, 1, false},   {"resolution", var::resolution, 0, 7, true},
    {"survival", var::survivalOn, 0, 1, false},     {"best", var::bestScore, 0, 1e9, false},
};

// A value read from the file that the game can use: a finite number within
// the key's range, whole where the key counts rows or languages.
bool Usable(const SettingKey& k, double v)
{
    if (!std::isfinite(v) || v < k.lowest || v > k.highest) return false;
    return !k.whole || v == std::floor(v);
}

constexpr int kAchievements = 17;

const GlobalVar volume{var::volume}, resolution{var::resolution}, fullscreen{var::fullscreen},
    achievment{var::achievment}, achievementToUpload{var::achievementToUpload};

} // namespace

GAME_SCRIPT(settings_save)
{
    ini_open("settings.ini");
    for (const SettingKey& k : kSettings) ini_write_real("settings", k.key, GlobalVar{k.global});
    ini_close();
}

GAME_SCRIPT(settings_load)
{
    ini_open("settings.ini");
    // A missing key, like a value out of range, keeps the start-up value: a
    // damaged file never stops the game.
    for (const SettingKey& k : kSettings) {
        if (!ini_key_exists("settings", k.key)) continue;
        const Val read = ini_read_real("settings", k.key, 0);
        if (!IsNumber(read) || !Usable(k, Num(read))) continue;
        // A language the game no longer holds whole keeps the start-up one.
        if (k.global == var::language && !languages::Complete(c, int(Num(read)))) continue;
        GlobalVar{k.global} = read;
    }
    ini_close();
    audio_master_gain(volume);
    const Val row = resolution;
    const Val width = c.Script(scr::get_resolution_width, {row});
    const Val height = c.Script(scr::get_resolution_height, {row});
    c.Script(scr::set_resolution, {width, height, fullscreen});
}

GAME_SCRIPT(achievments_save)
{
    ini_open("achievments.ini");
    for (int k = 0; k < kAchievements; ++k)
        ini_write_real("achievments", std::to_string(k), ElementOf(c.G(var::achievment), k));
    ini_close();
}

GAME_SCRIPT(achievments_load)
{
    ini_open("achievments.ini");
    for (int k = 0; k < kAchievements; ++k) {
        const Val flag = ini_read_real("achievments", std::to_string(k), 0);
        SetElement(c.G(var::achievment), k, flag);
    }
    ini_close();
    const int count = int(Num(array_length_1d(achievment)));
    for (int i = 0; i < count; ++i)
        if (ElementOf(c.G(var::achievment), i) > 0.5)
            ds_list_add(achievementToUpload, ElementOf(c.G(var::achievmentName), i));
}
