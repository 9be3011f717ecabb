#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "Code/Builtin_Table.h"
#include "Code/GC.h"
#include "Code/GlobalScriptObject.h"
#include "Code/VMScriptTable.h"
#include "Code/VMTestUtil.h"
#include "Code/VM_PushPairs.h"
#include "Code/VM_CallShapes.h"
#include "Code/VM_ConstantPush.h"
#include "Code/VM_Debug.h"
#include "Code/VM_Frame.h"
#include "Code/VM_Fused.h"
#include "Code/VM_Handlers.h"
#include "Code/VM_Instances.h"
#include "Code/ValueTestUtil.h"
#include "Code/VM_Strings.h"
#include "Code/VM_Verify.h"
#include "Code/Variable_GlobalFlags.h"
#include "Code/ZuObjectBase.h"
#include "Function/Function_Groups.h"
#include "Option/Switches.h"
#include "Platform/MemoryManager.h"
#include "Script/Script_Table.h"

namespace VM_Calls_test {

using namespace vmasm;
using namespace vmtest;

namespace {

// Records the self of every call and returns the sum of its arguments.
std::vector<CInstance*> g_selves;
void RecordSelf(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    g_selves.push_back(self);
    double sum = 0;
    for (int32_t i = 0; i < argc; ++i) sum += args[i].val;
    RValue_SetReal(result, sum);
}

int32_t RecorderId()
{
    // The runner's own builtins first: a table that holds only this one
    // would never be filled, and a later test's archive would find none.
    Builtin_EnsureRegistered();
    int32_t id = -1;
    if (!Builtin_FindByName("vm_test_record", &id)) {
        Builtin_Register("vm_test_record", &RecordSelf, -1, 0);
        Builtin_FindByName("vm_test_record", &id);
    }
    return id;
}

class VMCalls : public VMTest {
protected:
    void SetUp() override
    {
        VMTest::SetUp();
        g_selves.clear();
        m_access = VM_GetInstanceAccess();
    }
    void TearDown() override
    {
        VM_SetInstanceAccess(&m_access);
        VM_SetExtensionCall(nullptr);
        VMTest::TearDown();
    }
    VMInstanceAccess m_access{};

