// A method called on a local's object (`a.fn(v)`), which the VM runs as one
// step while the method is a bytecode function the common call takes: one
// call site meets, call after call, receivers whose method is every other
// kind of value, and must give what the instructions give one by one.
// Each receiver is called at least twice there, since an access site takes
// its fast form from its second run on.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Javascript/ObjectGame.h"

namespace MethodCalls_test {

using namespace objgame;

namespace {

// A method's result: this.x * 10 + n.
void AddTens(Game& g)
{
    Code c = g.Script("scr_tens", 1);
    c.Call("@@This@@", 0).Prop("x").Num(10).e.a.Op(OP_MUL, vmasm::V, vmasm::V);
    c.e.Arg(0);
    c.e.Add();
    c.Ret();
}

// scr_thousand(n): this.x + 1000 + n
void AddThousand(Game& g)
{
    Code c = g.Script("scr_thousand", 1);
    c.Call("@@This@@", 0).Prop("x").Num(1000).e.Add();
    c.e.Arg(0);
    c.e.Add();
    c.Ret();
}

// The call site: scr_call(o, v) { a = o; b = v; return a.fn(b) }
void AddCallSite(Game& g)
{
    Code c = g.Script("scr_call", 2);
    c.e.Arg(0), c.Set("a"), c.e.Arg(1), c.Set("b");
    c.Get("b").Method("a", "fn", 1).Ret();
}

// Prints scr_call(receiver in local a, v), or the message of what it threw.
void CallAndPrint(Code& m, double v)
{
    m.TryCatch([v](Code& c) { c.Num(v).Get("a").Call("scr_call", 2).PrintText(); }, "h",
               [](Code& c) {
                   c.Get("h").Prop("message").PrintText();
               });
}

struct Receiver {
    const char* what;
    // Leaves the receiver in local a (locals b to g are free).
    std::function<void(Game&, Code&)> make;
    std::vector<std::string> lines;  // of two calls, with 1 and then 2, and what `between` prints
    // Run between the two calls.
    std::function<void(Game&, Code&)> between = nullptr;
};

// An object { x: x, fn: <the method pushed by push> } in local a.
std::function<void(Game&, Code&)> With(double x, std::function<void(Game&, Code&)> method)
{
    return [x, method](Game& g, Code& m) {
        method(g, m);
        m.Str("fn").Num(x).Str("x").Call("@@NewObject@@", 4).Set("a");
    };
}

std::function<void(Game&, Code&)> Script(const char* name)
{
    return [name](Game& g, Code& m) { m.ScriptRef(g.ScriptId(name)); };
}

} // namespace

TEST(MethodCalls, OneSiteGivesWhatTheStepsGiveForEveryKindOfMethod)
{
    Game g;
    g.properties = {"x", "w", "fn", "message", "bind", "keys"};
    AddTens(g);
    AddCallSite(g);
    AddThousand(g);
    // scr_two(p, q): typeof q (called with one argument)
    {
        Code c = g.Script("scr_two", 2);
        c.e.Arg(1);
        c.Call("@@typeof@@", 1).Ret();
    }
    // scr_local(n): c = this.x; return c * 10 + n (a callee with locals)
    {
        Code c = g.Script("scr_local", 1);
        c.Call("@@This@@", 0).Prop("x").Set("c");
        c.Get("c").Num(10).e.a.Op(OP_MUL, vmasm::V, vmasm::V);
        c.e.Arg(0);
        c.e.Add();
        c.Ret();
    }
    // scr_throw(n): throw this.x + n
    {
        Code c = g.Script("scr_throw", 1);
        c.Call("@@This@@", 0).Prop("x").e.Arg(0);
        c.e.Add();
        c.Num(1).Str("message").Call("@@NewObject@@", 2).Set("c");
        c.Get("c").SetProp("message");
        c.Get("c").Call("@@throw@@", 1).Pop().Num(0).Ret();
    }
    // scr_end(n): this.w = n, running off its end (gives 0)
    {
        Code c = g.Script("scr_end", 1);
        c.e.Arg(0);
        c.Call("@@This@@", 0).SetProp("w");
    }
    const std::vector<Receiver> receivers = {
        {"a script's function", With(1, Script("scr_tens")), {"11", "12"}},
        {"another layout: another this at the same site",
         [](Game& g, Code& m) {
             m.ScriptRef(g.ScriptId("scr_tens")).Str("fn").Num(2).Str("x").Num(0).Str("w");
             m.Call("@@NewObject@@", 6).Set("a");
         },
         {"21", "22"}},
        {"a number", With(3, [](Game&, Code& m) { m.Num(5); }),
         {"Invalid callv target #2", "Invalid callv target #2"}},
        {"an object that is not a function",
         With(13, [](Game&, Code& m) { m.Num(0).Str("x").Call("@@NewObject@@", 2); }),
         {"Invalid callv target #2", "Invalid callv target #2"}},
        {"an array", With(14, [](Game&, Code& m) { m.Num(2).Num(1).Call("@@NewArray@@", 2); }),
         {"Invalid callv target #2", "Invalid callv target #2"}},
        {"no method",
         [](Game&, Code& m) { m.Num(4).Str("x").Call("@@NewObject@@", 2).Set("a"); },
         {"Invalid callv target #2", "Invalid callv target #2"}},
        {"a method replaced between the calls", With(5, Script("scr_tens")), {"51", "1007"},
         [](Game& g, Code& m) { m.ScriptRef(g.ScriptId("scr_thousand")).Get("a").SetProp("fn"); }},
        {"a function bound to another this",
         [](Game& g, Code& m) {
             m.Num(8).Str("x").Call("@@NewObject@@", 2).Set("c");
             m.Get("c").ScriptRef(g.ScriptId("scr_tens")).Set("d");
             m.Get("d").Get("d").Prop("bind").CallValue(1).Set("d");
             With(6, [](Game&, Code& c) { c.Get("d"); })(g, m);
         },
         {"81", "82"}},
        {"a builtin", With(7, [](Game&, Code& m) { m.G("Object").Prop("keys"); }), {"NoMessage", "NoMessage"}},
        {"too few arguments", With(8, Script("scr_two")), {"undefined", "undefined"}},
        {"a callee with locals", With(9, Script("scr_local")), {"91", "92"}},
        {"a callee that throws", With(10, Script("scr_throw")), {"11", "12"}},
        {"a callee that runs off its end", With(11, Script("scr_end")), {"0", "1", "0"},
         [](Game&, Code& m) { m.Get("a").Prop("w").PrintText(); }},
        {"a number as the receiver", [](Game&, Code& m) { m.Num(12).Set("a"); },
         {"Invalid callv target #2", "Invalid callv target #2"}},
    };
    Code m = g.Main();
    std::vector<std::string> want;
    for (const Receiver& r : receivers) {
        r.make(g, m);
        CallAndPrint(m, 1);
        if (r.between) r.between(g, m);
        CallAndPrint(m, 2);
        want.insert(want.end(), r.lines.begin(), r.lines.end());
    }
    // The first receiver again, after all the others met the site.
    With(1, Script("scr_tens"))(g, m);
    CallAndPrint(m, 3);
    want.push_back("13");
    const auto r = RunGame(g);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_EQ(Lines(r.output), want) << r.output;
}

// Shapes near the method call are not one step: this from another local
// than the method's object (which has a method of its own), and a branch into the middle of the call with
// another this on the stack. A method through the site that calls itself
// without end stops at the depth bound with its message.
TEST(MethodCalls, NearShapesABranchIntoTheMiddleAndTheDepthBound)
{
    Game g;
    g.properties = {"x", "fn", "end"};
    AddTens(g);
    // scr_plus(n): this.x + 1000 + n, b's method
    {
        Code c = g.Script("scr_plus", 1);
        c.Call("@@This@@", 0).Prop("x").Num(1000).e.Add();
        c.e.Arg(0);
        c.e.Add();
        c.Ret();
    }
    // scr_end(n): this.x = this.x + n, running off its end
    {
        Code c = g.Script("scr_end", 1);
        c.Call("@@This@@", 0).Prop("x").e.Arg(0);
        c.e.Add();
        c.Call("@@This@@", 0).SetProp("x");
    }
    Code m = g.Main();
    m.ScriptRef(g.ScriptId("scr_end")).Str("end").ScriptRef(g.ScriptId("scr_tens")).Str("fn").Num(1).Str("x");
    m.Call("@@NewObject@@", 6).Set("a");
    // b has a's layout, so a's site finds b's method where it found a's.
    m.ScriptRef(g.ScriptId("scr_end")).Str("end").ScriptRef(g.ScriptId("scr_plus")).Str("fn").Num(2).Str("x");
    m.Call("@@NewObject@@", 6).Set("b");
    // b's method has run once, so its code is ready for a call in one step.
    m.Num(0).Method("b", "fn", 1).PrintText();
    m.Num(0).Set("d");
    m.e.a.Label("top");
    // A callee that runs off its end gives 0 to what follows its call.
    m.Num(0).Method("a", "end", 1).Num(5).e.Add();
    m.PrintText();
    // b as this, a's method: 20 + d
    m.Get("d").Get("b").Get("a").Prop("fn").CallValue(1).PrintText();
    // d = 1: the same call as a.fn(d) entered past the push of this, with
    // b pushed as this; else a.fn(d).
    m.Get("d").Num(1);
    m.e.a.Set(12, vmasm::V, vmasm::V).BrFalse("plain");
    m.Get("d").Get("b");
    m.e.a.Br("middle");
    m.e.a.Label("plain");
    m.Get("d").Get("a");
    m.e.a.Label("middle");
    m.Get("a").Prop("fn").CallValue(1).PrintText();
    m.Get("d").Num(1).e.Add();
    m.Set("d");
    m.Get("d").Num(6);
    m.e.a.Set(1, vmasm::V, vmasm::V).BrTrue("top");
    const auto r = RunGame(g);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_EQ(Lines(r.output), (std::vector<std::string>{"1002", "5", "20", "10", "5", "21", "21", "5", "22", "12", "5", "23", "13", "5", "24", "14", "5", "25", "15"})) << r.output;

    Game deep;
    deep.properties = {"fn"};
    // scr_again: a = this; return a.fn()
    {
        Code c = deep.Script("scr_again", 0);
        c.Call("@@This@@", 0).Set("a");
        c.Method("a", "fn", 0).Ret();
    }
    Code d = deep.Main();
    d.ScriptRef(deep.ScriptId("scr_again")).Str("fn").Call("@@NewObject@@", 2).Set("a");
    d.Str("started").PrintText();
    d.Method("a", "fn", 0).PrintText();
    d.Str("not reached").PrintText();
    const auto run = RunGame(deep);
    const std::string all = run.output + run.debugOutput + run.stderrText;
    EXPECT_NE(run.exitCode, 0) << all;
    EXPECT_NE(all.find("Script calls nested too deeply (more than 100000 calls)"), std::string::npos) << all;
    EXPECT_NE(all.find("started"), std::string::npos) << all;
    EXPECT_EQ(all.find("not reached"), std::string::npos) << all;
}

// The site keeps the function it called last. Each step makes the method a
// new function, of scr_tens and scr_thousand in turn, calls it and drops
// it; the collector deletes it at the start of the next step, whose new
// function may then lie at its address: the call still runs the new one's
// script.
TEST(MethodCalls, ANewFunctionWhereADeletedOneLayRunsItsOwnScript)
{
    Game g;
    g.roomCode = false;
    g.properties = {"x", "fn", "r", "n", "k"};
    AddTens(g);
    AddThousand(g);
    {
        Code c = g.CreateOfA();
        c.Num(1).Str("x").Call("@@NewObject@@", 2);
        c.Call("@@This@@", 0).SetProp("r");
        c.Num(0).Call("@@This@@", 0).SetProp("n");
        c.Num(0).Call("@@This@@", 0).SetProp("k");
    }
    {
        // a = this.r; a.fn = k == 0 ? <scr_tens> : <scr_thousand>;
        // print(a.fn(n)); a.fn = 0; k = 1 - k; n += 1; game_end at the sixth
        Code c = g.StepOfA();
        c.Call("@@This@@", 0).Prop("r").Set("a");
        c.Call("@@This@@", 0).Prop("k").Num(0);
        c.e.a.Set(12, vmasm::V, vmasm::V).BrFalse("thousand");
        c.ScriptRef(g.ScriptId("scr_tens")).Get("a").SetProp("fn");
        c.e.a.Br("call");
        c.e.a.Label("thousand");
        c.ScriptRef(g.ScriptId("scr_thousand")).Get("a").SetProp("fn");
        c.e.a.Label("call");
        c.Call("@@This@@", 0).Prop("n").Set("b");
        c.Get("b").Method("a", "fn", 1).PrintText();
        c.Num(0).Get("a").SetProp("fn");
        c.Num(1).Call("@@This@@", 0).Prop("k").e.a.Op(OP_SUB, vmasm::V, vmasm::V);
        c.Call("@@This@@", 0).SetProp("k");
        c.Get("b").Num(1).e.Add();
        c.Call("@@This@@", 0).SetProp("n");
        c.Call("@@This@@", 0).Prop("n").Num(6);
        c.e.a.Set(12, vmasm::V, vmasm::V).BrFalse("go_on");
        c.Call("game_end", 0).Pop();
        c.e.a.Label("go_on");
    }
    const auto r = RunGame(g);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    // The frames' lines, without the runner's own around them.
    std::vector<std::string> results;
    for (const std::string& line : Lines(r.output))
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) results.push_back(line);
    EXPECT_EQ(results, (std::vector<std::string>{"10", "1002", "12", "1004", "14", "1006"})) << r.output;
}

