// save_game: the game in progress into "continue.ini". The new file is
// written under another name, read back, and copied over the old one only
// when it is whole; a write that fails leaves the previous save as it was.
#include "kit/Script.h"
#include "scripts/save_file.h"

using namespace kit;
using namespace kit::script;
using namespace savefile;

namespace {

// These refer to whichever instance is current: i to the one running the script, the other three
// to the capsule visited by the With loop in Capsules.
const SelfVar i{var::i}, capsuleId{var::capsuleId}, damage{var::damage}, playerAttached{var::playerAttached};

// global.<name>
struct global {
    // characterSave, treeSave and wastesSave number the entries while they are written and
    // afterwards serve PendingWhole as limits.
    static constexpr GlobalVar difficulty{var::difficulty}, dayCounter{var::dayCounter}, time{var::time},
        temperature{var::temperature}, wind{var::wind}, monolith{var::monolith}, characterSave{var::characterSave},
        treeSave{var::treeSave}, wastesSave{var::wastesSave}, saveFailed{var::saveFailed};
};

void Real(const char* section, const std::string& key, const Val& v) { ini_write_real(section, key, Num(v)); }

double Instances(int object) { return Num(instance_number(object)); }

void World(Ctx& c)
{
    Real("difficulty", "global_difficulty", global::difficulty);
    Real("world", "day", global::dayCounter);
    // The hour is stored one ahead and rounded: 7.2 becomes 8, and 23.7 becomes 25, which
    // load_game turns into hour 1 of the next day.
    Real("world", "time", c.Call(fn::round, {global::time + 1}));
    Real("world", "dayAlpha", ObjGet(obj_lightning, var::dayAlpha));
    Real("world", "temp", global::temperature);
    Real("world", "wind", global::wind);
    Real("world", "weather", ObjGet(obj_game_control, var::weather));
    Real("world", "monolith", global::monolith);
    Real("world", "cameraX", ObjGetB(obj_camera, bvar::x));
    Real("world", "cameraY", ObjGetB(obj_camera, bvar::y));
    Real("world", "zoom", ObjGet(obj_camera, var::zoomChoice));
    for (int k = 0; k < kFacilityKeyCount; ++k) {
        const ObjectKey& f = kFacilityKeys[k];
        // builtin chooses the accessor, because a bvar slot and a var slot are looked up
        // differently.
        Real(f.section, f.key, f.builtin ? ObjGetB(f.target, f.slot) : ObjGet(f.target, f.slot));
    }
    // The same variable is also saved as "pause" through the table; on loading, that one returns
    // to the control panel and this one sets the global pause.
    Real("control panel", "global_pause", ObjGet(obj_control_panel, var::pause));
    // i is an instance variable, not a local one, so the script leaves it at 5 on its caller.
    i = 0;
    while (i < 5) {
        const int k = int(Num(i));
        Real("temp", std::to_string(k), ElementOfObject(obj_game_control, var::temp, k));
        i += 1;
    }
}

void Crew(Ctx& c)
{
    // The number of members is written before the loop, and the loop must then produce that many
    // entries, or CrewWhole finds one missing.
    Real("people alive", "number", Instances(obj_parent_character));
    for (With w(c, obj_parent_character); w.Valid(); w.Next()) {
        // The running count is the member's key, so the first gets "0"; this relies on save_game
        // having set the counter to zero.
        const std::string key = Text(string(global::characterSave));
        for (int f = 0; f < kCrewKeyCount; ++f) {
            const CrewKey& field = kCrewKeys[f];
            switch (field.kind) {
            case CrewKind::Real: Real(field.section, key, SelfVar{field.slot}); break;
            case CrewKind::Builtin: Real(field.section, key, BuiltinVar{field.slot}); break;
            // The slot is the combined index into the visited member's work array: engineer
            // collected is 3 * 32000 + 2 = 96002.
            case CrewKind::Work: Real(field.section, key, ElementIfAny(c.V(var::work), field.slot)); break;
            case CrewKind::Text: ini_write_string(field.section, key, SelfVar{field.slot}); break;
            }
        }
        // Raised once per member and after all its fields, so that they share one key and the
        // final value is the number of members written.
        global::characterSave += 1;
    }
}

void Sites(Ctx& c, int object, const char* countSection, int counter, const char* spriteSection,
           const char* imageSection, const char* valueSection, int valueSlot, const char* xSection)
{
    // counter is the index of a global variable, so the count outlives this call and PendingWhole
    // can use it.
    const GlobalVar count{counter};
    const SelfVar siteValue{valueSlot};
    Real(countSection, "0", Instances(object));
    for (With w(c, object); w.Valid(); w.Next()) {
        const std::string key = Text(string(count));
        Real(spriteSection, key, sprite_index);
        Real(imageSection, key, image_index);
        // valueSlot differs by kind of site: the queue for the forest, the amount for the
        // wasteland.
        Real(valueSection, key, siteValue);
        Real(xSection, key, x);
        count += 1;
    }
}

void Capsules(Ctx& c)
{
    for (With w(c, obj_capsule_back); w.Valid(); w.Next()) {
        for (int n : {1, 2}) {
            // Capsules are told apart by their id rather than by visiting order, so the keys "1 y"
            // and "2 y" stay with the same capsule after loading.
            if (!(capsuleId == n)) continue;
            const std::string name = std::to_string(n);
            Real("capsules", name + " y", y);
            Real("capsules", name + " damage", damage);
            Real("capsules", name + " player attached", playerAttached);
        }
    }
}

void Modules()
{
    const std::pair<int, const char*> modules[] = {{obj_module1, "module1"}, {obj_module2, "module2"}, {obj_module3, "module3"}};
    for (auto [object, section] : modules) {
        // A missing module writes nothing at all. As the pending file starts out new, the absent
        // "exists" key is what tells load_game to remove the module.
        if (!instance_exists(object)) continue;
        Real(section, "exists", 1);
        Real(section, "damage", ObjGet(object, var::damage));
        Real(section, "repair", ObjGet(object, var::repairOn));
        Real(section, "cooldown", ObjGet(object, var::coolDown));
        Real(section, "backalpha", ObjGet(object, var::backAlpha));
    }
}

void Story()
{
    Real("story", "story index", ObjGet(obj_story, var::storyIndex));
    Real("story", "story character_id", ObjGet(obj_story, var::characterId));
    // The loop starts at 1, as do the ones in the check and in load_game.
    for (int k = 1; k <= 8; ++k)
        Real("story", "story characterList" + std::to_string(k), ElementOfObject(obj_story, var::characterList, k));
    // The scripted events told so far, so that a continued game goes on
    // with the story where it stood.
    for (int k = 0; k < kEventFlags; ++k) Real("story", EventKey(k), ElementOfObject(obj_story, var::event, k));
    Real("story", "story ravmund talk", ObjGet(obj_story, var::ravmundTalk));
    Real("tutorial", "tutorial index", ObjGet(obj_story, var::tutorialIndex));
}

// The crew and the sites advance the counters as they are written, so this runs once per save,
// after the counters are zeroed and before PendingWhole reads them.
void Write(Ctx& c)
{
    ini_open(kPending);
    World(c);
    Crew(c);
    Sites(c, obj_waypoint_forest, "forest number", var::treeSave, "forest sprite index", "forest image index",
          "forest queue", var::queue, "forest x");
    Sites(c, obj_waypoint_wasteland, "wastes number", var::wastesSave, "waste sprite index", "waste image index",
          "waste amount", var::amount, "waste x");
    Capsules(c);
    Modules();
    Story();
    ini_close();
}

// The pending file read back: it must hold every entry just written.
bool PendingWhole(Ctx& c)
{
    // Without this test a write that produced no file would go on to open an empty one.
    if (!file_exists(kPending)) return false;
    ini_open(kPending);
    // The counters now hold the numbers of entries written, so a larger count in the file is
    // refused.
    const Limits written{Num(global::characterSave), Num(global::treeSave), Num(global::wastesSave)};
    const bool whole = Whole(c, written);
    // The answer is kept in a variable so that the file is closed in either case before it is
    // copied or deleted.
    ini_close();
    return whole;
}

} // namespace

GAME_SCRIPT(save_game)
{
    // The keys are made from these counters, so a second save in the same game would otherwise go
    // on numbering where the first stopped.
    for (int g : {var::characterSave, var::treeSave, var::wastesSave, var::capsulesSave, var::tempSpriteIndex})
        GlobalVar{g} = 0;
    // A pending file left by an earlier failed save would be merged into.
    if (file_exists(kPending)) file_delete(kPending);
    Write(c);
    // file_copy writes its target atomically, replacing the old save; a save
    // that did not reach the disk keeps the old one and is told (1 saved).
    const bool saved = PendingWhole(c) && file_copy(kPending, kFile) == 0;
    // The pending file goes whether or not the copy worked, which also clears the way for the next
    // save.
    if (file_exists(kPending)) file_delete(kPending);
    if (!saved) show_debug_message("The game was not saved: the old save is kept");
    // The outcome is given twice with opposite signs: saveFailed is 1 on failure, while the
    // script's result is 1 on success.
    global::saveFailed = saved ? 0 : 1;
    RValue_SetReal(result, saved ? 1 : 0);
}
