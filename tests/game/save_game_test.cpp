// The saved game as a player meets it: leaving through the pause menu saves,
// Continue from the main menu brings the game back; a save that cannot be
// written keeps the previous one, and a damaged file is refused whole.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "Debug/ErrorState.h"
#include "game/BaseGame.h"
#include "game/SaveFiles.h"

namespace save_game_test {

namespace {

using namespace varnholt;
namespace fs = std::filesystem;

using State = std::map<std::string, std::string>;

std::string Six(const RValue& v)
{
    if (kit::IsString(v)) return "'" + kit::Text(v) + "'";
    char text[64];
    std::snprintf(text, sizeof text, "%f", kit::Num(v));
    return text;
}

// Element k of an object's array, undefined where it holds none.
kit::Val Element(int32_t object, int slot, int k)
{
    const kit::Val whole = kit::ObjGet(object, slot);
    if (RValue_Kind(&whole.v) != VALUE_ARRAY) return kit::Val();
    const RValue* e = RValue_ArrayElementPtr(&whole.v, k);
    return e ? kit::Val(*e) : kit::Val();
}

std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every value the saved game holds, read from the live game: named by what
// it is (crew members by characterId, sites by sprite, capsules by id), in
// six decimals. `saving` gives the values as the file must bring them back:
// the hour one ahead and whole, the camera's target at its position, the
// game's pause at the panel's switch.
using IdsOf = std::vector<int32_t> (*)(const char* object);

State Snapshot(bool saving, IdsOf ids)
{
    State s;
    auto put = [&](const std::string& name, const RValue& v) { s[name] = Six(v); };
    auto global = [&](int slot) -> const RValue& { return kit::Global(slot); };
    put("difficulty", global(var::difficulty));
    put("day", global(var::dayCounter));
    if (saving) {
        const double t = kit::Num(global(var::time)) + 1;
        put("time", kit::Val(std::nearbyint(t)).v);
    } else {
        put("time", global(var::time));
    }
    put("dayAlpha", kit::ObjGet(obj_lightning, var::dayAlpha).v);
    put("temperature", global(var::temperature));
    put("wind", global(var::wind));
    put("weather", kit::ObjGet(obj_game_control, var::weather).v);
    put("monolith", global(var::monolith));
    const kit::Val camX = kit::ObjGetB(obj_camera, bvar::x), camY = kit::ObjGetB(obj_camera, bvar::y);
    put("camera x", camX.v);
    put("camera y", camY.v);
    put("camera targetX", saving ? camX.v : kit::ObjGet(obj_camera, var::targetX).v);
    put("camera targetY", saving ? camY.v : kit::ObjGet(obj_camera, var::targetY).v);
    put("camera zoomChoice", kit::ObjGet(obj_camera, var::zoomChoice).v);
    const struct {
        const char* name;
        int32_t object;
        int slot;
    } facilities[] = {
        {"furnace damage", obj_furnance, var::damage},   {"furnace level", obj_furnance, var::level},
        {"wood level", obj_wood, var::level},            {"wood amount", obj_wood, var::amount},
        {"fridge level", obj_fridge, var::level},        {"fridge damage", obj_fridge, var::damage},
        {"fridge amount", obj_fridge, var::amount},      {"lab damage", obj_labolatory, var::damage},
        {"lab level", obj_labolatory, var::level},       {"battery level", obj_battery, var::level},
        {"battery damage", obj_battery, var::damage},    {"battery amount", obj_battery, var::amount},
        {"plant damage", obj_powerplant, var::damage},   {"plant amount", obj_powerplant, var::amount},
        {"plant level", obj_powerplant, var::level},     {"wastes level", obj_wastes, var::level},
        {"wastes amount", obj_wastes, var::amount},      {"station level", obj_weatherstation, var::level},
        {"station damage", obj_weatherstation, var::damage}, {"station aiFrame", obj_weatherstation, var::aiFrame},
        {"monolith level", obj_background, var::monolithLevel}, {"monolith y", obj_background, var::monolithY},
        {"panel rewind", obj_control_panel, var::rewind}, {"panel pause", obj_control_panel, var::pause},
    };
    for (const auto& f : facilities) put(f.name, kit::ObjGet(f.object, f.slot).v);
    put("station y", kit::ObjGetB(obj_weatherstation, bvar::y).v);
    put("pause", saving ? kit::ObjGet(obj_control_panel, var::pause).v : global(var::pause));
    for (int k = 0; k < 5; ++k)
        put("forecast " + std::to_string(k), Element(obj_game_control, var::temp, k).v);

    const int crewVars[] = {var::life, var::hunger, var::temp, var::varnholt, var::workId, var::learningId,
                            var::state, var::idle, var::lastWorkId, var::queueId, var::queuePosition,
                            var::freezeValue, var::restPosition, var::restProgress, var::restCooldown,
                            var::capsuleBroken, var::path, var::pathLevel, var::pathPowerPlant, var::eventIndex,
                            var::selfIndex, var::treeNearest, var::checkTree, var::description, var::animation,
                            var::skinInside};
    const int crewBuiltins[] = {bvar::sprite_index, bvar::image_index, bvar::x, bvar::y, bvar::direction,
                                bvar::speed, bvar::depth};
    int count = 0;
    for (int32_t id : ids("obj_parent_character")) {
        ++count;
        const std::string who = "crew " + Six(kit::ObjGet(id, var::characterId).v) + " ";
        for (int slot : crewVars) put(who + "var" + std::to_string(slot), kit::ObjGet(id, slot).v);
        for (int b : crewBuiltins) put(who + "builtin" + std::to_string(b), kit::ObjGetB(id, b).v);
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 3; ++col)
                put(who + "work" + std::to_string(row) + std::to_string(col),
                    Element(id, var::work, kit::Index2(row, col)).v);
    }
    s["crew count"] = std::to_string(count);
    // Sites by sprite, and by turn among the sites that share one.
    std::map<std::string, int> turns;
    auto siteName = [&](const std::string& kind, int32_t id) {
        const std::string sprite = kind + " " + Six(kit::ObjGetB(id, bvar::sprite_index).v);
        return sprite + " #" + std::to_string(turns[sprite]++) + " ";
    };
    for (int32_t id : ids("obj_waypoint_forest")) {
        const std::string site = siteName("forest", id);
        put(site + "image", kit::ObjGetB(id, bvar::image_index).v);
        put(site + "queue", kit::ObjGet(id, var::queue).v);
        put(site + "x", kit::ObjGetB(id, bvar::x).v);
    }
    for (int32_t id : ids("obj_waypoint_wasteland")) {
        const std::string site = siteName("waste", id);
        put(site + "image", kit::ObjGetB(id, bvar::image_index).v);
        put(site + "amount", kit::ObjGet(id, var::amount).v);
        put(site + "x", kit::ObjGetB(id, bvar::x).v);
    }
    for (int32_t id : ids("obj_capsule_back")) {
        const std::string capsule = "capsule " + Six(kit::ObjGet(id, var::capsuleId).v) + " ";
        put(capsule + "y", kit::ObjGetB(id, bvar::y).v);
        put(capsule + "damage", kit::ObjGet(id, var::damage).v);
        put(capsule + "attached", kit::ObjGet(id, var::playerAttached).v);
    }
    const std::pair<int32_t, const char*> modules[] = {
        {obj_module1, "obj_module1"}, {obj_module2, "obj_module2"}, {obj_module3, "obj_module3"}};
    for (auto [module, object] : modules) {
        const std::string name = std::string(object) + " ";
        s[name + "count"] = std::to_string(ids(object).size());
        put(name + "damage", kit::ObjGet(module, var::damage).v);
        put(name + "repair", kit::ObjGet(module, var::repairOn).v);
        put(name + "cooldown", kit::ObjGet(module, var::coolDown).v);
        put(name + "backAlpha", kit::ObjGet(module, var::backAlpha).v);
    }
    put("story index", kit::ObjGet(obj_story, var::storyIndex).v);
    put("story characterId", kit::ObjGet(obj_story, var::characterId).v);
    for (int k = 1; k <= 8; ++k) put("story list " + std::to_string(k), Element(obj_story, var::characterList, k).v);
    for (int k = 0; k < 7; ++k) put("story event " + std::to_string(k), Element(obj_story, var::event, k).v);
    put("story ravmundTalk", kit::ObjGet(obj_story, var::ravmundTalk).v);
    put("tutorial index", kit::ObjGet(obj_story, var::tutorialIndex).v);
    return s;
}

// The saved file as text, edited the way a damaged copy differs: one key
// given another value, or left out.
std::string WithKey(const std::string& ini, const std::string& section, const std::string& key, const std::string* value)
{
    std::istringstream in(ini);
    std::string line, current, out;
    bool done = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 1 && line.front() == '[') current = line.substr(1, line.find(']') - 1);
        else if (current == section && line.compare(0, key.size() + 1, key + "=") == 0) {
            done = true;
            if (!value) continue;
            line = key + "=\"" + *value + "\"";
        }
        out += line + "\r\n";
    }
    EXPECT_TRUE(done) << section << " " << key;
    return out;
}
std::string Set(const std::string& ini, const std::string& section, const std::string& key, const std::string& value)
{
    return WithKey(ini, section, key, &value);
}
std::string Drop(const std::string& ini, const std::string& section, const std::string& key)
{
    return WithKey(ini, section, key, nullptr);
}

