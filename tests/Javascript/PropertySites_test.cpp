// Property reads and writes by name as one access site meets them over a
// run: objects of different layouts, properties deleted and added between
// two runs of the site, prototypes, accessors, read-only properties,
// values holding references, instances beside script objects, and the
// errors of a target that is no object. Each site is run both as a
// property access of a value on the stack and as the access of a local's
// or self's object.
#include "Javascript/ObjectGame.h"

namespace PropertySites_test {

using namespace objgame;

namespace {

// x is the first property (variable id 100000); w is chosen so that in a
// map of eight entries it wants the entry x wants: an object given w
// before x keeps x in another entry.
const std::vector<std::string> kProperties = {"x", "y", "getx", "setx", "p4", "p5", "p6", "p7", "w", "message"};

// scr_show1(o): print(o.x) with o an argument; scr_show2(o): the same
// through a local. scr_put1(o, v) / scr_put2(o, v): o.x = v likewise.
// scr_getx(): this.x; scr_setx(v): this.x = v. scr_42(): 42.
void AddScripts(Game& g)
{
    Code s1 = g.Script("scr_show1", 1);
    s1.e.Arg(0);
    s1.Prop("x").PrintText();
    Code s2 = g.Script("scr_show2", 1);
    s2.e.Arg(0);
    s2.Set("a").Get("a").Prop("x").PrintText();
    Code p1 = g.Script("scr_put1", 2);
    p1.e.Arg(1).Arg(0);
    p1.SetProp("x");
    Code p2 = g.Script("scr_put2", 2);
    p2.e.Arg(0);
    p2.Set("a");
    p2.e.Arg(1);
    p2.Get("a").SetProp("x");
    Code get = g.Script("scr_getx", 0);
    get.Call("@@This@@", 0).Prop("x").Ret();
    Code set = g.Script("scr_setx", 1);
    set.e.Arg(0);
    set.Call("@@This@@", 0).SetProp("x");
    g.Script("scr_42", 0).Num(42).Ret();
}

// Both reads of local's x.
void Show(Code& m, const std::string& local)
{
    m.Get(local).Call("scr_show1", 1).Pop();
    m.Get(local).Call("scr_show2", 1).Pop();
}

// local.x = number through one of the two store sites.
void Put(Code& m, const std::string& local, double value, bool throughLocal)
{
    m.Num(value).Get(local).Call(throughLocal ? "scr_put2" : "scr_put1", 2).Pop();
}

} // namespace

TEST(ObjectPropertySites, OneSiteOverChangingObjectsReadsAndWritesWhatTheModelHolds)
{
    Game g;
    g.properties = kProperties;
    AddScripts(g);
    Code m = g.Main();
    m.Num(1).Str("x").Call("@@NewObject@@", 2).Set("a");                    // a = {x: 1}
    m.Num(3).Str("x").Num(10).Str("w").Call("@@NewObject@@", 4).Set("b");  // b = {w: 10, x: 3}
    Show(m, "a");                                     // 1 1
    Show(m, "b");                                     // 3 3: another layout
    Show(m, "a");                                     // 1 1: back to the first
    Put(m, "b", 4, false);
    Put(m, "a", 5, true);
    Show(m, "b");                                     // 4 4
    Show(m, "a");                                     // 5 5
    // Deleted between two runs of the sites, then added again by a store.
    m.Get("a").e.Ref(0x45, vmasm::V, 8, -9, "x", kNoIndex | kScopeInWord);
    m.e.a.Popz(vmasm::I);
    Show(m, "a");                                     // undefined undefined
    Put(m, "a", 6, true);
    Show(m, "a");                                     // 6 6
    // Found on the prototype; an own write then shadows it.
    m.Get("b").Static("Object", "create", 1).Set("c");
    Show(m, "c");                                     // 4 4
    Put(m, "c", 7, false);
    Show(m, "c");                                     // 7 7
    Show(m, "b");                                     // 4 4
    // A string (a reference) stored, read and replaced by a number.
    m.Str("text").Get("a").Call("scr_put1", 2).Pop();
    Show(m, "a");                                     // text text
    Put(m, "a", 8, true);
    Show(m, "a");                                     // 8 8
    // An accessor without a setter: reads call the getter, stores do nothing.
    m.ScriptRef(g.ScriptId("scr_42")).Num(0).Call("@@NewProperty@@", 2).Str("x").Call("@@NewObject@@", 2).Set("d");
    Show(m, "d");                                     // 42 42
    Put(m, "d", 9, true);
    Put(m, "d", 9, false);
    Show(m, "d");                                     // 42 42
    // A frozen object keeps its value.
    m.Num(1).Str("x").Call("@@NewObject@@", 2).Set("e");
    m.Get("e").Static("Object", "freeze", 1).Pop();
    Put(m, "e", 2, false);
    Put(m, "e", 3, true);
    Show(m, "e");                                     // 1 1
    // A bool and a function object are values as they lie.
    m.Bool(true).Get("b").Call("scr_put2", 2).Pop();
    Show(m, "b");                                     // 1 1 (a bool prints as a number)
    m.ScriptRef(g.ScriptId("scr_42")).Get("b").Call("scr_put1", 2).Pop();
    m.Get("b").Get("b").Prop("x").CallValue(0).PrintText();  // 42
    const auto r = RunGame(g);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_EQ(Lines(r.output),
              (std::vector<std::string>{"1",  "1",    "3",    "3",         "1",         "1",    "4",    "4",
                                        "5",  "5",    "undefined", "undefined", "6",    "6",    "4",    "4",
                                        "7",  "7",    "4",    "4",         "text",      "text", "8",    "8",
                                        "42", "42",   "42",   "42",        "1",         "1",    "1",    "1",
                                        "42"}))
        << r.output;
}

TEST(ObjectPropertySites, MethodsReadAndWriteThisOnObjectsAndInstancesAlike)
{
    Game g;
    g.properties = kProperties;
    AddScripts(g);
    const int32_t getx = g.ScriptId("scr_getx"), setx = g.ScriptId("scr_setx");
    // The instance's own variable x, through the same method sites.
    Code c = g.CreateOfA();
    c.ScriptRef(getx).Call("@@This@@", 0).SetProp("getx");
    c.ScriptRef(setx).Call("@@This@@", 0).SetProp("setx");
    c.Num(20).Call("@@This@@", 0).Call("@@This@@", 0).Prop("setx").CallValue(1).Pop();
    c.Call("@@This@@", 0).Call("@@This@@", 0).Prop("getx").CallValue(0).PrintText();  // 20
    Code m = g.Main();
    for (const char* local : {"a", "b"}) {
        // a = {x: 1}, b = {w: 10, x: 3}, each with the two methods.
        if (std::string(local) == "a") m.Num(1).Str("x").Call("@@NewObject@@", 2).Set("a");
        else m.Num(3).Str("x").Num(10).Str("w").Call("@@NewObject@@", 4).Set("b");
        m.ScriptRef(getx).Get(local).SetProp("getx");
        m.ScriptRef(setx).Get(local).SetProp("setx");
    }
    m.Method("a", "getx", 0).PrintText();             // 1
    m.Method("b", "getx", 0).PrintText();             // 3
    m.Num(11).Method("a", "setx", 1).Pop();
    m.Num(12).Method("b", "setx", 1).Pop();
    m.Method("a", "getx", 0).PrintText();             // 11
    m.Method("b", "getx", 0).PrintText();             // 12
    const auto r = RunGame(g);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_EQ(Lines(r.output), (std::vector<std::string>{"20", "1", "3", "11", "12"})) << r.output;
}

TEST(ObjectPropertySites, ATargetThatIsNoObjectThrowsFromEitherSite)
{
    Game g;
    g.properties = kProperties;
    AddScripts(g);
    Code m = g.Main();
    m.Num(1).Str("x").Call("@@NewObject@@", 2).Set("a");
    // Run the sites on an object first, so each has a property entry kept.
    Show(m, "a");
    Put(m, "a", 2, false);
    Put(m, "a", 3, true);
    // a.y is undefined; its x cannot be read nor written.
    const auto caught = [](Code& c) { c.Get("h").Prop("message").PrintText(); };
    m.Get("a").Prop("y").Set("b");
    m.TryCatch([](Code& c) { c.Get("b").Call("scr_show1", 1).Pop(); }, "h", caught);
    m.TryCatch([](Code& c) { c.Get("b").Call("scr_show2", 1).Pop(); }, "h", caught);
    m.TryCatch([](Code& c) { c.Num(1).Get("b").Call("scr_put1", 2).Pop(); }, "h", caught);
    m.TryCatch([](Code& c) { c.Num(1).Get("b").Call("scr_put2", 2).Pop(); }, "h", caught);
    // A number's wrapper has no x.
    m.Num(5).Call("scr_show2", 1).Pop();
    Show(m, "a");
    const auto r = RunGame(g);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    const std::string unresolved = "Variable <unknown>.x(100000, -2147483648) cannot be resolved.";
    EXPECT_EQ(Lines(r.output), (std::vector<std::string>{"1", "1", unresolved, unresolved, unresolved, unresolved,
                                                        "undefined", "3", "3"}))
        << r.output;
}

} // namespace PropertySites_test
