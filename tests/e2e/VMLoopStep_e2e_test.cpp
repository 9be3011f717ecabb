// A loop's step and the compare at its head, as a game meets them: a count
// down to a bound held in a local, past several of the message pump's
// turns, its body ending in a sum stored into a local (the step goes on from
// that run), and a count up whose body ends in a builtin call (the step is
// entered from it) and whose local turns into a string part way, which stops
// the game with the add's own message at the step.
#include "e2e/GameRun.h"

#include "Code/VMGamePrograms.h"

namespace VMLoopStep_e2e_test {

using namespace vmgames;

//   s = 0; r = 0; i = 9000; while (i > r) { t = abs(i); s = s + t; i -= 1 }
//   show s
//   i = 0; while (i < 10) { if (i == 5) i = "five"; show i; i += 1 }
CGame CountDownThenAString()
{
    CGame g;
    CEntry& m = g.main;
    m.Num(0).Write(kLocal, "s").Num(0).Write(kLocal, "r").Int(9000).a.Conv(I, V);
    m.Write(kLocal, "i");
    m.a.Label("down");
    m.Read(kLocal, "i").Read(kLocal, "r").Op(OP_SET, V, V, 6);
    m.a.BrFalse("counted");
    m.Read(kLocal, "i").Call("abs", 1).Write(kLocal, "t");
    m.Read(kLocal, "s").Read(kLocal, "t").Op(OP_ADD, V, V).Write(kLocal, "s");
    m.Read(kLocal, "i").Int(1).Op(OP_SUB, I, V).Write(kLocal, "i");
    m.a.Br("down").Label("counted");
    m.Read(kLocal, "s").Call("show_debug_message", 1).Pop();
    m.Num(0).Write(kLocal, "i");
    m.a.Label("up");
    m.Read(kLocal, "i").Int(10).Op(OP_SET, I, V, 1);
    m.a.BrFalse("done");
    m.Read(kLocal, "i").Int(5).Op(OP_SET, I, V, 3);
    m.a.BrFalse("keep");
    m.Str("five").a.Conv(S, V);
    m.Write(kLocal, "i");
    m.a.Label("keep");
    m.Read(kLocal, "i").Call("show_debug_message", 1).Pop();
    m.Increment(kLocal, "i");
    m.a.Br("up").Label("done");
    m.Call("game_end", 0).Pop();
    return g;
}

TEST(VMLoopStep, ACountDownToALocalAndAStringStepAnswerAsTheLoopDoes)
{
    CGameRun run("loop_");
    const CGameRun::Result r = run.Run(CountDownThenAString().Write(), BrantleSeconds(60));
    // 9000 + 8999 + ... + 1
    EXPECT_NE(r.output.find("40504500\n0\n1\n2\n3\n4\nfive\n"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("\n6\n"), std::string::npos) << r.output;
    // The add of "five" and 1 ends the game with the add's error.
    EXPECT_NE(r.output.find("DoAdd :: Execution Error"), std::string::npos) << r.output;
    EXPECT_NE(r.exitCode, 0);
}

} // namespace VMLoopStep_e2e_test
