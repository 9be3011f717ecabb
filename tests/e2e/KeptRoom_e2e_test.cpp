// A bytecode game whose kept first room holds an instance that deactivates
// itself in Room End: the game leaves the room and comes back twice,
// restarts and ends itself. Run by the runner executable, headless and in a
// window on a virtual display, it exits 0 and every id reaches its own
// instance: the counts per object and the variables read through ids stay
// right on every visit and after the restart.
#include <map>

#include "e2e/BytecodeEntry.h"
#include "e2e/GameRun.h"

#include "archive/ArchiveChunks.h"
#include "archive/ArchiveRooms.h"

namespace KeptRoom_e2e_test {

using namespace archive;

namespace {

constexpr int32_t kA = 100001, kC = 100002, kCtl = 100003, kB = 100004;
enum { OBJ_A, OBJ_C, OBJ_CTL };

// g_n == value, as a bool on the stack.
void StepIs(CEntry& e, int32_t value)
{
    e.Read(-5, "g_n").Int(value).a.Set(3, vmasm::I, vmasm::V);
}

// r0 (kept): obj_a 100001 (tag 1), obj_c 100002 (tag 3, deactivates itself
// in Room End), the persistent controller 100003; r1: obj_a 100004. The
// controller prints, each step: its step number, the room, the numbers of
// obj_a and obj_c and, in r0, the tags read through 100001 and 100002; then
// it goes to r1 on steps 1 and 3, back to r0 on steps 2 and 4, restarts on
// step 5 and ends the game on step 7.
CArchiveWriter KeptRoomGame()
{
    CEntry createA{"brl_Object_obj_a_Create_0", 0, 0}, createC{"brl_Object_obj_c_Create_0", 0, 0};
    CEntry roomEndC{"brl_Object_obj_c_Other_5", 0, 0}, createCtl{"brl_Object_obj_ctl_Create_0", 0, 0};
    CEntry step{"brl_Object_obj_ctl_Step_0", 0, 0};
    createA.Num(1).Write(-1, "tag");
    createC.Num(3).Write(-1, "tag");
    roomEndC.Num(-1).Call("instance_deactivate_object", 1).Pop();
    createCtl.Num(0).Write(-5, "g_n");

    step.Read(-5, "g_n").Int(1);
    step.a.Op(OP_ADD, vmasm::I, vmasm::V);
    step.Write(-5, "g_n");
    step.Read(-5, "g_n").Print().Read(-1, "room").Print();
    step.Num(OBJ_A).Call("instance_number", 1).Print().Num(OBJ_C).Call("instance_number", 1).Print();
    step.Read(-1, "room").Int(0).a.Set(3, vmasm::I, vmasm::V).BrFalse("away");
    step.Read(kA, "tag").Print().Read(kC, "tag").Print();
    step.a.Label("away");
    const std::pair<int32_t, std::function<void(CEntry&)>> actions[] = {
        {1, [](CEntry& e) { e.Num(1).Call("room_goto", 1).Pop(); }},
        {2, [](CEntry& e) { e.Num(0).Call("room_goto", 1).Pop(); }},
        {3, [](CEntry& e) { e.Num(1).Call("room_goto", 1).Pop(); }},
        {4, [](CEntry& e) { e.Num(0).Call("room_goto", 1).Pop(); }},
        {5, [](CEntry& e) { e.Call("game_restart", 0).Pop(); }},
        {7, [](CEntry& e) { e.Call("game_end", 0).Pop(); }},
    };
    for (const auto& [n, act] : actions) {
        const std::string skip = "skip" + std::to_string(n);
        StepIs(step, n);
        step.a.BrFalse(skip);
        act(step);
        step.a.Label(skip);
    }

    HeaderDesc h;
    h.majorVersion = 2;
    h.roomOrder = {0, 1};
    CArchiveWriter w = MinimalArchive(h);
    const std::vector<const CEntry*> entries{&createA, &createC, &roomEndC, &createCtl, &step};
    std::vector<CodeDesc> code;
    for (const CEntry* e : entries) code.push_back(CodeDesc{e->name, e->Words(), e->locals, e->arguments});
    const std::vector<Label> starts = WriteCode(w, code, true);
    std::map<std::string, std::vector<Label>> varRefs, funcRefs;
    for (size_t k = 0; k < entries.size(); ++k) {
        for (auto& [word, var] : entries[k]->variables) varRefs[var].push_back(starts[k] + 4 * word);
        for (auto& [word, f] : entries[k]->functions) funcRefs[f].push_back(starts[k] + 4 * word);
    }
    WriteVariables(w,
                   {VariableDesc{"g_n", -5, 0, varRefs["g_n"]}, VariableDesc{"tag", -1, 0, varRefs["tag"]},
                    VariableDesc{"room", -6, -6, varRefs["room"]}},
                   true, {1, 1, 0});
    std::vector<FunctionDesc> funcs;
    for (auto& [name, refs] : funcRefs) funcs.push_back(FunctionDesc{name, refs});
    WriteFunctions(w, funcs, true);

    w.Chunk("OBJT").Data().clear();
    WriteObjects(w, {ObjectDesc{.name = "obj_a", .events = {{0, 0, 0}}},
                     ObjectDesc{.name = "obj_c", .events = {{0, 0, 1}, {7, 5, 2}}},
                     ObjectDesc{.name = "obj_ctl", .persistent = true, .events = {{0, 0, 3}, {3, 0, 4}}}});
    RoomDesc r0{.name = "r0", .persistent = true, .format = 2};
    r0.instances = std::vector<RoomInstanceDesc>{
        {.object = OBJ_A, .id = kA}, {.object = OBJ_C, .id = kC}, {.object = OBJ_CTL, .id = kCtl}};
    RoomDesc r1{.name = "r1", .format = 2};
    r1.instances = std::vector<RoomInstanceDesc>{{.object = OBJ_A, .id = kB}};
    w.Chunk("ROOM").Data().clear();
    WriteRooms(w, {r0, r1});
    return w;
}

// Step, room, instance_number(obj_a), instance_number(obj_c), then in r0
// 100001.tag and 100002.tag.
const std::vector<double> kExpected = {
    1, 0, 1, 1, 1, 3,  // r0, first visit
    2, 1, 1, 0,        // r1: obj_c stayed behind, deactivated
    3, 0, 1, 0, 1, 3,  // r0 again: still deactivated, still reached by its id
    4, 1, 1, 0,        //
    5, 0, 1, 0, 1, 3,  // r0, third visit; restart
    6, 0, 1, 1, 1, 3,  // a fresh r0
    7, 0, 1, 1, 1, 3,  // game_end
};

void ExpectRanRight(const CGameRun::Result& r)
{
    const std::string all = r.output + r.debugOutput + r.stderrText;
    EXPECT_EQ(r.exitCode, 0) << all;
    EXPECT_EQ(PrintedNumbers(r.output), kExpected) << all;
    EXPECT_EQ(all.find("not set"), std::string::npos) << all;
}

} // namespace

TEST(KeptRoomE2E, SelfDeactivationInRoomEndThenVisitsRestartAndEndHeadless)
{
    CGameRun run;
    ExpectRanRight(run.Run(KeptRoomGame(), 30));
}

TEST(KeptRoomE2E, SelfDeactivationInRoomEndThenVisitsRestartAndEndInAWindow)
{
    if (!VirtualDisplay_Available()) GTEST_SKIP() << "no Xvfb";
    CGameRun run;
    ExpectRanRight(run.RunWindowed(KeptRoomGame(), 60, "-noaudio"));
}

}  // namespace KeptRoom_e2e_test