class SaveGame : public basegame::CBaseGame {
protected:
    void SetUp() override
    {
        basegame::CBaseGame::SetUp();
        s_game = this;
        s_atSave.clear();
        s_afterLoad.clear();
        s_saves = 0;
        const CodeTableRow* save = kit::Link_CodeRow(scr::save_game);
        const CodeTableRow* load = kit::Link_CodeRow(scr::load_game);
        s_realSave = save ? save->script : nullptr;
        s_realLoad = load ? load->script : nullptr;
        kit::Link_RegisterScript(scr::save_game, &WatchedSave);
        kit::Link_RegisterScript(scr::load_game, &WatchedLoad);
    }
    void TearDown() override
    {
        kit::Link_RegisterScript(scr::save_game, s_realSave);
        kit::Link_RegisterScript(scr::load_game, s_realLoad);
        basegame::CBaseGame::TearDown();
        s_game = nullptr;
    }

    static std::vector<int32_t> LiveIds(const char* object) { return s_game->InstanceIds(object); }

    // The state as save_game sees it, then the real script.
    static RValue* WatchedSave(CInstance* self, CInstance* other, RValue* result, int32_t argc, RValue** args)
    {
        s_atSave = Snapshot(true, &LiveIds);
        ++s_saves;
        return s_realSave(self, other, result, argc, args);
    }
    // The real script, then the state as it leaves it.
    static RValue* WatchedLoad(CInstance* self, CInstance* other, RValue* result, int32_t argc, RValue** args)
    {
        s_beforeLoad = Snapshot(false, &LiveIds);
        s_crewBeforeLoad = LiveIds("obj_parent_character");
        RValue* r = s_realLoad(self, other, result, argc, args);
        s_loadResult = kit::Num(*r);
        s_afterLoad = Snapshot(false, &LiveIds);
        s_crewAfterLoad = LiveIds("obj_parent_character");
        return r;
    }

