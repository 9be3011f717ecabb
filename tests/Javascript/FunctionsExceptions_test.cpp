// Function objects, calls with this, arguments objects, closures and
// exceptions as a game meets them.
#include <algorithm>

#include "Javascript/ObjectGame.h"
#include "e2e/WindowedRun.h"

namespace FunctionsExceptions_test {

using namespace objgame;

namespace {

// scr_inner returns b of the code that made it (scope -12); scr_maker(n)
// sets b = 40 + n and returns a function over scr_inner.
void AddClosureMaker(Game& g)
{
    {
        Code inner = g.Script("scr_inner", 0);
        inner.e.Ref(0xC0, vmasm::V, 0, -12, "b", kNoIndex | kScopeInWord);
        inner.Ret();
    }
    Code maker = g.Script("scr_maker", 1);
    maker.Num(40).e.Arg(0);
    maker.e.Add();
    maker.Set("b");
    maker.ScriptRef(g.ScriptId("scr_inner")).Ret();
}

} // namespace

TEST(ObjectFunctions, ThisArgumentsAndClosuresOfScriptFunctions)
{
    Game g;
    g.properties = {"x", "length", "call", "apply", "bind", "prototype"};
    // scr_getx: return this.x
    g.Script("scr_getx", 0).Call("@@This@@", 0).Prop("x").Ret();
    // scr_count: return arguments.length (its arguments object is local a)
    g.Script("scr_count", 0, 1).Get("a").Prop("length").Ret();
    AddClosureMaker(g);
    Code m = g.Main();
    // o = { x: 7 }; o.f = function scr_getx; o.f()
    m.Num(7).Str("x").Call("@@NewObject@@", 2).Set("a");
    m.ScriptRef(100000).Set("b");
    m.Get("a").Get("b").CallValue(0).PrintText();  // 7
    // scr_getx.call({ x: 9 })
    m.Num(9).Str("x").Call("@@NewObject@@", 2);
    m.Get("b").Get("b").Prop("call").CallValue(1).PrintText();  // 9
    // scr_count with three arguments through apply([1, 2, 3])
    m.ScriptRef(100001).Set("c");
    m.Num(3).Num(2).Num(1).Call("@@NewArray@@", 3).Call("@@Null@@", 0);
    m.Get("c").Get("c").Prop("apply").CallValue(2).PrintText();  // 3
    // make = scr_maker; f = make(2); f() reads the maker's b: 42
    m.ScriptRef(100003).Set("d");
    m.Num(2).Call("@@Null@@", 0).Get("d").CallValue(1).Set("e");
    m.Call("@@Null@@", 0).Get("e").CallValue(0).PrintText();  // 42
    // A function's "length" is its argument count; bind takes the bound ones off.
    m.Get("d").Prop("length").PrintText();  // 1
    m.Num(5).Call("@@Null@@", 0).Get("d").Get("d").Prop("bind").CallValue(2).Prop("length").PrintText();  // 0
    const auto r = RunGame(g);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_EQ(Lines(r.output), (std::vector<std::string>{"7", "9", "3", "42", "1", "0"})) << r.output;
}

// A function object's callee gets a locals object linked to the scope the
// function was made in; calls one after another reuse such objects, empty
// and linked anew each time, while the locals a made function keeps stay
// its own.
TEST(ObjectFunctions, RepeatedFunctionCallsGetFreshLocalsAndKeptScopesStay)
{
    Game g;
    g.properties = {"x"};
    // scr_addb(n): a = b of the code that made it + n; return a
    {
        Code add = g.Script("scr_addb", 1);
        add.e.Ref(0xC0, vmasm::V, 0, -12, "b", kNoIndex | kScopeInWord);
        add.e.Arg(0);
        add.e.Add();
        add.Set("a").Get("a").Ret();
    }
    AddClosureMaker(g);
    Code m = g.Main();
    m.Num(1000).Set("b");
    m.ScriptRef(g.ScriptId("scr_addb")).Set("c");
    m.ScriptRef(g.ScriptId("scr_maker")).Set("d");
    // e = scr_maker(2): its locals (b = 42) are kept by e
    m.Num(2).Call("@@Null@@", 0).Get("d").CallValue(1).Set("e");
    std::vector<std::string> want;
    for (int k = 0; k < 6; ++k) {
        m.Num(k).Call("@@Null@@", 0).Get("c").CallValue(1).PrintText();
        want.push_back(std::to_string(1000 + k));
        // e still reads its maker's b after the others' locals came and went.
        m.Call("@@Null@@", 0).Get("e").CallValue(0).PrintText();
        want.push_back("42");
    }
    const auto r = RunGame(g);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_EQ(Lines(r.output), want) << r.output;
}

TEST(ObjectFunctions, ABoundFunctionPutsItsBoundArgumentsFirstHoweverItIsCalled)
{
    Game g;
    g.properties = {"x", "bind", "call", "apply", "length"};
    // scr_sum(p, q): return this.x + p * 10 + q
    {
        Code c = g.Script("scr_sum", 2);
        c.Call("@@This@@", 0).Prop("x");
        c.e.Arg(0);
        c.Num(10).e.a.Op(OP_MUL, vmasm::V, vmasm::V);
        c.e.Add();
        c.e.Arg(1);
        c.e.Add();
        c.Ret();
    }
    Code m = g.Main();
    m.Num(7).Str("x").Call("@@NewObject@@", 2).Set("a");
    m.Num(100).Str("x").Call("@@NewObject@@", 2).Set("c");
    m.ScriptRef(g.ScriptId("scr_sum")).Set("b");
    // d = scr_sum.bind(a, 3)
    m.Num(3).Get("a").Get("b").Get("b").Prop("bind").CallValue(2).Set("d");
    m.Num(4).Call("@@Null@@", 0).Get("d").CallValue(1).PrintText();            // 7 + 30 + 4
    // call and apply keep the bound this and the bound argument.
    m.Num(5).Get("c").Get("d").Get("d").Prop("call").CallValue(2).PrintText();  // 7 + 30 + 5
    m.Num(6).Call("@@NewArray@@", 1).Get("c").Get("d").Get("d").Prop("apply").CallValue(2).PrintText();  // 43
    // Without bound arguments the call's own come as they are.
    m.Get("a").Get("b").Get("b").Prop("bind").CallValue(1).Set("e");
    m.Num(2).Num(1).Call("@@Null@@", 0).Get("e").CallValue(2).PrintText();     // 7 + 10 + 2
    // Two bound arguments leave nothing for the call to give.
    m.Num(9).Num(8).Get("a").Get("b").Get("b").Prop("bind").CallValue(3).Set("f");
    m.Num(1).Call("@@Null@@", 0).Get("f").CallValue(1).PrintText();            // 7 + 80 + 9
    // Binding d again keeps d's this and puts d's bound argument first.
    m.Num(5).Get("c").Get("d").Get("d").Prop("bind").CallValue(2).Set("h");
    m.Call("@@Null@@", 0).Get("h").CallValue(0).PrintText();                   // 7 + 30 + 5
    m.Get("h").Prop("length").PrintText();                                      // 0
    const auto r = RunGame(g);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_EQ(Lines(r.output), (std::vector<std::string>{"41", "42", "43", "19", "96", "42", "0"})) << r.output;
}

TEST(ObjectFunctions, NewRunsTheConstructorOnAFreshObjectThatIsAnInstance)
{
    Game g;
    g.properties = {"v"};
    // scr_point(v): this.v = v * 2; return an object of its own, which new ignores
    {
        Code c = g.Script("scr_point", 1);
        c.e.Arg(0);
        c.Num(2).e.a.Op(OP_MUL, vmasm::V, vmasm::V);
        c.Call("@@This@@", 0).SetProp("v");
        c.Call("@@NewObject@@", 0).Ret();
    }
    Code m = g.Main();
    m.ScriptRef(g.ScriptId("scr_point")).Set("a");
    m.Num(21).Get("a").Call("@@new@@", 2).Set("b");
    m.Get("b").Prop("v").PrintText();                                 // 42
    m.Get("b").Get("a").Call("@@instanceof@@", 2).PrintText();        // 1 (bools print as numbers)
    m.Get("b").G("Object").Call("@@instanceof@@", 2).PrintText();     // true
    m.Get("b").G("Array").Call("@@instanceof@@", 2).PrintText();      // false
    const auto r = RunGame(g);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_EQ(Lines(r.output), (std::vector<std::string>{"42", "1", "1", "0"})) << r.output;
}

TEST(ObjectExceptions, ThrowsReachTheCatchOfTheCallerAcrossScriptCalls)
{
    Game g;
    g.properties = {"message", "name"};
    // scr_fail: throw new RangeError("too far")
    g.Script("scr_fail", 0).Str("too far").G("RangeError").Call("@@new@@", 2).Call("@@throw@@", 1).Pop();
    // scr_middle: calls scr_fail, then prints what must not be printed
    g.Script("scr_middle", 0).Call("scr_fail", 0).Pop().Str("not reached").PrintText();
    Code m = g.Main();
    m.TryCatch([](Code& c) { c.Call("scr_middle", 0).Pop().Str("not reached either").PrintText(); }, "a",
               [](Code& c) {
                   c.Get("a").Prop("name").PrintText();
                   c.Get("a").Prop("message").PrintText();
                   c.Get("a").PrintText();
               });
    // A TypeError of the library: Object.create(5).
    m.TryCatch([](Code& c) { c.Num(5).G("Object").G("Object").Prop("create").CallValue(1).Pop(); }, "b",
               [](Code& c) {
                   c.Get("b").PrintText();
                   c.Get("b").G("TypeError").Call("@@instanceof@@", 2).PrintText();
               });
    // A thrown plain value, and the code after the try goes on.
    m.TryCatch([](Code& c) { c.Num(12).Call("@@throw@@", 1).Pop(); }, "c", [](Code& c) { c.Get("c").PrintText(); });
    m.Str("after").PrintText();
    const auto r = RunGame(g);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_EQ(Lines(r.output), (std::vector<std::string>{"RangeError", "too far", "RangeError: too far",
                                                        "TypeError: NoMessage", "1", "12", "after"}))
        << r.output;
}

TEST(ObjectExceptions, AnExceptionNoHandlerTakesEndsTheGameWithItsText)
{
    for (const bool errorObject : {false, true}) {
        Game g;
        Code m = g.Main();
        if (errorObject) m.Str("bad state").Call("@@Null@@", 0).G("TypeError").CallValue(1);
        else m.Num(3);
        m.Call("@@throw@@", 1).Pop().Str("not reached").PrintText();
        const auto r = RunGame(g);
        const std::string all = r.output + r.debugOutput + r.stderrText;
        EXPECT_NE(r.exitCode, 0) << all;
        const std::string expected = errorObject ? "Unable to find a handler for exception TypeError: bad state\n\n"
                                                 : "Unable to find a handler for exception 3\nNO CALLSTACK\n";
        EXPECT_NE(all.find(expected), std::string::npos) << all;
        EXPECT_EQ(all.find("not reached"), std::string::npos) << all;
    }
}

TEST(ObjectFunctions, ScriptExecuteCallsAFunctionObjectWithItsArguments)
{
    Game g;
    // scr_sum(x, y): return x * 10 + y
    {
        Code c = g.Script("scr_sum", 2);
        c.e.Arg(0);
        c.Num(10).e.a.Op(OP_MUL, vmasm::V, vmasm::V);
        c.e.Arg(1);
        c.e.Add();
        c.Ret();
    }
    Code m = g.Main();
    m.Num(2).Num(4).ScriptRef(g.ScriptId("scr_sum")).Call("script_execute", 3).PrintText();  // 42
    const auto r = RunGame(g);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_EQ(Lines(r.output), (std::vector<std::string>{"42"})) << r.output;
}

TEST(ObjectFunctions, ACalledFunctionObjectGetsItsArgumentsObject)
{
    Game g;
    g.properties = {"length", "callee"};
    // scr_args: print arguments.length, arguments[1], arguments[5] and
    // whether arguments.callee is the function itself.
    {
        Code c = g.Script("scr_args", 0, 1);
        c.Get("a").Prop("length").PrintText();
        c.Num(1).Get("a").Index().PrintText();
        c.Num(5).Get("a").Index().Call("@@typeof@@", 1).PrintText();
        c.Get("a").Prop("callee").Call("@@typeof@@", 1).PrintText();
    }
    Code m = g.Main();
    m.Str("z").Str("y").Str("x").Call("@@Null@@", 0).ScriptRef(g.ScriptId("scr_args")).CallValue(3).Pop();
    const auto r = RunGame(g);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_EQ(Lines(r.output), (std::vector<std::string>{"3", "y", "undefined", "function"})) << r.output;
}

// The collector runs in a game that steps (and once more as it ends), so
// this game runs in a window: its creation code drops one object with a
// "dispose" method and keeps another on the global object, then ends.
TEST(ObjectFunctions, AScriptDisposeMethodRunsOnceWhenItsObjectIsCollected)
{
    if (!WindowedRun_Available()) GTEST_SKIP() << "no Xvfb";
    Game g;
    g.properties = {"tag", "dispose", "kept"};
    {
        Code c = g.Script("scr_dispose", 0);
        c.Str("disposed").PrintText();
        c.Call("@@This@@", 0).Prop("tag").PrintText();
        c.Num(0).Ret();
    }
    Code m = g.Main();
    m.ScriptRef(g.ScriptId("scr_dispose")).Set("a");
    // { dispose: scr_dispose, tag: 5 }, dropped at once
    m.Num(5).Str("tag").Get("a").Str("dispose").Call("@@NewObject@@", 4).Pop();
    // { dispose: scr_dispose, tag: 6 }, kept to the end of the game
    m.Num(6).Str("tag").Get("a").Str("dispose").Call("@@NewObject@@", 4).Global().SetProp("kept");
    m.Call("game_end", 0).Pop();
    CGameRun run("brantle_js_");
    const auto r = run.RunWindowed(g.Write(), 30, "-noaudio");
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    // The end of the game frees the kept one without calling its method.
    const std::vector<std::string> lines = Lines(r.output);
    const auto at = std::find(lines.begin(), lines.end(), "disposed");
    ASSERT_NE(at, lines.end()) << r.output;
    ASSERT_NE(at + 1, lines.end()) << r.output;
    EXPECT_EQ(*(at + 1), "5") << r.output;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "disposed"), 1) << r.output;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "6"), 0) << r.output;
}

}  // namespace FunctionsExceptions_test
