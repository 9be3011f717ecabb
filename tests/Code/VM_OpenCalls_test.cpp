// What can be seen of the script calls open in a run while it goes on: the
// offset, self and other of every level as the debugger's call stack reads
// them, and the code and offset a fault names after a call has returned.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Code/Builtin_Table.h"
#include "Code/GC.h"
#include "Code/VMScriptTable.h"
#include "Code/VMTestUtil.h"
#include "Code/VM_Debug.h"
#include "Code/VM_Frame.h"
#include "Code/VM_Instances.h"
#include "Code/VM_Report.h"
#include "Code/VM_Verify.h"
#include "Code/ValueTestUtil.h"
#include "Code/ZuObjectBase.h"
#include "Script/Script_Table.h"

namespace VM_OpenCalls_test {

using namespace vmasm;
using namespace vmtest;

namespace {

// One level of the open calls: the code, the offset the debugger shows
// (the running instruction's for the innermost, the caller's place to go
// on for the others) and its self and other.
struct Level {
    std::string code;
    int32_t offset;
    CInstance* self;
    CInstance* other;
    bool operator==(const Level&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Level& l)
{
    return os << l.code << "@" << l.offset << " self " << l.self << " other " << l.other;
}

// The levels of the innermost frame, innermost first, read as the
// debugger's call stack reads them.
std::vector<Level> OpenLevels()
{
    std::vector<Level> levels;
    const VMFrame* f = VM_CurrentFrame();
    if (!f) return levels;
    levels.push_back({VM_FrameCodeName(f), f->instructionOffset, f->self, f->other});
    for (int32_t i = VM_CallCount(f) - 1; i >= 1; --i) {
        const VMCallRecord& c = f->calls[i];
        const VMCalleeView& v = c.view ? *c.view : c.saved;
        levels.push_back({v.name ? v.name : "", c.pc, c.self, c.other});
    }
    return levels;
}

std::vector<std::vector<Level>> g_seen;
bool g_attachOnFirstLook = false;
int g_hookCalls = 0;
void CountHook(VMFrame*, int32_t) { ++g_hookCalls; }

// Takes the open levels and gives its argument back; with
// g_attachOnFirstLook its first look attaches a debugger.
void LookAtStack(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    g_seen.push_back(OpenLevels());
    if (g_attachOnFirstLook && g_seen.size() == 1) {
        VM_SetDebugging(true);
        VM_SetDebugHook(&CountHook);
    }
    RValue_SetReal(result, argc > 0 ? args[0].val : 0);
}

int32_t LookerId()
{
    // The runner's own builtins first: a table that holds only this one
    // would never be filled, and a later test's archive would find none.
    Builtin_EnsureRegistered();
    int32_t id = -1;
    if (!Builtin_FindByName("vm_test_open_levels", &id)) {
        Builtin_Register("vm_test_open_levels", &LookAtStack, -1, 0);
        Builtin_FindByName("vm_test_open_levels", &id);
    }
    return id;
}

// with (n): instances 0 .. n of g_targets.
std::vector<ZuObjectBase*> g_targets;
void Targets(int32_t target, VMTargetList* out)
{
    for (int32_t i = 0; i <= target && i < int32_t(g_targets.size()); ++i) out->Add(VM_InstanceOf(g_targets[size_t(i)]));
}

// A fault's code, offset, depth and self, as the frame stands when it is
// reported.
struct FaultSeen {
    std::string code;
    int32_t offset = -1;
    int32_t depth = -1;
    CInstance* self = nullptr;
};
FaultSeen g_fault;
void SeeFault(const char*)
{
    if (const VMFrame* f = VM_CurrentFrame())
        g_fault = {VM_FrameCodeName(f), f->instructionOffset, VM_CallDepth(f), f->self};
}

// The view of the script its argument names (scr_mid, script 1, or the
// running script itself) is given up while its call is open, as when its
// code is bound again: the open records and the frame running it take a
// copy, and the view is then made useless, so nothing may come back
// through it.
void GiveUpView(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const int32_t script = argc > 0 && RValue_Kind(&args[0]) == VALUE_REAL ? int32_t(args[0].val) : 1;
    VMCalleeView& v = Script_Get(script)->m_callee;
    VM_RetireCalleeView(&v);
    v = VMCalleeView{};
    RValue_SetReal(result, 0);
}

int32_t GiveUpId()
{
    Builtin_EnsureRegistered();
    int32_t id = -1;
    if (!Builtin_FindByName("vm_test_give_up_view", &id)) {
        Builtin_Register("vm_test_give_up_view", &GiveUpView, 1, 0);
        Builtin_FindByName("vm_test_give_up_view", &id);
    }
    return id;
}

// Appends a remainder by zero of the value on the stack, when asked: the
// fault whose report must name the code and offset it returns (-1: none).
int32_t FaultByZero(Asm& a, bool fault)
{
    if (!fault) return -1;
    a.PushD(0).Conv(D, V);
    const int32_t division = a.Here();
    a.Op(OP_REM, V, V);
    return division;
}

class VMOpenCalls : public VMTest {
protected:
    void SetUp() override
    {
        VMTest::SetUp();
        m_access = VM_GetInstanceAccess();
        VMInstanceAccess access{&Targets, nullptr, nullptr, nullptr, nullptr};
        VM_SetInstanceAccess(&access);
        for (int i = 0; i < 3; ++i) g_targets.push_back(ZuObjectBase_Alloc(4, VALUE_UNSET, true));
        g_seen.clear();
        g_attachOnFirstLook = false;
        g_hookCalls = 0;
        g_fault = {};
    }
    void TearDown() override
    {
        VM_SetDebugging(false);
        VM_SetDebugHook(nullptr);
        for (ZuObjectBase* o : g_targets) ZuObjectBase_Dispose(o);
        g_targets.clear();
        VM_SetInstanceAccess(&m_access);
        VMTest::TearDown();
    }
    static CInstance* Target(int i) { return VM_InstanceOf(g_targets[size_t(i)]); }
    // Runs the program as instance 2 with instance 1 as other, after a fresh
    // error state; where a fault is reported, g_fault holds what it saw.
    static bool RunSeeingFault(Program& p, vt::Held& r)
    {
        Error_ResetState();
        g_fault = {};
        VM_SetReportObserver(&SeeFault);
        const bool ok = p.Run(&r.v, Target(2), Target(1));
        VM_SetReportObserver(nullptr);
        return ok;
    }
    VMInstanceAccess m_access{};
};

enum Way { kPlain, kProved, kDebugger, kAttachedMidRun };
const char* const kWayNames[] = {"the plain loop", "proved calls", "under the debugger",
                                 "a debugger attached in the middle of the run"};

} // namespace

// main (self 2, other 1) calls mid, whose with-block over instance 0 calls
// leaf, then calls leaf again after the block; leaf looks at the stack.
// Each level shows its own code, offset, self and other, whichever loop
// runs the code and when a debugger comes.
TEST_F(VMOpenCalls, EachLevelShowsItsCodeOffsetSelfAndOther)
{
    const int32_t look = LookerId();
    Asm leaf;
    leaf.PushVar(-13, 0);
    const int32_t leafLook = leaf.Here();
    leaf.Call(look, 1).Ret(V);
    Asm mid;
    mid.PushI(0).PushEnv("end").Label("body").PushVar(-13, 0).Call(100000, 1);
    const int32_t midFirst = mid.Here();
    mid.Popz(V).Label("end").PopEnv("body").PushVar(-13, 1).Call(100000, 1);
    const int32_t midSecond = mid.Here();
    mid.Ret(V);
    Asm main;
    main.PushD(20).Conv(D, V).PushD(10).Conv(D, V).Call(100001, 2);
    const int32_t mainAfter = main.Here();
    main.Ret(V);

    CInstance* const self = Target(2);
    CInstance* const other = Target(1);
    const std::vector<std::vector<Level>> want = {
        {{"scr_leaf", leafLook, Target(0), self},
         {"scr_mid", midFirst, Target(0), self},
         {"brl_main", mainAfter, self, other}},
        {{"scr_leaf", leafLook, self, other}, {"scr_mid", midSecond, self, other}, {"brl_main", mainAfter, self, other}},
    };
    for (Way way : {kPlain, kProved, kDebugger, kAttachedMidRun}) {
        SCOPED_TRACE(kWayNames[way]);
        Scripts scripts({{"scr_leaf", leaf}, {"scr_mid", mid}}, 0);
        Program p(main, "brl_main");
        if (way == kProved) {
            for (int32_t i = 0; i < 2; ++i) Prove(Script_Get(i)->m_code);
            Prove(&p.code);
        }
        VM_SetDebugging(way == kDebugger);
        VM_SetDebugHook(way == kDebugger ? &CountHook : nullptr);
        g_attachOnFirstLook = way == kAttachedMidRun;
        g_hookCalls = 0;
        // Twice: the second run finds the scripts' views the first made.
        for (int run = 0; run < 2; ++run) {
            g_seen.clear();
            vt::Held r;
            EXPECT_TRUE(p.Run(&r.v, self, other)) << LastError();
            EXPECT_EQ(20.0, r.v.val);
            EXPECT_EQ(want, g_seen) << "run " << run;
        }
        // A debugger attached during a run steps from the next run on.
        if (way == kDebugger || way == kAttachedMidRun) {
            EXPECT_GT(g_hookCalls, 0);
        }
        VM_SetDebugging(false);
        VM_SetDebugHook(nullptr);
    }
    EXPECT_EQ(0, ErrorCount()) << LastError();
}

// scr_f calls scr_g, which returns in one of its ways, then divides by
// zero: the fault is reported with scr_f's code, the offset of the division,
// one call open and main's self back, whichever way the call came back and
// whichever loop ran it.
TEST_F(VMOpenCalls, AFaultAfterACallReturnedNamesTheCallersCodeAndOffset)
{
    struct Case {
        const char* name;
        void (*build)(Asm&);
    };
    const Case cases[] = {
        {"returns an argument", [](Asm& g) { g.PushVar(-13, 0).Ret(V); }},
        {"returns a sum of its arguments", [](Asm& g) { g.PushVar(-13, 0).PushVar(-13, 1).Op(OP_ADD, V, V).Ret(V); }},
        {"returns a constant", [](Asm& g) { g.PushD(7).Conv(D, V).Ret(V); }},
        {"runs off its end", [](Asm& g) { g.PushD(7).Conv(D, V).Popz(V); }},
        {"exits", [](Asm& g) { g.Exit(); }},
        {"returns inside a with-block",
         [](Asm& g) {
             g.PushI(0).PushEnv("end").Label("body").PushVar(-13, 1).Ret(V).Label("end").PopEnv("body");
             g.PushD(0).Conv(D, V).Ret(V);
         }},
        {"calls another script and returns its result",
         [](Asm& g) { g.PushVar(-13, 1).PushVar(-13, 0).Call(100002, 2).Ret(V); }},
    };
    Asm h;
    h.PushVar(-13, 0).Ret(V);
    Asm f;
    f.PushVar(-13, 1).PushVar(-13, 0).Call(100001, 2).Popz(V);
    f.PushD(1).Conv(D, V).PushD(0).Conv(D, V);
    const int32_t division = f.Here();
    f.Op(OP_REM, V, V).Ret(V);
    Asm main;
    main.PushD(2).Conv(D, V).PushD(1).Conv(D, V).Call(100000, 2).Ret(V);

    for (const Case& c : cases) {
        Asm g;
        c.build(g);
        for (Way way : {kPlain, kProved, kDebugger}) {
            SCOPED_TRACE(std::string(c.name) + ", " + kWayNames[way]);
            Scripts scripts({{"scr_f", f}, {"scr_g", g}, {"scr_h", h}}, 0);
            Program p(main, "brl_main");
            if (way == kProved) {
                for (int32_t i = 0; i < 3; ++i) Prove(Script_Get(i)->m_code);
                Prove(&p.code);
            }
            VM_SetDebugging(way == kDebugger);
            VM_SetDebugHook(way == kDebugger ? &CountHook : nullptr);
            for (int run = 0; run < 2; ++run) {
                vt::Held r;
                EXPECT_FALSE(RunSeeingFault(p, r));
                EXPECT_NE(std::string::npos, LastError().find("Divide by zero")) << LastError();
                EXPECT_EQ("scr_f", g_fault.code) << "run " << run;
                EXPECT_EQ(division, g_fault.offset) << "run " << run;
                EXPECT_EQ(1, g_fault.depth) << "run " << run;
                EXPECT_EQ(Target(2), g_fault.self) << "run " << run;
            }
            VM_SetDebugging(false);
            VM_SetDebugHook(nullptr);
        }
    }
}

// scr_down(n) calls itself down to 0, where it looks at the stack, and each
// level adds 1 to what the one below returns. Deeper than the first set of
// call records (eight), the records grow while calls are open: every level
// must still show its code and offset, the results must add up, and a
// fault in main after all have returned names main's offset at depth 0.
TEST_F(VMOpenCalls, DeepCallsShowEveryLevelAndComeBackWhereTheyWere)
{
    const int32_t look = LookerId();
    Asm down;
    down.PushVar(-13, 0).PushI(1).Set(1, I, V).BrFalse("deeper").PushVar(-13, 0);
    const int32_t bottomLook = down.Here();
    down.Call(look, 1).Ret(V);
    down.Label("deeper").PushVar(-13, 0).PushD(1).Conv(D, V).Op(OP_SUB, V, V).Call(100000, 1);
    const int32_t afterCall = down.Here();
    down.PushD(1).Conv(D, V).Op(OP_ADD, V, V).Ret(V);

    for (const int depth : {0, 1, 6, 7, 8, 9, 17, 40}) {
        for (const bool fault : {false, true}) {
            Asm main;
            main.PushD(depth).Conv(D, V).Call(100000, 1);
            const int32_t mainAfter = main.Here();
            const int32_t division = FaultByZero(main, fault);
            main.Ret(V);
            std::vector<Level> want = {{"scr_down", bottomLook, Target(2), Target(1)}};
            for (int i = 0; i < depth; ++i) want.push_back({"scr_down", afterCall, Target(2), Target(1)});
            want.push_back({"brl_main", mainAfter, Target(2), Target(1)});
            for (Way way : {kPlain, kProved, kDebugger}) {
                SCOPED_TRACE("depth " + std::to_string(depth) + (fault ? ", then a fault, " : ", ") + kWayNames[way]);
                Scripts scripts({{"scr_down", down}}, 0);
                Program p(main, "brl_main");
                if (way == kProved) {
                    Prove(Script_Get(0)->m_code);
                    Prove(&p.code);
                }
                VM_SetDebugging(way == kDebugger);
                VM_SetDebugHook(way == kDebugger ? &CountHook : nullptr);
                g_seen.clear();
                vt::Held r;
                const bool ok = RunSeeingFault(p, r);
                VM_SetDebugging(false);
                VM_SetDebugHook(nullptr);
                ASSERT_EQ(1u, g_seen.size());
                EXPECT_EQ(want, g_seen[0]);
                if (fault) {
                    EXPECT_FALSE(ok);
                    EXPECT_NE(std::string::npos, LastError().find("Divide by zero")) << LastError();
                    EXPECT_EQ("brl_main", g_fault.code);
                    EXPECT_EQ(division, g_fault.offset);
                    EXPECT_EQ(0, g_fault.depth);
                } else {
                    EXPECT_TRUE(ok) << LastError();
                    EXPECT_EQ(double(depth), r.v.val);
                }
            }
        }
    }
}

// main calls scr_mid(1, 2), which calls scr_leaf(1, 2) and adds 100 to what
// it returns (then, in the second program, divides by zero). scr_mid's code
// is reached without a view (it does not start its buffer), or its view is
// given up while scr_leaf runs. Each way scr_leaf returns must come back
// into scr_mid's own code and offsets.
TEST_F(VMOpenCalls, ReturnsIntoCodeWithoutAViewOrWhoseViewWasGivenUp)
{
    struct Return {
        const char* name;
        void (*build)(Asm&);
        double result;
    };
    const Return returns[] = {
        {"returns an argument", [](Asm& g) { g.PushVar(-13, 0).Ret(V); }, 101},
        {"returns the sum of its arguments", [](Asm& g) { g.PushVar(-13, 0).PushVar(-13, 1).Op(OP_ADD, V, V).Ret(V); }, 103},
        {"returns a constant", [](Asm& g) { g.PushD(7).Conv(D, V).Ret(V); }, 107},
        {"runs off its end", [](Asm& g) { g.PushD(7).Conv(D, V).Popz(V); }, 100},
    };
    const int32_t giveUp = GiveUpId();
    Asm main;
    main.PushD(2).Conv(D, V).PushD(1).Conv(D, V).Call(100001, 2).Ret(V);
    for (const bool withoutView : {true, false}) {
        for (const bool fault : {false, true}) {
            Asm mid;
            // Without a view: two instructions before the script's start.
            if (withoutView) mid.PushI(0).Popz(I);
            const int32_t start = mid.Here();
            mid.PushVar(-13, 1).PushVar(-13, 0).Call(100000, 2).PushD(100).Conv(D, V).Op(OP_ADD, V, V);
            const int32_t division = FaultByZero(mid, fault);
            mid.Ret(V);
            for (const Return& ret : returns) {
                Asm leaf;
                if (!withoutView) leaf.PushD(1).Conv(D, V).Call(giveUp, 1).Popz(V);
                ret.build(leaf);
                for (Way way : {kPlain, kProved}) {
                    SCOPED_TRACE(std::string(withoutView ? "without a view, " : "view given up, ") +
                                 (fault ? "then a fault, " : "") + ret.name + ", " + kWayNames[way]);
                    Scripts scripts({{"scr_leaf", leaf}, {"scr_mid", mid}}, 0);
                    Script_Get(1)->m_code->m_bytecodeOffset = start;
                    VM_CodeBound();
                    Program p(main, "brl_main");
                    if (way == kProved) {
                        for (int32_t i = 0; i < 2; ++i) Prove(Script_Get(i)->m_code);
                        Prove(&p.code);
                    }
                    // Twice: the second run finds the views the first made.
                    for (int run = 0; run < 2; ++run) {
                        vt::Held r;
                        const bool ok = RunSeeingFault(p, r);
                        if (fault) {
                            EXPECT_FALSE(ok);
                            EXPECT_NE(std::string::npos, LastError().find("Divide by zero")) << LastError();
                            EXPECT_EQ("scr_mid", g_fault.code) << "run " << run;
                            EXPECT_EQ(division, g_fault.offset) << "run " << run;
                            EXPECT_EQ(1, g_fault.depth) << "run " << run;
                            EXPECT_EQ(Target(2), g_fault.self) << "run " << run;
                        } else {
                            EXPECT_TRUE(ok) << LastError();
                            EXPECT_EQ(ret.result, r.v.val) << "run " << run;
                        }
                    }
                }
            }
        }
    }
}

// scr_leaf gives up its own view while it runs, then divides by zero: the
// frame's code is then its own copy, and the fault names scr_leaf and the
// division's offset, however the call was made.
TEST_F(VMOpenCalls, AFaultAfterTheRunningCodesViewWasGivenUpNamesThatCode)
{
    const int32_t giveUp = GiveUpId();
    Asm main;
    main.PushD(2).Conv(D, V).PushD(1).Conv(D, V).Call(100000, 2).Ret(V);
    Asm leaf;
    leaf.PushD(0).Conv(D, V).Call(giveUp, 1).Popz(V).PushVar(-13, 0);
    const int32_t division = FaultByZero(leaf, true);
    leaf.Ret(V);
    for (Way way : {kPlain, kProved}) {
        SCOPED_TRACE(kWayNames[way]);
        Scripts scripts({{"scr_leaf", leaf}}, 0);
        Program p(main, "brl_main");
        if (way == kProved) {
            Prove(Script_Get(0)->m_code);
            Prove(&p.code);
        }
        // Twice: the second run finds the view the first made.
        for (int run = 0; run < 2; ++run) {
            vt::Held r;
            EXPECT_FALSE(RunSeeingFault(p, r));
            EXPECT_EQ("scr_leaf", g_fault.code) << "run " << run;
            EXPECT_EQ(division, g_fault.offset) << "run " << run;
            EXPECT_EQ(1, g_fault.depth) << "run " << run;
        }
    }
}

} // namespace VM_OpenCalls_test
