// Bytecode that could not run soundly is refused when the game loads: the
// entry is named with the offset of the fault on the log and never runs
// (its first instruction would print "ran"), and the game goes on, its
// call of the refused script answering 0.
#include "e2e/GameRun.h"

#include "Code/VMGamePrograms.h"
#include "Code/VM_Verify.h"

namespace VMVerify_e2e_test {

using namespace vmgames;
using vmasm::Asm;

// Words of the "ran" print every bad entry starts with.
constexpr int32_t kPrintBytes = 24;

struct Bad {
    const char* what;
    void (*code)(Asm& a);   // appended after the print
    const char* reason;
    int32_t offset;         // of the fault
};

uint32_t Branch(uint32_t top, int32_t words)
{
    return (top << 24) | (uint32_t(words) & 0x7FFFFFu);
}

TEST(VMVerify, MalformedEntriesAreReportedAtLoadAndNeverRun)
{
    const Bad cases[] = {
        {"branch out of the entry", [](Asm& a) { a.Word(Branch(0xB6, 100)); },
         "a branch leaves the code", kPrintBytes},
        {"branch before the entry", [](Asm& a) { a.Word(Branch(0xB8, -7)).Exit(); },
         "a branch leaves the code", kPrintBytes},
        {"branch into an operand", [](Asm& a) { a.PushD(1.5).Word(Branch(0xB6, -2)); },
         "a branch lands inside an instruction", kPrintBytes + 12},
        {"underflow after a join", [](Asm& a) {
             a.PushI(1).BrFalse("join").PushI(2).Popz(vmasm::I).Label("join").Popz(vmasm::V).Exit();
         }, "the stack would go below its bottom", kPrintBytes + 16},
        {"depths differ at a join", [](Asm& a) {
             a.PushI(1).BrTrue("join").PushI(5).Label("join").Exit();
         }, "the stack depth differs where paths join", kPrintBytes + 12},
        {"local slot past the table", [](Asm& a) { a.PushVar(-7, 100000 + 40).Popz(vmasm::V).Exit(); },
         "a variable index lies past its table", kPrintBytes},
        {"global slot past the table", [](Asm& a) { a.PushGlobal(100000 + 40).Popz(vmasm::V).Exit(); },
         "a variable index lies past its table", kPrintBytes},
        {"string past the table", [](Asm& a) { a.PushS(5000).Popz(vmasm::S).Exit(); },
         "a string index lies past the string table", kPrintBytes},
        {"operand past the end", [](Asm& a) { a.Word(Asm::Make(0xC0, vmasm::D, 0, 0)).Word(0); },
         "the code ends inside an instruction", kPrintBytes},
    };
    for (const Bad& c : cases) {
        CGame g;
        CEntry& bad = g.Script("scr_bad", 0);
        bad.Str("ran").a.Conv(vmasm::S, vmasm::V);
        bad.Call("show_debug_message", 1).Pop();
        c.code(bad.a);
        g.main.Str("before").a.Conv(vmasm::S, vmasm::V);
        g.main.Call("show_debug_message", 1).Pop();
        g.main.Call("scr_bad", 0).Call("show_debug_message", 1).Pop();
        g.main.Str("after").a.Conv(vmasm::S, vmasm::V);
        g.main.Call("show_debug_message", 1).Pop().Call("game_end", 0).Pop();

        CGameRun run;
        const CGameRun::Result r = run.Run(g.Write(), BrantleSeconds(30));
        const std::string log = r.output + r.debugOutput;
        const std::string expected = std::string("Code entry brl_Script_scr_bad is not run: ") + c.reason +
                                     " (offset " + std::to_string(c.offset) + ")";
        EXPECT_NE(log.find(expected), std::string::npos) << c.what << "\n" << log;
        EXPECT_EQ(r.output.find("ran\n"), std::string::npos) << c.what << "\n" << r.output;
        EXPECT_NE(r.output.find("before\n0\nafter\n"), std::string::npos) << c.what << "\n" << r.output;
        EXPECT_EQ(r.exitCode, 0) << c.what << "\n" << r.stderrText;
    }
}

// The forms a compiler emits pass: with-blocks and their early exit, a
// value compared by a typed operator, a duplicated reference, a call of a
// value, an array element, and paths that join with the same depth.
TEST(VMVerify, SoundCodeOfEveryShapePasses)
{
    Asm a;
    a.PushI(-3).PushEnv("end").Label("body").PushI(1).Popz(vmasm::I);
    a.Label("end").PopEnv("body");
    a.PushI(-1).PushEnv("end2").Label("body2").Word(0xBBF00000u).Br("out");
    a.Label("end2").PopEnv("body2").Label("out");
    a.PushVar(-7, 100001).PushI(2).Set(1, vmasm::I, vmasm::V).BrFalse("else");
    a.PushD(1).Br("join").Label("else").PushL(2).Conv(vmasm::L, vmasm::D).Label("join").Popz(vmasm::D);
    a.PushI(0).Dup(vmasm::I, 0).PushAt(-7, 100000).Popz(vmasm::V).Popz(vmasm::I);
    a.PushVar(-7, 100001).PushVar(-7, 100002).PushVar(-7, 100000).Word(Asm::Make(0x99, vmasm::V, 0, 1)).Popz(vmasm::V);
    a.PushVar(-1, 100003).PopVar(-7, 100002).Exit();
    const std::vector<uint8_t> code = a.Build();
    VMVerifyFault fault;
    EXPECT_TRUE(VM_Verify(code.data(), int32_t(code.size()), 0, VMVerifyTables{3, 1, 4}, &fault))
        << fault.reason << " at " << fault.offset;
}

// A call's arguments are proved to be values only when every path from the
// start leaves that many values on top: pushed as values, converted to
// values or made by an operator on a value, and not taken off since.
TEST(VMVerify, CallArgumentsAreProvedValuesOnlyWhereEveryPathLeavesValues)
{
    struct Case {
        const char* what;
        void (*code)(Asm& a);  // pushes the arguments
        uint16_t argc;
        bool proved;
    };
    const Case cases[] = {
        {"an argument", [](Asm& a) { a.PushVar(-13, 0); }, 1, true},
        {"a real converted to a value", [](Asm& a) { a.PushD(1).Conv(vmasm::D, vmasm::V); }, 1, true},
        {"a value less an integer", [](Asm& a) { a.PushVar(-13, 0).PushI(1).Op(OP_SUB, vmasm::I, vmasm::V); }, 1, true},
        {"two values", [](Asm& a) { a.PushVar(-7, 100000).PushD(2).Conv(vmasm::D, vmasm::V); }, 2, true},
        {"two reals in a value's place", [](Asm& a) { a.PushD(1).PushD(2); }, 1, false},
        {"a duplicated real", [](Asm& a) { a.PushD(1).Dup(vmasm::D, 0); }, 1, false},
        {"reals under a value", [](Asm& a) { a.PushD(1).PushD(2).PushVar(-13, 0); }, 2, false},
        {"a join of a value and two reals", [](Asm& a) {
             a.PushI(1).BrTrue("reals").PushVar(-13, 0).Br("join");
             a.Label("reals").PushD(1).PushD(2).Label("join");
         }, 1, false},
        {"a join of two values", [](Asm& a) {
             a.PushI(1).BrTrue("other").PushVar(-13, 0).Br("join");
             a.Label("other").PushD(1).Conv(vmasm::D, vmasm::V).Label("join");
         }, 1, true},
    };
    for (const Case& c : cases) {
        Asm a;
        c.code(a);
        a.Call(100000, c.argc).Popz(vmasm::V).Exit();
        const std::vector<uint8_t> code = a.Build();
        VMVerifyFault fault;
        VMVerifyProofs proofs;
        ASSERT_TRUE(VM_Verify(code.data(), int32_t(code.size()), 0, VMVerifyTables{3, 1, 4}, &fault, &proofs))
            << c.what << ": " << fault.reason;
        EXPECT_EQ(proofs.valueArgumentCalls.size(), c.proved ? 1u : 0u) << c.what;
    }

    // A loop whose back edge brings two reals to a call first reached with a
    // value: the join is only seen after the call was looked at once.
    Asm loop;
    loop.PushD(1).Conv(vmasm::D, vmasm::V).Label("top").Call(100000, 1).Popz(vmasm::V);
    loop.PushD(1).PushD(2).PushI(1).BrTrue("top").Popz(vmasm::V).Exit();
    const std::vector<uint8_t> code = loop.Build();
    VMVerifyFault fault;
    VMVerifyProofs proofs;
    ASSERT_TRUE(VM_Verify(code.data(), int32_t(code.size()), 0, VMVerifyTables{3, 1, 4}, &fault, &proofs))
        << fault.reason;
    EXPECT_TRUE(proofs.valueArgumentCalls.empty());
}

} // namespace VMVerify_e2e_test
