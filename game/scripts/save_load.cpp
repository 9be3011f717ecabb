// load_game: "continue.ini" into the game that rm_game has just started.
// The whole file is checked before anything is applied; a file that is not
// a whole save changes nothing, is set aside under another name, and the
// script returns -1 so that its caller takes the player back to the menu.
#include <map>
#include <string>

#include "kit/Script.h"
#include "scripts/save_file.h"

using namespace kit;
using namespace kit::script;
using namespace savefile;

namespace {

const SelfVar i{var::i}, tempTime{var::tempTime}, capsuleId{var::capsuleId}, damage{var::damage},
    playerAttached{var::playerAttached};

// global.<name>
struct global {
    static constexpr GlobalVar difficulty{var::difficulty}, dayCounter{var::dayCounter}, time{var::time},
        temperature{var::temperature}, wind{var::wind}, monolith{var::monolith}, pause{var::pause},
        characterSave{var::characterSave}, tempSpriteIndex{var::tempSpriteIndex},
        continueRefused{var::continueRefused};
};

Val Read(const char* section, const std::string& key) { return ini_read_real(section, key, 0); }
Val ReadText(const char* section, const std::string& key) { return ini_read_string(section, key, 0); }

void World(Ctx& c)
{
    global::difficulty = Read("difficulty", "global_difficulty");
    global::dayCounter = Read("world", "day");
    global::time = Read("world", "time");
    // The file keeps the hour one ahead of the clock: a game saved in the
    // day's last hour and a half holds 24 or 25, an hour of the next day.
    if (global::time >= 24) {
        global::time -= 24;
        global::dayCounter += 1;
    }
    ObjSet(obj_lightning, var::dayAlpha, Read("world", "dayAlpha"));
    global::temperature = Read("world", "temp");
    global::wind = Read("world", "wind");
    ObjSet(obj_game_control, var::weather, Read("world", "weather"));
    global::monolith = Read("world", "monolith");
    ObjSetB(obj_camera, bvar::x, Read("world", "cameraX"));
    ObjSetB(obj_camera, bvar::y, Read("world", "cameraY"));
    ObjSet(obj_camera, var::targetX, Read("world", "cameraX"));
    ObjSet(obj_camera, var::targetY, Read("world", "cameraY"));
    ObjSet(obj_camera, var::zoomChoice, Read("world", "zoom"));
    for (int k = 0; k < kFacilityKeyCount; ++k) {
        const ObjectKey& f = kFacilityKeys[k];
        const Val v = Read(f.section, f.key);
        if (f.builtin) ObjSetB(f.target, f.slot, v);
        else ObjSet(f.target, f.slot, v);
    }
    global::pause = Read("control panel", "global_pause");
    i = 0;
    while (i < 5) {
        const int k = int(Num(i));
        SetElement(c.V(var::temp), k, Read("temp", std::to_string(k)));
        i += 1;
    }
}

void Crew(Ctx& c)
{
    global::characterSave = Read("people alive", "number");
    for (With w(c, obj_parent_character); w.Valid(); w.Next()) instance_destroy(id, false);
    i = 0;
    while (i < Num(global::characterSave)) {
        const std::string key = Text(string(i));
        const double px = float(Num(Read("people positionX", key)));
        const double py = float(Num(Read("people positionY", key)));
        const int32_t member = int32_t(Num(instance_create(px, py, obj_parent_character)));
        for (int n = 0; n < kCrewLoadCount; ++n) {
            const CrewKey& field = kCrewKeys[kCrewLoadOrder[n]];
            switch (field.kind) {
            case CrewKind::Real: ObjSet(member, field.slot, Read(field.section, key)); break;
            case CrewKind::Builtin: ObjSetB(member, field.slot, Read(field.section, key)); break;
            case CrewKind::Work: ObjSet(member, var::work, Read(field.section, key), field.slot); break;
            case CrewKind::Text: ObjSet(member, field.slot, ReadText(field.section, key)); break;
            }
        }
        i += 1;
    }
}

void Sites(Ctx& c, int object, const char* countSection, int counter, const char* spriteSection,
           const char* imageSection, const char* valueSection, int valueSlot, const char* xSection)
{
    const GlobalVar count{counter};
    const SelfVar siteValue{valueSlot};
    count = Read(countSection, "0");
    // Sites that show the same sprite take that sprite's entries in turn,
    // in the order both were visited, so that none overwrites another.
    std::map<double, int> seen;
    i = 0;
    while (i < Num(count)) {
        const std::string key = Text(string(i));
        global::tempSpriteIndex = Read(spriteSection, key);
        const Val image = Read(imageSection, key), value = Read(valueSection, key), left = Read(xSection, key);
        auto showsIt = [] { return sprite_index == global::tempSpriteIndex; };
        int sharing = 0;
        for (With w(c, object); w.Valid(); w.Next()) sharing += showsIt() ? 1 : 0;
        const int turn = seen[Num(global::tempSpriteIndex)]++;
        int m = 0;
        for (With w(c, object); w.Valid(); w.Next()) {
            if (!showsIt()) continue;
            if (sharing > 1 && m++ != turn) continue;
            image_index = image;
            siteValue = value;
            x = left;
        }
        i += 1;
    }
}

void Capsules(Ctx& c)
{
    for (With w(c, obj_capsule_back); w.Valid(); w.Next()) {
        for (int n : {1, 2}) {
            if (!(capsuleId == n)) continue;
            const std::string name = std::to_string(n);
            y = Read("capsules", name + " y");
            damage = Read("capsules", name + " damage");
            playerAttached = Read("capsules", name + " player attached");
        }
    }
}

void Modules(Ctx& c)
{
    const std::pair<int, const char*> modules[] = {{obj_module1, "module1"}, {obj_module2, "module2"}, {obj_module3, "module3"}};
    for (auto [object, section] : modules) {
        if (Read(section, "exists") == 1) {
            ObjSet(object, var::damage, Read(section, "damage"));
            ObjSet(object, var::repairOn, Read(section, "repair"));
            ObjSet(object, var::coolDown, Read(section, "cooldown"));
            ObjSet(object, var::backAlpha, Read(section, "backalpha"));
            continue;
        }
        for (With w(c, object); w.Valid(); w.Next()) instance_destroy(id, false);
        ObjSet(obj_module_end, var::on, ObjGet(obj_module_end, var::on) + 1);
    }
}

void Story()
{
    for (int k = 1; k <= 8; ++k)
        ObjSet(obj_story, var::characterList, Read("story", "story characterList" + std::to_string(k)), k);
    ObjSet(obj_story, var::storyIndex, Read("story", "story index"));
    ObjSet(obj_story, var::characterId, Read("story", "story character_id"));
    for (int k = 0; k < kEventFlags; ++k) ObjSet(obj_story, var::event, Read("story", EventKey(k)), k);
    ObjSet(obj_story, var::ravmundTalk, Read("story", "story ravmund talk"));
    ObjSet(obj_story, var::tutorialIndex, Read("tutorial", "tutorial index"));
}

// What rm_game can take: its own sites, and a crew of story size.
Limits RoomLimits()
{
    return {kCrewLimit, Num(instance_number(obj_waypoint_forest)), Num(instance_number(obj_waypoint_wasteland))};
}

void SetAside()
{
    show_debug_message(std::string(kFile) + " could not be read: it is set aside as " + kRefused);
    if (file_exists(kRefused)) file_delete(kRefused);
    file_rename(kFile, kRefused);
    // A file that could not be moved is not offered again.
    if (file_exists(kFile)) file_delete(kFile);
    // The main menu the player is taken back to says so.
    global::continueRefused = 1;
}

} // namespace

GAME_SCRIPT(load_game)
{
    for (int g : {var::characterSave, var::treeSave, var::wastesSave, var::capsulesSave, var::tempSpriteIndex,
                  var::tempCheckId})
        GlobalVar{g} = 0;
    ini_open(kFile);
    if (!Whole(c, RoomLimits())) {
        ini_close();
        SetAside();
        RValue_SetReal(result, -1);
        return;
    }
    World(c);
    Crew(c);
    Sites(c, obj_waypoint_forest, "forest number", var::treeSave, "forest sprite index", "forest image index",
          "forest queue", var::queue, "forest x");
    Sites(c, obj_waypoint_wasteland, "wastes number", var::wastesSave, "waste sprite index", "waste image index",
          "waste amount", var::amount, "waste x");
    Capsules(c);
    Modules(c);
    Story();
    ini_close();
    if (global::difficulty == 0) global::difficulty = 2;
    // The clock's hour ticks go on from the loaded hour, not from the
    // starting one.
    tempTime = global::time;
}
