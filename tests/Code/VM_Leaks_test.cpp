// Strings the VM pushes are released on every way out of a run: a normal
// end, a runtime error, malformed code that reads a string entry as plain
// data, and an error inside a script call. Each program is run twice and the
// second run must leave the memory manager's live block count as it found
// it (the first run fills the stack pool and other lasting caches). The
// texts are longer than the pooled sizes, so each string's text is a
// counted block.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Code/VMTestUtil.h"
#include "Code/VM_Strings.h"
#include "Platform/MemoryManager.h"
#include "Platform/SharedString.h"
#include "Script/Script_Table.h"

namespace VM_Leaks_test {

using namespace vmasm;
using namespace vmtest;

namespace {

class VMLeaks : public VMTest {
protected:
    void SetUp() override
    {
        VMTest::SetUp();
        VM_SetGameStrings({std::string(300, 'a'), std::string(400, 'b')});
    }
    void TearDown() override
    {
        Script_FreeTable();
        VM_SetGameStrings({});
        VMTest::TearDown();
    }
    // Live blocks left behind by one more run of the program.
    int64_t BlocksLeft(Program& p)
    {
        RValue result;
        RValue_SetUndefined(&result);
        p.Run(&result);
        RValue_Release(&result);
        RValue_SetUndefined(&result);
        const int64_t before = MemoryManager_GetBlockCount();
        p.Run(&result);
        RValue_Release(&result);
        return MemoryManager_GetBlockCount() - before;
    }
};

// A script (index 0, called as 100000) that leaves strings on its stack and
// then reads one as a double.
void InstallFailingScript(std::vector<uint8_t>& bytes)
{
    Asm s;
    s.PushS(0).Conv(S, V).PushS(1).PushD(2).Op(OP_MUL, D, D).Ret(V);
    bytes = s.Build();
    Script_SetNames({"scr_fail"});
    auto* code = new CCode(-1, false);
    code->m_bytecode = new VMBuffer(bytes.data(), int32_t(bytes.size()));
    code->m_name = "scr_fail";
    Script_Get(0)->m_code = code;
}

} // namespace

TEST_F(VMLeaks, EveryWayOutOfARunReleasesTheStringsOnTheStack)
{
    struct Case {
        const char* what;
        Asm code;
        const char* fault;  // reported, or null
    };
    std::vector<Case> cases;
    {  // the fuzzer's reproducer: the string's pointer taken as the left double
        Case c{"push.s, push.d, mul.d.d", {}, "VM stack entry does not match its instruction's type"};
        c.code.PushS(0).PushD(2).Op(OP_MUL, D, D).Ret(V);
        cases.push_back(c);
    }
    {
        Case c{"a string entry tested by a branch", {}, "VM stack entry does not match its instruction's type"};
        c.code.PushS(0).BrTrue("next").Label("next").Exit();
        cases.push_back(c);
    }
    {
        Case c{"strings and a concatenation left at a normal end", {}, nullptr};
        c.code.PushS(0).PushS(1).Conv(S, V).PushS(0).Conv(S, V).Op(OP_ADD, V, V).PushI(1).Conv(I, V).Exit();
        cases.push_back(c);
    }
    {
        Case c{"a repeated string left when the code runs off its end", {}, nullptr};
        c.code.PushS(0).Conv(S, V).PushI(3).Conv(I, V).Op(OP_MUL, V, V).PushS(1).Conv(S, V);
        cases.push_back(c);
    }
    {
        Case c{"a concatenation, then a runtime error", {}, nullptr};
        c.code.PushS(0).Conv(S, V).PushS(1).Conv(S, V).Op(OP_ADD, V, V);
        c.code.PushS(1).Conv(S, V).PushI(1).Conv(I, V).Op(OP_SUB, V, V).Ret(V);
        cases.push_back(c);
    }
    {  // the fuzzer's reproducer: pop.e.i moving the pointer past both entries
        Case c{"a string dropped by the rearranging pop", {}, nullptr};
        c.code.PushS(0).PushI(5).Word(Asm::Make(0x05, E, I, 0x0200)).Exit();
        cases.push_back(c);
    }
    for (Case& c : cases) {
        ClearReports();
        Program p(c.code);
        EXPECT_EQ(0, BlocksLeft(p)) << c.what;
        if (c.fault) {
            EXPECT_TRUE(Reported(c.fault)) << c.what << ": " << LastError();
        }
    }
}

TEST_F(VMLeaks, AnErrorInsideAScriptCallReleasesBothStacks)
{
    std::vector<uint8_t> script;
    InstallFailingScript(script);
    Asm a;
    a.PushS(1).Conv(S, V).PushS(0).Conv(S, V).PushS(1).Conv(S, V).Call(100000, 1).Ret(V);
    Program p(a);
    EXPECT_EQ(0, BlocksLeft(p));
    EXPECT_TRUE(Reported("VM stack entry does not match its instruction's type")) << LastError();
}

// Stack blocks are reused without clearing: a run starts on the words and
// tags an earlier run left. The earlier run here pops a few hundred copies
// of one string and returns it, so the block holds value tags over pointers
// to a string the test still holds. A run that read a word it had not
// pushed would take a reference of it (its count off, or its text freed) or
// take it as its result.
TEST_F(VMLeaks, ARunOnABlockAnEarlierRunLeftFullOfStringsSeesNoneOfThem)
{
    std::vector<uint8_t> script;
    {  // scr_three (called as 100000): returns 3, whatever its argument
        Asm s;
        s.PushI(3).Conv(I, V).Ret(V);
        script = s.Build();
        Script_SetNames({"scr_three"});
        auto* code = new CCode(-1, false);
        code->m_bytecode = new VMBuffer(script.data(), int32_t(script.size()));
        code->m_name = "scr_three";
        Script_Get(0)->m_code = code;
    }
    // One string, copied a few hundred times, the copies popped, the string
    // returned: the test holds it through the next run.
    Asm dirty;
    constexpr int kCopies = 300;
    dirty.PushS(0).Conv(S, V);
    for (int i = 0; i < kCopies; ++i) dirty.Dup(V, 0);
    for (int i = 0; i < kCopies; ++i) dirty.Popz(V);
    dirty.Ret(V);
    Program before(dirty);

    struct Case {
        const char* what;
        Asm code;
        double result;  // NaN: the result stays undefined
    };
    const double kNone = std::numeric_limits<double>::quiet_NaN();
    std::vector<Case> cases;
    {
        Case c{"an exit at once", {}, kNone};
        c.code.Exit();
        cases.push_back(c);
    }
    {
        Case c{"plain data left on top at the end", {}, kNone};
        c.code.PushI(7).PushD(2).Exit();
        cases.push_back(c);
    }
    {
        Case c{"a value returned", {}, 7};
        c.code.PushI(7).Conv(I, V).Ret(V);
        cases.push_back(c);
    }
    {
        Case c{"a script called with its argument at an unaligned place", {}, 3};
        c.code.PushI(5).PushS(0).Conv(S, V).Call(100000, 1).Ret(V);
        cases.push_back(c);
    }
    {
        // The value on top at the end is the result.
        Case c{"a stack grown past the pooled block", {}, 2499};
        for (int i = 0; i < 2500; ++i) c.code.PushI(int16_t(i)).Conv(I, V);
        c.code.Exit();
        cases.push_back(c);
    }
    for (Case& c : cases) {
        Program p(c.code);
        int64_t left = 0;
        for (int round = 0; round < 2; ++round) {
            ClearReports();
            RValue held;
            RValue_SetUndefined(&held);
            before.Run(&held);
            ASSERT_EQ(VALUE_STRING, held.kind) << c.what;
            // The test's reference, and the game string table's own.
            const int32_t count = held.pStr->RefCount();
            ASSERT_EQ(2, count) << c.what;
            const int64_t blocks = MemoryManager_GetBlockCount();
            RValue result;
            RValue_SetUndefined(&result);
            EXPECT_TRUE(p.Run(&result)) << c.what;
            if (std::isnan(c.result)) {
                EXPECT_EQ(VALUE_UNDEFINED, result.kind) << c.what;
            } else {
                EXPECT_EQ(VALUE_REAL, result.kind) << c.what;
                EXPECT_EQ(c.result, result.val) << c.what;
            }
            RValue_Release(&result);
            left = MemoryManager_GetBlockCount() - blocks;
            EXPECT_EQ(count, held.pStr->RefCount()) << c.what;
            RValue_Release(&held);
            EXPECT_TRUE(Reports().empty()) << c.what << ": " << LastError();
        }
        EXPECT_EQ(0, left) << c.what;
    }
}

}  // namespace VM_Leaks_test