    // Gives the saved tables values that no fresh game has, so that a key
    // read into the wrong place shows.
    void Distinct()
    {
        double v = 0.125;
        auto next = [&] { return v += 1.0625; };
        for (const char* object : {"obj_furnance", "obj_fridge", "obj_labolatory", "obj_battery", "obj_powerplant",
                                   "obj_weatherstation"})
            SetInstance(object, "damage", 0);
        for (const char* object : {"obj_wood", "obj_fridge", "obj_battery", "obj_powerplant", "obj_wastes"})
            SetInstance(object, "amount", next());
        for (const char* object : {"obj_furnance", "obj_wood", "obj_fridge", "obj_labolatory", "obj_battery",
                                   "obj_powerplant", "obj_wastes", "obj_weatherstation"})
            SetInstance(object, "level", std::floor(next()) / 4);
        SetInstance("obj_weatherstation", "aiFrame", 12.5);
        SetInstance("obj_background", "monolithLevel", 2);
        SetInstance("obj_background", "monolithY", 2222.25);
        SetGlobal("monolith", 1);
        SetGlobal("wind", 4.5);
        SetInstance("obj_lightning", "dayAlpha", 0.375);
        SetInstance("obj_camera", "zoomChoice", 1);
        kit::Val forecast;
        for (int k = 0; k < 5; ++k) kit::SetElement(forecast.v, k, kit::Val(-30.5 - k).v);
        kit::ObjSet(obj_game_control, var::temp, forecast.v);
        int n = 0;
        for (int32_t id : InstanceIds("obj_parent_character")) {
            ++n;
            kit::ObjSet(id, var::hunger, kit::Val(0.5 + 0.03125 * n).v);
            kit::ObjSet(id, var::varnholt, kit::Val(0.25 * n).v);
            kit::ObjSet(id, var::freezeValue, kit::Val(0.0625 * n).v);
            kit::ObjSet(id, var::restCooldown, kit::Val(7 * n).v);
            for (int row = 0; row < 4; ++row)
                for (int col = 0; col < 3; ++col)
                    kit::ObjSet(id, var::work, kit::Val(0.01 * (n * 12 + row * 3 + col)).v, kit::Index2(row, col));
        }
        kit::ObjSet(obj_story, var::storyIndex, kit::Val(7).v);
        kit::ObjSet(obj_story, var::characterId, kit::Val(3).v);
        for (int k = 1; k <= 8; ++k) kit::ObjSet(obj_story, var::characterList, kit::Val(k % 3).v, k);
        for (int k = 0; k < 7; ++k) kit::ObjSet(obj_story, var::event, kit::Val(k % 2).v, k);
        kit::ObjSet(obj_story, var::ravmundTalk, kit::Val(3).v);
        kit::ObjSet(obj_story, var::tutorialIndex, kit::Val(8).v);
    }

