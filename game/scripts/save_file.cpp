// The keys of "continue.ini" and the check that a file holds a whole save.
#include "scripts/save_file.h"

#include <cmath>
#include <cstdlib>

#include "kit/Script.h"

using namespace kit::script;

namespace savefile {

// One row serves three users: save_game writes it, WorldWhole demands it and load_game assigns it.
// The section and key strings are the file format, odd spellings included, so changing one or
// adding a row makes saves already on disk fail the check.
const ObjectKey kFacilityKeys[] = {
    {"furnance", "damage", obj_furnance, var::damage, false},
    {"furnance", "level", obj_furnance, var::level, false},
    {"wood", "level", obj_wood, var::level, false},
    {"wood", "amount", obj_wood, var::amount, false},
    {"fridge", "level", obj_fridge, var::level, false},
    {"fridge", "damage", obj_fridge, var::damage, false},
    {"fridge", "amount", obj_fridge, var::amount, false},
    {"lab", "damage", obj_labolatory, var::damage, false},
    {"lab", "level", obj_labolatory, var::level, false},
    {"battery", "level", obj_battery, var::level, false},
    {"battery", "damage", obj_battery, var::damage, false},
    {"battery", "amount", obj_battery, var::amount, false},
    {"power_plant", "damage", obj_powerplant, var::damage, false},
    {"power_plant", "amount", obj_powerplant, var::amount, false},
    {"power_plant", "level", obj_powerplant, var::level, false},
    {"wastes", "level", obj_wastes, var::level, false},
    {"wastes", "amount", obj_wastes, var::amount, false},
    {"weatherstation", "level", obj_weatherstation, var::level, false},
    {"weatherstation", "damage", obj_weatherstation, var::damage, false},
    {"weatherstation", "y", obj_weatherstation, bvar::y, true},
    {"weatherstation", "aiframe", obj_weatherstation, var::aiFrame, false},
    {"monolith", "level", obj_background, var::monolithLevel, false},
    {"monolith", "y", obj_background, var::monolithY, false},
    {"control panel", "rewind", obj_control_panel, var::rewind, false},
    {"control panel", "pause", obj_control_panel, var::pause, false},
};
// The header declares the array without a size, so sizeof works only here, where the initializer
// is visible; the loops in the other files rely on this count.
const int kFacilityKeyCount = int(sizeof kFacilityKeys / sizeof kFacilityKeys[0]);

// The row names the section and the member's number is the key in it, so the life of member 3
// stands in "people life" under "3". kind tells how slot is read: as a var, a bvar, or an index
// into the work array, where row 2, column 1 is 2 * 32000 + 1 = 64001. kCrewLoadOrder refers to
// rows by position, so a row inserted in the middle shifts the numbers it must hold.
const CrewKey kCrewKeys[] = {
    {"people Id", CrewKind::Real, var::characterId},                        // 0
    {"people name", CrewKind::Text, var::description},                      // 1
    {"people sprite", CrewKind::Builtin, bvar::sprite_index},               // 2
    {"people image", CrewKind::Builtin, bvar::image_index},                 // 3
    {"people life", CrewKind::Real, var::life},                             // 4
    {"people hunger", CrewKind::Real, var::hunger},                         // 5
    {"people temp", CrewKind::Real, var::temp},                             // 6
    {"people varnholt", CrewKind::Real, var::varnholt},                     // 7
    {"people workId", CrewKind::Real, var::workId},                         // 8
    {"people learningId", CrewKind::Real, var::learningId},                 // 9
    {"people positionX", CrewKind::Builtin, bvar::x},                       // 10
    {"people positionY", CrewKind::Builtin, bvar::y},                       // 11
    {"people direction", CrewKind::Builtin, bvar::direction},               // 12
    {"people animation", CrewKind::Text, var::animation},                   // 13
    {"people skin", CrewKind::Text, var::skinInside},                       // 14
    {"people state", CrewKind::Real, var::state},                           // 15
    {"people speed", CrewKind::Builtin, bvar::speed},                       // 16
    {"people idle", CrewKind::Real, var::idle},                             // 17
    {"people lastWorkId", CrewKind::Real, var::lastWorkId},                 // 18
    {"people queueId", CrewKind::Real, var::queueId},                       // 19
    {"people queuePosition", CrewKind::Real, var::queuePosition},           // 20
    {"people depth", CrewKind::Builtin, bvar::depth},                       // 21
    {"people timberman skill", CrewKind::Work, 0 * 32000 + 0},              // 22
    {"people timberman efficency", CrewKind::Work, 0 * 32000 + 1},          // 23
    {"people timberman collected", CrewKind::Work, 0 * 32000 + 2},          // 24
    {"people botanic skill", CrewKind::Work, 1 * 32000 + 0},                // 25
    {"people botanic efficency", CrewKind::Work, 1 * 32000 + 1},            // 26
    {"people botanic collected", CrewKind::Work, 1 * 32000 + 2},            // 27
    {"people scout skill", CrewKind::Work, 2 * 32000 + 0},                  // 28
    {"people scout efficency", CrewKind::Work, 2 * 32000 + 1},              // 29
    {"people scout collected", CrewKind::Work, 2 * 32000 + 2},              // 30
    {"people engineer skill", CrewKind::Work, 3 * 32000 + 0},               // 31
    {"people engineer efficency", CrewKind::Work, 3 * 32000 + 1},           // 32
    {"people engineer collected", CrewKind::Work, 3 * 32000 + 2},           // 33
    {"people freeze", CrewKind::Real, var::freezeValue},                    // 34
    {"people rest position", CrewKind::Real, var::restPosition},            // 35
    {"people rest progress", CrewKind::Real, var::restProgress},            // 36
    {"people rest cooldown", CrewKind::Real, var::restCooldown},            // 37
    {"people capsule broken", CrewKind::Real, var::capsuleBroken},          // 38
    {"people path", CrewKind::Real, var::path},                             // 39
    {"people path level", CrewKind::Real, var::pathLevel},                  // 40
    {"people path power plant", CrewKind::Real, var::pathPowerPlant},       // 41
    {"people event index", CrewKind::Real, var::eventIndex},                // 42
    {"people self index", CrewKind::Real, var::selfIndex},                  // 43
    {"people tree nearest", CrewKind::Real, var::treeNearest},              // 44
    {"people check tree", CrewKind::Real, var::checkTree},                  // 45
};
// Saving and checking run over all 46 rows, whereas loading follows kCrewLoadOrder.
const int kCrewKeyCount = int(sizeof kCrewKeys / sizeof kCrewKeys[0]);

// Id, name, sprite, image, life, hunger, temp, varnholt, workId, state,
// speed, idle, learningId, direction, animation, skin, then the rest in the
// file's order (speed before direction).
const int kCrewLoadOrder[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  15, 16, 17, 9,  12, 13, 14, 18, 19, 20, 21, 22,
                              23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
                              44, 45};
// The list has 44 entries for 46 rows: rows 10 and 11, the position, are left out because
// load_game passes them to instance_create. A new row in kCrewKeys needs its index added to the
// list too, or it is saved and checked but not loaded.
const int kCrewLoadCount = int(sizeof kCrewLoadOrder / sizeof kCrewLoadOrder[0]);

// k is a flat index, so for a crew member's work array it is the combined row * 32000 + column.
Val ElementIfAny(const RValue& holder, int k)
{
    // The kind is tested before the lookup, since only an array has elements to point to.
    if (RValue_Kind(&holder) != VALUE_ARRAY) return Val();
    const RValue* element = RValue_ArrayElementPtr(&holder, k);
    // A null pointer means that the array has no such element; it becomes an undefined Val instead
    // of being dereferenced.
    return element ? Val(*element) : Val();
}

Val ElementOfObject(int32_t target, int slot, int k)
{
    // Fetches the whole variable and leaves both missing cases, no array and too short an array,
    // to ElementIfAny.
    return ElementIfAny(ObjGet(target, slot).v, k);
}

std::string EventKey(int k) { return "story event" + std::to_string(k); }

namespace {

// Asks whichever ini file is open at the moment, so the checks built on it need the caller to have
// opened one.
bool Present(Ctx&, const std::string& section, const std::string& key)
{
    return bool(ini_key_exists(section, key));
}

// No value the game keeps comes near this; a larger one is damage.
constexpr double kHuge = 1e9;

// What the game can have written under a key: the lowest and highest value,
// and whether it is always whole. Keys not listed hold any number within
// kHuge.
struct Domain {
    const char* section;
    const char* key;  // nullptr: every entry of a per-member section
    // Both ends belong to the range.
    double low, high;
    bool whole;
};

// The first row that fits a key decides, so a row for a single key would have to stand before a
// row that covers its whole section.
const Domain kDomains[] = {
    {"difficulty", "global_difficulty", 0, 3, true},
    // A day the clock can have reached in any game played, and the hour
    // written one ahead of the clock (1 to 25).
    {"world", "day", 0, 10000, true},
    {"world", "time", 0, 25, false},
    {"world", "dayAlpha", 0, 1, false},
    // The cold starts about -20 and each night's target is at most two and a
    // half times the day's, which lies between -70 and -20 less the days
    // gone (a half of them at the warm end).
    {"world", "temp", -30000, 0, false},
    {"temp", nullptr, -11000, 0, false},
    {"world", "weather", 0, 3, true},
    {"world", "zoom", 0, 2, true},
    {"control panel", "rewind", 0, 1, true},
    {"control panel", "pause", 0, 1, true},
    {"control panel", "global_pause", 0, 1, true},
    // The crew's slots of the story, their jobs, their places in the rest
    // capsules and their facing.
    {"people Id", nullptr, 0, 8, true},
    {"people workId", nullptr, 0, 10, true},
    {"people learningId", nullptr, 0, 3, true},
    {"people lastWorkId", nullptr, 0, 10, true},
    {"people rest position", nullptr, 0, 2, true},
    {"people direction", nullptr, 0, 360, false},
    // Story lines are counted from 1 and the speaker is a portrait's frame.
    {"story", "story index", 0, 100, true},
    {"story", "story character_id", 0, 11, true},
    {"story", "story characterList", 0, 100, true},
    {"tutorial", "tutorial index", 0, 8, false},
};

bool Fits(const Domain& d, const std::string& section, const std::string& key)
{
    if (section != d.section) return false;
    // This test must come before the comparisons below, because a std::string cannot be compared
    // with a null pointer.
    if (!d.key) return true;
    // The story's list is one domain for its eight keys.
    if (section == "story" && std::string(d.key) == "story characterList")
        return key.compare(0, 19, "story characterList") == 0;
    // The whole key must match here, unlike the list above, where the 19 characters of "story
    // characterList" are enough and the digit after them is ignored.
    return key == d.key;
}

bool WithinDomain(const std::string& section, const std::string& key, double v)
{
    // Standing before the table, this also bounds keys that have no row, such as "wind" in
    // "world". A NaN would slip through the comparison, so NumberAt refuses it beforehand.
    if (std::fabs(v) > kHuge) return false;
    for (const Domain& d : kDomains) {
        if (!Fits(d, section, key)) continue;
        // For "people workId", 10 passes, 11 is out of range, and 4.5 fails because it differs
        // from its floor, 4.
        return v >= d.low && v <= d.high && (!d.whole || v == std::floor(v));
    }
    return true;
}

// The key's text read as a number: the whole text, finite, and a value the
// game can have written there.
bool NumberAt(Ctx& c, const std::string& section, const std::string& key, double* out = nullptr)
{
    if (!Present(c, section, key)) return false;
    // Read as text rather than as a number, so that damaged digits can be told from a real value
    // and an empty entry from a zero.
    const std::string text = Text(ini_read_string(section, key, ""));
    if (text.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // Three failures are caught: no number at the start, something left over after it, as in
    // "12abc", and a result that is not finite, such as "nan" or the overflowing "1e999".
    if (end == text.c_str() || *end != '\0' || !std::isfinite(v)) return false;
    if (!WithinDomain(section, key, v)) return false;
    // The target is written only on success, so callers give their variable a value first.
    if (out) *out = v;
    return true;
}

// A name, an animation or a skin: any text of a name's length.
bool TextAt(Ctx& c, const std::string& section, const std::string& key)
{
    constexpr size_t kLongest = 256;
    // An empty text passes, unlike an empty number, but the key itself must exist. The length is
    // counted in bytes, and 256 is still accepted.
    return Present(c, section, key) && Text(ini_read_string(section, key, "")).size() <= kLongest;
}

// The sprites a crew member is shown with.
bool CrewSprite(double v)
{
    // The value is compared as a double, so a fraction matches no sprite index.
    for (int sprite : {spr_halun, spr_mireva, spr_brek, spr_nyra, spr_olva, spr_dorvick, spr_corb, spr_ravmund})
        if (v == sprite) return true;
    return false;
}

bool OptionalNumber(Ctx& c, const std::string& section, const std::string& key)
{
    // A missing key passes, while a key that is present but empty or damaged fails. load_game
    // reads a missing number as 0.
    return !Present(c, section, key) || NumberAt(c, section, key);
}

bool Count(Ctx& c, const char* section, const char* key, double limit, int* out)
{
    double v = 0;
    // The limit is tested before the conversion to int, which keeps the cast in range. With a
    // limit of 16, "16" passes, while "17", "-1" and "2.5" fail.
    if (!NumberAt(c, section, key, &v) || v != std::floor(v) || v < 0 || v > limit) return false;
    *out = int(v);
    return true;
}

bool WorldWhole(Ctx& c)
{
    // A save without a difficulty is still accepted: load_game reads it as 0 and then turns 0 into
    // 2.
    if (!OptionalNumber(c, "difficulty", "global_difficulty")) return false;
    // These names repeat the ones World in save_game writes; a key added there needs adding here
    // to be checked.
    for (const char* key : {"day", "time", "dayAlpha", "temp", "wind", "weather", "monolith", "cameraX", "cameraY", "zoom"})
        if (!NumberAt(c, "world", key)) return false;
    for (int k = 0; k < kFacilityKeyCount; ++k)
        if (!NumberAt(c, kFacilityKeys[k].section, kFacilityKeys[k].key)) return false;
    // Checked apart from the table because its value goes to a global variable on loading, not to
    // an object.
    if (!NumberAt(c, "control panel", "global_pause")) return false;
    // Five entries, "0" to "4", matching the loops that write and read them.
    for (int k = 0; k < 5; ++k)
        if (!NumberAt(c, "temp", std::to_string(k))) return false;
    return true;
}

bool CrewWhole(Ctx& c, double limit)
{
    int n = 0;
    // The count is bounded first, so a damaged number cannot send the loop below through a huge
    // range.
    if (!Count(c, "people alive", "number", limit, &n)) return false;
    // Members are numbered from 0, as save_game counts them, so a count of 3 needs the keys "0",
    // "1" and "2". Entries beyond the count are not looked at, and load_game does not read them
    // either.
    for (int k = 0; k < n; ++k) {
        const std::string key = std::to_string(k);
        for (int f = 0; f < kCrewKeyCount; ++f) {
            const CrewKey& field = kCrewKeys[f];
            double v = 0;
            // Everything but text must be a number, including the work values. For text v stays 0,
            // which does no harm because the sprite test below skips that kind.
            const bool ok = field.kind == CrewKind::Text ? TextAt(c, field.section, key) : NumberAt(c, field.section, key, &v);
            if (!ok) return false;
            // The kind is tested along with the slot because slot means a bvar in one kind and a
            // var in another, so the number alone does not identify the sprite.
            if (field.kind == CrewKind::Builtin && field.slot == bvar::sprite_index && !CrewSprite(v)) return false;
        }
    }
    return true;
}

// Whether a site of the room shows this sprite: the room gives each site
// its sprite, and nothing changes it.
bool SiteSprite(Ctx& c, int object, double v)
{
    // Inside the With loop sprite_index belongs to the site being visited. If the room has no such
    // site, no sprite is accepted.
    for (With w(c, object); w.Valid(); w.Next())
        if (Num(sprite_index) == v) return true;
    return false;
}

// The callers must list the sprite's section first, since only the first value is compared with
// the room's sites; the others need only be valid numbers.
bool SitesWhole(Ctx& c, int object, const char* countSection, double limit, std::initializer_list<const char*> sections)
{
    int n = 0;
    // The count stands under the key "0" of its own section, apart from the entries.
    if (!Count(c, countSection, "0", limit, &n)) return false;
    for (int k = 0; k < n; ++k) {
        // The first section holds the site's sprite.
        bool first = true;
        for (const char* section : sections) {
            double v = 0;
            if (!NumberAt(c, section, std::to_string(k), &v)) return false;
            if (first && !SiteSprite(c, object, v)) return false;
            first = false;
        }
    }
    return true;
}

bool RestWhole(Ctx& c)
{
    // These are optional because save_game writes them only for a capsule that exists with that
    // number.
    for (const char* key : {"1 y", "1 damage", "1 player attached", "2 y", "2 damage", "2 player attached"})
        if (!OptionalNumber(c, "capsules", key)) return false;
    for (const char* module : {"module1", "module2", "module3"}) {
        double exists = 0;
        // No "exists" key means the module was not there when the game was saved, and load_game
        // then removes it from the room.
        if (!Present(c, module, "exists")) continue;
        if (!NumberAt(c, module, "exists", &exists)) return false;
        // Another number than 1 also counts as not existing, so the four values are not demanded.
        if (std::fabs(exists - 1) > 1e-10) continue;
        for (const char* key : {"damage", "repair", "cooldown", "backalpha"})
            if (!NumberAt(c, module, key)) return false;
    }
    for (const char* key : {"story index", "story character_id"})
        if (!NumberAt(c, "story", key)) return false;
    // The list is saved from element 1 to 8; element 0 has no key.
    for (int k = 1; k <= 8; ++k)
        if (!NumberAt(c, "story", "story characterList" + std::to_string(k))) return false;
    // Files without event flags stay loadable, with the flags read as 0.
    for (int k = 0; k < kEventFlags; ++k)
        if (!OptionalNumber(c, "story", EventKey(k))) return false;
    if (!OptionalNumber(c, "story", "story ravmund talk")) return false;
    return NumberAt(c, "tutorial", "tutorial index");
}

} // namespace

bool Whole(Ctx& c, const Limits& limits)
{
    // The checks only read, and the first failure ends them, so a refused file leaves the game
    // untouched. The caller opens the ini file beforehand and closes it whatever the answer.
    // save_game passes the numbers it has just written as limits, load_game what the room can
    // take.
    return WorldWhole(c) && CrewWhole(c, limits.crew) &&
           SitesWhole(c, obj_waypoint_forest, "forest number", limits.forest,
                      {"forest sprite index", "forest image index", "forest queue", "forest x"}) &&
           SitesWhole(c, obj_waypoint_wasteland, "wastes number", limits.wastes,
                      {"waste sprite index", "waste image index", "waste amount", "waste x"}) &&
           RestWhole(c);
}

} // namespace savefile