    // What a program's run gives, and the memory blocks a run leaves held.
    struct Outcome {
        bool ran;
        int kind;
        double value;
        std::string text, error;
        std::vector<std::string> reports;
        int64_t blocks;
    };
    // Runs p twice: the second run shows what a run leaves held (the first
    // may keep pools for the next).
    static Outcome RunTwice(Program& p, int32_t argc = 0, RValue* arguments = nullptr)
    {
        Outcome o{};
        int64_t before = 0;
        for (int run = 0; run < 2; ++run) {
            ClearReports();
            Error_ResetState();
            before = MemoryManager_GetBlockCount();
            vt::Held r;
            o.ran = p.Run(&r.v, nullptr, nullptr, argc, arguments);
            o.kind = int(RValue_Kind(&r.v));
            o.value = o.kind == VALUE_REAL ? r.v.val : 0;
            o.text = o.kind == VALUE_STRING ? vt::Text(r.v) : "";
        }
        o.blocks = MemoryManager_GetBlockCount() - before;
        o.error = LastError();
        o.reports = Reports();
        return o;
    }
    // RunTwice as it runs, then under a debugger, which takes every
    // instruction one at a time; the two are alike, and the first is returned.
    static Outcome RunPlainAndDebugged(Program& p)
    {
        Outcome seen[2];
        for (const bool debugging : {false, true}) {
            const bool wasDebugging = VM_Debugging();
            VM_SetDebugging(debugging);
            seen[debugging] = RunTwice(p);
            VM_SetDebugging(wasDebugging);
        }
        ExpectAlike(seen[0], seen[1], "under a debugger");
        return seen[0];
    }
    // Two runs of one program (its one-step forms chosen, and each switched
    // back to the plain instructions) give the same in every respect.
    static void ExpectAlike(const Outcome& shaped, const Outcome& plain, const std::string& what)
    {
        EXPECT_EQ(plain.ran, shaped.ran) << what;
        EXPECT_EQ(plain.kind, shaped.kind) << what;
        EXPECT_EQ(plain.value, shaped.value) << what;
        EXPECT_EQ(plain.text, shaped.text) << what;
        EXPECT_EQ(plain.error, shaped.error) << what;
        EXPECT_EQ(plain.reports, shaped.reports) << what;
        EXPECT_EQ(plain.blocks, shaped.blocks) << what;
    }
    // What a run said (its error, or its last report) is something when
    // want is NaN, else nothing, and its value is want.
    static void ExpectAnswer(const Outcome& o, double want, const std::string& what)
    {
        const std::string said = o.error + (o.reports.empty() ? "" : o.reports.back());
        if (std::isnan(want)) {
            EXPECT_NE("", said) << what;
        } else {
            EXPECT_EQ("", said) << what;
            EXPECT_EQ(want, o.value) << what;
        }
    }
    // Builds b's index and counts its instructions that run one of the
    // forms named first in `forms`; with `plain`, each is put back to the
    // form named beside it.
    static int Shaped(VMBuffer* b, std::initializer_list<std::pair<VMHandler, VMHandler>> forms, bool plain)
    {
        b->BuildIndex();
        int count = 0;
        for (int32_t n = 0; n < b->instructionCount; ++n) {
            VMDecoded& d = b->decoded[n];
            for (const auto& [shaped, plainForm] : forms) {
                if (d.handler != shaped) continue;
                ++count;
                if (plain) d.handler = plainForm;
                break;
            }
        }
        return count;
    }
};

} // namespace

TEST_F(VMCalls, BuiltinsScriptsAndExtensionsTakeArgumentsAndReturnValues)
{
    const int32_t record = RecorderId();
    Asm twice;  // scr_twice(a) = a + a, with ret.v
    twice.PushVar(-13, 0).PushVar(-13, 0).Op(OP_ADD, V, V).Ret(V);
    Asm none;  // ends without ret: gives 0
    none.PushI(5).Popz(I);
    Asm fib;  // scr_fib(n) = n < 2 ? n : fib(n - 1) + fib(n - 2)
    fib.PushVar(-13, 0).PushI(2).Set(1, I, V).BrFalse("rec").PushVar(-13, 0).Ret(V)
        .Label("rec")
        .PushVar(-13, 0).PushI(1).Op(OP_SUB, I, V).Call(100002, 1)
        .PushVar(-13, 0).PushI(2).Op(OP_SUB, I, V).Call(100002, 1)
        .Op(OP_ADD, V, V).Ret(V);
    Scripts scripts({{"scr_twice", twice}, {"scr_none", none}, {"scr_fib", fib}});

    VM_SetExtensionCall([](int32_t id, RValue* result, int32_t argc, RValue*) {
        RValue_SetReal(result, id * 100 + argc);
    });
    // record(twice(4), none(), fib(10), ext7(1, 2)) with arguments pushed last first.
    Asm main;
    main.PushD(1).Conv(D, V).PushD(2).Conv(D, V).Call(500007, 2)
        .PushI(10).Conv(I, V).Call(100002, 1)
        .Call(100001, 0)
        .PushI(4).Conv(I, V).Call(100000, 1)
        .Call(record, 4).Ret(V);
    Program p(main);
    vt::Held r;
    EXPECT_TRUE(p.Run(&r.v));
    EXPECT_EQ(8.0 + 0.0 + 55.0 + 702.0, r.v.val);
    EXPECT_EQ(0, ErrorCount()) << LastError();
}

// Deep recursion outgrows the first stack block many times while thousands
// of calls are open: every caller must still find its arguments, its
// pending entries and its return place after the block has moved.
TEST_F(VMCalls, OpenCallsSurviveStackGrowth)
{
    Asm twice;  // scr_up(n) = n < 2 ? n : n + scr_up(n - 1) + n
    twice.PushVar(-13, 0).PushI(2).Set(1, I, V).BrFalse("rec").PushVar(-13, 0).Ret(V)
        .Label("rec")
        .PushVar(-13, 0)
        .PushVar(-13, 0).PushI(1).Op(OP_SUB, I, V).Call(100000, 1)
        .Op(OP_ADD, V, V).PushVar(-13, 0).Op(OP_ADD, V, V).Ret(V);
    Scripts scripts({{"scr_up", twice}});
    for (const int32_t n : {10, 5000, 40000}) {
        Asm main;
        main.PushD(n).Conv(D, V).Call(100000, 1).Ret(V);
        Program p(main);
        vt::Held r;
        EXPECT_TRUE(p.Run(&r.v)) << n;
        EXPECT_EQ(double(n) * (n + 1) - 1, r.v.val) << n;
        EXPECT_EQ(0, ErrorCount()) << LastError();
    }
}

TEST_F(VMCalls, ScriptWithoutBytecodeGivesZeroInPlaceOfItsArguments)
{
    Script_SetNames({"scr_compiled"});
    Asm a;
    a.PushD(9).Conv(D, V).PushD(1).Conv(D, V).PushD(2).Conv(D, V).Call(100000, 2).Popz(V).Ret(V);
    Program p(a);
    vt::Held r;
    p.Run(&r.v);
    EXPECT_EQ(9.0, r.v.val);
    Script_FreeTable();
}

namespace {

std::vector<ZuObjectBase*> g_instances;
void CollectFake(int32_t target, VMTargetList* out)
{
    if (target >= 0 && target < int32_t(g_instances.size()))
        for (int32_t i = 0; i <= target; ++i) out->Add(VM_InstanceOf(g_instances[size_t(i)]));
}

} // namespace

// Object n stands for n + 1 live instances: with over two visits them in
// collection order, over three from the last collected backwards.
TEST_F(VMCalls, WithBlocksVisitTargetsInTheirOrder)
{
    for (int i = 0; i < 3; ++i) g_instances.push_back(ZuObjectBase_Alloc(4, VALUE_UNSET, true));
    VMInstanceAccess access{&CollectFake, nullptr, nullptr, nullptr, nullptr};
    VM_SetInstanceAccess(&access);
    const int32_t record = RecorderId();
    CInstance* self = VM_InstanceOf(g_instances[0]);
    for (int16_t object : {1, 2}) {
        g_selves.clear();
        Asm a;
        a.PushI(object).PushEnv("end").Label("body").Call(record, 0).Popz(V).Label("end").PopEnv("body")
            .Call(record, 0).Popz(V);
        Program p(a);
        p.Run(nullptr, self, nullptr);
        std::vector<CInstance*> want;
        if (object == 1) want = {VM_InstanceOf(g_instances[0]), VM_InstanceOf(g_instances[1])};
        else want = {VM_InstanceOf(g_instances[2]), VM_InstanceOf(g_instances[1]), VM_InstanceOf(g_instances[0])};
        want.push_back(self);  // restored after the block
        EXPECT_EQ(want, g_selves) << object;
    }
    EXPECT_EQ(0, ErrorCount()) << LastError();
    for (ZuObjectBase* o : g_instances) ZuObjectBase_Dispose(o);
    g_instances.clear();
}

TEST_F(VMCalls, WithBlockTargetsThatAreNotInstances)
{
    const int32_t record = RecorderId();
    for (int16_t target : {-5, -7}) {
        ClearReports();
        Asm a;
        a.PushI(target).PushEnv("end").Label("body").Label("end").PopEnv("body");
        Program p(a);
        p.Run(nullptr);
        EXPECT_TRUE(Reported(target == -5 ? "Cannot use global in with statement" : "Cannot use local in with statement"));
    }
    // noone runs nothing; an object without instances neither.
    for (int16_t target : {-4, 12}) {
        g_selves.clear();
        ClearReports();
        Asm a;
        a.PushI(target).PushEnv("end").Label("body").Call(record, 0).Popz(V).Label("end").PopEnv("body");
        Program p(a);
        p.Run(nullptr);
        EXPECT_TRUE(g_selves.empty()) << target;
        EXPECT_EQ(0, ErrorCount()) << LastError();
    }
}

// Scope -6 reads and writes the global object for a variable whose flag
// byte is 1 and self for the others.
TEST_F(VMCalls, GlobalOrSelfFollowsTheFlagByte)
{
    ZuObjectBase* savedGlobal = GlobalScriptObject();
    GlobalScriptObject_Create(4);
    ZuObjectBase* self = ZuObjectBase_Alloc(4, VALUE_UNSET, true);
    const uint8_t flags[] = {0, 1};
    Variable_SetGlobalFlags(flags, 2);
    Asm a;
    a.PushD(7).Conv(D, V).PopVar(-6, 100000)   // flag 0: self
        .PushD(5).Conv(D, V).PopVar(-6, 100001)  // flag 1: global
        .PushVar(-6, 100001).PushVar(-6, 100000).Op(OP_ADD, V, V).Ret(V);
    Program p(a);
    vt::Held r;
    EXPECT_TRUE(p.Run(&r.v, VM_InstanceOf(self)));
    EXPECT_EQ(12.0, r.v.val);
    EXPECT_EQ(7.0, self->GetSlot(0)->val);
    EXPECT_EQ(VALUE_UNSET, self->GetSlot(1)->kind);
    EXPECT_EQ(5.0, GlobalScriptObject()->GetSlot(1)->val);
    EXPECT_EQ(VALUE_UNSET, GlobalScriptObject()->GetSlot(0)->kind);
    EXPECT_EQ(0, ErrorCount()) << LastError();
    Variable_FreeGlobalFlags();
    ZuObjectBase_Dispose(self);
    ZuObjectBase_Dispose(GlobalScriptObject());
    GlobalScriptObject_Set(savedGlobal);
}

TEST_F(VMCalls, VariablesOfSelfGlobalsLocalsAndArguments)
{
    // A global object of its own: earlier tests may have left one of
    // another game's size.
    ZuObjectBase* savedGlobal = GlobalScriptObject();
    GlobalScriptObject_Create(16);
    ZuObjectBase* self = ZuObjectBase_Alloc(8, VALUE_UNSET, true);
    Asm a;
    a.PushD(2).Conv(D, V).PopVar(-1, 100003)            // self.v3 = 2
        .PushD(5).Conv(D, V).PopVar(-5, 100001)           // global.v1 = 5
        .PushVar(-1, 100003).PushGlobal(100001).Op(OP_MUL, V, V).PopVar(-7, 100000)  // local0 = 10
        .PushLocal(100000).PushVar(-13, 0).Op(OP_ADD, V, V).Ret(V);                  // + argument0
    Program p(a);
    RValue arg = vt::Real(0.5);
    vt::Held r;
    EXPECT_TRUE(p.Run(&r.v, VM_InstanceOf(self), nullptr, 1, &arg));
    EXPECT_EQ(10.5, r.v.val);
    EXPECT_EQ(2.0, self->GetSlot(3)->val);
    EXPECT_EQ(5.0, GlobalScriptObject()->GetSlot(1)->val);
    EXPECT_EQ(0, ErrorCount()) << LastError();

    ClearReports();
    Asm unset;
    unset.PushVar(-7, 100001).Ret(V);
    Program q(unset);
    q.Run(nullptr);
    EXPECT_TRUE(Reported("Variable <undefined>.<unknown variable>(100001, -2147483648) not set before reading it."))
        << LastError();

    ClearReports();
    Asm bad;
    bad.PushD(1).Conv(D, V).PopVar(-3, 100001);
    Program b(bad);
    b.Run(nullptr);
    EXPECT_TRUE(Reported("Pop :: Execution Error - Variable references invalid object (-3).<unknown variable>"))
        << LastError();
    ZuObjectBase_Dispose(self);
    GlobalScriptObject_Set(savedGlobal);
}

namespace {

void CurrentArgumentCount(RValue* result, CInstance*, CInstance*, int32_t, RValue*)
{
    RValue_SetReal(result, Script_CurrentArgumentCount());
}

int32_t BuiltinId(const char* name)
{
    int32_t id = -1;
    EXPECT_TRUE(Builtin_FindByName(name, &id)) << name;
    return id;
}

} // namespace

// script_execute is reached through its fixed id; it passes the first 15 of
// its further arguments, the script sees argument_count 15, and the caller's
// count is back afterwards.
TEST_F(VMCalls, ScriptExecutePassesFifteenArgumentsAndRestoresTheCount)
{
    Code_Function_Free();
    Function_Script_Register();
    Builtin_Register("vm_test_argc", &CurrentArgumentCount, 0, 0);
    const int32_t argc = BuiltinId("vm_test_argc");
    EXPECT_EQ(BuiltinId("script_execute"), FUNCTION_ID_SCRIPT_EXECUTE);

    Asm inner;  // argc() * 1000 + argument14
    inner.Call(argc, 0).PushI(1000).Op(OP_MUL, I, V).PushVar(-13, 14).Op(OP_ADD, V, V).Ret(V);
    Asm outer;  // script_execute(1, 1 .. 20) + argc() * 100000, called with two arguments
    for (int i = 20; i >= 1; --i) outer.PushI(int16_t(i)).Conv(I, V);
    outer.PushI(1).Conv(I, V).Call(FUNCTION_ID_SCRIPT_EXECUTE, 21)
        .Call(argc, 0).PushI(10000).Op(OP_MUL, I, V).PushI(10).Op(OP_MUL, I, V).Op(OP_ADD, V, V).Ret(V);
    Scripts scripts({{"scr_outer", outer}, {"scr_inner", inner}});

    Asm main;
    main.PushI(7).Conv(I, V).PushI(8).Conv(I, V).Call(FUNCTION_ID_SCRIPT_BASE, 2).Ret(V);
    Program p(main);
    vt::Held r;
    EXPECT_TRUE(p.Run(&r.v));
    EXPECT_EQ(2 * 100000 + 15 * 1000 + 15, r.v.val);
    EXPECT_EQ(0, ErrorCount()) << LastError();
    Code_Function_Free();
}

namespace {

int32_t ArgumentCountId()
{
    int32_t id = -1;
    if (!Builtin_FindByName("vm_test_argc", &id)) {
        Builtin_Register("vm_test_argc", &CurrentArgumentCount, 0, 0);
        Builtin_FindByName("vm_test_argc", &id);
    }
    return id;
}

} // namespace

// Every shape of script return: the plain one (real arguments in place,
// nothing left above them) and those that leave something to release or
// move. Each gives its result, hands builtins the caller's argument count
// again, and releases all it held: a second run leaves the memory
// manager's live block count as it found it.
TEST_F(VMCalls, EveryShapeOfReturnGivesItsResultAndReleasesWhatTheCallHeld)
{
    VM_SetGameStrings({std::string(300, 'a'), std::string(400, 'b')});
    for (int i = 0; i < 2; ++i) g_instances.push_back(ZuObjectBase_Alloc(4, VALUE_UNSET, true));
    VMInstanceAccess access{&CollectFake, nullptr, nullptr, nullptr, nullptr};
    VM_SetInstanceAccess(&access);
    const int32_t argc = ArgumentCountId();

    struct Case {
        const char* what;
        uint16_t locals;
        Asm callee;  // scr_case, called as 100000
        Asm call;    // pushes scr_case's arguments and calls it
        double want;  // the call's result
    };
    std::vector<Case> cases;
    {
        Case c{"no arguments", 0, {}, {}, 3};
        c.callee.PushD(3).Conv(D, V).Ret(V);
        c.call.Call(100000, 0);
        cases.push_back(c);
    }
    {
        Case c{"two real arguments", 0, {}, {}, 8};
        c.callee.PushVar(-13, 0).PushVar(-13, 1).Op(OP_SUB, V, V).Ret(V);
        c.call.PushD(2).Conv(D, V).PushD(10).Conv(D, V).Call(100000, 2);
        cases.push_back(c);
    }
    {
        Case c{"five arguments", 0, {}, {}, 40};
        c.callee.PushVar(-13, 4).PushVar(-13, 0).Op(OP_SUB, V, V).Ret(V);
        for (int16_t v : {50, 40, 30, 20, 10}) c.call.PushI(v).Conv(I, V);
        c.call.Call(100000, 5);
        cases.push_back(c);
    }
    {
        Case c{"a string argument", 0, {}, {}, 7};
        c.callee.PushVar(-13, 0).Popz(V).PushD(7).Conv(D, V).Ret(V);
        c.call.PushS(0).Conv(S, V).Call(100000, 1);
        cases.push_back(c);
    }
    {
        Case c{"entries left above the arguments", 0, {}, {}, 4};
        c.callee.PushI(9).PushS(1).PushS(0).Conv(S, V).PushD(4).Conv(D, V).Ret(V);
        c.call.PushD(1).Conv(D, V).Call(100000, 1);
        cases.push_back(c);
    }
    {
        Case c{"a locals object", 2, {}, {}, 12};
        c.callee.PushVar(-13, 0).PopVar(-7, 100000).PushLocal(100000).PushLocal(100000).Op(OP_ADD, V, V).Ret(V);
        c.call.PushD(6).Conv(D, V).Call(100000, 1);
        cases.push_back(c);
    }
    {
        Case c{"a string kept in a locals object", 2, {}, {}, 9};
        c.callee.PushVar(-13, 0).PopVar(-7, 100001).PushD(9).Conv(D, V).Ret(V);
        c.call.PushS(1).Conv(S, V).Call(100000, 1);
        cases.push_back(c);
    }
    {
        Case c{"arguments moved to an aligned place", 0, {}, {}, 10};
        c.callee.PushVar(-13, 0).PushVar(-13, 0).Op(OP_ADD, V, V).Ret(V);
        c.call.PushI(1).PushD(5).Conv(D, V).Call(100000, 1);
        cases.push_back(c);
    }
    {
        Case c{"a with-block open at the return", 0, {}, {}, 5};
        c.callee.PushI(1).PushEnv("end").Label("body").PushD(5).Conv(D, V).Ret(V).Label("end").PopEnv("body")
            .PushD(0).Conv(D, V).Ret(V);
        c.call.PushD(1).Conv(D, V).Call(100000, 1);
        cases.push_back(c);
    }
    {
        Case c{"a result that is not a value", 0, {}, {}, 2.5};
        c.callee.PushD(2.5).Ret(D);
        c.call.PushD(1).Conv(D, V).Call(100000, 1).Conv(D, V);
        cases.push_back(c);
    }
    {
        Case c{"a call inside the call", 0, {}, {}, 4};
        // scr_twice(1) + the callee's own argument count
        c.callee.PushD(1).Conv(D, V).Call(100001, 1).Call(argc, 0).Op(OP_ADD, V, V).Ret(V);
        c.call.PushD(1).Conv(D, V).PushD(1).Conv(D, V).Call(100000, 2);
        cases.push_back(c);
    }
    // An argument or a sum returned right away: a real comes back without
    // the stack, anything else as a push and a ret.
    {
        Case c{"an argument returned", 0, {}, {}, 2};
        c.callee.PushVar(-13, 1).Ret(V);
        c.call.PushD(2).Conv(D, V).PushD(10).Conv(D, V).Call(100000, 2);
        cases.push_back(c);
    }
    {
        Case c{"a string argument returned", 0, {}, {}, 6};
        c.callee.PushVar(-13, 0).Ret(V);
        c.call.PushS(0).Conv(S, V).Call(100000, 1).Popz(V).PushD(6).Conv(D, V);
        cases.push_back(c);
    }
    {
        Case c{"a sum of strings returned", 0, {}, {}, 6};
        c.callee.PushVar(-13, 0).PushVar(-13, 1).Op(OP_ADD, V, V).Ret(V);
        c.call.PushS(0).Conv(S, V).PushS(1).Conv(S, V).Call(100000, 2).Popz(V).PushD(6).Conv(D, V);
        cases.push_back(c);
    }
    {
        Case c{"an argument returned from a with-block", 0, {}, {}, 5};
        c.callee.PushI(1).PushEnv("end").Label("body").PushVar(-13, 0).Ret(V).Label("end").PopEnv("body")
            .PushD(0).Conv(D, V).Ret(V);
        c.call.PushD(5).Conv(D, V).Call(100000, 1);
        cases.push_back(c);
    }
    {
        Case c{"a sum returned with entries left", 0, {}, {}, 7};
        c.callee.PushI(9).PushVar(-13, 0).PushVar(-13, 1).Op(OP_ADD, V, V).Ret(V);
        c.call.PushD(3).Conv(D, V).PushD(4).Conv(D, V).Call(100000, 2);
        cases.push_back(c);
    }
    Asm twice;
    twice.PushVar(-13, 0).PushVar(-13, 0).Op(OP_ADD, V, V).Ret(V);
    for (Case& c : cases) {
        ClearReports();
        Scripts scripts({{"scr_case", c.callee}, {"scr_twice", twice}}, c.locals);
        // The caller runs with three arguments: the call's result plus the
        // caller's argument count seen by a builtin after it.
        Asm main = c.call;
        main.Call(argc, 0).Op(OP_ADD, V, V).Ret(V);
        Program p(main);
        RValue args[3] = {vt::Real(0), vt::Real(0), vt::Real(0)};
        vt::Held first;
        EXPECT_TRUE(p.Run(&first.v, nullptr, nullptr, 3, args)) << c.what;
        EXPECT_EQ(c.want + 3, first.v.val) << c.what;
        const int64_t before = MemoryManager_GetBlockCount();
        {
            vt::Held again;
            p.Run(&again.v, nullptr, nullptr, 3, args);
        }
        EXPECT_EQ(before, MemoryManager_GetBlockCount()) << c.what;
        EXPECT_EQ(0, ErrorCount()) << c.what << ": " << LastError();
    }
    VM_SetGameStrings({});
    for (ZuObjectBase* o : g_instances) ZuObjectBase_Dispose(o);
    g_instances.clear();
}

// A caller pushing two locals for a script call, and a callee summing two
// arguments for its return, run as single steps chosen at load. Whatever
// the values, each gives what the plain instructions give: the result, the
// reports and the error with its text, and the memory held afterwards.
TEST_F(VMCalls, LocalsPushedForACallAndASumReturnedActAsThePlainInstructions)
{
    VM_SetGameStrings({std::string(300, 'a')});
    struct Case {
        const char* what;
        Asm locals;  // sets the caller's locals 0 and 1 (or not)
        int16_t rightArgument;
        uint16_t calleeLocals;
        double want;  // NaN: an error
    };
    const double kError = std::nan("");
    const auto reals = [] { return Asm().PushD(2).Conv(D, V).PopVar(-7, 100000).PushD(10).Conv(D, V).PopVar(-7, 100001); };
    const std::vector<Case> cases = {
        {"two reals", reals(), 1, 0, 12},
        {"a string and a real", Asm().PushS(0).Conv(S, V).PopVar(-7, 100000).PushD(10).Conv(D, V).PopVar(-7, 100001), 1, 0, kError},
        {"a local never set", Asm().PushD(2).Conv(D, V).PopVar(-7, 100000), 1, 0, kError},
        {"an argument the call does not pass", reals(), 2, 0, kError},
        {"a callee with a locals object", reals(), 1, 2, 12},
        // Argument 0 (the real) twice: argument 1, a string made at run
        // time, is still released.
        {"one argument twice beside a string",
         Asm().PushS(0).Conv(S, V).PushS(0).Conv(S, V).Op(OP_ADD, V, V).PopVar(-7, 100000).PushD(10).Conv(D, V).PopVar(-7, 100001),
         0, 0, 20},
    };
    for (const Case& c : cases) {
        Outcome seen[2];
        for (int plain = 0; plain < 2; ++plain) {
            Asm callee;
            callee.PushVar(-13, 0).PushVar(-13, c.rightArgument).Op(OP_ADD, V, V).Ret(V);
            Scripts scripts({{"scr_add", callee}}, c.calleeLocals);
            Asm main = c.locals;
            main.PushVar(-7, 100000).PushVar(-7, 100001).Call(100000, 2).Ret(V);
            Program p(main);
            int shaped = 0;
            for (VMBuffer* b : {p.code.m_bytecode, Script_Get(0)->m_code->m_bytecode})
                shaped += Shaped(b, {{&VM_PushLocalsAndCall, &VM_LocalPushFast}, {&VM_ReturnArgumentSum, &VM_FusedRun}},
                                 plain);
            EXPECT_EQ(2, shaped) << c.what;
            seen[plain] = RunTwice(p);
        }
        ExpectAlike(seen[0], seen[1], c.what);
        if (!std::isnan(c.want)) {
            EXPECT_EQ(c.want, seen[0].value) << c.what;
            EXPECT_EQ("", seen[0].error) << c.what;
        } else {
            EXPECT_NE("", seen[0].error + (seen[0].reports.empty() ? "" : seen[0].reports.back())) << c.what;
        }
    }
    VM_SetGameStrings({});
}

// A real returned into other code whose next instruction stores it in a
// local (x = f(a, b)) lands in the local as the store would put it, and
// anything the store's fast way does not take (a string in the local, a
// slot past the locals) goes the store's own way; each case gives what the
// plain return and the store one after the other give.
TEST_F(VMCalls, AResultStoredInALocalActsAsThePlainReturnAndStore)
{
    VM_SetGameStrings({std::string(300, 'a')});
    struct Case {
        const char* what;
        Asm target;      // what local 2 holds before the call (or nothing)
        // 100000 returns a sum, 100001 its argument 0 (the last pushed), both
        // shapes of their own; 100002 a product and 100003 a string, by the
        // plain return.
        int32_t callee;
        int32_t slot;    // the local the result is stored in
        double want;     // NaN: the local cannot be read back
    };
    // A string made at run time (long enough to have a block of its own),
    // which the local holds a reference to.
    const auto made = [] { return Asm().PushS(0).Conv(S, V).PushS(0).Conv(S, V).Op(OP_ADD, V, V).PopVar(-7, 100002); };
    const std::vector<Case> cases = {
        {"a sum over a real", Asm().PushD(1).Conv(D, V).PopVar(-7, 100002), 100000, 100002, 12},
        {"a sum over an unset local", Asm(), 100000, 100002, 12},
        {"a sum over a string", made(), 100000, 100002, 12},
        {"an argument over a real", Asm().PushD(1).Conv(D, V).PopVar(-7, 100002), 100001, 100002, 10},
        {"an argument over a string", made(), 100001, 100002, 10},
        {"a local past the locals object", Asm(), 100000, 100009, std::nan("")},
        {"a product over a real", Asm().PushD(1).Conv(D, V).PopVar(-7, 100002), 100002, 100002, 20},
        {"a product over an unset local", Asm(), 100002, 100002, 20},
        {"a product over a string", made(), 100002, 100002, 20},
        {"a product into a local past the locals object", Asm(), 100002, 100009, std::nan("")},
        {"a string over a real", Asm().PushD(1).Conv(D, V).PopVar(-7, 100002), 100003, 100002, std::nan("")},
    };
    for (const Case& c : cases) {
        // As chosen; the callee's shape switched off; and the caller's store
        // run its general way too, so no return looks for it.
        Outcome seen[3];
        for (int plain = 0; plain < 3; ++plain) {
            Asm sum, first, product, text;
            sum.PushVar(-13, 0).PushVar(-13, 1).Op(OP_ADD, V, V).Ret(V);
            first.PushVar(-13, 0).Ret(V);
            product.PushVar(-13, 0).PushVar(-13, 1).Op(OP_MUL, V, V).Ret(V);
            text.PushS(0).Conv(S, V).PushS(0).Conv(S, V).Op(OP_ADD, V, V).Ret(V);
            Scripts scripts({{"scr_sum", sum}, {"scr_first", first}, {"scr_product", product}, {"scr_text", text}});
            Asm main = c.target;
            main.PushD(2).Conv(D, V).PopVar(-7, 100000).PushD(10).Conv(D, V).PopVar(-7, 100001);
            // Twice: the outermost code's first call takes the checked way.
            for (int i = 0; i < 2; ++i)
                main.PushVar(-7, 100000).PushVar(-7, 100001).Call(c.callee, 2).PopVar(-7, c.slot);
            main.PushVar(-7, c.slot).Ret(V);
            Program p(main);
            p.code.m_locals = 3;
            const int shaped = Shaped(Script_Get(c.callee - 100000)->m_code->m_bytecode,
                                      {{&VM_ReturnArgumentSum, &VM_FusedRun}, {&VM_ReturnArgument, &VM_ArgumentPushFast}},
                                      plain);
            EXPECT_EQ(c.callee < 100002 ? 1 : 0, shaped) << c.what;
            const int stores = Shaped(p.code.m_bytecode, {{&VM_LocalStoreFast, &Pop}}, plain == 2);
            EXPECT_LE(2, stores) << c.what;
            seen[plain] = RunTwice(p);
        }
        ExpectAlike(seen[0], seen[1], c.what);
        ExpectAlike(seen[0], seen[2], c.what);
        if (std::isnan(c.want)) continue;
        EXPECT_EQ(c.want, seen[0].value) << c.what;
        EXPECT_EQ("", seen[0].error) << c.what;
    }
    VM_SetGameStrings({});
}

// Two locals pushed for a call of more arguments are not all of them: the
// argument under them is checked as any call checks it, so an entry that is
// no value is reported, not read as one.
TEST_F(VMCalls, TwoLocalsPushedForACallOfThreeLeaveTheThirdChecked)
{
    Asm callee;
    callee.PushVar(-13, 0).PushVar(-13, 1).Op(OP_ADD, V, V).Ret(V);
    Scripts scripts({{"scr_add", callee}});
    // Under the two locals: one real entry (8 bytes, so a third argument
    // would reach past the caller's stack) or two (16 bytes, no value).
    for (const int entries : {1, 2}) {
        Asm main;
        main.PushD(2).Conv(D, V).PopVar(-7, 100000).PushD(10).Conv(D, V).PopVar(-7, 100001);
        // A call of the two first (the outermost code's first call takes
        // the checked way).
        main.PushVar(-7, 100000).PushVar(-7, 100001).Call(100000, 2).Popz(V);
        for (int i = 0; i < entries; ++i) main.PushD(1.5);
        main.PushVar(-7, 100000).PushVar(-7, 100001).Call(100000, 3).Ret(V);
        Program p(main);
        const Outcome o = RunTwice(p);
        const std::string seen = o.error + (o.reports.empty() ? "" : o.reports.back());
        EXPECT_TRUE(seen.find("does not match its instruction's type") != std::string::npos ||
                    seen.find("underflow") != std::string::npos)
            << entries << ": " << seen;
    }
}

// An argument plus or minus a constant passed as a call's only argument
// (f(n - 1)) runs as one step where it can; every case gives what the fused
// run and the call one after the other give: results, errors, reports and
// held blocks, and the depth bound's message.
TEST_F(VMCalls, AnArgumentStepPassedToACallActsAsThePlainInstructions)
{
    VM_SetGameStrings({"ab"});
    struct Case {
        const char* what;
        uint32_t operation;  // OP_SUB or OP_ADD
        int32_t callee;      // 100001 doubles its argument, 100002 exits; 100000 is the step's own script
        Asm call;            // pushes the step script's arguments and calls it
        uint16_t locals;
        double want;  // NaN: an error is expected; infinity: only the two runs are compared
    };
    const double kError = std::nan(""), kSame = HUGE_VAL;
    const auto ten = [] { return Asm().PushD(10).Conv(D, V).Call(100000, 1); };
    const std::vector<Case> cases = {
        {"a real less a constant", OP_SUB, 100001, ten(), 0, 18},
        {"a real plus a constant", OP_ADD, 100001, ten(), 0, 26},
        {"callees with a locals object", OP_SUB, 100001, ten(), 2, 18},
        {"a string argument", OP_SUB, 100001, Asm().PushS(0).Conv(S, V).Call(100000, 1), 0, kError},
        {"an argument the call does not pass", OP_SUB, 100001, Asm().Call(100000, 0), 0, kError},
        {"a script calling itself past the depth bound", OP_SUB, 100000, ten(), 0, kError},
        {"a callee that exits", OP_SUB, 100002, ten(), 0, kSame},
    };
    for (const Case& c : cases) {
        Outcome seen[2];
        for (int plain = 0; plain < 2; ++plain) {
            Asm step;
            step.PushVar(-13, 0).PushI(3 - 2 * int16_t(c.operation == OP_SUB)).Op(c.operation, I, V);
            step.Call(c.callee, 1).Ret(V);
            Asm twice;
            twice.PushVar(-13, 0).PushVar(-13, 0).Op(OP_ADD, V, V).Ret(V);
            Asm exits;
            exits.PushI(1).Conv(I, V).Popz(V).Exit();
            Scripts scripts({{"scr_step", step}, {"scr_twice", twice}, {"scr_exit", exits}}, c.locals);
            Asm main = c.call;
            main.Ret(V);
            Program p(main);
            const int shaped = Shaped(Script_Get(0)->m_code->m_bytecode, {{&VM_StepAndCall, &VM_FusedRun}}, plain);
            EXPECT_EQ(1, shaped) << c.what;
            // The first runs past the depth bound grow the stack and the call
            // records, which the runs after them find in place.
            if (c.callee == 100000) RunTwice(p);
            seen[plain] = RunTwice(p);
        }
        ExpectAlike(seen[0], seen[1], c.what);
        if (c.want == kSame) continue;
        if (std::isnan(c.want)) {
            EXPECT_NE("", seen[0].error + (seen[0].reports.empty() ? "" : seen[0].reports.back())) << c.what;
        } else {
            EXPECT_EQ(c.want, seen[0].value) << c.what;
            EXPECT_EQ("", seen[0].error) << c.what;
        }
        if (c.callee == 100000) {
            EXPECT_NE(std::string::npos, seen[0].error.find("nested too deeply")) << seen[0].error;
        }
    }
    VM_SetGameStrings({});
}

// Two pushes of a script's arguments that run into one another (the two or
// three arguments it passes on to another call) run as one step where both
// are reals; every case gives what the pushes one after the other give:
// results, errors, reports, held blocks and the depth bound's message.
TEST_F(VMCalls, TwoArgumentPushesInOneStepActAsThePlainPushes)
{
    VM_SetGameStrings({"ab"});
    struct Case {
        const char* what;
        Asm call;  // pushes scr_pass's arguments and calls it
        int32_t argc;  // how many of its arguments scr_pass passes on
        int32_t callee;  // 100001 or 100002 takes what is passed; 100000 is scr_pass itself
        uint16_t locals;
        bool fails;
    };
    // Arguments pushed in order: a real d, or the string.
    const auto real = [](Asm a, double d) { return a.PushD(d).Conv(D, V); };
    const auto text = [](Asm a) { return a.PushS(0).Conv(S, V); };
    const Asm reals = real(real(Asm(), 10), 3);
    const std::vector<Case> cases = {
        {"two reals", Asm(reals).Call(100000, 2), 2, 100001, 0, false},
        {"callees with a locals object", Asm(reals).Call(100000, 2), 2, 100001, 2, false},
        {"three reals, a pair and a push", real(Asm(reals), 1).Call(100000, 3), 3, 100002, 0, false},
        {"a string first", real(text(Asm()), 3).Call(100000, 2), 2, 100001, 0, true},
        {"a string second", text(real(Asm(), 10)).Call(100000, 2), 2, 100001, 0, true},
        {"an argument the call does not pass", real(Asm(), 10).Call(100000, 1), 2, 100001, 0, true},
        {"a script calling itself past the depth bound", Asm(reals).Call(100000, 2), 2, 100000, 0, true},
    };
    for (const Case& c : cases) {
        // As chosen, the pair without running the call after it, and the
        // plain pushes.
        Outcome seen[3];
        for (int plain = 0; plain < 3; ++plain) {
            Asm pass;  // pushes its arguments from the last down, then calls
            for (int32_t i = c.argc - 1; i >= 0; --i) pass.PushVar(-13, i);
            pass.Call(c.callee, c.argc).Ret(V);
            Asm diff;
            diff.PushVar(-13, 0).PushI(0).Conv(I, V).Op(OP_ADD, V, V).PushVar(-13, 1).Op(OP_SUB, V, V).Ret(V);
            Asm three;
            three.PushVar(-13, 0).PushI(0).Conv(I, V).Op(OP_ADD, V, V).PushVar(-13, 1).Op(OP_SUB, V, V);
            three.PushI(4).Conv(I, V).Op(OP_MUL, V, V).PushVar(-13, 2).Op(OP_ADD, V, V).Ret(V);
            Scripts scripts({{"scr_pass", pass}, {"scr_diff", diff}, {"scr_three", three}}, c.locals);
            Asm main = c.call;
            main.Ret(V);
            Program p(main);
            int shaped = 0;
            for (int32_t s = 0; s < 3; ++s) {
                VMBuffer* b = Script_Get(s)->m_code->m_bytecode;
                b->BuildIndex();
                for (int32_t n = 0; n < b->instructionCount; ++n) {
                    VMDecoded& d = b->decoded[n];
                    if (d.handler != &VM_PushArgumentPair && d.handler != &VM_PushArgumentPairIntoCall) continue;
                    shaped += s == 0;
                    // The pair straight before the call runs it too.
                    if (s == 0) {
                        EXPECT_EQ(c.argc == 2, d.handler == &VM_PushArgumentPairIntoCall) << c.what;
                    }
                    if (plain) d.handler = plain == 1 ? &VM_PushArgumentPair : &VM_ArgumentPushFast;
                }
            }
            EXPECT_EQ(1, shaped) << c.what;
            // The first runs past the depth bound grow the stack and the call
            // records, which the runs after them find in place.
            if (c.callee == 100000) RunTwice(p);
            seen[plain] = RunTwice(p);
        }
        ExpectAlike(seen[0], seen[1], c.what);
        ExpectAlike(seen[0], seen[2], c.what);
        const std::string said = seen[0].error + (seen[0].reports.empty() ? "" : seen[0].reports.back());
        if (c.fails) {
            EXPECT_NE("", said) << c.what;
        } else {
            EXPECT_EQ("", said) << c.what;
            // The last pushed is argument 0: 3 - 10, or (1 - 3) * 4 + 10, which
            // a pair passed on in the wrong order would not give.
            EXPECT_EQ(c.argc == 2 ? -7 : 2, seen[0].value) << c.what;
        }
        if (c.callee == 100000) {
            EXPECT_NE(std::string::npos, seen[0].error.find("nested too deeply")) << seen[0].error;
        }
    }
    VM_SetGameStrings({});
}

// Two locals pushed one after the other where no other step takes them (the
// last two arguments of a call of three) run as one step where both are
// reals or objects; every case gives what the two pushes give: results,
// errors, reports and held blocks.
TEST_F(VMCalls, TwoLocalPushesInOneStepActAsThePlainPushes)
{
    VM_SetGameStrings({std::string(300, 'a')});
    struct Case {
        const char* what;
        Asm set;       // sets locals 0 and 1 (or not)
        int32_t last;  // the local pushed last (argument 0)
        bool fails;
    };
    const auto real = [](Asm a, double d, int32_t local) { return a.PushD(d).Conv(D, V).PopVar(-7, local); };
    const auto text = [](Asm a, int32_t local) { return a.PushS(0).Conv(S, V).PopVar(-7, local); };
    const Asm reals = real(real(Asm(), 10, 100001), 3, 100000);
    const std::vector<Case> cases = {
        {"two reals", reals, 100000, false},
        {"a string first", text(real(Asm(), 3, 100000), 100001), 100000, true},
        {"a string second", real(text(Asm(), 100000), 10, 100001), 100000, true},
        {"an unset local", real(Asm(), 3, 100000), 100000, true},
        {"a local past the locals object", reals, 100009, true},
    };
    for (const Case& c : cases) {
        // As chosen, the pair without running the call after it, and the
        // plain pushes.
        Outcome seen[3];
        for (int plain = 0; plain < 3; ++plain) {
            Asm three;
            three.PushVar(-13, 0).PushI(0).Conv(I, V).Op(OP_ADD, V, V).PushVar(-13, 1).Op(OP_SUB, V, V);
            three.PushI(4).Conv(I, V).Op(OP_MUL, V, V).PushVar(-13, 2).Op(OP_ADD, V, V).Ret(V);
            Scripts scripts({{"scr_three", three}});
            Asm main = c.set;
            main.PushD(1).Conv(D, V).PushVar(-7, 100001).PushVar(-7, c.last).Call(100000, 3).Ret(V);
            Program p(main);
            p.code.m_locals = 2;
            int shaped = 0;
            VMBuffer* b = p.code.m_bytecode;
            b->BuildIndex();
            for (int32_t n = 0; n < b->instructionCount; ++n) {
                VMDecoded& d = b->decoded[n];
                if (d.handler != &VM_PushLocalPair && d.handler != &VM_PushLocalPairIntoCall) continue;
                ++shaped;
                EXPECT_EQ(&VM_PushLocalPairIntoCall, d.handler) << c.what;
                if (plain) d.handler = plain == 1 ? &VM_PushLocalPair : &VM_LocalPushFast;
            }
            EXPECT_EQ(1, shaped) << c.what;
            seen[plain] = RunTwice(p);
        }
        ExpectAlike(seen[0], seen[1], c.what);
        ExpectAlike(seen[0], seen[2], c.what);
        const std::string said = seen[0].error + (seen[0].reports.empty() ? "" : seen[0].reports.back());
        if (c.fails) {
            EXPECT_NE("", said) << c.what;
        } else {
            EXPECT_EQ("", said) << c.what;
            // (3 - 10) * 4 + 1: the locals in their order.
            EXPECT_EQ(-27, seen[0].value) << c.what;
        }
    }
    VM_SetGameStrings({});
}

// A pair of pushes into a call deep in the caller's stack, at every place
// the loop's room check can fall on it (before the pair, between its
// pushes, between the pair and the call, or not at all): the stack grows
// where the plain pushes grow it and the call gives what they give.
TEST_F(VMCalls, APairIntoACallAtTheEdgeOfTheStackActsAsThePlainPushes)
{
    Asm diff;  // a - b + c
    diff.PushVar(-13, 0).PushI(0).Conv(I, V).Op(OP_ADD, V, V).PushVar(-13, 1).Op(OP_SUB, V, V);
    diff.PushVar(-13, 2).Op(OP_ADD, V, V).Ret(V);
    // Enough values under the pair to reach the end of the first stack
    // block, one 16-byte step at a time past it.
    for (int32_t pads = 2020; pads < 2060; ++pads) {
        Outcome seen[3];
        for (int mode = 0; mode < 3; ++mode) {
            Scripts scripts({{"scr_diff", diff}});
            Asm main;
            main.PushD(10).Conv(D, V).PopVar(-7, 100001).PushD(3).Conv(D, V).PopVar(-7, 100000);
            for (int32_t i = 0; i < pads; ++i) main.PushD(i).Conv(D, V);
            // (Of three arguments: a pair alone before a call of two is
            // another step's.)
            main.PushD(1).Conv(D, V).PushVar(-7, 100001).PushVar(-7, 100000).Call(100000, 3).Ret(V);
            Program p(main);
            p.code.m_locals = 2;
            VMBuffer* b = p.code.m_bytecode;
            b->BuildIndex();
            int intoCall = 0;
            for (int32_t n = 0; n < b->instructionCount; ++n) {
                VMDecoded& d = b->decoded[n];
                if (d.handler != &VM_PushLocalPairIntoCall) continue;
                ++intoCall;
                if (mode) d.handler = mode == 1 ? &VM_PushLocalPair : &VM_LocalPushFast;
            }
            ASSERT_EQ(1, intoCall) << pads;
            seen[mode] = RunTwice(p);
        }
        const std::string what = std::to_string(pads) + " values under the pair";
        ExpectAlike(seen[0], seen[1], what);
        ExpectAlike(seen[0], seen[2], what);
        EXPECT_EQ("", seen[0].error) << what;
        EXPECT_EQ(-6, seen[0].value) << what;
    }
}

// A pair of pushes straight before an instruction that makes a call runs
// that instruction itself; every kind of call and every way a callee ends
// gives what the pair alone and the plain pushes give: results, errors,
// reports, held blocks and the depth bound's message.
TEST_F(VMCalls, APairRunsTheCallAfterItAsTheLoopWould)
{
    VM_SetGameStrings({std::string(300, 'a')});
    const int32_t recorder = RecorderId();
    struct Case {
        const char* what;
        Asm set;       // sets locals 0 and 1
        int32_t call;  // called with 1 and the pair of locals 1 and 0 (a, b, c)
        int32_t callee;  // scr_pass's call (three arguments, its last from a run)
        double want;   // NaN: an error
        bool constant = true;  // false: the 1 under the pair is not pushed
    };
    const auto real = [](Asm a, double d, int32_t local) { return a.PushD(d).Conv(D, V).PopVar(-7, local); };
    const Asm reals = real(real(Asm(), 10, 100001), 3, 100000);
    const double nan = std::nan("");
    const std::vector<Case> cases = {
        {"a script by id", reals, 100000, 100002, -7},
        {"a builtin by id", reals, recorder, 100002, 14},
        {"a callee that exits", reals, 100003, 100002, 0},
        {"a callee that faults", reals, 100004, 100002, nan},
        {"a string in a local", real(Asm(), 3, 100000).PushS(0).Conv(S, V).PopVar(-7, 100001),
         100000, 100002, nan},
        {"a run pushing the last argument into the call", reals, 100001, 100002, -1},
        {"the same into a script calling itself past the depth bound", reals, 100001, 100001, nan},
        {"a call of more arguments than the stack holds", reals, 100000, 100002, nan, false},
    };
    for (const Case& c : cases) {
        // As chosen, each pair without running the call after it, and the
        // plain pushes.
        Outcome seen[3];
        for (int mode = 0; mode < 3; ++mode) {
            Asm diff;  // a - b
            diff.PushVar(-13, 0).PushI(0).Conv(I, V).Op(OP_ADD, V, V).PushVar(-13, 1).Op(OP_SUB, V, V).Ret(V);
            Asm pass;  // calls with (b - 1, b, a): the pair, then the run into the call
            pass.PushVar(-13, 0).PushVar(-13, 1).PushVar(-13, 1).PushI(1).Op(OP_SUB, I, V).Call(c.callee, 3).Ret(V);
            Asm three;  // (a - b) * 4 + c
            three.PushVar(-13, 0).PushI(0).Conv(I, V).Op(OP_ADD, V, V).PushVar(-13, 1).Op(OP_SUB, V, V);
            three.PushI(4).Conv(I, V).Op(OP_MUL, V, V).PushVar(-13, 2).Op(OP_ADD, V, V).Ret(V);
            Asm exits;
            exits.PushI(1).Conv(I, V).Popz(V).Exit();
            Asm faults;
            faults.PushD(1).Conv(D, V).PushD(0).Conv(D, V).Op(OP_REM, V, V).Ret(V);
            Scripts scripts(
                {{"scr_diff", diff}, {"scr_pass", pass}, {"scr_three", three}, {"scr_exits", exits}, {"scr_faults", faults}});
            Asm main = c.set;
            if (c.constant) main.PushD(1).Conv(D, V);
            main.PushVar(-7, 100001).PushVar(-7, 100000);
            main.Call(c.call, 3).Ret(V);
            Program p(main);
            p.code.m_locals = 2;
            int intoCall = 0;
            const auto choose = [&](VMBuffer* b) {
                b->BuildIndex();
                for (int32_t n = 0; n < b->instructionCount; ++n) {
                    VMDecoded& d = b->decoded[n];
                    if (d.handler == &VM_PushLocalPairIntoCall) {
                        ++intoCall;
                        if (mode) d.handler = mode == 1 ? &VM_PushLocalPair : &VM_LocalPushFast;
                    } else if (d.handler == &VM_PushArgumentPairIntoCall) {
                        ++intoCall;
                        if (mode) d.handler = mode == 1 ? &VM_PushArgumentPair : &VM_ArgumentPushFast;
                    }
                }
            };
            choose(p.code.m_bytecode);
            choose(Script_Get(1)->m_code->m_bytecode);
            // The main code's pair, and scr_pass's before its run.
            EXPECT_EQ(2, intoCall) << c.what;
            // The first runs past the depth bound grow the stack and the call
            // records, which the runs after them find in place.
            if (c.callee == 100001) RunTwice(p);
            seen[mode] = RunTwice(p);
        }
        ExpectAlike(seen[0], seen[1], c.what);
        ExpectAlike(seen[0], seen[2], c.what);
        const std::string said = seen[0].error + (seen[0].reports.empty() ? "" : seen[0].reports.back());
        if (std::isnan(c.want)) {
            EXPECT_NE("", said) << c.what;
        } else {
            EXPECT_EQ("", said) << c.what;
            EXPECT_EQ(c.want, seen[0].value) << c.what;
        }
        if (c.callee == 100001) {
            EXPECT_NE(std::string::npos, seen[0].error.find("nested too deeply")) << seen[0].error;
        }
    }
    VM_SetGameStrings({});
}

// A push of a local or an argument straight before an instruction that
// makes a call runs that instruction itself; every kind of call, every kind
// of value pushed and every way a callee ends gives what the plain push
// gives, and so does a push that meets the end of the stack's room.
TEST_F(VMCalls, APushRunsTheCallAfterItAsTheLoopWould)
{
    VM_SetGameStrings({"text"});
    const int32_t recorder = RecorderId();
    struct Case {
        const char* what;
        Asm set;         // sets local 0
        int32_t call;    // called with local 0
        int32_t callee;  // scr_pass's call of its argument
        double want;     // NaN: an error
        int32_t pads = 0;  // values pushed under the argument
    };
    const auto real = [](double d) { return Asm().PushD(d).Conv(D, V).PopVar(-7, 100000); };
    const double nan = std::nan("");
    const std::vector<Case> cases = {
        {"a script by id", real(5), 100000, 100002, 6},
        {"a builtin by id", real(5), recorder, 100002, 5},
        {"an argument into a builtin", real(5), 100000, recorder, 5},
        {"a callee that exits", real(5), 100003, 100002, 0},
        {"a callee that faults", real(5), 100004, 100002, nan},
        {"a string in the local", Asm().PushS(0).Conv(S, V).PopVar(-7, 100000), 100000, 100002, nan},
        {"an unset local", Asm(), 100000, 100002, nan},
        {"a script calling itself past the depth bound", real(5), 100000, 100000, nan},
        {"a push at the end of the stack's room", real(5), 100000, 100002, 6, 2020},
    };
    for (const Case& c : cases) {
        for (int32_t pads = c.pads; pads <= c.pads + (c.pads ? 40 : 0); ++pads) {
            // As chosen, and the plain pushes.
            Outcome seen[2];
            for (int mode = 0; mode < 2; ++mode) {
                Asm pass;  // calls the callee with its argument
                pass.PushVar(-13, 0).Call(c.callee, 1).Ret(V);
                Asm plus;  // a + 1
                plus.PushVar(-13, 0).PushI(1).Conv(I, V).Op(OP_ADD, V, V).Ret(V);
                Asm exits;
                exits.PushI(1).Conv(I, V).Popz(V).Exit();
                Asm faults;
                faults.PushD(1).Conv(D, V).PushD(0).Conv(D, V).Op(OP_REM, V, V).Ret(V);
                Scripts scripts({{"scr_pass", pass}, {"scr_dummy", Asm().PushI(0).Conv(I, V).Ret(V)},
                                 {"scr_plus", plus}, {"scr_exits", exits}, {"scr_faults", faults}});
                Asm main = c.set;
                for (int32_t i = 0; i < pads; ++i) main.PushD(i).Conv(D, V);
                main.PushVar(-7, 100000).Call(c.call, 1).Ret(V);
                Program p(main);
                p.code.m_locals = 1;
                int intoCall = Shaped(p.code.m_bytecode, {{&VM_LocalPushIntoCall, &VM_LocalPushFast}}, mode == 1);
                intoCall += Shaped(Script_Get(0)->m_code->m_bytecode,
                                   {{&VM_ArgumentPushIntoCall, &VM_ArgumentPushFast}}, mode == 1);
                // The main code's push, and scr_pass's.
                EXPECT_EQ(2, intoCall) << c.what;
                // The first runs past the depth bound grow the stack and the
                // call records, which the runs after them find in place.
                if (c.callee == 100000) RunTwice(p);
                seen[mode] = RunTwice(p);
            }
            const std::string what = std::string(c.what) + ", " + std::to_string(pads) + " values under it";
            ExpectAlike(seen[0], seen[1], what);
            ExpectAnswer(seen[0], c.want, what);
        }
    }
    VM_SetGameStrings({});
}

// A constant pushed as a value straight before a call, or before the pushes
// that make one (f(a, b, 1)), runs the call from its own step; every case
// gives what the plain push and the loop's turn give, at the edge of the
// stack's room too.
TEST_F(VMCalls, AConstantPushedBeforeACallRunsItAsTheLoopWould)
{
    const int32_t recorder = RecorderId();
    struct Case {
        const char* what;
        int32_t callee;    // called with the constant and locals 0 and 1
        int32_t locals;    // 0, 1 or 2 locals pushed after the constant
        double want;       // NaN: an error
        int32_t pads = 0;  // values pushed under the arguments
    };
    const double nan = std::nan("");
    // scr_sum3 (100000) adds its three arguments, scr_last (100001) returns
    // its third (undefined when fewer are passed), scr_exits (100002) exits,
    // scr_faults (100003) divides by zero, scr_deep (100004) calls itself
    // with a constant without end.
    const std::vector<Case> cases = {
        {"a script by id", 100000, 2, 4 + 5 + 7},
        {"a builtin by id", recorder, 2, 4 + 5 + 7},
        {"before one local's push", 100000, 1, nan},
        {"before one local's push into a builtin", recorder, 1, 4 + 5},
        {"alone before the call", recorder, 0, 4},
        {"an argument the call does not pass", 100001, 1, nan},
        {"three arguments to a callee reading the third", 100001, 2, 4},
        {"a callee that exits", 100002, 2, 0},
        {"a callee that faults", 100003, 2, nan},
        {"a script calling itself past the depth bound", 100004, 0, nan},
        {"a constant at the end of the stack's room", 100000, 2, 4 + 5 + 7, 2020},
    };
    struct Form {
        const char* what;
        Asm constant;
        VMHandler shaped, plain;
    };
    const std::vector<Form> forms = {
        {"immediate", Asm().PushI(4).Conv(I, V), &VM_PushImmediateAsValueIntoCall, &VM_PushImmediateAsValue},
        {"int", Asm().PushInt(4).Conv(I, V), &VM_PushIntAsValueIntoCall, &VM_PushIntAsValue},
        {"double", Asm().PushD(4).Conv(D, V), &VM_PushRealAsValueIntoCall, &VM_PushRealAsValue},
    };
    for (const Form& f : forms) {
        for (const Case& c : cases) {
            for (int32_t pads = c.pads; pads <= c.pads + (c.pads ? 40 : 0); ++pads) {
                Outcome seen[2];
                for (int mode = 0; mode < 2; ++mode) {
                    Asm sum3;
                    sum3.PushVar(-13, 0).PushVar(-13, 1).Op(OP_ADD, V, V).PushVar(-13, 2).Op(OP_ADD, V, V).Ret(V);
                    Asm last;
                    last.PushVar(-13, 2).Ret(V);
                    Asm exits;
                    exits.PushI(1).Conv(I, V).Popz(V).Exit();
                    Asm faults;
                    faults.PushD(1).Conv(D, V).PushD(0).Conv(D, V).Op(OP_REM, V, V).Ret(V);
                    Asm deep;
                    deep.PushI(1).Conv(I, V).Call(100004, 1).Ret(V);
                    Scripts scripts({{"scr_sum3", sum3}, {"scr_last", last}, {"scr_exits", exits},
                                     {"scr_faults", faults}, {"scr_deep", deep}});
                    Asm main;
                    main.PushD(5).Conv(D, V).PopVar(-7, 100000).PushD(7).Conv(D, V).PopVar(-7, 100001);
                    for (int32_t i = 0; i < pads; ++i) main.PushD(i).Conv(D, V);
                    main.words.insert(main.words.end(), f.constant.words.begin(), f.constant.words.end());
                    if (c.locals >= 1) main.PushVar(-7, 100000);
                    if (c.locals >= 2) main.PushVar(-7, 100001);
                    main.Call(c.callee, uint16_t(c.callee == 100004 ? 1 : 1 + c.locals)).Ret(V);
                    Program p(main);
                    p.code.m_locals = 2;
                    int shaped = Shaped(p.code.m_bytecode, {{f.shaped, f.plain}}, mode == 1);
                    shaped += Shaped(Script_Get(4)->m_code->m_bytecode,
                                     {{&VM_PushImmediateAsValueIntoCall, &VM_PushImmediateAsValue}}, mode == 1);
                    // The main code's constant, and scr_deep's.
                    EXPECT_EQ(2, shaped) << f.what << ", " << c.what;
                    if (c.callee == 100004) RunTwice(p);
                    seen[mode] = RunTwice(p);
                }
                const std::string what =
                    std::string(f.what) + ", " + c.what + ", " + std::to_string(pads) + " values under it";
                ExpectAlike(seen[0], seen[1], what);
                ExpectAnswer(seen[0], c.want, what);
            }
        }
    }
}

namespace {

int32_t ProvenHandlers(VMBuffer* b)
{
    b->BuildIndex();
    int32_t n = 0;
    for (int32_t i = 0; i < b->instructionCount; ++i) n += b->decoded[i].handler == &VM_CallScriptByIdProven;
    return n;
}

} // namespace

// Calls whose arguments the load-time check proved run without looking at
// them again and give what the checked calls give, through deep recursion
// and the stack growth it brings.
TEST_F(VMCalls, ProvedCallsGiveWhatCheckedCallsGive)
{
    Asm fib;  // scr_fib(n) = n < 2 ? n : fib(n - 1) + fib(n - 2), its constants converted reals
    fib.PushVar(-13, 0).PushD(2).Conv(D, V).Set(1, V, V).BrFalse("rec").PushVar(-13, 0).Ret(V)
        .Label("rec")
        .PushVar(-13, 0).PushD(1).Conv(D, V).Op(OP_SUB, V, V).Call(100000, 1)
        .PushVar(-13, 0).PushI(2).Op(OP_SUB, I, V).Call(100000, 1)
        .Op(OP_ADD, V, V).Ret(V);
    Asm up;  // scr_up(n, k) = n < 2 ? k : k + scr_up(n - 1, k)
    up.PushVar(-13, 0).PushI(2).Set(1, I, V).BrFalse("rec").PushVar(-13, 1).Ret(V)
        .Label("rec")
        .PushVar(-13, 1)
        .PushVar(-13, 1).PushVar(-13, 0).PushI(1).Op(OP_SUB, I, V).Call(100001, 2)
        .Op(OP_ADD, V, V).Ret(V);
    Scripts scripts({{"scr_fib", fib}, {"scr_up", up}});
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(Prove(Script_Get(i)->m_code), i == 0 ? 2 : 1);
        EXPECT_EQ(ProvenHandlers(Script_Get(i)->m_code->m_bytecode), i == 0 ? 2 : 1);
    }
    struct Case {
        int32_t script, n;
        double expected;
    };
    for (const Case& c : {Case{0, 20, 6765}, Case{1, 30000, 3 * 30000}}) {
        Asm main;
        if (c.script == 1) main.PushI(3).Conv(I, V);
        main.PushD(c.n).Conv(D, V).Call(100000 + c.script, uint16_t(c.script + 1)).Ret(V);
        Program p(main);
        EXPECT_EQ(Prove(&p.code), 1);
        // The first run may keep blocks of its own for later runs (the grown
        // stack); a leak shows as blocks left by the second.
        vt::Held first;
        EXPECT_TRUE(p.Run(&first.v)) << c.n;
        const int64_t before = MemoryManager_GetBlockCount();
        vt::Held r;
        EXPECT_TRUE(p.Run(&r.v)) << c.n;
        EXPECT_EQ(c.expected, r.v.val) << c.n;
        EXPECT_EQ(0, ErrorCount()) << LastError();
        EXPECT_LE(MemoryManager_GetBlockCount(), before) << c.n;
    }
}