    // Escape, then Back in the pause menu.
    void LeaveThroughThePauseMenu()
    {
        Tap(27);
        Frames(1);
        ASSERT_EQ(GlobalReal("pauseMenu"), 1);
        MouseMove(960, 540);  // Back
        Frames(1);
        MouseDown();
        Frames(1);
        MouseUp();
        Frames(1);
    }

    // From the start of the program to Continue in the main menu.
    void StartAndContinue()
    {
        // The program quits; its save area outlives it.
        const std::string saved = ReadFile(File());
        vg::CVarnholtGame::TearDown();
        vg::CVarnholtGame::SetUp();
        vg::GameOptions o;
        o.saveFiles["continue.ini"] = saved;
        Start(o);
        ASSERT_TRUE(FramesUntilRoom(rm_mainmenu)) << Log();
        Frames(3);
        ASSERT_TRUE(SoundPlaying(snd_music_mainmenu)) << "the menu's music";
        Click(258, 400 + 70 * 1 + 22);  // Continue
        ASSERT_TRUE(FramesUntilRoom(rm_game, 10)) << Log();
        Frames(1);
    }
    int MusicStops() const
    {
        int n = 0;
        for (const vg::SoundCall& call : SoundCalls()) n += call == vg::SoundCall{"audio_stop_sound", snd_music_mainmenu};
        return n;
    }

    fs::path File() const { return save / "continue.ini"; }

    static inline SaveGame* s_game = nullptr;
    static inline ScriptEntryFunction s_realSave = nullptr, s_realLoad = nullptr;
    static inline State s_atSave, s_beforeLoad, s_afterLoad;
    static inline std::vector<int32_t> s_crewBeforeLoad, s_crewAfterLoad;
    static inline int s_saves = 0;
    static inline double s_loadResult = 0;
};

