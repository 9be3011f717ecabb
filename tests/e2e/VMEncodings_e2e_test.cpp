// Each VM benchmark program, small, in its typed encoding and in the one
// generated from it with real constants converted to values: both runs
// print the same result, the same messages on every log and exit alike.
// (Under the sanitized runner the leak checker reports on stderr, so equal
// stderr also means equal leaks.)
#include "e2e/GameRun.h"

#include "Code/VMGamePrograms.h"

namespace VMEncodings_e2e_test {

using namespace vmgames;

struct Case {
    const char* name;
    CGame (*build)();
    const char* result;  // the last line the program prints
};

std::string LastLine(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const size_t at = text.rfind('\n');
    return at == std::string::npos ? text : text.substr(at + 1);
}

TEST(VMEncodings, BothEncodingsOfEveryProgramRunAlike)
{
    const Case cases[] = {
        {"Loop", [] { return Loop(1000); }, "500500"},
        {"Fib", [] { return Fib(15); }, "610"},
        {"Concat", [] { return Concat(300); }, "600"},
        {"Arrays", [] { return Arrays(500); }, "124750"},
        {"WithAll", [] { return WithAll(40, 3); }, "120"},
        {"CallLoop", [] { return CallLoop(1000); }, "499500"},
    };
    for (const Case& c : cases) {
        const CGame typed = c.build();
        const CGame converted = Converted(typed);
        // The rewrite took place: the converted code is longer.
        EXPECT_GT(converted.main.a.words.size(), typed.main.a.words.size()) << c.name;

        CGameRun typedRun("typed_"), convertedRun("converted_");
        const CGameRun::Result a = typedRun.Run(typed.Write(), BrantleSeconds(60));
        const CGameRun::Result b = convertedRun.Run(converted.Write(), BrantleSeconds(60));
        EXPECT_EQ(a.exitCode, 0) << c.name << "\n" << a.output << a.stderrText;
        EXPECT_EQ(LastLine(a.output), c.result) << c.name << "\n" << a.output;
        EXPECT_EQ(b.exitCode, a.exitCode) << c.name;
        EXPECT_EQ(b.output, a.output) << c.name;
        EXPECT_EQ(b.debugOutput, a.debugOutput) << c.name;
        EXPECT_EQ(b.stdoutText, a.stdoutText) << c.name;
        EXPECT_EQ(b.stderrText, a.stderrText) << c.name;
    }
}

// A program whose operators meet integer constants in every position the
// rewrite touches (arithmetic, bitwise, compares and both branch
// directions, a constant converted to a value) gives the same messages,
// including the runtime error that ends it.
TEST(VMEncodings, ConvertedOperatorsAndErrorsMatch)
{
    CGame g;
    CEntry& m = g.main;
    m.Num(7).Write(kLocal, "s");
    // s = ((s * 3) - 4) % 5 ... printed after each step
    for (uint32_t op : {uint32_t(OP_MUL), uint32_t(OP_SUB), uint32_t(OP_ADD), uint32_t(OP_DIV), uint32_t(OP_MOD),
                        uint32_t(OP_AND), uint32_t(OP_OR), uint32_t(OP_XOR)}) {
        m.Read(kLocal, "s").Int(op == OP_DIV ? 2 : 3).Op(op, I, V).Write(kLocal, "s");
        m.Read(kLocal, "s").Call("show_debug_message", 1).Pop();
    }
    for (uint16_t kind : {uint16_t(1), uint16_t(2), uint16_t(3), uint16_t(4), uint16_t(5), uint16_t(6)}) {
        const std::string at = std::to_string(m.Word());
        m.Read(kLocal, "s").Int(3).Op(OP_SET, I, V, kind);
        m.a.BrTrue("yes" + at);
        m.Str("no").a.Conv(S, V);
        m.a.Br("print" + at).Label("yes" + at);
        m.Str("yes").a.Conv(S, V);
        m.a.Label("print" + at);
        m.Call("show_debug_message", 1).Pop();
    }
    // A string meets an integer constant: the error names the operator.
    m.Str("text").a.Conv(S, V);
    m.Int(1).Op(OP_SUB, I, V).Call("show_debug_message", 1).Pop();
    m.Call("game_end", 0).Pop();

    CGameRun typedRun("typed_"), convertedRun("converted_");
    const CGameRun::Result a = typedRun.Run(g.Write(), BrantleSeconds(60));
    const CGameRun::Result b = convertedRun.Run(Converted(g).Write(), BrantleSeconds(60));
    EXPECT_NE(a.output.find("yes"), std::string::npos) << a.output;
    EXPECT_NE(a.output.find("no"), std::string::npos) << a.output;
    EXPECT_EQ(b.exitCode, a.exitCode);
    EXPECT_EQ(b.output, a.output);
    EXPECT_EQ(b.debugOutput, a.debugOutput);
    EXPECT_EQ(b.stderrText, a.stderrText);
}

} // namespace VMEncodings_e2e_test