// What the check proved holds only from the start it checked: a run from
// another start of the same buffer, where the call finds two reals in its
// argument's place, takes the checked call and is stopped with its message.
TEST_F(VMCalls, ProofsOfOneStartAreNotUsedFromAnother)
{
    Asm show;  // scr_show(a) = a
    show.PushVar(-13, 0).Ret(V);
    Scripts scripts({{"scr_show", show}});
    Asm main;
    main.PushD(5).Conv(D, V).Br("call");
    const int32_t other = int32_t(Asm().PushD(5).Conv(D, V).Br("x").Label("x").Build().size());
    main.PushD(1).PushD(2).Label("call").Call(100000, 1).Ret(V);
    Program p(main);
    EXPECT_EQ(Prove(&p.code), 1);
    EXPECT_EQ(ProvenHandlers(p.code.m_bytecode), 1);
    {
        vt::Held r;
        EXPECT_TRUE(p.Run(&r.v));
        EXPECT_EQ(5.0, r.v.val);
        EXPECT_EQ(0, ErrorCount()) << LastError();
    }
    p.code.m_bytecodeOffset = other;
    vt::Held r;
    p.Run(&r.v);
    EXPECT_EQ(ProvenHandlers(p.code.m_bytecode), 0);
    EXPECT_TRUE(Reported("VM stack entry does not match its instruction's type") ||
                LastError().find("VM stack entry does not match its instruction's type") != std::string::npos)
        << LastError();
    // A second check from the other start does not bring the proofs back.
    Prove(&p.code);
    EXPECT_EQ(ProvenHandlers(p.code.m_bytecode), 0);
}