// Mid day 3 the player leaves through the pause menu, quits, starts again
// and continues: the menu's music stops, every saved value is back as it was at saving (the hour
// one ahead, the camera's target at its position, the game's pause at the
// panel's switch, six decimals), crew members found again by characterId,
// the story's event flags and radio messages included, and the clock's
// hour ticks go on from the loaded hour.
TEST_F(SaveGame, LeavingSavesAndContinueBringsEveryValueBack)
{
    NewGame(0, false, 2);
    SetGlobal("dayCounter", 3);
    SetGlobal("time", 14.25);
    SetInstance("obj_game_control", "tempTime", 14.25);
    Frames(3);
    Distinct();
    LeaveThroughThePauseMenu();
    Frames(1);
    ASSERT_EQ(s_saves, 1) << Log();
    EXPECT_EQ(Room(), rm_mainmenu);
    ASSERT_TRUE(fs::exists(File()));
    EXPECT_FALSE(fs::exists(save / "continue.new.ini")) << "the pending file is gone once it replaced the save";
    EXPECT_EQ(vg::IniSection(File(), "world")["time"], "15.000000");
    EXPECT_EQ(vg::IniSection(File(), "story")["story ravmund talk"], "3.000000");
    ASSERT_GE(std::stoi(s_atSave["crew count"]), 3);

    StartAndContinue();
    ASSERT_EQ(Room(), rm_game) << Log();
    ASSERT_FALSE(s_afterLoad.empty()) << "load_game ran";
    EXPECT_EQ(s_loadResult, 0);
    EXPECT_EQ(GlobalReal("loadGame"), 0);
    for (const auto& [name, value] : s_atSave) {
        auto it = s_afterLoad.find(name);
        if (it == s_afterLoad.end()) {
            ADD_FAILURE() << name << " missing after loading";
            continue;
        }
        EXPECT_EQ(it->second, value) << name;
    }
    EXPECT_EQ(s_afterLoad.size(), s_atSave.size());
    EXPECT_EQ(InstanceReal("obj_game_control", "tempTime"), 15) << "the hour ticks go on from the loaded hour";
    EXPECT_TRUE(fs::exists(File())) << "loading leaves the file";
    EXPECT_FALSE(SoundPlaying(snd_music_mainmenu)) << "the menu's music stops once the game is loaded";
    EXPECT_EQ(MusicStops(), 1);
}

// Saved in the day's last hour and a half, the hour one ahead is past the
// day's end (24 or 25 in the file): Continue brings that hour back on the
// next day, and the clock goes on from it with no day added on unpausing.
TEST_F(SaveGame, ASaveLateInTheDayContinuesEarlyOnTheNext)
{
    for (const auto& [clock, stored, hour] : {std::tuple{23.6, "25.000000", 1.0}, {22.8, "24.000000", 0.0}}) {
        SCOPED_TRACE(clock);
        TearDown();
        SetUp();
        NewGame(0, false, 2);
        SetGlobal("dayCounter", 3);
        SetGlobal("time", clock);
        SetInstance("obj_game_control", "tempTime", clock);
        Frames(1);
        LeaveThroughThePauseMenu();
        Frames(1);
        ASSERT_TRUE(fs::exists(File()));
        EXPECT_EQ(vg::IniSection(File(), "world")["time"], stored);
        EXPECT_EQ(vg::IniSection(File(), "world")["day"], "3.000000");

        StartAndContinue();
        ASSERT_EQ(Room(), rm_game) << Log();
        EXPECT_NEAR(GlobalReal("time"), hour, 0.01);
        EXPECT_EQ(GlobalReal("dayCounter"), 4);
        EXPECT_NEAR(InstanceReal("obj_game_control", "tempTime"), hour, 0.01);
        ASSERT_EQ(GlobalReal("pause"), 0);
        Frames(120);
        EXPECT_EQ(GlobalReal("dayCounter"), 4) << "no second new day";
        EXPECT_GT(GlobalReal("time"), hour);
        EXPECT_LT(GlobalReal("time"), hour + 0.5);
    }
}

// Saving twice without a change writes the same bytes; a save whose file
// cannot be written leaves the previous one byte for byte, and says so: on
// the console, and in saveFailed, which the saving wheel's caption shows.
TEST_F(SaveGame, SavingTwiceIsIdenticalAndAFailedWriteKeepsThePreviousSave)
{
    NewGame();
    SetGlobal("dayCounter", 2);
    SetGlobal("pause", 1);
    EXPECT_EQ(Script("save_game"), 1);
    ASSERT_TRUE(fs::exists(File()));
    const std::string first = ReadFile(File());
    Script("save_game");
    EXPECT_EQ(ReadFile(File()), first);
    EXPECT_EQ(GlobalReal("saveFailed"), 0);

    // The pending name taken by a folder: the new file cannot be written.
    fs::create_directories(save / "continue.new.ini");
    SetGlobal("dayCounter", 9);
    EXPECT_EQ(Script("save_game"), 0);
    EXPECT_EQ(ReadFile(File()), first);
    EXPECT_EQ(GlobalReal("saveFailed"), 1);
    EXPECT_NE(Log().find("ini_close: continue.new.ini was not written: "), std::string::npos) << Log();
    EXPECT_NE(Log().find("The game was not saved: the old save is kept"), std::string::npos) << Log();
    fs::remove_all(save / "continue.new.ini");
    EXPECT_EQ(Script("save_game"), 1);
    EXPECT_EQ(GlobalReal("saveFailed"), 0);
    EXPECT_EQ(vg::IniSection(File(), "world")["day"], "9.000000") << "the next save that can be written replaces it";
}

