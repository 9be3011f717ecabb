// Builtins that read their arguments in place: a call with the declared
// count hands the handler the stack's own entries; every other call, and a
// replaced handler, takes the copied block. Both must look the same to the
// handler and to the script. A row's direct form answers such a call
// without the handler, or declines it to the handler.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Code/Builtin_Table.h"
#include "Code/CurrentBuiltin.h"
#include "Code/VMTestUtil.h"
#include "Code/VM_Strings.h"
#include "Code/ValueTestUtil.h"
#include "Debug/Profiler.h"
#include "Debug/Trace.h"
#include "Platform/MemoryManager.h"

namespace VM_BuiltinInPlace_test {

using namespace vmasm;
using namespace vmtest;

namespace {

// What the handler saw of its call.
struct Seen {
    int32_t argc = -1;
    std::vector<std::string> arguments;  // each argument's text, "undefined" for an undefined one
    std::string builtin;                 // the current builtin's name
    std::string trace;                   // the innermost trace frame's name
    bool onMachineStack = false;         // the arguments lay in a block beside the handler's frame
};
Seen g_seen;

std::string Describe(const RValue& v)
{
    if (RValue_Kind(&v) == VALUE_UNDEFINED) return "undefined";
    return std::to_string(RValue_Kind(&v)) + ":" + vt::Text(v);
}

// Records its arguments (its declared three, read even when fewer were
// passed) and answers with a string joined from them.
void Record(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    g_seen = Seen{};
    g_seen.argc = argc;
    const int32_t n = argc > 3 ? argc : 3;
    std::string joined;
    for (int32_t i = 0; i < n; ++i) {
        g_seen.arguments.push_back(Describe(args[i]));
        joined += g_seen.arguments.back() + ";";
    }
    g_seen.builtin = CurrentBuiltin_Name();
    g_seen.trace = Trace_Head() && Trace_Head()->name ? Trace_Head()->name : "";
    // A copied block lies a few hundred bytes up the machine stack; the VM's
    // own stack is a heap block.
    char here = 0;
    const intptr_t distance = reinterpret_cast<const char*>(args) - &here;
    g_seen.onMachineStack = distance > -65536 && distance < 65536;
    RValue_SetString(result, joined.c_str());
}

// A row of its own for each test (a replaced handler loses the mark).
int32_t RecordId()
{
    Builtin_Register("vm_test_in_place", &Record, 3, 0);
    Builtin_SetLastArgumentsInPlace();
    return Builtin_GetCount() - 1;
}

class VMBuiltinInPlace : public VMTest {
protected:
    void SetUp() override
    {
        VMTest::SetUp();
        VM_SetGameStrings({std::string(40, 's'), "t"});
        m_id = RecordId();
    }
    // The program's result as text and what the handler saw.
    struct Outcome {
        bool ran;
        std::string result;
        Seen seen;
        int64_t blocks;
    };
    Outcome Run(const Asm& a)
    {
        Program p(a);
        vt::Held r;
        g_seen = Seen{};
        Outcome o;
        o.ran = p.Run(&r.v);
        o.result = Describe(r.v);
        o.seen = g_seen;
        RValue_Release(&r.v);
        RValue_SetUndefined(&r.v);
        // A second run must leave the live block count as it found it.
        const int64_t before = MemoryManager_GetBlockCount();
        vt::Held again;
        p.Run(&again.v);
        RValue_Release(&again.v);
        RValue_SetUndefined(&again.v);
        o.blocks = MemoryManager_GetBlockCount() - before;
        return o;
    }
    int32_t m_id = -1;
};

// A direct form: answers the sum of three reals when the first is above 0
// (a string among them declines), else declines. Counts its answers.
int g_directAnswers = 0;
bool SumWhenPositive(RValue* result, const RValue* args)
{
    if (RValue_Kind(&args[0]) != VALUE_REAL || !(args[0].val > 0)) return false;
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
        if (RValue_Kind(&args[i]) != VALUE_REAL) return false;
        sum += args[i].val;
    }
    ++g_directAnswers;
    RValue_SetReal(result, sum);
    return true;
}

} // namespace

