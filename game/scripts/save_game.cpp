// save_game: the game in progress into "continue.ini". The new file is
// written under another name, read back, and copied over the old one only
// when it is whole; a write that fails leaves the previous save as it was.
#include "scripts/save_file.h"

using namespace kit;
using namespace savefile;

namespace {

void Real(Ctx& c, const char* section, const std::string& key, const RValue& v)
{
    c.Call(fn::ini_write_real, {Val(section), Val(key), Val(Num(v))});
}

void Count(Ctx& c, int global) { c.SetG(global, Add(c.G(global), Val(1).v).v); }

double Instances(Ctx& c, int object) { return Num(c.Call(fn::instance_number, {object})); }

void World(Ctx& c)
{
    Real(c, "difficulty", "global_difficulty", c.G(var::difficulty));
    Real(c, "world", "day", c.G(var::dayCounter));
    Real(c, "world", "time", c.Call(fn::round, {Add(c.G(var::time), Val(1).v)}));
    Real(c, "world", "dayAlpha", ObjGet(obj_lightning, var::dayAlpha).v);
    Real(c, "world", "temp", c.G(var::temperature));
    Real(c, "world", "wind", c.G(var::wind));
    Real(c, "world", "weather", ObjGet(obj_game_control, var::weather).v);
    Real(c, "world", "monolith", c.G(var::monolith));
    Real(c, "world", "cameraX", ObjGetB(obj_camera, bvar::x).v);
    Real(c, "world", "cameraY", ObjGetB(obj_camera, bvar::y).v);
    Real(c, "world", "zoom", ObjGet(obj_camera, var::zoomChoice).v);
    for (int k = 0; k < kFacilityKeyCount; ++k) {
        const ObjectKey& f = kFacilityKeys[k];
        Real(c, f.section, f.key, (f.builtin ? ObjGetB(f.target, f.slot) : ObjGet(f.target, f.slot)).v);
    }
    Real(c, "control panel", "global_pause", ObjGet(obj_control_panel, var::pause).v);
    c.Set(var::i, Val(0).v);
    while (Lt(c.V(var::i), 5)) {
        const int i = int(Num(c.V(var::i)));
        Real(c, "temp", std::to_string(i), ElementOfObject(obj_game_control, var::temp, i).v);
        c.Set(var::i, Add(c.V(var::i), Val(1).v).v);
    }
}

void Crew(Ctx& c)
{
    Real(c, "people alive", "number", Val(Instances(c, obj_parent_character)).v);
    for (With w(c, obj_parent_character); w.Valid(); w.Next()) {
        const std::string key = Text(c.Call(fn::string, {Val(c.G(var::characterSave))}));
        for (int f = 0; f < kCrewKeyCount; ++f) {
            const CrewKey& field = kCrewKeys[f];
            switch (field.kind) {
            case CrewKind::Real: Real(c, field.section, key, c.V(field.slot)); break;
            case CrewKind::Builtin: Real(c, field.section, key, c.B(field.slot).v); break;
            case CrewKind::Work: {
                Real(c, field.section, key, ElementIfAny(c.V(var::work), field.slot).v);
                break;
            }
            case CrewKind::Text:
                c.Call(fn::ini_write_string, {Val(field.section), Val(key), Val(c.V(field.slot))});
                break;
            }
        }
        Count(c, var::characterSave);
    }
}

void Sites(Ctx& c, int object, const char* countSection, int counter, const char* spriteSection,
           const char* imageSection, const char* valueSection, int valueSlot, const char* xSection)
{
    Real(c, countSection, "0", Val(Instances(c, object)).v);
    for (With w(c, object); w.Valid(); w.Next()) {
        const std::string key = Text(c.Call(fn::string, {Val(c.G(counter))}));
        Real(c, spriteSection, key, c.B(bvar::sprite_index).v);
        Real(c, imageSection, key, c.B(bvar::image_index).v);
        Real(c, valueSection, key, c.V(valueSlot));
        Real(c, xSection, key, c.B(bvar::x).v);
        Count(c, counter);
    }
}

void Capsules(Ctx& c)
{
    for (With w(c, obj_capsule_back); w.Valid(); w.Next()) {
        for (int id : {1, 2}) {
            if (!Eq(c.V(var::capsuleId), id)) continue;
            const std::string n = std::to_string(id);
            Real(c, "capsules", n + " y", c.B(bvar::y).v);
            Real(c, "capsules", n + " damage", c.V(var::damage));
            Real(c, "capsules", n + " player attached", c.V(var::playerAttached));
        }
    }
}

void Modules(Ctx& c)
{
    const std::pair<int, const char*> modules[] = {{obj_module1, "module1"}, {obj_module2, "module2"}, {obj_module3, "module3"}};
    for (auto [object, section] : modules) {
        if (!True(c.Call(fn::instance_exists, {object}))) continue;
        Real(c, section, "exists", Val(1).v);
        Real(c, section, "damage", ObjGet(object, var::damage).v);
        Real(c, section, "repair", ObjGet(object, var::repairOn).v);
        Real(c, section, "cooldown", ObjGet(object, var::coolDown).v);
        Real(c, section, "backalpha", ObjGet(object, var::backAlpha).v);
    }
}

void Story(Ctx& c)
{
    Real(c, "story", "story index", ObjGet(obj_story, var::storyIndex).v);
    Real(c, "story", "story character_id", ObjGet(obj_story, var::characterId).v);
    for (int k = 1; k <= 8; ++k)
        Real(c, "story", "story characterList" + std::to_string(k), ElementOfObject(obj_story, var::characterList, k).v);
    // The scripted events told so far, so that a continued game goes on
    // with the story where it stood.
    for (int k = 0; k < kEventFlags; ++k) Real(c, "story", EventKey(k), ElementOfObject(obj_story, var::event, k).v);
    Real(c, "story", "story ravmund talk", ObjGet(obj_story, var::ravmundTalk).v);
    Real(c, "tutorial", "tutorial index", ObjGet(obj_story, var::tutorialIndex).v);
}

void Write(Ctx& c)
{
    c.Call(fn::ini_open, {kPending});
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
}

// The pending file read back: it must hold every entry just written.
bool PendingWhole(Ctx& c)
{
    if (!True(c.Call(fn::file_exists, {kPending}))) return false;
    c.Call(fn::ini_open, {kPending});
    const Limits written{Num(c.G(var::characterSave)), Num(c.G(var::treeSave)), Num(c.G(var::wastesSave))};
    const bool whole = Whole(c, written);
    c.Call(fn::ini_close);
    return whole;
}

} // namespace

GAME_SCRIPT(save_game)
{
    for (int g : {var::characterSave, var::treeSave, var::wastesSave, var::capsulesSave, var::tempSpriteIndex})
        c.SetG(g, Val(0).v);
    // A pending file left by an earlier failed save would be merged into.
    if (True(c.Call(fn::file_exists, {kPending}))) c.Call(fn::file_delete, {kPending});
    Write(c);
    // file_copy writes its target atomically, replacing the old save; a save
    // that did not reach the disk keeps the old one and is told (1 saved).
    const bool saved = PendingWhole(c) && Eq(c.Call(fn::file_copy, {kPending, kFile}), 0);
    if (True(c.Call(fn::file_exists, {kPending}))) c.Call(fn::file_delete, {kPending});
    if (!saved) c.Call(fn::show_debug_message, {Val("The game was not saved: the old save is kept")});
    c.SetG(var::saveFailed, Val(saved ? 0 : 1).v);
    RValue_SetReal(result, saved ? 1 : 0);
}