// A damaged file is refused before anything is applied: Continue never
// changes the game's state, the file is set aside under another name and
// the player is back at the main menu, where Continue is no longer offered.
TEST_F(SaveGame, ADamagedFileIsRefusedWholeAndTheMenuComesBack)
{
    NewGame();
    SetGlobal("dayCounter", 3);
    Frames(1);
    Script("save_game");
    const std::string whole = ReadFile(File());
    ASSERT_FALSE(whole.empty());
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = whole;
        const size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) t.replace(at, from.size(), to);
        return t;
    };
    std::string noise;
    for (int k = 0; k < 700; ++k) noise += char((k * 7919 + 13) % 256);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut mid-line", whole.substr(0, whole.size() / 2)},
        {"random bytes", noise},
        {"a million crew", replaced("[people alive]\r\nnumber=\"3.000000\"", "[people alive]\r\nnumber=\"1000000.000000\"")},
        {"three crew, two entries", replaced("[people alive]\r\nnumber=\"3.000000\"", "[people alive]\r\nnumber=\"4.000000\"")},
        {"text in a real key", replaced("day=\"3.000000\"", "day=\"three\"")},
    };
    // The game the refused files meet: its values are what must not change.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        {
            std::ofstream f(File(), std::ios::binary | std::ios::trunc);
            f << k.bytes;
        }
        SetGlobal("loadGame", 1);
        s_afterLoad.clear();
        Frames(1);
        EXPECT_EQ(s_loadResult, -1);
        ASSERT_FALSE(s_afterLoad.empty());
        EXPECT_EQ(s_afterLoad, s_beforeLoad);
        EXPECT_EQ(s_crewAfterLoad, s_crewBeforeLoad);
        EXPECT_FALSE(fs::exists(File()));
        EXPECT_EQ(ReadFile(save / "continue.refused.ini"), k.bytes);
        EXPECT_NE(Log().find("continue.ini could not be read: it is set aside as continue.refused.ini"),
                  std::string::npos);
        EXPECT_EQ(GlobalReal("loadGame"), 0);
        EXPECT_EQ(Room(), rm_mainmenu);
        Frames(1);
        EXPECT_EQ(InstanceReal("obj_mainmenu", "continueOn"), 0);
        GotoRoom(rm_game);
        ASSERT_EQ(Room(), rm_game);
    }
}