// The same calls with the row read in place and after its handler was
// replaced (which drops the promise): the handler sees the same arguments,
// the same current builtin and trace frame, and the script the same result;
// strings passed are released either way.
TEST_F(VMBuiltinInPlace, InPlaceAndCopiedCallsLookTheSame)
{
    Builtin_Register("vm_test_copied", &Record, 3, 0);
    const int32_t copiedId = Builtin_GetCount() - 1;
    struct Case {
        const char* what;
        void (*call)(Asm& a, int32_t id);
        bool inPlace;  // whether the marked row is given the stack's entries
    };
    const Case cases[] = {
        {"three reals, the declared count",
         [](Asm& a, int32_t id) { a.PushD(3.5).Conv(D, V).PushD(-2).Conv(D, V).PushD(1e9).Conv(D, V).Call(id, 3).Ret(V); },
         true},
        {"strings and an int64 among them",
         [](Asm& a, int32_t id) {
             a.PushS(1).Conv(S, V).PushL(int64_t(1) << 40).Conv(L, V).PushS(0).Conv(S, V).Call(id, 3).Ret(V);
         },
         true},
        {"fewer than declared: the rest read as undefined",
         [](Asm& a, int32_t id) { a.PushS(0).Conv(S, V).Call(id, 1).Ret(V); }, false},
        {"more than declared",
         [](Asm& a, int32_t id) {
             a.PushI(4).Conv(I, V).PushS(1).Conv(S, V).PushI(2).Conv(I, V).PushI(1).Conv(I, V).Call(id, 4).Ret(V);
         },
         false},
        {"an int pushed below the values (entries off a value's alignment)",
         [](Asm& a, int32_t id) {
             a.PushI(9).PushD(1).Conv(D, V).PushD(2).Conv(D, V).PushD(3).Conv(D, V).Call(id, 3).Popz(V).Conv(I, V).Ret(V);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Asm marked, plain;
        c.call(marked, m_id);
        c.call(plain, copiedId);
        const char* builtinBefore = CurrentBuiltin_Name();
        const Outcome in = Run(marked);
        EXPECT_EQ(CurrentBuiltin_Name(), builtinBefore);
        const Outcome copied = Run(plain);
        EXPECT_TRUE(in.ran);
        EXPECT_EQ(in.ran, copied.ran);
        EXPECT_EQ(in.result, copied.result);
        EXPECT_EQ(in.seen.argc, copied.seen.argc);
        EXPECT_EQ(in.seen.arguments, copied.seen.arguments);
        EXPECT_EQ(in.seen.builtin, "vm_test_in_place");
        EXPECT_EQ(copied.seen.builtin, "vm_test_copied");
        EXPECT_EQ(in.seen.trace, "vm_test_in_place");
        EXPECT_EQ(copied.seen.trace, "vm_test_copied");
        EXPECT_TRUE(copied.seen.onMachineStack);
        // Only the aligned calls of the declared count (entries as found
        // when the stack's start is aligned) skip the copy.
        if (!c.inPlace) {
            EXPECT_TRUE(in.seen.onMachineStack);
        }
        EXPECT_EQ(in.blocks, 0);
        EXPECT_EQ(copied.blocks, 0);
    }
    // A call of the declared count with values the VM pushed runs in place.
    {
        Asm a;
        cases[0].call(a, m_id);
        EXPECT_FALSE(Run(a).seen.onMachineStack);
        EXPECT_EQ(g_seen.arguments, (std::vector<std::string>{"0:1000000000", "0:-2", "0:3.50"}));
    }
    // A replaced handler has not promised anything: its calls are copied.
    Builtin_Register("vm_test_replaced", &Record, 3, 0);
    Builtin_SetLastArgumentsInPlace();
    Function_Replace("vm_test_replaced", &Record);
    int32_t replaced = -1;
    ASSERT_TRUE(Builtin_FindByName("vm_test_replaced", &replaced));
    {
        Asm a;
        cases[0].call(a, replaced);
        EXPECT_TRUE(Run(a).seen.onMachineStack);
    }
}

// An entry that is not a value (malformed code) is reported as the copied
// call reports it, and the handler never runs.
TEST_F(VMBuiltinInPlace, AnEntryThatIsNoValueFaultsBeforeTheCall)
{
    Asm a;
    a.PushD(0).Conv(D, V).PushD(1).Conv(D, V).PushI(2).PushD(3).Conv(D, V).Call(m_id, 3).Ret(V);
    Program p(a);
    vt::Held r;
    g_seen = Seen{};
    EXPECT_FALSE(p.Run(&r.v));
    EXPECT_EQ(g_seen.argc, -1);
    EXPECT_TRUE(Reported("VM stack entry does not match its instruction's type")) << LastError();
}

} // namespace VM_BuiltinInPlace_test

namespace VM_BuiltinInPlace_test {

// A row with a direct form: the form answers the calls it takes and the
// handler never runs; a call it declines, a call of another count, an
// unaligned stack, a profiled frame and a replaced handler all reach the
// handler as a plain in-place row's call does. Strings passed are released
// either way.
TEST_F(VMBuiltinInPlace, DirectFormAnswersOrHandsTheCallToTheHandler)
{
    Builtin_Register("vm_test_direct", &Record, 3, 0);
    Builtin_SetLastDirect(&SumWhenPositive);
    const int32_t direct = Builtin_GetCount() - 1;
    const auto three = [](double first, bool string) {
        return [first, string](Asm& a, int32_t id) {
            if (string) a.PushS(0).Conv(S, V);
            else a.PushD(2).Conv(D, V);
            a.PushD(1.5).Conv(D, V).PushD(first).Conv(D, V).Call(id, 3).Ret(V);
        };
    };
    struct Case {
        const char* what;
        std::function<void(Asm&, int32_t)> call;
        bool answered;   // by the direct form
        const char* result;
    };
    const Case cases[] = {
        {"taken", three(4, false), true, "0:7.50"},
        {"declined by its first argument", three(-4, false), false, "1:0:-4;0:1.50;0:2;"},
        {"declined with a string among them", three(4, true), false,
         "1:0:4;0:1.50;1:ssssssssssssssssssssssssssssssssssssssss;"},
        {"fewer than declared", [](Asm& a, int32_t id) { a.PushD(1).Conv(D, V).Call(id, 1).Ret(V); }, false,
         "1:0:1;undefined;undefined;"},
        {"an int below the values (unaligned)",
         [](Asm& a, int32_t id) {
             a.PushI(9).PushD(1).Conv(D, V).PushD(2).Conv(D, V).PushD(3).Conv(D, V).Call(id, 3).Popz(V).Conv(I, V).Ret(V);
         },
         false, "0:9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Asm a;
        c.call(a, direct);
        g_directAnswers = 0;
        const Outcome o = Run(a);
        EXPECT_TRUE(o.ran);
        EXPECT_EQ(o.result, c.result);
        EXPECT_EQ(g_directAnswers, c.answered ? 2 : 0);  // Run runs the program twice
        EXPECT_EQ(o.seen.argc == -1, c.answered);
        if (!c.answered && o.seen.argc != -1) {
            EXPECT_EQ(o.seen.builtin, "vm_test_direct");
            EXPECT_EQ(o.seen.trace, "vm_test_direct");
        }
        EXPECT_EQ(o.blocks, 0);
    }

    // A profiled frame times every builtin call: the handler runs.
    {
        Asm a;
        three(4, false)(a, direct);
        Program p(a);
        g_Profiler.Start(nullptr, 0);
        g_Profiler.Enable(true);
        g_Profiler.FrameStart();
        g_Profiler.BeginStep();
        vt::Held r;
        g_seen = Seen{};
        g_directAnswers = 0;
        EXPECT_TRUE(p.Run(&r.v));
        g_Profiler.EndStep();
        g_Profiler.FrameEnd();
        g_Profiler.Free();
        EXPECT_EQ(g_directAnswers, 0);
        EXPECT_EQ(g_seen.argc, 3);
    }
    // A replaced handler drops the direct form with the promise.
    Function_Replace("vm_test_direct", &Record);
    {
        Asm a;
        three(4, false)(a, direct);
        g_directAnswers = 0;
        const Outcome o = Run(a);
        EXPECT_EQ(g_directAnswers, 0);
        EXPECT_EQ(o.result, "1:0:4;0:1.50;0:2;");
        EXPECT_TRUE(o.seen.onMachineStack);
    }
}

} // namespace VM_BuiltinInPlace_test
