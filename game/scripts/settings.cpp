// settings.ini and achievments.ini: written and read whole at start-up,
// the settings again when the settings page is left.
#include <cmath>
#include <string>

#include "kit/Kit.h"
#include "scripts/languages.h"

using namespace kit;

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

} // namespace

GAME_SCRIPT(settings_save)
{
    c.Call(fn::ini_open, {"settings.ini"});
    for (const SettingKey& k : kSettings) c.Call(fn::ini_write_real, {"settings", k.key, Val(c.G(k.global))});
    c.Call(fn::ini_close);
}

GAME_SCRIPT(settings_load)
{
    c.Call(fn::ini_open, {"settings.ini"});
    // A missing key, like a value out of range, keeps the start-up value: a
    // damaged file never stops the game.
    for (const SettingKey& k : kSettings) {
        if (!True(c.Call(fn::ini_key_exists, {"settings", k.key}))) continue;
        const Val read(c.Call(fn::ini_read_real, {"settings", k.key, 0}));
        if (!IsNumber(read.v) || !Usable(k, Num(read.v))) continue;
        // A language the game no longer holds whole keeps the start-up one.
        if (k.global == var::language && !languages::Complete(c, int(Num(read.v)))) continue;
        c.SetG(k.global, read.v);
    }
    c.Call(fn::ini_close);
    c.Call(fn::audio_master_gain, {Val(c.G(var::volume))});
    const Val row(c.G(var::resolution));
    const Val width = c.Script(scr::get_resolution_width, {row});
    const Val height = c.Script(scr::get_resolution_height, {row});
    c.Script(scr::set_resolution, {width, height, Val(c.G(var::fullscreen))});
}

GAME_SCRIPT(achievments_save)
{
    c.Call(fn::ini_open, {"achievments.ini"});
    for (int k = 0; k < kAchievements; ++k)
        c.Call(fn::ini_write_real, {"achievments", std::to_string(k), ElementOf(c.G(var::achievment), k)});
    c.Call(fn::ini_close);
}

GAME_SCRIPT(achievments_load)
{
    c.Call(fn::ini_open, {"achievments.ini"});
    for (int k = 0; k < kAchievements; ++k) {
        const Val flag(c.Call(fn::ini_read_real, {"achievments", std::to_string(k), 0}));
        SetElement(c.G(var::achievment), k, flag.v);
    }
    c.Call(fn::ini_close);
    const int count = int(Num(c.Call(fn::array_length_1d, {Val(c.G(var::achievment))})));
    for (int i = 0; i < count; ++i)
        if (Gt(ElementOf(c.G(var::achievment), i).v, 0.5))
            c.Call(fn::ds_list_add, {Val(c.G(var::achievementToUpload)), ElementOf(c.G(var::achievmentName), i)});
}