// Kinds of damage to a real save, each met as the player meets it: Continue
// in the main menu. A file the game could have written loads and the game
// plays on (frames stepped and drawn, no runtime error); any other is set
// aside, the player is told and is back at the menu, which no longer offers
// it. None freezes the game or stops it.
TEST_F(SaveGame, EveryDamagedSaveLoadsPlayablyOrIsSetAside)
{
    NewGame();
    SetGlobal("dayCounter", 3);
    Frames(1);
    Script("save_game");
    const std::string w = ReadFile(File());
    ASSERT_FALSE(w.empty());
    const std::string huge = "1000000000000.000000", tree = std::to_string(spr_tree1) + ".000000";
    enum Outcome { Loads, SetAside };
    // What a loaded file must show besides a playable game.
    const struct {
        const char* kind;
        std::string bytes;
        Outcome outcome;
        std::function<void()> shows = [] {};
    } cases[] = {
        {"crew sprite that does not exist", Set(w, "people sprite", "0", "999999.000000"), SetAside},
        {"crew sprite -1", Set(w, "people sprite", "1", "-1.000000"), SetAside},
        {"crew sprite of a tree", Set(w, "people sprite", "0", tree), SetAside},
        {"forest sprite that does not exist", Set(w, "forest sprite index", "0", "999999.000000"), SetAside},
        {"day 1e308", Set(w, "world", "day", "1e308"), SetAside},
        {"day -1", Set(w, "world", "day", "-1.000000"), SetAside},
        {"hour 1e9", Set(w, "world", "time", "1000000000.000000"), SetAside},
        {"crew direction nan", Set(w, "people direction", "0", "nan"), SetAside},
        {"crew direction 1e300", Set(w, "people direction", "0", "1e300"), SetAside},
        {"crew life inf", Set(w, "people life", "0", "inf"), SetAside},
        {"furnace level 1e12", Set(w, "furnance", "level", huge), SetAside},
        {"crew story slot 1e9", Set(w, "people Id", "0", "1000000000.000000"), SetAside},
        {"crew job 99", Set(w, "people workId", "0", "99.000000"), SetAside},
        {"crew rest place 1e9", Set(w, "people rest position", "0", "1000000000.000000"), SetAside},
        {"story line 1e9", Set(w, "story", "story index", "1000000000.000000"), SetAside},
        {"story speaker 12", Set(w, "story", "story character_id", "12.000000"), SetAside},
        {"tutorial step -1", Set(w, "tutorial", "tutorial index", "-1.000000"), SetAside},
        {"zoom 7", Set(w, "world", "zoom", "7.000000"), SetAside},
        {"crew count 2.5", Set(w, "people alive", "number", "2.500000"), SetAside},
        {"no day", Drop(w, "world", "day"), SetAside},
        {"a crew member without a direction", Drop(w, "people direction", "1"), SetAside},
        {"text in the camera", Set(w, "world", "cameraX", "left"), SetAside},
        {"no difficulty", Drop(w, "difficulty", "global_difficulty"), Loads,
         [&] { EXPECT_EQ(GlobalReal("difficulty"), 2); }},
        {"a module not saved as existing", Drop(w, "module2", "exists"), Loads,
         [&] { EXPECT_EQ(InstanceCount("obj_module2"), 0); }},
        {"crew name a number", Set(w, "people name", "0", "12"), Loads},
        {"crew name of 100,000 letters", Set(w, "people name", "0", std::string(100000, 'a')), SetAside},
        {"crew animation unknown", Set(w, "people animation", "0", "no such animation"), Loads},
        {"crew skin unknown", Set(w, "people skin", "0", "no such skin"), Loads},
        {"furnace level 50", Set(w, "furnance", "level", "50.000000"), Loads},
        {"temperature 1e8", Set(w, "world", "temp", "100000000.000000"), SetAside},
        {"forecast -40.5", Set(w, "temp", "2", "-40.500000"), Loads},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind);
        {
            std::ofstream f(File(), std::ios::binary | std::ios::trunc);
            f << k.bytes;
        }
        fs::remove(save / "continue.refused.ini");
        Error_GetState().occurred = false;
        GotoRoom(rm_mainmenu);
        Frames(3);
        ASSERT_EQ(InstanceReal("obj_mainmenu", "continueOn"), 1);
        s_loadResult = 1;
        Click(258, 400 + 70 * 1 + 22);  // Continue
        Frames(30);
        ASSERT_FALSE(Ended()) << Log();
        EXPECT_FALSE(Error_GetState().occurred) << Log();
        if (k.outcome == SetAside) {
            EXPECT_EQ(s_loadResult, -1);
            EXPECT_EQ(Room(), rm_mainmenu);
            EXPECT_FALSE(fs::exists(File()));
            EXPECT_EQ(ReadFile(save / "continue.refused.ini"), k.bytes);
            EXPECT_NE(Log().find("continue.ini could not be read: it is set aside as continue.refused.ini"),
                      std::string::npos);
            EXPECT_EQ(InstanceReal("obj_mainmenu", "continueOn"), 0);
            EXPECT_GT(InstanceReal("obj_mainmenu", "refusedFor"), 0) << "the menu says it was set aside";
        } else {
            EXPECT_EQ(s_loadResult, 0);
            EXPECT_EQ(Room(), rm_game);
            EXPECT_EQ(GlobalReal("dayCounter"), 3);
            EXPECT_GE(InstanceCount("obj_parent_character"), 3);
            EXPECT_TRUE(fs::exists(File()));
            EXPECT_FALSE(fs::exists(save / "continue.refused.ini"));
            k.shows();
        }
    }
}

} // namespace

} // namespace save_game_test
