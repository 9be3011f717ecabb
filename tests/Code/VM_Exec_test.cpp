#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "Code/Builtin_Table.h"
#include "Code/GlobalScriptObject.h"
#include "Code/VMTestUtil.h"
#include "Code/VM_Instances.h"
#include "Code/VM_Lister.h"
#include "Code/VM_Strings.h"
#include "Code/ValueTestUtil.h"
#include "Code/ZuObjectBase.h"
#include "Platform/SharedString.h"
#include "Script/Script_Table.h"

namespace VM_Exec_test {

using namespace vmasm;
using namespace vmtest;

namespace {

class VMExec : public VMTest {
protected:
    void SetUp() override
    {
        VMTest::SetUp();
        m_savedGlobal = GlobalScriptObject();
        GlobalScriptObject_Create(16);
    }
    void TearDown() override
    {
        GlobalScriptObject_Set(m_savedGlobal);
        VMTest::TearDown();
    }
    ZuObjectBase* m_savedGlobal = nullptr;
};

double RunReal(Asm& a, RValue* result = nullptr)
{
    Program p(a);
    vt::Held r;
    p.Run(&r.v);
    if (result) RValue_Copy(result, &r.v);
    return r.v.val;
}

} // namespace

// A loop over locals: sum of 1 .. 100 with pop.v.v into locals and a
// conditional branch back.
TEST_F(VMExec, LoopOverLocalsSumsNumbers)
{
    Asm a;
    a.PushI(0).Conv(I, V).PopVar(-7, 100000)   // sum = 0
        .PushI(1).Conv(I, V).PopVar(-7, 100001)  // i = 1
        .Label("loop")
        .PushVar(-7, 100001).PushI(100).Set(2, I, V).BrFalse("done")
        .PushVar(-7, 100000).PushVar(-7, 100001).Op(OP_ADD, V, V).PopVar(-7, 100000)
        .PushVar(-7, 100001).PushI(1).Op(OP_ADD, I, V).PopVar(-7, 100001)
        .Br("loop")
        .Label("done")
        .PushVar(-7, 100000).Ret(V);
    EXPECT_EQ(5050.0, RunReal(a));
    EXPECT_EQ(0, ErrorCount()) << LastError();
}

TEST_F(VMExec, ExitAndFallingOffTheEnd)
{
    {  // exit at the outermost level: the value on top is the result
        Asm a;
        a.PushD(7).Conv(D, V).Exit().PushD(8).Conv(D, V);
        EXPECT_EQ(7.0, RunReal(a));
    }
    {  // dup with bit 15 copies the entry n entries below the top
        Asm a;
        a.PushD(1).Conv(D, V).PushD(2).Conv(D, V).PushD(3).Conv(D, V).Dup(V, 0x8002).Ret(V);
        EXPECT_EQ(1.0, RunReal(a));
    }
    {  // dup of the top two entries, then popz of them
        Asm a;
        a.PushD(4).Conv(D, V).PushD(5).Conv(D, V).Dup(V, 1).Popz(V).Popz(V).Popz(V).Ret(V);
        EXPECT_EQ(4.0, RunReal(a));
    }
    EXPECT_EQ(0, ErrorCount()) << LastError();
}

TEST_F(VMExec, ArrayIndexCheckOfTheBreakWord)
{
    for (int32_t index : {31999, 32000, -1}) {
        ClearReports();
        Asm a;
        a.PushInt(index).Break(-1).Popz(I);
        Program p(a);
        p.Run(nullptr);
        if (index == 31999) {
            EXPECT_EQ(0, ErrorCount());
        } else {
            EXPECT_TRUE(Reported(index < 0 ? "Array index must be positive" : "Array index must be < 32000"));
        }
    }
}

// Malformed programs stop with a runtime error and never touch memory
// outside their stack and code.
TEST_F(VMExec, MalformedProgramsStopWithAnError)
{
    struct Bad {
        const char* label;
        std::vector<uint32_t> words;
        const char* message;
    } cases[] = {
        {"pop from an empty stack", {Asm::Make(OP_ADD, D, D, 0)}, "VM stack underflow"},
        {"operand runs past the end", {Asm::Make(0xC0, D, 0, 0), 1}, "Malformed instruction: the code ends inside it"},
        {"branch outside the code", {0xB6000000u | 0x100u}, "Branch target lies outside the code"},
        {"branch into an operand", {Asm::Make(0xC0, I, 0, 0), 5, 0xB6000000u | 0x7FFFFFu},
         "Branch target lies outside the code"},
        {"data read as a value", {Asm::Make(0x84, E, 0, 1), Asm::Make(0x84, E, 0, 1), Asm::Make(0x84, E, 0, 1),
                                  Asm::Make(0x84, E, 0, 1), Asm::Make(0x9E, V, 0, 0)},
         "VM stack entry does not match its instruction's type"},
        {"popenv without pushenv", {0xBB000000u}, "popenv without a with-block"},
        {"operand flag on a type without operand", {Asm::Make(0xC2, E, 0, 0)},
         "global variable name '<unknown built-in variable>' index (-1) not set before reading it."},
        {"ret of a value that is not one", {Asm::Make(0x84, E, 0, 1), Asm::Make(0x9C, V, 0, 0)},
         "VM stack underflow"},
        // The swap form moves whole entries only: a count that ends inside
        // a value, or runs past the stack, is refused.
        {"swap count inside a value", {Asm::Make(0x84, E, 0, 1), Asm::Make(0x07, I, V, 0), Asm::Make(0x84, E, 0, 2),
                                       Asm::Make(0x45, E, I, 2)},
         "Pop :: unsupported stack rearrangement"},
        {"swap count past the stack", {Asm::Make(0x84, E, 0, 1), Asm::Make(0x84, E, 0, 2), Asm::Make(0x45, E, I, 2)},
         "Pop :: unsupported stack rearrangement"},
        {"swap moving the pointer into a value",
         {Asm::Make(0x84, E, 0, 1), Asm::Make(0x07, I, V, 0), Asm::Make(0x84, E, 0, 2), Asm::Make(0x45, E, I, 0x0204)},
         "Pop :: unsupported stack rearrangement"},
    };
    for (const Bad& c : cases) {
        ClearReports();
        Asm a;
        for (uint32_t w : c.words) a.Word(w);
        Program p(a);
        vt::Held r;
        EXPECT_FALSE(p.Run(&r.v)) << c.label;
        EXPECT_TRUE(Reported(c.message)) << c.label << ": " << LastError();
    }
}

TEST_F(VMExec, ListerPrintsTheProgram)
{
    VM_SetGameStrings({"hello"});
    Asm a;
    a.PushS(0).PushD(2.5).PushI(-3).Op(OP_ADD, I, D).Label("x").BrTrue("x").PushVar(-5, 100000).Ret(V);
    std::vector<uint8_t> bytes = a.Build();
    VMBuffer buffer(bytes.data(), int32_t(bytes.size()));
    CTextConsole console;
    VM_ListCode("brl_test", &buffer, &console);
    VM_SetGameStrings({});
    // The address column changes from run to run.
    const std::string text = std::regex_replace(console.Text(), std::regex("^\\[[0-9a-f]+\\]", std::regex::multiline), "[ADDR]");
    // Bytes run into the mnemonic column when they need more room than it
    // leaves, as the layout has it.
    const char* want =
        "[ADDR] 00000000 : 000006c000000000push.s  \"hello\"\n"
        "[ADDR] 00000008 : 000000c00000000000000440push.d2.500000\n"
        "[ADDR] 00000014 : fdff0f84      push.i.e  -3\n"
        "[ADDR] 00000018 : 0000020c      add.i.d   \n"
        "[ADDR] 0000001c : 000000b7      bt        0x0000001c\n"
        "[ADDR] 00000020 : fbff05c0a08601a0push.v  $<unknown variable>$\n"
        "[ADDR] 00000028 : 0000059c      ret.v     \n";
    EXPECT_EQ(want, text);
}

// The bytecode path of CCode_Run runs the VM with the current script
// arguments.
TEST_F(VMExec, CCodeRunRunsBytecode)
{
    Asm a;
    a.PushVar(-13, 1).PushVar(-13, 0).Op(OP_SUB, V, V).Ret(V);
    std::vector<uint8_t> bytes = a.Build();
    Script_SetNames({"scr_sub"});
    auto* code = new CCode(-1, false);
    code->m_bytecode = new VMBuffer(bytes.data(), int32_t(bytes.size()));
    code->m_name = "brl_Script_scr_sub";
    Script_Get(0)->m_code = code;
    RValue args[2] = {vt::Real(10), vt::Real(3)};
    vt::Held r;
    EXPECT_TRUE(Script_RunByIndex(0, nullptr, nullptr, 2, &r.v, args));
    EXPECT_EQ(-7.0, r.v.val);
    EXPECT_EQ(0, ErrorCount()) << LastError();
    Script_FreeTable();
}

}  // namespace VM_Exec_test
