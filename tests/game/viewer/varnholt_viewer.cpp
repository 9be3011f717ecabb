// A window onto one room of the game, for a person to look at the game's
// tools: it starts the game as varnholt does, goes from the main menu
// straight into the named room and places a tool there.
//
//   varnholt_viewer ROOM TOOL [runner options]
//     ROOM  rm_game (a new story game with the first crew) or rm_twines
//     TOOL  overlay (the debug overlay, shown), cheat (the pad cheat code),
//           help (the lighting test bench's help text), tutorial (the
//           first tutorial text a few frames in), storybox (a two-line
//           story line on the second day's hour-8 tick) or none
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Code/CompiledGameLink.h"
#include "Main/WinMain.h"
#include "kit/GameLink.h"
#include "kit/Kit.h"

extern "C" uint8_t varnholt_archive[];
extern "C" uint8_t varnholt_archive_end[];

using namespace kit;

namespace {

int s_room = rm_twines;
std::string s_tool = "overlay";
CodeEntryFunction s_menuCreate = nullptr, s_placeAfter = nullptr;
CodeEntryFunction s_guiAfter = nullptr, s_storyStep = nullptr;

// The main menu's Create, then straight on to the room.
void MenuCreate(CInstance* self, CInstance* other)
{
    if (s_menuCreate) s_menuCreate(self, other);
    RValue result{};
    Ctx c(self, other, ev::obj_mainmenu_Create_0, &result);
    c.SetG(var::survival, Val(0).v);
    c.SetG(var::team, Val().v);
    for (int k = 0; k < 3; ++k) SetElement(c.G(var::team), k, Val(k == 0 ? 1 : k == 1 ? 3 : 4).v);
    c.Call(fn::room_goto, {s_room});
    RValue_Release(&result);
}

// The room's controller's Create, then the tool beside it.
void PlaceTool(CInstance* self, CInstance* other)
{
    if (s_placeAfter) s_placeAfter(self, other);
    RValue result{};
    Ctx c(self, other, ev::obj_control_Create_0, &result);
    if (s_tool == "overlay") {
        Val id(c.Call(fn::instance_create, {200, 200, obj_debuger}));
        ObjSet(int32_t(Num(id.v)), var::debug, Val(1).v);
    } else if (s_tool == "cheat") {
        c.Call(fn::instance_create, {0, 0, obj_cheatcode});
    } else if (s_tool == "tutorial" || s_tool == "storybox") {
        // Just before the clock's next hour tick.
        const double time = s_tool == "tutorial" ? 8.49 : 7.49;
        c.SetG(var::time, Val(time).v);
        c.Set(var::tempTime, Val(time).v);
        if (s_tool == "storybox") c.SetG(var::dayCounter, Val(2).v);
    }
    RValue_Release(&result);
}

// The controller's GUI, then the lighting bench's help text below it.
void DrawHelp(CInstance* self, CInstance* other)
{
    if (s_guiAfter) s_guiAfter(self, other);
    RValue result{};
    Ctx c(self, other, ev::obj_control_Draw_64, &result);
    c.Call(fn::draw_set_colour, {0});
    c.Script(scr::ScriptDrawUI);
    RValue_Release(&result);
}

// The story's Step, its first slot's first line made long enough for two
// lines of the box beforehand (the text tables are loaded by then).
void StoryStep(CInstance* self, CInstance* other)
{
    static bool written = false;
    if (!written) {
        std::string line = "Halun:";
        while (line.size() < 150) line += " The wind has not stopped for three days and the wood is running low.";
        ObjSet(obj_texts, var::story, Val(line).v, Index2(1, 1));
        written = true;
    }
    if (s_storyStep) s_storyStep(self, other);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args{argv[0]};
    int k = 1;
    if (k < argc && argv[k][0] != '-') s_room = std::strcmp(argv[k++], "rm_game") == 0 ? rm_game : rm_twines;
    if (k < argc && argv[k][0] != '-') s_tool = argv[k++];
    for (; k < argc; ++k) args.push_back(argv[k]);
    args.push_back(nullptr);

    s_menuCreate = Link_CodeRow(ev::obj_mainmenu_Create_0)->function;
    Link_RegisterEvent(ev::obj_mainmenu_Create_0, &MenuCreate);
    const int placeEvent = s_room == rm_game ? ev::obj_game_control_Create_0 : ev::obj_control_Create_0;
    s_placeAfter = Link_CodeRow(placeEvent)->function;
    Link_RegisterEvent(placeEvent, &PlaceTool);
    if (s_tool == "storybox") {
        s_storyStep = Link_CodeRow(ev::obj_story_Step_0)->function;
        Link_RegisterEvent(ev::obj_story_Step_0, &StoryStep);
    }
    if (s_tool == "help") {
        s_guiAfter = Link_CodeRow(ev::obj_control_Draw_64)->function;
        Link_RegisterEvent(ev::obj_control_Draw_64, &DrawHelp);
    }

    const CompiledGameLink& link =
        Link_Record(varnholt_archive, size_t(varnholt_archive_end - varnholt_archive));
    CompiledGameLink_SetSource(&link);
    const int code = WinMain(int(args.size()) - 1, args.data());
    Result_ReleaseAll();
    return code;
}
