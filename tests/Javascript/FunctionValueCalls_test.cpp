// Calls of function values with an object as this (o.f(...)): the callee
// sees this, its arguments in order and of every kind, its closure's scope,
// and the caller gets its own state back however the callee ends.
#include <string>
#include <vector>

#include "Javascript/ObjectGame.h"

namespace FunctionValueCalls_test {

using namespace objgame;

namespace {

// result = this.x, then result = result * 10 + argument i for each argument.
void AddDigits(Game& g, const std::string& name, uint16_t arguments)
{
    Code c = g.Script(name, arguments);
    c.Call("@@This@@", 0).Prop("x");
    for (int32_t i = 0; i < arguments; ++i) {
        c.Num(10).e.a.Op(OP_MUL, vmasm::V, vmasm::V);
        c.e.Arg(i);
        c.e.Add();
    }
    c.Ret();
}

// o = { x: 7 } with the script's function as o.fn (in local a).
void MakeReceiver(Code& m, Game& g, const std::string& script)
{
    m.ScriptRef(g.ScriptId(script)).Str("fn").Num(7).Str("x").Call("@@NewObject@@", 4).Set("a");
}

} // namespace

// Each argument count, up to past the four a plain return looks at, gives
// this.x and the arguments in their order.
TEST(FunctionValueCalls, MethodsGetThisAndEveryArgumentInOrder)
{
    Game g;
    g.properties = {"x", "fn"};
    const std::vector<uint16_t> counts = {0, 1, 2, 3, 4, 5, 6};
    for (uint16_t n : counts) AddDigits(g, "scr_digits" + std::to_string(n), n);
    Code m = g.Main();
    std::vector<std::string> want;
    for (uint16_t n : counts) {
        MakeReceiver(m, g, "scr_digits" + std::to_string(n));
        std::string digits = "7";
        for (int32_t i = n; i >= 1; --i) m.Num(i);
        for (int32_t i = 1; i <= n; ++i) digits += std::to_string(i);
        m.Method("a", "fn", n).PrintText();
        want.push_back(digits);
    }
    const auto r = RunGame(g);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_EQ(Lines(r.output), want) << r.output;
}

// Values of each kind go in and come back out; a callee given fewer
// arguments than it names finds the rest undefined; one that reads
// "arguments" counts what it was given.
TEST(FunctionValueCalls, ArgumentsOfEveryKindAndTooFewArguments)
{
    Game g;
    g.properties = {"x", "fn", "length"};
    {
        Code c = g.Script("scr_echo", 1);
        c.e.Arg(0);
        c.Ret();
    }
    {
        // scr_second(p, q): typeof q
        Code c = g.Script("scr_second", 2);
        c.e.Arg(1);
        c.Call("@@typeof@@", 1).Ret();
    }
    {
        // scr_fifth(p, q, r, s, t): typeof t + p
        Code c = g.Script("scr_fifth", 5);
        c.e.Arg(4);
        c.Call("@@typeof@@", 1);
        c.e.Arg(0);
        c.e.Add();
        c.Ret();
    }
    // scr_count: arguments.length * 100 + this.x
    {
        Code c = g.Script("scr_count", 0, 1);
        c.Get("a").Prop("length").Num(100).e.a.Op(OP_MUL, vmasm::V, vmasm::V);
        c.Call("@@This@@", 0).Prop("x").e.Add();
        c.Ret();
    }
    Code m = g.Main();
    MakeReceiver(m, g, "scr_echo");
    const std::vector<std::pair<std::function<void(Code&)>, std::string>> kinds = {
        {[](Code& c) { c.Num(2.5); }, "2.50"},
        {[](Code& c) { c.Str("text"); }, "text"},
        {[](Code& c) { c.Num(2).Num(1).Call("@@NewArray@@", 2); }, "1,2"},
        {[](Code& c) { c.Num(3).Str("x").Call("@@NewObject@@", 2); }, "[object Object]"},
        {[](Code& c) { c.Call("@@Null@@", 0); }, ""},
        {[](Code& c) { c.Bool(true); }, "1"},
    };
    std::vector<std::string> want;
    for (const auto& [push, text] : kinds) {
        push(m);
        m.Method("a", "fn", 1).PrintText();
        want.push_back(text);
    }
    // A string made in the callee's caller, passed on and kept: the copy the
    // callee returns outlives the argument.
    m.Str("kept").Method("a", "fn", 1).Set("c");
    m.Num(0).Method("a", "fn", 1).Pop();
    m.Get("c").PrintText();
    want.push_back("kept");
    MakeReceiver(m, g, "scr_second");
    m.Num(1).Method("a", "fn", 1).PrintText();
    want.push_back("undefined");
    m.Num(2).Num(1).Method("a", "fn", 2).PrintText();
    want.push_back("number");
    MakeReceiver(m, g, "scr_fifth");
    m.Str("!").Method("a", "fn", 1).PrintText();
    want.push_back("undefined!");
    MakeReceiver(m, g, "scr_count");
    m.Num(3).Num(2).Method("a", "fn", 2).PrintText();
    want.push_back("207");
    const auto r = RunGame(g);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_EQ(Lines(r.output), want) << r.output;
}

// A method calling methods of other objects and itself: each callee sees its
// own this, the caller's comes back after each return, and recursion
// through function values adds up.
TEST(FunctionValueCalls, NestedAndRecursiveMethodsKeepEachCallersThis)
{
    Game g;
    g.properties = {"x", "fn", "gn", "other"};
    // scr_getx: this.x
    g.Script("scr_getx", 0).Call("@@This@@", 0).Prop("x").Ret();
    // scr_outer: this.x * 100 + this.other.gn() * 10 + this.x
    {
        Code c = g.Script("scr_outer", 0);
        c.Call("@@This@@", 0).Prop("x").Num(100).e.a.Op(OP_MUL, vmasm::V, vmasm::V);
        c.Call("@@This@@", 0).Prop("other").Set("a");
        c.Method("a", "gn", 0).Num(10).e.a.Op(OP_MUL, vmasm::V, vmasm::V);
        c.e.Add();
        c.Call("@@This@@", 0).Prop("x").e.Add();
        c.Ret();
    }
    // scr_fib(n): n < 2 ? n : this.fn(n - 1) + this.fn(n - 2)
    {
        Code c = g.Script("scr_fib", 1);
        c.e.Arg(0);
        c.Num(2);
        c.e.a.Set(1, vmasm::V, vmasm::V).BrFalse("more");
        c.e.Arg(0);
        c.Ret();
        c.e.a.Label("more");
        c.e.Arg(0);
        c.Num(1).e.a.Op(OP_SUB, vmasm::V, vmasm::V);
        c.Call("@@This@@", 0).Call("@@This@@", 0).Prop("fn").CallValue(1);
        c.e.Arg(0);
        c.Num(2).e.a.Op(OP_SUB, vmasm::V, vmasm::V);
        c.Call("@@This@@", 0).Call("@@This@@", 0).Prop("fn").CallValue(1);
        c.e.Add();
        c.Ret();
    }
    Code m = g.Main();
    // b = { x: 4, gn: scr_getx }; a = { x: 3, fn: scr_outer, other: b }
    m.ScriptRef(g.ScriptId("scr_getx")).Str("gn").Num(4).Str("x").Call("@@NewObject@@", 4).Set("b");
    m.Get("b").Str("other").ScriptRef(g.ScriptId("scr_outer")).Str("fn").Num(3).Str("x");
    m.Call("@@NewObject@@", 6).Set("a");
    m.Method("a", "fn", 0).PrintText();  // 300 + 40 + 3
    m.ScriptRef(g.ScriptId("scr_fib")).Str("fn").Call("@@NewObject@@", 2).Set("c");
    m.Num(20).Method("c", "fn", 1).PrintText();
    const auto r = RunGame(g);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_EQ(Lines(r.output), (std::vector<std::string>{"343", "6765"})) << r.output;
}

// A method reading its closure's variable, with locals of its own and
// without any; called again after the maker's call has returned.
TEST(FunctionValueCalls, MethodsReadTheScopeTheyWereMadeIn)
{
    Game g;
    g.properties = {"fn"};
    for (const bool withLocals : {true, false}) {
        const std::string name = withLocals ? "scr_inner" : "scr_bare";
        if (withLocals) g.Script(name, 0);
        else g.scripts.emplace_back(name, CEntry{"brl_Script_" + name, 0, 0, {}});
        Code inner(g.scripts.back().second);
        inner.e.Ref(0xC0, vmasm::V, 0, -12, "b", kNoIndex | kScopeInWord);
        inner.Ret();
    }
    // scr_maker(n, id): b = 40 + n; return { fn: function id }
    {
        Code c = g.Script("scr_maker", 2);
        c.Num(40).e.Arg(0);
        c.e.Add();
        c.Set("b");
        c.e.Arg(1);
        c.Call("@@script_ref@@", 1).Str("fn").Call("@@NewObject@@", 2).Ret();
    }
    Code m = g.Main();
    m.Num(5).Set("b");
    m.Num(double(g.ScriptId("scr_inner"))).Num(2).Call("scr_maker", 2).Set("a");
    m.Num(double(g.ScriptId("scr_bare"))).Num(3).Call("scr_maker", 2).Set("c");
    for (int k = 0; k < 2; ++k) {
        m.Method("a", "fn", 0).PrintText();
        m.Method("c", "fn", 0).PrintText();
    }
    m.Get("b").PrintText();
    const auto r = RunGame(g);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_EQ(Lines(r.output), (std::vector<std::string>{"42", "43", "42", "43", "5"})) << r.output;
}

// A throw two method calls deep reaches the caller's catch, an exit from a
// method gives 0 to its caller, and later method calls run as before.
TEST(FunctionValueCalls, ThrowsAndExitsLeaveMethodCallsCleanly)
{
    Game g;
    g.properties = {"x", "fn", "gn"};
    g.Script("scr_getx", 0).Call("@@This@@", 0).Prop("x").Ret();
    // scr_fail: throw this.x
    g.Script("scr_fail", 0).Call("@@This@@", 0).Prop("x").Call("@@throw@@", 1).Pop().Num(1).Ret();
    // scr_middle: this.gn() + 1, where gn is scr_fail
    {
        Code c = g.Script("scr_middle", 0);
        c.Call("@@This@@", 0).Set("a");
        c.Method("a", "gn", 0).Num(1).e.Add();
        c.Ret();
    }
    // scr_leave: this.x = 9; exit
    {
        Code c = g.Script("scr_leave", 0);
        c.Num(9).Call("@@This@@", 0).SetProp("x");
        c.e.a.Exit();
        c.Num(1).Ret();
    }
    Code m = g.Main();
    m.ScriptRef(g.ScriptId("scr_fail")).Str("gn").ScriptRef(g.ScriptId("scr_middle")).Str("fn").Num(11).Str("x");
    m.Call("@@NewObject@@", 6).Set("a");
    m.ScriptRef(g.ScriptId("scr_getx")).Str("gn").ScriptRef(g.ScriptId("scr_leave")).Str("fn").Num(4).Str("x");
    m.Call("@@NewObject@@", 6).Set("c");
    for (int k = 0; k < 2; ++k) {
        m.TryCatch([](Code& c) { c.Method("a", "fn", 0).PrintText().Str("not reached").PrintText(); }, "b",
                   [](Code& c) { c.Get("b").PrintText(); });
        m.Method("c", "fn", 0).PrintText();
        m.Method("c", "gn", 0).PrintText();
    }
    const auto r = RunGame(g);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_EQ(Lines(r.output), (std::vector<std::string>{"11", "0", "9", "11", "0", "9"})) << r.output;
}

// A method that calls itself without end grows the call records past
// their first size and stops the game at the depth bound with its message,
// as script calls by id do.
TEST(FunctionValueCalls, AMethodCallingItselfWithoutEndStopsAtTheDepthBound)
{
    Game g;
    g.properties = {"fn"};
    // scr_again: return this.fn()
    {
        Code c = g.Script("scr_again", 0);
        c.Call("@@This@@", 0).Call("@@This@@", 0).Prop("fn").CallValue(0).Ret();
    }
    Code m = g.Main();
    m.ScriptRef(g.ScriptId("scr_again")).Str("fn").Call("@@NewObject@@", 2).Set("a");
    m.Str("started").PrintText();
    m.Method("a", "fn", 0).PrintText();
    m.Str("not reached").PrintText();
    const auto r = RunGame(g);
    const std::string all = r.output + r.debugOutput + r.stderrText;
    EXPECT_NE(r.exitCode, 0) << all;
    EXPECT_NE(all.find("Script calls nested too deeply (more than 100000 calls)"), std::string::npos) << all;
    EXPECT_NE(all.find("started"), std::string::npos) << all;
    EXPECT_EQ(all.find("not reached"), std::string::npos) << all;
}

} // namespace FunctionValueCalls_test
