// Strings the VM pushes are released on every way out of a run: a normal
// end, a runtime error, malformed code that reads a string entry as plain
// data, and an error inside a script call. Each program is run twice and the
// second run must leave the memory manager's live block count as it found
// it (the first run fills the stack pool and other lasting caches). The
// texts are longer than the pooled sizes, so each string's text is a
// counted block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Code/VMTestUtil.h"
#include "Code/VM_Strings.h"
#include "Platform/MemoryManager.h"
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

}  // namespace VM_Leaks_test
