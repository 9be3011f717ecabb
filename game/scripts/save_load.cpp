// load_game: "continue.ini" into the game that rm_game has just started.
// The whole file is checked before anything is applied; a file that is not
// a whole save changes nothing, is set aside under another name, and the
// script returns -1 so that its caller takes the player back to the menu.
#include <map>
#include <string>

#include "scripts/save_file.h"

using namespace kit;
using namespace savefile;

namespace {

Val Read(Ctx& c, const char* section, const std::string& key)
{
    return Val(c.Call(fn::ini_read_real, {Val(section), Val(key), 0}));
}
Val ReadText(Ctx& c, const char* section, const std::string& key)
{
    return Val(c.Call(fn::ini_read_string, {Val(section), Val(key), 0}));
}

void World(Ctx& c)
{
    c.SetG(var::difficulty, Read(c, "difficulty", "global_difficulty").v);
    c.SetG(var::dayCounter, Read(c, "world", "day").v);
    c.SetG(var::time, Read(c, "world", "time").v);
    // The file keeps the hour one ahead of the clock: a game saved in the
    // day's last hour and a half holds 24 or 25, an hour of the next day.
    if (Ge(c.G(var::time), 24)) {
        c.SetG(var::time, Sub(c.G(var::time), Val(24).v).v);
        c.SetG(var::dayCounter, Add(c.G(var::dayCounter), Val(1).v).v);
    }
    ObjSet(obj_lightning, var::dayAlpha, Read(c, "world", "dayAlpha").v);
    c.SetG(var::temperature, Read(c, "world", "temp").v);
    c.SetG(var::wind, Read(c, "world", "wind").v);
    ObjSet(obj_game_control, var::weather, Read(c, "world", "weather").v);
    c.SetG(var::monolith, Read(c, "world", "monolith").v);
    ObjSetB(obj_camera, bvar::x, Read(c, "world", "cameraX").v);
    ObjSetB(obj_camera, bvar::y, Read(c, "world", "cameraY").v);
    ObjSet(obj_camera, var::targetX, Read(c, "world", "cameraX").v);
    ObjSet(obj_camera, var::targetY, Read(c, "world", "cameraY").v);
    ObjSet(obj_camera, var::zoomChoice, Read(c, "world", "zoom").v);
    for (int k = 0; k < kFacilityKeyCount; ++k) {
        const ObjectKey& f = kFacilityKeys[k];
        const Val v = Read(c, f.section, f.key);
        if (f.builtin) ObjSetB(f.target, f.slot, v.v);
        else ObjSet(f.target, f.slot, v.v);
    }
    c.SetG(var::pause, Read(c, "control panel", "global_pause").v);
    c.Set(var::i, Val(0).v);
    while (Lt(c.V(var::i), 5)) {
        const int i = int(Num(c.V(var::i)));
        SetElement(c.V(var::temp), i, Read(c, "temp", std::to_string(i)).v);
        c.Set(var::i, Add(c.V(var::i), Val(1).v).v);
    }
}

void Crew(Ctx& c)
{
    c.SetG(var::characterSave, Read(c, "people alive", "number").v);
    for (With w(c, obj_parent_character); w.Valid(); w.Next()) c.Call(fn::instance_destroy, {c.B(bvar::id), false});
    c.Set(var::i, Val(0).v);
    while (Lt(c.V(var::i), Num(c.G(var::characterSave)))) {
        const std::string key = Text(c.Call(fn::string, {Val(c.V(var::i))}));
        const double px = float(Num(Read(c, "people positionX", key).v));
        const double py = float(Num(Read(c, "people positionY", key).v));
        const int32_t id = int32_t(Num(c.Call(fn::instance_create, {px, py, obj_parent_character})));
        for (int n = 0; n < kCrewLoadCount; ++n) {
            const CrewKey& field = kCrewKeys[kCrewLoadOrder[n]];
            switch (field.kind) {
            case CrewKind::Real: ObjSet(id, field.slot, Read(c, field.section, key).v); break;
            case CrewKind::Builtin: ObjSetB(id, field.slot, Read(c, field.section, key).v); break;
            case CrewKind::Work: ObjSet(id, var::work, Read(c, field.section, key).v, field.slot); break;
            case CrewKind::Text: ObjSet(id, field.slot, ReadText(c, field.section, key).v); break;
            }
        }
        c.Set(var::i, Add(c.V(var::i), Val(1).v).v);
    }
}

void Sites(Ctx& c, int object, const char* countSection, int counter, const char* spriteSection,
           const char* imageSection, const char* valueSection, int valueSlot, const char* xSection)
{
    c.SetG(counter, Read(c, countSection, "0").v);
    // Sites that show the same sprite take that sprite's entries in turn,
    // in the order both were visited, so that none overwrites another.
    std::map<double, int> seen;
    c.Set(var::i, Val(0).v);
    while (Lt(c.V(var::i), Num(c.G(counter)))) {
        const std::string key = Text(c.Call(fn::string, {Val(c.V(var::i))}));
        c.SetG(var::tempSpriteIndex, Read(c, spriteSection, key).v);
        const Val image = Read(c, imageSection, key), value = Read(c, valueSection, key), x = Read(c, xSection, key);
        auto showsIt = [&] { return Same(c.B(bvar::sprite_index).v, c.G(var::tempSpriteIndex)); };
        int sharing = 0;
        for (With w(c, object); w.Valid(); w.Next()) sharing += showsIt() ? 1 : 0;
        const int turn = seen[Num(c.G(var::tempSpriteIndex))]++;
        int m = 0;
        for (With w(c, object); w.Valid(); w.Next()) {
            if (!showsIt()) continue;
            if (sharing > 1 && m++ != turn) continue;
            c.SetB(bvar::image_index, image.v);
            c.Set(valueSlot, value.v);
            c.SetB(bvar::x, x.v);
        }
        c.Set(var::i, Add(c.V(var::i), Val(1).v).v);
    }
}

void Capsules(Ctx& c)
{
    for (With w(c, obj_capsule_back); w.Valid(); w.Next()) {
        for (int id : {1, 2}) {
            if (!Eq(c.V(var::capsuleId), id)) continue;
            const std::string n = std::to_string(id);
            c.SetB(bvar::y, Read(c, "capsules", n + " y").v);
            c.Set(var::damage, Read(c, "capsules", n + " damage").v);
            c.Set(var::playerAttached, Read(c, "capsules", n + " player attached").v);
        }
    }
}

void Modules(Ctx& c)
{
    const std::pair<int, const char*> modules[] = {{obj_module1, "module1"}, {obj_module2, "module2"}, {obj_module3, "module3"}};
    for (auto [object, section] : modules) {
        if (Eq(Read(c, section, "exists").v, 1)) {
            ObjSet(object, var::damage, Read(c, section, "damage").v);
            ObjSet(object, var::repairOn, Read(c, section, "repair").v);
            ObjSet(object, var::coolDown, Read(c, section, "cooldown").v);
            ObjSet(object, var::backAlpha, Read(c, section, "backalpha").v);
            continue;
        }
        for (With w(c, object); w.Valid(); w.Next()) c.Call(fn::instance_destroy, {c.B(bvar::id), false});
        ObjSet(obj_module_end, var::on, Add(ObjGet(obj_module_end, var::on).v, Val(1).v).v);
    }
}

void Story(Ctx& c)
{
    for (int k = 1; k <= 8; ++k)
        ObjSet(obj_story, var::characterList, Read(c, "story", "story characterList" + std::to_string(k)).v, k);
    ObjSet(obj_story, var::storyIndex, Read(c, "story", "story index").v);
    ObjSet(obj_story, var::characterId, Read(c, "story", "story character_id").v);
    for (int k = 0; k < kEventFlags; ++k) ObjSet(obj_story, var::event, Read(c, "story", EventKey(k)).v, k);
    ObjSet(obj_story, var::ravmundTalk, Read(c, "story", "story ravmund talk").v);
    ObjSet(obj_story, var::tutorialIndex, Read(c, "tutorial", "tutorial index").v);
}

// What rm_game can take: its own sites, and a crew of story size.
Limits RoomLimits(Ctx& c)
{
    return {kCrewLimit, Num(c.Call(fn::instance_number, {obj_waypoint_forest})),
            Num(c.Call(fn::instance_number, {obj_waypoint_wasteland}))};
}

void SetAside(Ctx& c)
{
    c.Call(fn::show_debug_message,
           {Val((std::string(kFile) + " could not be read: it is set aside as " + kRefused).c_str())});
    if (True(c.Call(fn::file_exists, {kRefused}))) c.Call(fn::file_delete, {kRefused});
    c.Call(fn::file_rename, {kFile, kRefused});
    // A file that could not be moved is not offered again.
    if (True(c.Call(fn::file_exists, {kFile}))) c.Call(fn::file_delete, {kFile});
}

} // namespace

GAME_SCRIPT(load_game)
{
    for (int g : {var::characterSave, var::treeSave, var::wastesSave, var::capsulesSave, var::tempSpriteIndex,
                  var::tempCheckId})
        c.SetG(g, Val(0).v);
    c.Call(fn::ini_open, {kFile});
    if (!Whole(c, RoomLimits(c))) {
        c.Call(fn::ini_close);
        SetAside(c);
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
    Story(c);
    c.Call(fn::ini_close);
    if (Eq(c.G(var::difficulty), 0)) c.SetG(var::difficulty, Val(2).v);
    // The clock's hour ticks go on from the loaded hour, not from the
    // starting one.
    c.Set(var::tempTime, c.G(var::time));
}
