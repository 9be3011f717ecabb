// Regular expressions as a game meets them: construction and its errors,
// exec and test with lastIndex, the String methods that take patterns,
// "$" templates and replacement functions, split by a pattern, and a
// runaway pattern that must end.
#include "Javascript/LibraryGame.h"

namespace RegExpLibrary_test {

using namespace libgame;

namespace {

std::vector<std::string> Printed(const Game& g)
{
    const auto r = RunGame(g);
    EXPECT_EQ(r.exitCode, 0) << All(r);
    return Lines(r.output);
}

// new RegExp(pattern, flags)
Push Re(const std::string& pattern, const std::string& flags = "")
{
    return [pattern, flags](Code& c) {
        if (flags.empty()) New(c, "RegExp", {S(pattern)});
        else New(c, "RegExp", {S(pattern), S(flags)});
    };
}

// new String(text).method(args), printed (arrays joined with "|", null as
// "null").
void Print(Code& m, const std::string& text, const std::string& method, const std::vector<Push>& args)
{
    New(m, "String", {S(text)}).Set("e");
    On(m, "e", method, args).Set("f");
    const std::string label = "p" + std::to_string(m.e.Word());
    // Objects (arrays) are printed through join, null as "null", everything
    // else as text.
    m.Get("f").Call("@@Null@@", 0);
    m.e.a.Set(12, vmasm::V, vmasm::V).BrTrue(label + "null");
    m.Get("f").Call("@@typeof@@", 1).Str("object");
    m.e.a.Set(12, vmasm::V, vmasm::V).BrTrue(label + "obj");
    m.Get("f").PrintText();
    m.e.a.Br(label + "end");
    m.e.a.Label(label + "obj");
    PrintJoined(m, "f", "|");
    m.e.a.Br(label + "end");
    m.e.a.Label(label + "null");
    m.Str("null").PrintText();
    m.e.a.Label(label + "end");
}

} // namespace

TEST(RegExpLibrary, ConstructionFlagsAndTheirErrors)
{
    Game g;
    Code m = g.Main();
    Catching(m, [](Code& c) { Re("a", "gig")(c); c.Pop(); });
    Catching(m, [](Code& c) { Re("a", "x")(c); c.Pop(); });
    Catching(m, [](Code& c) { Re("(")(c); c.Pop(); });
    Re("a/b", "mig")(m);
    m.Set("a");
    On(m, "a", "toString", {}).PrintText();                         // /a/b/gim
    New(m, "RegExp", {}).Set("b");
    On(m, "b", "toString", {}).PrintText();                         // //
    Catching(m, [](Code& c) { New(c, "RegExp", {L("a"), S("g")}).Pop(); });
    New(m, "RegExp", {L("a")}).Set("b");
    On(m, "b", "toString", {}).PrintText();                         // /a/b/gim
    m.Get("a").Call("@@Null@@", 0).G("RegExp").CallValue(1).Set("b");
    On(m, "b", "toString", {}).PrintText();                         // /a/b/gim
    m.Get("b").Get("a").Compare(14).PrintText();                    // 0: a new object
    EXPECT_EQ(Printed(g), (std::vector<std::string>{
                              "SyntaxError: malformed flags in RegExp", "SyntaxError: malformed flags in RegExp",
                              "SyntaxError: missing )", "/a/b/gim", "//",
                              "TypeError: flags is not undefined at RegExp construction", "/a/b/gim", "/a/b/gim",
                              "0"}));
}

TEST(RegExpLibrary, ExecAndTestWithLastIndex)
{
    Game g;
    Code m = g.Main();
    Re("b")(m);
    m.Set("a");
    On(m, "a", "exec", {S("abc")}).Set("b");
    m.Num(0).Get("b").Index().PrintText();          // b
    m.Get("b").Prop("index").PrintText();           // 1
    m.Get("b").Prop("input").PrintText();           // abc
    m.Get("a").Prop("lastIndex").PrintText();       // 2 (although not global)
    Re("(a)|(b)")(m);
    m.Set("a");
    for (const char* subject : {"b", "a"}) {
        On(m, "a", "exec", {S(subject)}).Set("b");
        PrintJoined(m, "b", "|");                   // b||b, then a|a|
        m.Get("b").Prop("length").PrintText();      // 3
    }
    m.Num(2).Get("b").Index().Call("@@typeof@@", 1).PrintText();  // undefined
    // A global RegExp starts at lastIndex; past the end there is no match.
    Re("a", "g")(m);
    m.Set("a");
    m.Num(10).Get("a").SetProp("lastIndex");
    On(m, "a", "exec", {S("abc")}).Call("@@typeof@@", 1).PrintText();  // object (null)
    m.Get("a").Prop("lastIndex").PrintText();       // 0
    // test never moves lastIndex.
    for (int i = 0; i < 3; ++i) On(m, "a", "test", {S("aa")}).PrintText();  // 1 1 1
    m.Get("a").Prop("lastIndex").PrintText();       // 0
    // Matching is on bytes: "." takes the first byte of a two-byte character.
    Re(".")(m);
    m.Set("a");
    On(m, "a", "exec", {S("\xC3\xA9x")}).Set("b");
    m.Num(0).Get("b").Index().PrintText();          // \xC3
    EXPECT_EQ(Printed(g), (std::vector<std::string>{"b", "1", "abc", "2", "b||b", "3", "a|a|", "3", "undefined",
                                                    "object", "0", "1", "1", "1", "0", "\xC3"}));
}

TEST(RegExpLibrary, SearchMatchAndReplace)
{
    Game g;
    // args3(m, at, subject): keeps its arguments in globals; returns "!"
    {
        Code c = g.Script("args3", 3);
        for (int i = 0; i < 3; ++i) {
            c.e.Arg(i);
            c.Global().SetProp("arg" + std::to_string(i));
        }
        c.Str("!").Ret();
    }
    g.Script("hash", 1).Str("#").Ret();
    g.Script("half", 1).Num(2.5).Ret();
    Code m = g.Main();
    struct Case {
        std::string text, method;
        std::vector<Push> args;
        std::string expected;
    };
    const std::string hundredFifty(150, 'a');
    const std::vector<Case> cases = {
        {"abc", "search", {Re("b")}, "1"},
        {"abc", "search", {S("x")}, "-1"},
        {"abc", "search", {}, "0"},
        {"\xC3\xA9" "c", "search", {Re("c")}, "2"},
        {"foo", "match", {Re("o")}, "o"},
        {"foo", "match", {Re("o", "g")}, "o|o"},
        {"foo", "match", {Re("x", "g")}, "null"},
        {"aa", "match", {Re("a*?", "g")}, "||"},
        {"aXbX", "replace", {S("X"), S("-")}, "a-bX"},
        {"aXbX", "replace", {S("X"), S("[$&$`$']")}, "a[XabX]bX"},
        {"aXbX", "replace", {S("X"), S("$1")}, "a$1bX"},
        {"aXbX", "replace", {S("X"), S("$$ $")}, "a$ $bX"},
        {"aaa", "replace", {Re("a", "g"), S("b")}, "bbb"},
        {"abc", "replace", {Re("x", "g"), S("y")}, "abc"},
        {"abc", "replace", {Re("x"), S("y")}, "abc"},
        {"alpha beta", "replace", {Re("(\\w+)\\s(\\w+)"), S("$2 $1")}, "beta alpha"},
        {"alpha beta", "replace", {Re("(\\w+)\\s(\\w+)"), S("$0!")}, "alpha beta!"},
        {"ab", "replace", {Re("(a)"), S("$1$1$2")}, "aab"},
        {"abcdefghijkl", "replace", {Re("(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)"), S("$12")}, "l"},
        {"aaa", "replace", {Re("a*?", "g"), S("-")}, "-a-a-a-"},
        {"a1b22", "replace", {Re("\\d", "g"), Fn(g, "hash")}, "a#b##"},
        {"abc", "replace", {Re("b"), N(2.5)}, "a2.50c"},
        {"abc", "replace", {S("b"), N(2.5)}, "a2.5c"},
        {"abc", "replace", {Re("b"), Fn(g, "half")}, "a2.50c"},
        {hundredFifty, "replace", {Re("a", "g"), S("b")}, std::string(100, 'b') + std::string(50, 'a')},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        Print(m, c.text, c.method, c.args);
        expected.push_back(c.expected);
    }
    // A replacement function gets the match, its byte offset and the text.
    Print(m, "abc", "replace", {S("b"), Fn(g, "args3")});
    for (int i = 0; i < 3; ++i) m.G("arg" + std::to_string(i)).PrintText();
    expected.insert(expected.end(), {"a!c", "b", "1", "abc"});
    EXPECT_EQ(Printed(g), expected);
}

TEST(RegExpLibrary, SplitByPattern)
{
    Game g;
    Code m = g.Main();
    const std::vector<std::tuple<std::string, std::vector<Push>, std::string>> cases = {
        {"a,b", {Re("(,)")}, "a|,|b"},
        {"x,y", {Re("(,)|(;)")}, "x|,|y"},
        {"abc", {Re("x*")}, "a|b|c"},
        {"a1b2c3", {Re("\\d"), N(2)}, "a|b"},
        {"", {Re("x*")}, ""},
        {"", {Re("x")}, ""},
    };
    std::vector<std::string> expected;
    for (auto& [text, args, joined] : cases) {
        Print(m, text, "split", args);
        expected.push_back(joined);
    }
    // The two empty subjects differ in length: no piece, one empty piece.
    New(m, "String", {S("")}).Set("a");
    On(m, "a", "split", {Re("x*")}).Prop("length").PrintText();
    On(m, "a", "split", {Re("x")}).Prop("length").PrintText();
    expected.insert(expected.end(), {"0", "1"});
    EXPECT_EQ(Printed(g), expected);
}

TEST(RegExpLibrary, ARunawayPatternEndsWithTheLimitError)
{
    Game g;
    Code m = g.Main();
    // (a+)+b on thirty a's: the library sees there is no b and answers at
    // once. (a+)+$ before a final b backtracks through every way to split
    // the a's, and the match-step bound ends it.
    const std::string as(30, 'a');
    Re("(a+)+b")(m);
    m.Set("a");
    On(m, "a", "test", {S(as)}).PrintText();
    Re("(a+)+$")(m);
    m.Set("a");
    On(m, "a", "test", {S(as + "b")}).PrintText();
    Print(m, as + "b", "search", {L("a")});
    Print(m, as + "b", "replace", {L("a"), S("x")});
    // Unbounded, these searches would backtrack for hours; the run's time
    // limit catches that.
    const auto r = RunGame(g, 60);
    ASSERT_EQ(r.exitCode, 0) << All(r);
    EXPECT_EQ(Lines(r.output), (std::vector<std::string>{"0", "0", "-1", as + "b"}));
    EXPECT_NE(r.debugOutput.find("unkown error"), std::string::npos) << All(r);
    EXPECT_NE(r.debugOutput.find("unknown error"), std::string::npos) << All(r);
}

} // namespace RegExpLibrary_test