// A profiled frame marks every script call: a method called ten times a
// step from one site is counted ten times a step in the profile's dump.
TEST(MethodCalls, AProfiledFrameCountsEveryMethodCall)
{
    Game g;
    g.debuggable = true;
    g.roomCode = false;
    g.properties = {"x", "fn", "r", "n"};
    AddTens(g);
    {
        Code c = g.CreateOfA();
        c.ScriptRef(g.ScriptId("scr_tens")).Str("fn").Num(1).Str("x").Call("@@NewObject@@", 4);
        c.Call("@@This@@", 0).SetProp("r");
        c.Num(0).Call("@@This@@", 0).SetProp("n");
    }
    {
        // a = this.r; for (b = 0; b < 10; b += 1) a.fn(b); this.n += 1;
        // game_end at the sixth step
        Code c = g.StepOfA();
        c.Call("@@This@@", 0).Prop("r").Set("a");
        c.Num(0).Set("b");
        c.e.a.Label("top");
        c.Get("b").Method("a", "fn", 1).Pop();
        c.Get("b").Num(1).e.Add();
        c.Set("b");
        c.Get("b").Num(10);
        c.e.a.Set(1, vmasm::V, vmasm::V).BrTrue("top");
        c.Call("@@This@@", 0).Prop("n").Num(1).e.Add();
        c.Call("@@This@@", 0).SetProp("n");
        c.Call("@@This@@", 0).Prop("n").Num(6);
        c.e.a.Set(12, vmasm::V, vmasm::V).BrFalse("go_on");
        c.Call("game_end", 0).Pop();
        c.e.a.Label("go_on");
    }
    CGameRun run("brantle_js_");
    const CGameRun::Result r = run.Run(g.Write(), 30, "-profiledump profile.txt 0");
    const std::string all = r.output + r.debugOutput + r.stderrText;
    ASSERT_EQ(r.exitCode, 0) << all;
    std::filesystem::path dump;
    for (const auto& e : std::filesystem::recursive_directory_iterator(r.saveArea))
        if (e.path().filename() == "profile.txt") dump = e.path();
    ASSERT_FALSE(dump.empty()) << all;
    std::ifstream in(dump);
    std::stringstream text;
    text << in.rdbuf();
    // Each marker's row: its name, then ms a frame, ms a call and calls a frame.
    const std::regex row("(.{50}) (\\d+\\.\\d{3}) +(\\d+\\.\\d{3}) +(\\d+\\.\\d{3})");
    std::map<std::string, double> callsPerFrame;
    std::string line;
    while (std::getline(text, line)) {
        std::smatch m;
        if (!std::regex_match(line, m, row)) continue;
        std::string name = m[1];
        name.erase(name.find_last_not_of(' ') + 1);
        callsPerFrame[name] = std::stod(m[4]);
    }
    ASSERT_EQ(callsPerFrame.count("brl_Object_obj_a_Step_0"), 1u) << text.str();
    ASSERT_EQ(callsPerFrame.count("brl_Script_scr_tens"), 1u) << text.str();
    EXPECT_GT(callsPerFrame["brl_Object_obj_a_Step_0"], 0.0) << text.str();
    EXPECT_NEAR(callsPerFrame["brl_Script_scr_tens"], 10 * callsPerFrame["brl_Object_obj_a_Step_0"], 1e-6)
        << text.str();
}

} // namespace MethodCalls_test
