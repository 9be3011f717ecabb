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

// What a run printed once the game started (the loader's lines before name
// the archive's size, which the encodings change).
std::string AfterStart(const std::string& output)
{
    const size_t at = output.find("Run_Start\n");
    return at == std::string::npos ? output : output.substr(at);
}

// Both encodings of a game, each run in turn in the same folder (so the
// paths on the logs agree).
struct Runs {
    CGameRun::Result typed, converted;
};
Runs RunBoth(const CGame& typed)
{
    Runs r;
    {
        CGameRun run("enc_");
        r.typed = run.Run(typed.Write(), BrantleSeconds(60));
    }
    CGameRun run("enc_");
    r.converted = run.Run(Converted(typed).Write(), BrantleSeconds(60));
    return r;
}

void ExpectAlike(const Runs& r, const char* what)
{
    const CGameRun::Result &a = r.typed, &b = r.converted;
    EXPECT_EQ(b.exitCode, a.exitCode) << what;
    EXPECT_EQ(AfterStart(b.output), AfterStart(a.output)) << what;
    EXPECT_EQ(b.debugOutput, a.debugOutput) << what;
    EXPECT_EQ(b.stdoutText, a.stdoutText) << what;
    EXPECT_EQ(b.stderrText, a.stderrText) << what;
}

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
        {"CallLoop3", [] { return CallLoop3(1000); }, "498500"},
        {"Tak", [] { return Tak(18, 12, 6); }, "7"},
        {"Objects", [] { return Objects(30, 20); }, "25130"},
        {"WordCount", [] { return WordCount(40); }, "83 80"},
        {"MapInt", [] { return MapInt(300); }, "45150"},
    };
    for (const Case& c : cases) {
        const CGame typed = c.build();
        const CGame converted = Converted(typed);
        // The rewrite took place: the converted code is longer.
        EXPECT_GT(converted.main.a.words.size(), typed.main.a.words.size()) << c.name;

        const Runs r = RunBoth(typed);
        EXPECT_EQ(r.typed.exitCode, 0) << c.name << "\n" << r.typed.output << r.typed.stderrText;
        EXPECT_EQ(LastLine(r.typed.output), c.result) << c.name << "\n" << r.typed.output;
        ExpectAlike(r, c.name);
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
    // s meets a constant in each operator in turn, printed after each step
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

    const Runs r = RunBoth(g);
    EXPECT_NE(r.typed.output.find("yes"), std::string::npos) << r.typed.output;
    EXPECT_NE(r.typed.output.find("no"), std::string::npos) << r.typed.output;
    ExpectAlike(r, "operators");
}

} // namespace VMEncodings_e2e_test