namespace {

// Whether each call of the probe found a locals object in its caller's frame.
std::vector<bool> g_localsSeen;
void ProbeLocals(RValue* result, CInstance*, CInstance*, int32_t, RValue*)
{
    g_localsSeen.push_back(VM_CurrentFrame() && VM_CurrentFrame()->locals);
    RValue_SetReal(result, 0);
}

// A script whose code cannot reach its locals runs without a locals object
// once its code is indexed; one that stores into a local, and every script
// while a debugger is attached, gets one on every call.
TEST_F(VMCalls, OnlyCalleesThatCanReachTheirLocalsGetALocalsObject)
{
    int32_t probe = -1;
    if (!Builtin_FindByName("vm_test_probe_locals", &probe)) {
        Builtin_Register("vm_test_probe_locals", &ProbeLocals, 0, 0);
        Builtin_FindByName("vm_test_probe_locals", &probe);
    }
    struct Case {
        const char* name;
        bool storesLocal;
        bool debugging;
        bool lastCallHasLocals;
    };
    const Case cases[] = {
        {"no local access", false, false, false},
        {"a store into a local", true, false, true},
        {"no local access, under a debugger", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Asm callee;
        callee.Call(probe, 0).Popz(V);
        if (c.storesLocal) callee.PushD(1).Conv(D, V).PopVar(-7, 100000);
        callee.PushD(2).Conv(D, V).Ret(V);
        Scripts scripts({{"scr_probe", callee}});
        Asm main;
        for (int k = 0; k < 3; ++k) main.Call(FUNCTION_ID_SCRIPT_BASE, 0).Popz(V);
        main.PushD(7).Conv(D, V).Ret(V);
        Program p(main);
        g_localsSeen.clear();
        const bool wasDebugging = VM_Debugging();
        VM_SetDebugging(c.debugging);
        vt::Held r;
        const bool ran = p.Run(&r.v);
        VM_SetDebugging(wasDebugging);
        ASSERT_TRUE(ran) << LastError();
        EXPECT_EQ(r.v.val, 7);
        ASSERT_EQ(g_localsSeen.size(), 3u);
        EXPECT_EQ(g_localsSeen.back(), c.lastCallHasLocals);
        EXPECT_EQ(LastError(), "");
    }
}

// Decoded instructions running a form that takes its stack operands as
// proved.
int32_t ProvenSteps(VMBuffer* b)
{
    b->BuildIndex();
    int32_t n = 0;
    for (int32_t i = 0; i < b->instructionCount; ++i) {
        const VMHandler h = b->decoded[i].handler;
        n += h == &VM_CallScriptByIdProven || h == &VM_AddProvenValues || h == &VM_SubProvenValues ||
             h == &VM_ReturnProvenSum || h == &VM_ReturnProvenDifference || h == &VM_ReturnProven;
    }
    return n;
}

} // namespace

// Value operators and value returns whose entries the check proved skip
// the entries' tags. Whatever the values (reals, strings, a string and a
// real), each gives what the checked forms give: result, reports, error
// text and memory held afterwards.
TEST_F(VMCalls, ProvedOperatorsAndReturnsActAsCheckedOnes)
{
    VM_SetGameStrings({"ab", "cd"});
    // The callee works on what scr_same gives back, so no fused run takes
    // its operands from the arguments.
    const auto same = [](Asm& a, int16_t argument) { a.PushVar(-13, argument).Call(100000, 1); };
    struct Shape {
        const char* what;
        void (*body)(Asm&, void (*)(Asm&, int16_t));
        int32_t proven;  // proved forms in the callee
    };
    const Shape shapes[] = {
        {"a sum returned", [](Asm& a, void (*f)(Asm&, int16_t)) { f(a, 0); f(a, 1); a.Op(OP_ADD, V, V).Ret(V); }, 4},
        {"a difference returned", [](Asm& a, void (*f)(Asm&, int16_t)) { f(a, 0); f(a, 1); a.Op(OP_SUB, V, V).Ret(V); }, 4},
        {"a sum kept in a local, then returned", [](Asm& a, void (*f)(Asm&, int16_t)) {
             f(a, 0); f(a, 1); a.Op(OP_ADD, V, V).PopVar(-7, 100000).PushLocal(100000).Ret(V);
         }, 4},
    };
    struct Values {
        const char* what;
        Asm push;
    };
    const Values values[] = {
        {"two reals", Asm().PushD(2).Conv(D, V).PushD(10).Conv(D, V)},
        {"two strings", Asm().PushS(0).Conv(S, V).PushS(1).Conv(S, V)},
        {"a string and a real", Asm().PushS(0).Conv(S, V).PushD(10).Conv(D, V)},
    };
    for (const Shape& shape : shapes) {
        for (const Values& v : values) {
            const std::string what = std::string(shape.what) + ", " + v.what;
            Outcome seen[2];
            for (int proved = 0; proved < 2; ++proved) {
                Asm callee;
                shape.body(callee, same);
                Scripts scripts({{"scr_same", Asm().PushVar(-13, 0).Ret(V)}, {"scr_op", callee}});
                Asm main = v.push;
                main.Call(100001, 2).Ret(V);
                Program p(main);
                if (proved) {
                    Prove(Script_Get(1)->m_code);
                    Prove(&p.code);
                }
                EXPECT_EQ(ProvenSteps(Script_Get(1)->m_code->m_bytecode), proved ? shape.proven : 0) << what;
                seen[proved] = RunTwice(p);
            }
            ExpectAlike(seen[0], seen[1], what);
            // The last argument pushed is argument 0.
            if (std::string(v.what) == "two reals") {
                EXPECT_EQ(std::string(shape.what).find("difference") != std::string::npos ? 8.0 : 12.0, seen[1].value)
                    << what;
            }
            if (std::string(v.what) == "two strings" && std::string(shape.what).find("sum") != std::string::npos) {
                EXPECT_EQ("cdab", seen[1].text) << what;
            }
        }
    }
    VM_SetGameStrings({});
}

// The check proves an operator's or a return's entries only where every
// path leaves values there.
TEST_F(VMCalls, OperatorsAndReturnsAreProvedOnlyOverValues)
{
    struct Case {
        const char* what;
        void (*code)(Asm&);
        size_t proved;  // add.v.v and ret.v proved
    };
    const Case cases[] = {
        {"two values", [](Asm& a) { a.PushD(1).Conv(D, V).PushD(2).Conv(D, V); }, 2},
        {"a value over two reals' bytes", [](Asm& a) { a.PushD(0).PushD(7).PushD(2).Conv(D, V); }, 1},
        {"a join of a value and two reals' bytes", [](Asm& a) {
             a.PushI(1).BrTrue("other").PushD(1).Conv(D, V).Br("join");
             a.Label("other").PushD(0).PushD(7).Label("join").PushD(2).Conv(D, V);
         }, 1},
        {"a value and its copy", [](Asm& a) { a.PushD(1).Conv(D, V).Dup(V, 0); }, 1},
    };
    for (const Case& c : cases) {
        Asm a;
        c.code(a);
        a.Op(OP_ADD, V, V).Ret(V);
        const std::vector<uint8_t> code = a.Build();
        VMVerifyFault fault;
        VMVerifyProofs proofs;
        ASSERT_TRUE(VM_Verify(code.data(), int32_t(code.size()), 0, VMVerifyTables{}, &fault, &proofs))
            << c.what << ": " << fault.reason;
        EXPECT_EQ(c.proved, proofs.valueOperandSteps.size()) << c.what;
    }
    // A ret.v of two reals' bytes is not proved.
    const std::vector<uint8_t> raw = Asm().PushD(0).PushD(7).Ret(V).Build();
    VMVerifyFault fault;
    VMVerifyProofs proofs;
    ASSERT_TRUE(VM_Verify(raw.data(), int32_t(raw.size()), 0, VMVerifyTables{}, &fault, &proofs)) << fault.reason;
    EXPECT_TRUE(proofs.valueOperandSteps.empty());
}

// Operators proved from one start of a buffer are checked again when it
// runs from another, where the entries are two reals pushed as raw bytes
// that would read as real values: the run is stopped with the checked
// form's message instead of adding them.
TEST_F(VMCalls, ProvedOperatorsAreCheckedFromAnotherStart)
{
    for (const uint32_t opcode : {uint32_t(OP_ADD), uint32_t(OP_SUB)}) {
        Asm main;
        main.PushD(5).Conv(D, V).PushD(6).Conv(D, V).Br("op");
        const int32_t other = int32_t(Asm().PushD(5).Conv(D, V).PushD(6).Conv(D, V).Br("x").Label("x").Build().size());
        // Each pair reads as the value {7.0, flags 0, kind real}.
        main.PushD(0).PushD(7).PushD(0).PushD(7).Label("op").Op(opcode, V, V).Ret(V);
        Program p(main);
        Prove(&p.code);
        EXPECT_EQ(ProvenSteps(p.code.m_bytecode), 2) << opcode;
        {
            vt::Held r;
            EXPECT_TRUE(p.Run(&r.v));
            EXPECT_EQ(opcode == OP_ADD ? 11.0 : -1.0, r.v.val);
        }
        p.code.m_bytecodeOffset = other;
        ClearReports();
        vt::Held r;
        p.Run(&r.v);
        EXPECT_EQ(ProvenSteps(p.code.m_bytecode), 0) << opcode;
        EXPECT_TRUE(Reported("VM stack entry does not match its instruction's type") ||
                    LastError().find("VM stack entry does not match its instruction's type") != std::string::npos)
            << opcode << ": " << LastError();
        EXPECT_FALSE(RValue_Kind(&r.v) == VALUE_REAL && (r.v.val == 14.0 || r.v.val == 0.0)) << opcode;
    }
}

// A returned call's locals object is kept for the next call: the next one
// must find every local unset again, whichever script it runs.
TEST_F(VMCalls, ALocalsObjectComesBackEmptyToTheNextCall)
{
    Asm keep;  // local1 = argument0; return local1
    keep.PushVar(-13, 0).PopVar(-7, 100001).PushLocal(100001).Ret(V);
    Asm read;  // return local1, never set here
    read.PushLocal(100001).Ret(V);
    Scripts scripts({{"scr_keep", keep}, {"scr_read", read}});
    Asm main;
    main.PushD(4).Conv(D, V).Call(100000, 1).Popz(V).Call(100001, 0).Ret(V);
    Program p(main);
    vt::Held r;
    p.Run(&r.v);
    EXPECT_NE(std::string::npos, LastError().find("not set before reading it")) << LastError();
    EXPECT_NE(4.0, r.v.val);
}

// A call remembers what it found for its script; code bound to the script
// after a call must run on the next one, whether the old code or buffer was
// freed (a new one may then lie at the same address) or kept alive.
TEST_F(VMCalls, CodeBoundAgainAfterACallRunsOnTheNextCall)
{
    auto returning = [](double value) {
        Asm a;
        a.PushD(value).Conv(D, V).Ret(V);
        return a.Build();
    };
    Scripts scripts({{"scr_value", Asm().PushD(1).Conv(D, V).Ret(V)}});
    std::vector<std::vector<uint8_t>> bytes;
    for (double value : {2.0, 3.0, 4.0, 5.0}) bytes.push_back(returning(value));
    Asm main;
    main.Call(100000, 0).Ret(V);
    Program p(main);
    auto callGives = [&](double want, const char* what) {
        vt::Held r;
        EXPECT_TRUE(p.Run(&r.v)) << what;
        EXPECT_EQ(want, r.v.val) << what;
    };
    CScript* script = Script_Get(0);
    callGives(1, "first binding");

    // A new buffer in place of a freed one.
    delete script->m_code->m_bytecode;
    script->m_code->m_bytecode = new VMBuffer(bytes[0].data(), int32_t(bytes[0].size()));
    callGives(2, "buffer freed and replaced");

    // A new code object in place of a freed one.
    delete script->m_code;
    script->m_code = new CCode(-1, false);
    script->m_code->m_bytecode = new VMBuffer(bytes[1].data(), int32_t(bytes[1].size()));
    callGives(3, "code freed and replaced");

    // Another live code object, then the first one again: nothing is freed,
    // and the binding says so.
    CCode* const first = script->m_code;
    CCode other(-1, false);
    other.m_bytecode = new VMBuffer(bytes[2].data(), int32_t(bytes[2].size()));
    script->m_code = &other;
    VM_CodeBound();
    callGives(4, "other live code");
    script->m_code = first;
    VM_CodeBound();
    callGives(3, "first code again");

    // Another live buffer in the same code object.
    VMBuffer* const kept = first->m_bytecode;
    VMBuffer replaced(bytes[3].data(), int32_t(bytes[3].size()));
    first->m_bytecode = &replaced;
    VM_CodeBound();
    callGives(5, "other live buffer");
    first->m_bytecode = kept;
    VM_CodeBound();
    callGives(3, "first buffer again");
    EXPECT_EQ(0, ErrorCount()) << LastError();
}

namespace {

CCode* g_boundNext = nullptr;  // swapped with the first script's code

void BindNextCode(RValue* result, CInstance*, CInstance*, int32_t, RValue*)
{
    std::swap(Script_Get(0)->m_code, g_boundNext);
    VM_CodeBound();
    RValue_SetReal(result, 0);
}

} // namespace

// Code bound to a script while it runs: the next call of it runs the new
// code, and the call already running goes on in the code it started with,
// whether the frame itself or an open call record was in that code when
// the new code was found.
TEST_F(VMCalls, CodeBoundAgainWhileTheScriptRunsLeavesTheRunningCallInItsCode)
{
    int32_t bind = -1;
    if (!Builtin_FindByName("vm_test_bind_next", &bind)) {
        Builtin_Register("vm_test_bind_next", &BindNextCode, 0, 0);
        Builtin_FindByName("vm_test_bind_next", &bind);
    }
    const std::vector<uint8_t> fresh = Asm().PushD(100).Conv(D, V).Ret(V).Build();
    struct Case {
        const char* what;
        Asm first;  // scr_first, called as 100000
        Asm second;
    };
    std::vector<Case> cases(2);
    cases[0].what = "bound and called again by the running script";
    cases[0].first.Call(bind, 0).Popz(V).Call(100000, 0).PushD(7).Conv(D, V).Op(OP_ADD, V, V).Ret(V);
    cases[0].second.PushD(0).Conv(D, V).Ret(V);
    cases[1].what = "bound and called again by a script it called";
    cases[1].first.Call(100001, 0).PushD(7).Conv(D, V).Op(OP_ADD, V, V).Ret(V);
    cases[1].second.Call(bind, 0).Popz(V).Call(100000, 0).Ret(V);
    for (Case& c : cases) {
        Scripts scripts({{"scr_first", c.first}, {"scr_second", c.second}});
        // Decoded as after earlier runs, so the calls take their common path.
        for (int32_t i = 0; i < 2; ++i) Script_Get(i)->m_code->m_bytecode->BuildIndex();
        g_boundNext = new CCode(-1, false);
        g_boundNext->m_bytecode = new VMBuffer(fresh.data(), int32_t(fresh.size()));
        g_boundNext->m_bytecode->BuildIndex();
        // The running call gives 100 + 7, the next one 100.
        Asm main;
        main.Call(100000, 0).Call(100000, 0).Op(OP_ADD, V, V).Ret(V);
        Program p(main);
        vt::Held r;
        EXPECT_TRUE(p.Run(&r.v)) << c.what << ": " << LastError();
        EXPECT_EQ(207.0, r.v.val) << c.what;
        delete g_boundNext;
        g_boundNext = nullptr;
    }
    EXPECT_EQ(0, ErrorCount()) << LastError();
}

// Script calls of none to six arguments, reals, strings or both, whose
// callee returns its last argument, returns the sum of the first two, stops
// on a fault or exits with entries left on its stack. Checked and proved
// forms give the same: the result in place of the arguments, the caller's
// own arguments current again after the call, and every block the call
// held released (a second run leaves only what a fault's message keeps).
TEST_F(VMCalls, CallsOfAnyArgumentCountAndKindReturnUnwindAndRelease)
{
    const std::string texts[2] = {std::string(300, 'a'), std::string(400, 'b')};
    VM_SetGameStrings({texts[0], texts[1]});
    const int32_t argcId = ArgumentCountId();
    enum End { kArgument, kSum, kFault, kExit };
    enum Kinds { kReals, kStrings, kMixed };
    const char* endNames[] = {"returns its last argument", "returns a sum", "faults", "exits"};
    const char* kindNames[] = {"reals", "strings", "reals and strings"};
    const auto fault = [](Asm& a) { a.PushD(1).Conv(D, V).PushD(0).Conv(D, V).Op(OP_REM, V, V).Ret(V); };
    // The blocks a run stopped by a fault keeps (its message).
    int64_t faultBlocks = 0;
    {
        Asm main;
        fault(main);
        Program p(main);
        for (int run = 0; run < 2; ++run) {
            Error_ResetState();
            const int64_t before = MemoryManager_GetBlockCount();
            {
                vt::Held r;
                EXPECT_FALSE(p.Run(&r.v));
            }
            faultBlocks = MemoryManager_GetBlockCount() - before;
        }
    }
    for (int32_t argc = 0; argc <= 6; ++argc) {
        for (Kinds kinds : {kReals, kStrings, kMixed}) {
            for (End end : {kArgument, kSum, kFault, kExit}) {
                if ((end == kArgument && argc == 0) || (end == kSum && argc < 2)) continue;
                const std::string what = std::to_string(argc) + " arguments, " + kindNames[kinds] + ", " + endNames[end];
                // Argument i is the real 10 (i + 1) or game string i % 2.
                const auto isString = [&](int32_t i) { return kinds == kStrings || (kinds == kMixed && i % 2 == 1); };
                Asm callee;
                switch (end) {
                case kArgument: callee.PushVar(-13, int16_t(argc - 1)).Ret(V); break;
                case kSum: callee.PushVar(-13, 0).PushVar(-13, 1).Op(OP_ADD, V, V).Ret(V); break;
                case kFault:
                    callee.PushS(1).Conv(S, V);
                    fault(callee);
                    break;
                case kExit: callee.PushS(0).Conv(S, V).PushI(4).Exit(); break;
                }
                const bool textResult = (end == kArgument && isString(argc - 1)) || (end == kSum && kinds == kStrings);
                Asm main;
                for (int32_t i = argc - 1; i >= 0; --i) {
                    if (isString(i)) main.PushS(i % 2).Conv(S, V);
                    else main.PushD(10.0 * (i + 1)).Conv(D, V);
                }
                main.Call(100000, uint16_t(argc));
                // A real result plus the caller's argument count and its
                // third argument, both read after the call.
                if (!textResult) main.Call(argcId, 0).Op(OP_ADD, V, V).PushVar(-13, 2).Op(OP_ADD, V, V);
                main.Ret(V);

                Outcome seen[2];
                for (int proved = 0; proved < 2; ++proved) {
                    Scripts scripts({{"scr_callee", callee}}, 0);
                    Program p(main);
                    if (proved) {
                        Prove(Script_Get(0)->m_code);
                        Prove(&p.code);
                    }
                    RValue args[3] = {vt::Real(100), vt::Real(200), vt::Real(300)};
                    seen[proved] = RunTwice(p, 3, args);
                }
                for (const Outcome& o : seen) {
                    EXPECT_EQ(o.ran ? 0 : faultBlocks, o.blocks) << what;
                    switch (end) {
                    case kArgument:
                        if (textResult) EXPECT_EQ(texts[(argc - 1) % 2], o.text) << what;
                        else EXPECT_EQ(10.0 * argc + 3 + 300, o.value) << what;
                        break;
                    case kSum:
                        if (kinds == kStrings) {
                            EXPECT_EQ(texts[0] + texts[1], o.text) << what;
                        }
                        if (kinds == kReals) {
                            EXPECT_EQ(10.0 + 20.0 + 3 + 300, o.value) << what;
                        }
                        break;
                    case kFault:
                        EXPECT_FALSE(o.ran) << what;
                        EXPECT_NE(std::string::npos, o.error.find("Divide by zero")) << what << ": " << o.error;
                        break;
                    case kExit: EXPECT_EQ(0.0 + 3 + 300, o.value) << what; break;
                    }
                }
                EXPECT_EQ(seen[1].ran, seen[0].ran) << what;
                EXPECT_EQ(seen[1].value, seen[0].value) << what;
                EXPECT_EQ(seen[1].text, seen[0].text) << what;
                EXPECT_EQ(seen[1].error, seen[0].error) << what;
            }
        }
    }
    VM_SetGameStrings({});
}

// With the trace switch on, every script call is printed, also the calls
// that would otherwise take the common path (the script's view made by an
// earlier run); switched off, the same program prints none.
TEST_F(VMCalls, TracedRunsPrintEveryScriptCall)
{
    Asm fib;  // scr_fib(n) = n < 2 ? n : fib(n - 1) + fib(n - 2)
    fib.PushVar(-13, 0).PushI(2).Set(1, I, V).BrFalse("rec").PushVar(-13, 0).Ret(V)
        .Label("rec")
        .PushVar(-13, 0).PushI(1).Op(OP_SUB, I, V).Call(100000, 1)
        .PushVar(-13, 0).PushI(2).Op(OP_SUB, I, V).Call(100000, 1)
        .Op(OP_ADD, V, V).Ret(V);
    Scripts scripts({{"scr_fib", fib}}, 0);
    Asm main;
    main.PushI(5).Conv(I, V).Call(100000, 1).Ret(V);
    Program p(main);

    CTextConsole traced;
    tagIConsole* const savedDebug = Console_Debug();
    const bool savedTrace = Switches_Get().trace;
    Console_SetDebug(&traced);
    const auto calls = [&traced] {
        size_t n = 0;
        for (size_t at = traced.Text().find("script call = scr_fib\n"); at != std::string::npos;
             at = traced.Text().find("script call = scr_fib\n", at + 1))
            ++n;
        return n;
    };
    // fib(5) makes 15 calls of scr_fib.
    for (const bool on : {false, true, false}) {
        Switches_Get().trace = on;
        traced.Clear();
        vt::Held r;
        EXPECT_TRUE(p.Run(&r.v)) << on;
        EXPECT_EQ(5.0, r.v.val) << on;
        EXPECT_EQ(on ? 15u : 0u, calls()) << traced.Text();
        EXPECT_EQ(on, traced.Text().find("script = brl_test\n") != std::string::npos) << traced.Text();
    }
    Switches_Get().trace = savedTrace;
    Console_SetDebug(savedDebug);
    EXPECT_EQ(0, ErrorCount()) << LastError();
}


// A return goes on into its caller's next instruction itself: where that
// instruction ends the caller's code (a call's result dropped, or stored
// into a local), where it returns again, thousands of calls deep, where
// the callee ran off its end, and where it disposes of the callee's locals. Each gives what the loop gives running every
// instruction in turn (under a debugger), for recursion deep enough to pass
// the machine's stack bound of handlers going on into one another.
TEST_F(VMCalls, AReturnGoingOnIntoItsCallerActsAsTheLoop)
{
    enum : int32_t { kFirst = 100000, kDrop, kStore, kSum, kNoReturn, kKeep };
    Asm first, drop, store, sum, noReturn, keep;
    first.PushVar(-13, 0).Ret(V);
    drop.PushVar(-13, 0).Call(kFirst, 1).Popz(V);
    store.PushVar(-13, 0).Call(kFirst, 1).PopVar(-7, 100000);
    // sum(n) = n <= 0 ? 0 : n + sum(n - 1)
    sum.PushVar(-13, 0).PushD(0).Conv(D, V).Set(2, V, V).BrFalse("recurse");
    sum.PushD(0).Conv(D, V).Ret(V);
    sum.Label("recurse").PushVar(-13, 0).PushVar(-13, 0).PushD(1).Conv(D, V).Op(OP_SUB, V, V);
    sum.Call(kSum, 1).Op(OP_ADD, V, V).Ret(V);
    noReturn.PushVar(-13, 0).PopVar(-7, 100000);
    keep.PushVar(-13, 0).PopVar(-7, 100000).PushVar(-7, 100000).Ret(V);
    for (const int32_t depth : {1, 50, 5000}) {
        SCOPED_TRACE(depth);
        Scripts scripts({{"scr_first", first}, {"scr_drop", drop}, {"scr_store", store}, {"scr_sum", sum},
                         {"scr_no_return", noReturn}, {"scr_keep", keep}});
        // drop(3) + store(4) + no_return(5) + sum(depth) + first(6) + keep(7), each
        // call twice (the outermost code's first call takes the checked way).
        Asm main;
        main.PushD(0).Conv(D, V);
        for (int k = 0; k < 2; ++k) {
            main.PushD(3).Conv(D, V).Call(kDrop, 1).Op(OP_ADD, V, V);
            main.PushD(4).Conv(D, V).Call(kStore, 1).Op(OP_ADD, V, V);
            main.PushD(5).Conv(D, V).Call(kNoReturn, 1).Op(OP_ADD, V, V);
            main.PushD(depth).Conv(D, V).Call(kSum, 1).Op(OP_ADD, V, V);
            main.PushD(6).Conv(D, V).Call(kFirst, 1).Op(OP_ADD, V, V);
            main.PushD(7).Conv(D, V).Call(kKeep, 1).Op(OP_ADD, V, V);
        }
        main.Ret(V);
        Program p(main);
        const Outcome seen = RunPlainAndDebugged(p);
        EXPECT_TRUE(seen.ran);
        EXPECT_EQ(2 * (double(depth) * (depth + 1) / 2 + 13), seen.value);
        EXPECT_EQ("", seen.error);
    }
}

// Each shape of return goes on in its caller's next instruction from the
// call's record: into a store of the result, a popz, an operator, a return,
// the end of the caller's code; into another script's code, the outermost
// code and the same script's code (recursion deep enough to grow the
// stack). Every combination gives what the instructions give one at a time
// under a debugger, with the second argument a real and an int64.
TEST_F(VMCalls, AReturnGoesOnInItsCallersNextInstructionFromTheRecord)
{
    enum : int32_t { kArg = 100000, kSum, kDiff, kEnds, kKeep, kSelf, kCallers };
    const int32_t callees[] = {kArg, kSum, kDiff, kEnds, kKeep};
    // The callers, each caller(x) calling the callee with (x, 1) and going
    // on after it another way.
    enum Then { kStore, kDrop, kAdd, kReturn, kEnd, kThens };
    for (const bool int64Second : {false, true}) {
        SCOPED_TRACE(int64Second ? "an int64 second argument" : "a real second argument");
        const auto second = [int64Second](Asm& a) -> Asm& {
            return int64Second ? a.PushL(1).Conv(L, V) : a.PushD(1).Conv(D, V);
        };
        std::vector<std::pair<std::string, Asm>> scripts(kCallers - kArg);
        scripts[kArg - kArg] = {"scr_arg", Asm().PushVar(-13, 0).Ret(V)};
        scripts[kSum - kArg] = {"scr_sum", Asm().PushVar(-13, 0).PushVar(-13, 1).Op(OP_ADD, V, V).Ret(V)};
        scripts[kDiff - kArg] = {"scr_diff", Asm().PushVar(-13, 0).PushVar(-13, 1).Op(OP_SUB, V, V).Ret(V)};
        scripts[kEnds - kArg] = {"scr_ends", Asm().PushVar(-13, 0).PopVar(-7, 100000)};
        scripts[kKeep - kArg] = {"scr_keep",
                                 Asm().PushVar(-13, 0).PopVar(-7, 100000).PushVar(-7, 100000).Ret(V)};
        // self(n) = n <= 0 ? 0 : (r = self(n - 1), r + 1)
        Asm self;
        self.PushVar(-13, 0).PushD(0).Conv(D, V).Set(2, V, V).BrFalse("recurse");
        self.PushD(0).Conv(D, V).Ret(V);
        self.Label("recurse").PushVar(-13, 0).PushD(1).Conv(D, V).Op(OP_SUB, V, V).Call(kSelf, 1);
        self.PopVar(-7, 100000).PushVar(-7, 100000).PushD(1).Conv(D, V).Op(OP_ADD, V, V).Ret(V);
        scripts[kSelf - kArg] = {"scr_self", self};
        // The call of callee c with (x, 1) and what follows it.
        const auto callThen = [&](Asm& a, int32_t c, Then then) {
            if (then == kAdd) a.PushVar(-13, 0);
            second(a).PushVar(-13, 0).Call(c, 2);
            switch (then) {
            case kStore: a.PopVar(-7, 100000).PushVar(-7, 100000).Ret(V); break;
            case kDrop: a.Popz(V).PushD(7).Conv(D, V).Ret(V); break;
            case kAdd: a.Op(OP_ADD, V, V).Ret(V); break;
            case kReturn: a.Ret(V); break;
            default: break;  // the caller's code ends at the call
            }
        };
        std::vector<int32_t> callers;
        for (const int32_t c : callees) {
            for (int then = 0; then < kThens; ++then) {
                Asm a;
                callThen(a, c, Then(then));
                callers.push_back(int32_t(kArg + scripts.size()));
                scripts.push_back({"scr_caller_" + std::to_string(scripts.size()), a});
            }
        }
        // What f(x, 1) gives, and what a caller of it gives.
        const auto f = [](int32_t c, double x) {
            return c == kArg || c == kKeep ? x : c == kSum ? x + 1 : c == kDiff ? x - 1 : 0;
        };
        const auto caller = [&](int32_t c, Then then, double x) {
            return then == kStore || then == kReturn ? f(c, x) : then == kDrop ? 7 : then == kAdd ? x + f(c, x) : 0;
        };
        for (const int32_t depth : {1, 3000}) {
            SCOPED_TRACE(depth);
            Scripts table(scripts);
            // The outermost code calls every caller with x = 5, then makes
            // each call itself (into the outermost code), then self(depth).
            Asm main;
            double want = 0;
            main.PushD(0).Conv(D, V);
            size_t k = 0;
            for (const int32_t c : callees) {
                for (int then = 0; then < kThens; ++then, ++k) {
                    main.PushD(5).Conv(D, V).Call(callers[k], 1).Op(OP_ADD, V, V);
                    want += caller(c, Then(then), 5);
                }
                second(main).PushD(6).Conv(D, V).Call(c, 2).Op(OP_ADD, V, V);
                want += f(c, 6);
            }
            main.PushD(depth).Conv(D, V).Call(kSelf, 1).Op(OP_ADD, V, V).Ret(V);
            want += depth;
            Program p(main);
            const Outcome seen = RunPlainAndDebugged(p);
            EXPECT_TRUE(seen.ran);
            EXPECT_EQ(want, seen.value);
            EXPECT_EQ("", seen.error);
        }
    }
}

}  // namespace VM_Calls_test
