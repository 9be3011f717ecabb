// Callees whose code never reaches its locals run without a locals object;
// the rest keep theirs. Each game mixes the two kinds so that a callee
// without one hands its caller's locals back intact, and a callee that
// needs its locals for something other than a local's read or write (a
// function made there keeps them as its scope) still gets them.
#include <functional>
#include <string>
#include <vector>

#include "Javascript/ObjectGame.h"

namespace CalleeLocals_test {

using namespace objgame;

namespace {

struct Case {
    const char* name;
    std::function<void(Game&)> build;
    std::vector<std::string> want;
};

// o = { v: 1, fn: function of script, gn: function of second } in local a.
void MakeReceiver(Code& m, Game& g, const std::string& script, const std::string& second = "")
{
    m.ScriptRef(g.ScriptId(script)).Str("fn");
    if (!second.empty()) m.ScriptRef(g.ScriptId(second)).Str("gn");
    m.Num(1).Str("v").Call("@@NewObject@@", second.empty() ? 4 : 6).Set("a");
}

// scr_fail: throw "boom" (no local read or written).
void AddThrower(Game& g)
{
    g.Script("scr_fail", 0).Str("boom").Call("@@throw@@", 1).Pop().Num(1).Ret();
}

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"a method reading only this and its argument, called many times",
         [](Game& g) {
             g.properties = {"v", "fn"};
             // scr_bump(n): this.v = this.v + n
             Code c = g.Script("scr_bump", 1);
             c.Call("@@This@@", 0).Prop("v").e.Arg(0);
             c.e.Add();
             c.Call("@@This@@", 0).SetProp("v");
             Code m = g.Main();
             MakeReceiver(m, g, "scr_bump");
             m.Num(10).Set("b");
             for (int k = 1; k <= 4; ++k) m.Num(k).Method("a", "fn", 1).Pop();
             m.Get("a").Prop("v").PrintText();
             m.Get("b").PrintText();
         },
         {"11", "10"}},
        {"a function made in a callee that touches no local reads its maker's scope",
         [](Game& g) {
             g.properties = {"v", "fn", "gn"};
             // scr_inner: return b, found along the scope chain
             Code inner = g.Script("scr_inner", 0);
             inner.e.Ref(0xC0, vmasm::V, 0, -12, "b", kNoIndex | kScopeInWord);
             inner.Ret();
             // scr_make: return a function of scr_inner
             Code maker = g.Script("scr_make", 0);
             maker.ScriptRef(g.ScriptId("scr_inner")).Ret();
             Code m = g.Main();
             MakeReceiver(m, g, "scr_make");
             // (A callee's first call indexes its code the checked way.)
             for (int k = 5; k <= 6; ++k) {
                 m.Num(k).Set("b");
                 m.Method("a", "fn", 0).Str("gn").Call("@@NewObject@@", 2).Set("c");
                 m.Method("c", "gn", 0).PrintText();
                 m.Num(k * 10).Set("b");
                 m.Method("c", "gn", 0).PrintText();
             }
         },
         {"5", "50", "6", "60"}},
        {"a throw from a callee without locals reaches the catch of a callee with locals",
         [](Game& g) {
             g.properties = {"v", "fn", "gn"};
             AddThrower(g);
             // scr_outer: b = 7; try { this.gn() } catch (c) { print c } print b
             Code c = g.Script("scr_outer", 0);
             c.Num(7).Set("b");
             c.Call("@@This@@", 0).Set("a");
             c.TryCatch([](Code& t) { t.Method("a", "gn", 0).Pop(); }, "c",
                        [](Code& h) { h.Get("c").PrintText(); });
             c.Get("b").PrintText();
             c.Num(0).Ret();
             Code m = g.Main();
             m.Num(3).Set("b");
             MakeReceiver(m, g, "scr_outer", "scr_fail");
             for (int k = 0; k < 2; ++k) m.Method("a", "fn", 0).Pop();
             m.Get("b").PrintText();
         },
         {"boom", "7", "boom", "7", "3"}},
        {"an exit from a callee without locals gives 0 to a caller that keeps its locals",
         [](Game& g) {
             g.properties = {"v", "fn", "gn"};
             // scr_leave: this.v = 9; exit
             {
                 Code c = g.Script("scr_leave", 0);
                 c.Num(9).Call("@@This@@", 0).SetProp("v");
                 c.e.a.Exit();
                 c.Num(1).Ret();
             }
             // scr_outer: b = 4; print this.gn(); print b + this.v
             Code c = g.Script("scr_outer", 0);
             c.Num(4).Set("b");
             c.Call("@@This@@", 0).Set("a");
             c.Method("a", "gn", 0).PrintText();
             c.Get("b").Get("a").Prop("v").e.Add();
             c.PrintText();
             c.Num(0).Ret();
             Code m = g.Main();
             MakeReceiver(m, g, "scr_outer", "scr_leave");
             m.Method("a", "fn", 0).Pop();
         },
         {"0", "13"}},
        {"scripts called by id that read only their arguments, from a script with locals",
         [](Game& g) {
             g.properties = {"v", "fn"};
             // scr_add(p, q): return p + q
             Code add = g.Script("scr_add", 2);
             add.e.Arg(0);
             add.e.Arg(1);
             add.e.Add();
             add.Ret();
             // scr_total: b = 0; c = 100; b = scr_add(b, 2) three times; return b + c
             Code c = g.Script("scr_total", 0);
             c.Num(0).Set("b").Num(100).Set("c");
             for (int k = 0; k < 3; ++k) c.Num(2).Get("b").Call("scr_add", 2).Set("b");
             c.Get("b").Get("c").e.Add();
             c.Ret();
             Code m = g.Main();
             m.Num(50).Set("b");
             m.Call("scr_total", 0).PrintText();
             MakeReceiver(m, g, "scr_total");
             m.Method("a", "fn", 0).PrintText();
             m.Get("b").PrintText();
         },
         {"106", "106", "50"}},
    };
    return cases;
}

} // namespace

TEST(CalleeLocals, CalleesWithAndWithoutLocalsGiveTheSameResults)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        Game g;
        c.build(g);
        const auto r = RunGame(g);
        ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
        EXPECT_EQ(Lines(r.output), c.want) << r.output << r.debugOutput;
    }
}

} // namespace CalleeLocals_test
