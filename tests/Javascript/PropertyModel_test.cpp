// Properties of script objects as a game meets them: prototypes, accessors,
// attributes, definition and deletion, and the property walks.
#include <algorithm>

#include "Javascript/ObjectGame.h"

namespace PropertyModel_test {

using namespace objgame;

TEST(ObjectPropertyModel, ReadsFollowPrototypesAndOwnWritesShadowThem)
{
    Game g;
    g.properties = {"x", "y", "z"};
    Code m = g.Main();
    // proto = { x: 1 }; o = Object.create(proto); o.y = 2
    m.Num(1).Str("x").Call("@@NewObject@@", 2).Set("a");
    m.Get("a").G("Object").G("Object").Prop("create").CallValue(1).Set("b");
    m.Num(2).Get("b").SetProp("y");
    m.Get("b").Prop("x").PrintText();  // 1 through the prototype
    m.Num(5).Get("b").SetProp("x");    // own x shadows it
    m.Get("b").Prop("x").PrintText();  // 5
    m.Get("a").Prop("x").PrintText();  // the prototype keeps 1
    m.Get("b").Prop("z").Call("@@typeof@@", 1).PrintText();  // undefined
    const auto r = RunGame(g);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_EQ(Lines(r.output), (std::vector<std::string>{"1", "5", "1", "undefined"})) << r.output;
}

namespace {

// for (name in object on top) print(name)
void PrintNamesOf(Code& m)
{
    m.Call("@@ForInIterator@@", 1).Set("h");
    const std::string top = "forin" + std::to_string(m.e.Word()), end = top + "_end";
    m.e.a.Label(top);
    m.Get("h").Call("@@ForInIteratorGetNext@@", 1).Set("g");
    m.Get("g").Call("@@typeof@@", 1).Str("undefined").Compare(14);
    m.e.a.Conv(vmasm::V, vmasm::B).BrTrue(end);
    m.Get("g").PrintText();
    m.e.a.Br(top);
    m.e.a.Label(end);
    m.Get("h").Call("@@ForInIteratorDelete@@", 1).Pop();
}

} // namespace

TEST(ObjectPropertyModel, ForInAndDeleteSeeOwnAndInheritedNamesOnce)
{
    Game g;
    g.properties = {"shared", "p", "own", "hidden", "value"};
    Code m = g.Main();
    m.Num(2).Str("p").Num(1).Str("shared").Call("@@NewObject@@", 4).Set("a");  // proto { shared: 1, p: 2 }
    m.Get("a").Static("Object", "create", 1).Set("b");
    m.Num(3).Get("b").SetProp("shared");
    m.Num(4).Get("b").SetProp("own");
    m.Num(5).Str("value").Call("@@NewObject@@", 2).Str("hidden").Get("b").Static("Object", "defineProperty", 3).Pop();
    m.Str("--").PrintText();
    m.Get("b");
    PrintNamesOf(m);  // shared, own, p: shared once, hidden never
    m.Str("--").PrintText();
    m.Get("b").e.Ref(0x45, vmasm::V, 8, -9, "own", kNoIndex | kScopeInWord);
    m.e.a.Conv(vmasm::I, vmasm::V);
    m.PrintText();                                        // 1
    m.Get("b").Prop("own").Call("@@typeof@@", 1).PrintText();  // undefined
    m.Get("b").e.Ref(0x45, vmasm::V, 8, -9, "hidden", kNoIndex | kScopeInWord);
    m.e.a.Conv(vmasm::I, vmasm::V);
    m.PrintText();                                        // 0: not configurable
    m.Get("b").e.Ref(0x45, vmasm::V, 8, -9, "shared", kNoIndex | kScopeInWord);
    m.e.a.Popz(vmasm::I);
    m.Get("b").Prop("shared").PrintText();  // 1 from the prototype again
    // A Boolean object's primitive value is never a name of the walk.
    m.Bool(true).G("Boolean").Call("@@new@@", 2);
    PrintNamesOf(m);
    m.Str("end").PrintText();
    const auto r = RunGame(g);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    std::vector<std::string> lines = Lines(r.output);
    ASSERT_GE(lines.size(), 5u) << r.output;
    const auto first = std::find(lines.begin(), lines.end(), "--");
    const auto second = std::find(first + 1, lines.end(), "--");
    std::vector<std::string> names(first + 1, second);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"own", "p", "shared"})) << r.output;
    EXPECT_EQ(std::vector<std::string>(second + 1, lines.end()),
              (std::vector<std::string>{"1", "undefined", "0", "1", "end"}))
        << r.output;
}

TEST(ObjectPropertyModel, AnInstanceReadsAndWritesItsVariablesAsProperties)
{
    Game g;
    g.properties = {"hp"};
    Code c = g.CreateOfA();
    c.Num(5).Call("@@This@@", 0).SetProp("hp");
    c.Call("@@This@@", 0).Prop("hp").Num(1).e.Add();
    c.Call("@@This@@", 0).SetProp("hp");
    c.Call("@@This@@", 0).Prop("hp").PrintText();  // 6
    const auto r = RunGame(g);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_EQ(Lines(r.output), (std::vector<std::string>{"6"})) << r.output;
}

// Property reads and method calls on strings, numbers and bools: each goes
// through its wrapper object, so the methods of its prototype answer.
TEST(PrimitiveWrappers, StringsNumbersAndBoolsReadTheirPrototypesMethods)
{
    Game g;
    g.properties = {"length", "charAt", "toUpperCase", "toString", "toFixed", "message", "constructor"};
    Code m = g.Main();
    m.Str("abc").Set("a");
    m.Get("a").Prop("length").PrintText();                        // 3
    m.Num(1).Method("a", "charAt", 1).PrintText();                // b
    m.Method("a", "toUpperCase", 0).PrintText();                  // ABC
    m.Num(2).Get("a").Index().PrintText();                        // c (a["2"] through the wrapper)
    // The wrapper's prototype chain reaches the constructor.
    m.Get("a").Prop("constructor").G("String").Compare(14).PrintText();  // 1
    m.Num(255).Set("b");
    m.Num(16).Method("b", "toString", 1).PrintText();             // ff
    m.Num(2).Method("b", "toFixed", 1).PrintText();               // 255.00
    m.Bool(true).Set("c");
    m.Method("c", "toString", 0).PrintText();                     // true
    // Each read wraps afresh: the text itself is unchanged.
    m.Get("a").PrintText();                                       // abc
    // null has no wrapper.
    m.TryCatch([](Code& c) { c.Call("@@Null@@", 0).Prop("length").Pop(); }, "d",
               [](Code& c) { c.Get("d").Prop("message").PrintText(); });
    const auto r = RunGame(g);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_EQ(Lines(r.output), (std::vector<std::string>{"3", "b", "ABC", "c", "1", "ff", "255.00", "true", "abc",
                                                        "unable to convert to object"}))
        << r.output;
}

}  // namespace PropertyModel_test
