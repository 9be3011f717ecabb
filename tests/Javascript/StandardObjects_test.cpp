// The standard objects of the environment as a game meets them: Object's
// functions, accessors, equality and conversions, Boolean and the errors,
// Date and JSON; and a game that does not ask for the object model.
#include "Javascript/ObjectGame.h"

namespace StandardObjects_test {

using namespace objgame;

namespace {

std::string All(const CGameRun::Result& r)
{
    return r.output + r.debugOutput + r.stderrText;
}

} // namespace

TEST(ObjectStandard, ObjectFunctionsSeeAttributesAndAccessorsRunOnAssignment)
{
    Game g;
    g.properties = {"p", "q", "hidden", "v", "value", "writable", "enumerable", "get", "set", "length", "x"};
    // scr_get: return this.x * 2;   scr_set(n): this.x = n
    g.Script("scr_get", 0).Call("@@This@@", 0).Prop("x").Num(2).e.a.Op(OP_MUL, vmasm::V, vmasm::V);
    g.scripts.back().second.a.Ret(vmasm::V);
    g.Script("scr_set", 1).e.Arg(0);
    Code(g.scripts.back().second).Call("@@This@@", 0).SetProp("x");
    Code m = g.Main();
    m.Num(2).Str("q").Num(1).Str("p").Call("@@NewObject@@", 4).Set("a");  // { p: 1, q: 2 }
    // Object.defineProperty(a, "hidden", { value: 3 }): not enumerable, not writable
    m.Num(3).Str("value").Call("@@NewObject@@", 2).Str("hidden").Get("a").Static("Object", "defineProperty", 3).Pop();
    m.Get("a").Static("Object", "keys", 1).Prop("length").PrintText();                 // 2
    m.Get("a").Static("Object", "getOwnPropertyNames", 1).Prop("length").PrintText();  // 3
    m.Num(9).Get("a").SetProp("hidden");  // refused silently
    m.Get("a").Prop("hidden").PrintText();  // 3
    m.Str("hidden").Get("a").Static("Object", "getOwnPropertyDescriptor", 2).Set("b");
    m.Get("b").Prop("writable").PrintText();    // 0
    m.Get("b").Prop("enumerable").PrintText();  // 0
    m.Str("p").Method("a", "propertyIsEnumerable", 1).PrintText();  // 1
    m.Str("toString").Method("a", "hasOwnProperty", 1).PrintText();  // 0
    // An accessor: Object.defineProperty(a, "v", { get: scr_get, set: scr_set })
    m.ScriptRef(g.ScriptId("scr_set")).Str("set").ScriptRef(g.ScriptId("scr_get")).Str("get");
    m.Call("@@NewObject@@", 4).Str("v").Get("a").Static("Object", "defineProperty", 3).Pop();
    m.Num(5).Get("a").SetProp("v");  // the setter writes x
    m.Get("a").Prop("x").PrintText();  // 5
    m.Get("a").Prop("v").PrintText();  // 10
    // Frozen: writes are refused, the object reports it.
    m.Get("a").Static("Object", "freeze", 1).Pop();
    m.Num(7).Get("a").SetProp("p");
    m.Get("a").Prop("p").PrintText();                         // 1
    m.Get("a").Static("Object", "isFrozen", 1).PrintText();   // 1
    m.Get("a").Static("Object", "isExtensible", 1).PrintText();  // 0
    const auto r = RunGame(g);
    ASSERT_EQ(r.exitCode, 0) << All(r);
    EXPECT_EQ(Lines(r.output),
              (std::vector<std::string>{"2", "3", "3", "0", "0", "1", "0", "5", "10", "1", "1", "0"}))
        << r.output;
}

// The "br" object holds a function per builtin, whichever way a game looks
// at it first: a method read and call, an own-property test, a walk over
// its names. Each case is a game of its own, the look its first.
TEST(ObjectStandard, TheBuiltinsObjectHoldsItsFunctionsWhicheverWayItIsFirstRead)
{
    struct Case {
        const char* what;
        std::function<void(Code&)> first;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"call", [](Code& m) { m.Num(-3).Method("b", "abs", 1).PrintText(); }, {"3"}},
        {"own", [](Code& m) { m.Str("abs").Method("b", "hasOwnProperty", 1).PrintText(); }, {"1"}},
        {"names",
         [](Code& m) {
             m.Get("b").Static("Object", "getOwnPropertyNames", 1).Prop("length").Num(1000).Compare(6).PrintText();
         },
         {"1"}},
        // Enumerable, each of them.
        {"keys",
         [](Code& m) { m.Get("b").Static("Object", "keys", 1).Prop("length").Num(1000).Compare(6).PrintText(); },
         {"1"}},
    };
    for (const Case& c : cases) {
        Game g;
        g.properties = {"abs", "length", "hasOwnProperty"};
        Code m = g.Main();
        m.G("br").Set("b");
        c.first(m);
        // Then the object as a later read finds it: a function with its length.
        m.Num(-2).Method("b", "abs", 1).PrintText();
        m.Get("b").Prop("abs").Prop("length").PrintText();
        const auto r = RunGame(g);
        ASSERT_EQ(r.exitCode, 0) << c.what << ": " << All(r);
        std::vector<std::string> expected = c.expected;
        expected.insert(expected.end(), {"2", "1"});
        EXPECT_EQ(Lines(r.output), expected) << c.what << ": " << r.output;
    }
}

TEST(ObjectStandard, EqualityAndTypeofFollowTheObjectModelsRules)
{
    Game g;
    Code m = g.Main();
    m.Call("@@NewObject@@", 0).Set("a");
    m.Call("@@NewObject@@", 0).Set("b");
    struct Case {
        std::function<void(Code&)> left, right;
        int kind;
        const char* expected;
    };
    auto num = [](double d) { return [d](Code& c) { c.Num(d); }; };
    auto str = [](const char* s) { return [s](Code& c) { c.Str(s); }; };
    auto local = [](const char* l) { return [l](Code& c) { c.Get(l); }; };
    auto global = [](const char* n) { return [n](Code& c) { c.G(n); }; };
    const std::vector<Case> cases = {
        {num(1), [](Code& c) { c.Bool(true); }, 14, "1"},  // 1 === true
        {str("1"), num(1), 12, "1"},                        // "1" == 1
        {str("1"), num(1), 14, "0"},                        // "1" === 1
        {[](Code& c) { c.Call("@@Null@@", 0); }, global("undefined"), 12, "1"},
        {global("NaN"), global("NaN"), 14, "0"},
        {str("a"), str("a"), 14, "1"},
        {local("a"), local("b"), 12, "0"},
        {local("a"), local("a"), 14, "1"},
    };
    for (const Case& c : cases) {
        c.left(m);
        c.right(m);
        m.Compare(c.kind).PrintText();
    }
    m.Call("@@Null@@", 0).Call("@@typeof@@", 1).PrintText();
    m.G("Object").Call("@@typeof@@", 1).PrintText();
    m.Get("a").Call("@@typeof@@", 1).PrintText();
    m.Bool(false).Call("@@typeof@@", 1).PrintText();
    m.Num(1).Call("@@NewBRLArray@@", 1).Call("@@typeof@@", 1).PrintText();
    const auto r = RunGame(g);
    ASSERT_EQ(r.exitCode, 0) << All(r);
    std::vector<std::string> expected;
    for (const Case& c : cases) expected.push_back(c.expected);
    for (const char* t : {"object", "function", "object", "boolean", "[[unknown]]"}) expected.push_back(t);
    EXPECT_EQ(Lines(r.output), expected) << r.output;
}

TEST(ObjectStandard, BooleanAndErrorObjects)
{
    Game g;
    g.properties = {"name", "message"};
    Code m = g.Main();
    m.Num(0).G("Boolean").Call("@@new@@", 2).Set("a");
    m.Method("a", "valueOf", 0).Call("@@typeof@@", 1).PrintText();  // boolean
    m.Method("a", "toString", 0).PrintText();                        // false
    m.Str("m").G("TypeError").Call("@@new@@", 2).Set("b");
    m.Method("b", "toString", 0).PrintText();  // TypeError: m
    // "name" of an error is read-only: a write leaves it.
    m.Str("").Get("b").SetProp("name");
    m.Method("b", "toString", 0).PrintText();  // TypeError: m
    m.G("RangeError").Call("@@new@@", 1).Set("c");
    m.Method("c", "toString", 0).PrintText();  // RangeError (no message)
    m.Get("b").G("Error").Call("@@instanceof@@", 2).PrintText();  // 1
    // Boolean.prototype.toString on another object is refused.
    m.TryCatch([](Code& c) { c.Get("b").G("Boolean").Prop("prototype"); c.Pop(); c.Call("@@NewObject@@", 0).Set("c");
                             c.Get("c").G("Boolean").Call("@@new@@", 1).Set("d");
                             c.Get("c").Get("d").Prop("toString").Prop("call").Pop(); c.Get("c").Get("d").Prop("toString").CallValue(0).Pop(); },
               "e", [](Code& c) { c.Get("e").PrintText(); });
    const auto r = RunGame(g);
    ASSERT_EQ(r.exitCode, 0) << All(r);
    EXPECT_EQ(Lines(r.output), (std::vector<std::string>{"boolean", "false", "TypeError: m", "TypeError: m", "RangeError", "1",
                                                        "TypeError: Boolean.toString : object is not a Boolean"}))
        << r.output;
}

TEST(ObjectStandard, DateArithmeticAndTextForms)
{
    Game g;
    Code m = g.Main();
    struct Fields {
        double y, mo, d;
        const char* iso;
    };
    const Fields cases[] = {{2000, 1, 29, "2000-02-29T00:00:00.000Z"}, {2001, 1, 29, "2001-03-01T00:00:00.000Z"},
                            {99, 0, 1, "1999-01-01T00:00:00.000Z"},    {2000, 12, 1, "2001-01-01T00:00:00.000Z"},
                            {2000, -1, 1, "1999-12-01T00:00:00.000Z"}, {2000, 10, 1, "2000-11-01T00:00:00.000Z"}};
    for (const Fields& f : cases) {
        m.Num(f.d).Num(f.mo).Num(f.y).G("Date").Call("@@new@@", 4).Set("a");
        m.Method("a", "toISOString", 0).PrintText();
    }
    m.Num(0).G("Date").Call("@@new@@", 2).Set("a");
    m.Method("a", "toISOString", 0).PrintText();
    // Date.parse with an offset and with Z both give Date.UTC(2000, 0, 1).
    m.Num(1).Num(0).Num(2000).Static("Date", "UTC", 3).Set("b");
    m.Str("2000-01-01T05:00:00.000+05:00").Static("Date", "parse", 1).Get("b").Compare(14).PrintText();
    m.Str("2000-01-01T00:00:00Z").Static("Date", "parse", 1).Get("b").Compare(14).PrintText();
    m.Str("hello").Static("Date", "parse", 1).PrintText();
    // 2000-6-1 stops after the year: 1 January 2000.
    m.Str("2000-6-1").Static("Date", "parse", 1).Get("b").Compare(14).PrintText();
    // The methods the library does not have throw.
    m.TryCatch([](Code& c) { c.Method("a", "getTime", 0).Pop(); }, "c", [](Code& c) { c.Get("c").PrintText(); });
    const auto r = RunGame(g);
    ASSERT_EQ(r.exitCode, 0) << All(r);
    std::vector<std::string> expected;
    for (const Fields& f : cases) expected.push_back(f.iso);
    for (const char* t : {"1970-01-01T00:00:00.000Z", "1", "1", "0", "1", "ReferenceError: unimplemented function"})
        expected.push_back(t);
    EXPECT_EQ(Lines(r.output), expected) << r.output;
}

TEST(ObjectStandard, JsonParseAndStringifyOfNestedObjectsAndArrays)
{
    Game g;
    g.properties = {"a", "b", "c", "length", "name"};
    Code m = g.Main();
    m.Str("{\"a\": [1, true, null], \"b\": {\"c\": \"d\"}}").Static("JSON", "parse", 1).Set("a");
    m.Get("a").Prop("a").Prop("length").PrintText();  // 3
    m.Num(1).Get("a").Prop("a").Index().PrintText();  // 1: true comes back as a number
    m.Num(1).Get("a").Prop("a").Index().Call("@@typeof@@", 1).PrintText();  // number
    m.Num(2).Get("a").Prop("a").Index().Call("@@typeof@@", 1).PrintText();  // undefined
    m.Get("a").Prop("b").Prop("c").PrintText();                             // d
    // stringify: the members of objects; an Array object has no enumerable own
    // properties, an engine array is a JSON array.
    m.Get("a").Static("JSON", "stringify", 1).PrintText();
    m.Str("x").Num(2).Call("@@NewBRLArray@@", 2).Static("JSON", "stringify", 1).PrintText();
    m.Call("@@Null@@", 0).Static("JSON", "stringify", 1).PrintText();
    // Errors: text after the value, and an unfinished object.
    m.TryCatch([](Code& c) { c.Str("[1] x").Static("JSON", "parse", 1).Pop(); }, "b",
               [](Code& c) { c.Get("b").PrintText(); });
    m.TryCatch([](Code& c) { c.Str("{\"a\": ").Static("JSON", "parse", 1).Pop(); }, "b",
               [](Code& c) { c.Get("b").PrintText(); });
    const auto r = RunGame(g);
    ASSERT_EQ(r.exitCode, 0) << All(r);
    const std::vector<std::string> lines = Lines(r.output);
    ASSERT_EQ(lines.size(), 10u) << r.output;
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5),
              (std::vector<std::string>{"3", "1", "number", "undefined", "d"}));
    EXPECT_EQ(lines[5], "{ \"a\": { }, \"b\": { \"c\": \"d\" } }");
    EXPECT_EQ(lines[6], "[ 2.0, \"x\" ]");
    EXPECT_EQ(lines[7], "null");
    EXPECT_EQ(lines[8], "SyntaxError: JSON.parse - unexpected non-whitespace character at pos 4 of input");
    EXPECT_EQ(lines[9], "SyntaxError: JSON.parse - error parsing input data");
}

TEST(ObjectStandard, JsonEncodeWritesTheMembersOfAScriptObjectInAMap)
{
    Game g;
    Code m = g.Main();
    m.Call("ds_map_create", 0).Set("a");
    m.Str("in").Num(4).Str("n").Call("@@NewObject@@", 2).Str("inner").Call("@@NewObject@@", 2);
    m.Str("obj").Get("a").Call("ds_map_add", 3).Pop();
    m.Get("a").Call("json_encode", 1).PrintText();
    const auto r = RunGame(g);
    ASSERT_EQ(r.exitCode, 0) << All(r);
    EXPECT_EQ(Lines(r.output), (std::vector<std::string>{"{ \"obj\": { \"inner\": { \"n\": 4.000000 } } }"}))
        << r.output;
}

// A constructor's prototype read and written as a property, whatever id the
// game's name table gives "prototype" (here not the first).
TEST(ObjectStandard, ConstructorsShowTheirPrototypeAsAProperty)
{
    Game g;
    g.properties = {"x", "constructor", "getTime", "call", "prototype", "getPrototypeOf", "join"};
    g.Script("scr_f", 0).Num(1).Ret();
    Code m = g.Main();
    // Date.prototype.constructor === Date
    m.G("Date").Prop("prototype").Prop("constructor").G("Date").Compare(14).PrintText();  // 1
    // Object.getPrototypeOf(new Date(0)) === Date.prototype
    m.Num(0).G("Date").Call("@@new@@", 2).Set("a");
    m.Get("a").Static("Object", "getPrototypeOf", 1).G("Date").Prop("prototype").Compare(14).PrintText();  // 1
    // a.getTime === Date.prototype.getTime
    m.Get("a").Prop("getTime").G("Date").Prop("prototype").Prop("getTime").Compare(14).PrintText();  // 1
    // A script function's prototype points back to it.
    m.ScriptRef(g.ScriptId("scr_f")).Set("c");
    m.Get("c").Prop("prototype").Prop("constructor").Get("c").Compare(14).PrintText();  // 1
    // Array.prototype is read-only: the assignment is ignored.
    m.Num(5).G("Array").SetProp("prototype");
    m.G("Array").Prop("prototype").Prop("constructor").G("Array").Compare(14).PrintText();  // 1
    // A plain object has no such property.
    m.Call("@@NewObject@@", 0).Prop("prototype").Call("@@typeof@@", 1).PrintText();  // undefined
    const auto r = RunGame(g);
    ASSERT_EQ(r.exitCode, 0) << All(r);
    EXPECT_EQ(Lines(r.output), (std::vector<std::string>{"1", "1", "1", "1", "1", "undefined"})) << r.output;
}

TEST(ObjectStandard, AGameWithoutTheFlagHasNoEnvironmentButTheHooks)
{
    Game g;
    g.objectMode = false;
    Code m = g.Main();
    m.Num(1).Str("x").Call("@@NewObject@@", 2).Call("@@typeof@@", 1).PrintText();
    m.Global().Str("Object").Method("a", "x", 0).Pop();
    const auto r = RunGame(g);
    // The hooks run; looking anything up on the global object finds no
    // Object function to call.
    EXPECT_EQ(Lines(r.output).at(0), "object") << All(r);
}

// The "resource" object: a game with the object model finds each of its
// resources' indexes under the resource's name, and cannot change them.
TEST(ResourceObject, NamesEachResourceWithItsIndexReadOnly)
{
    Game g;
    g.properties = {"resource", "obj_a", "first", "scr_one", "scr_three", "enumerable", "writable", "configurable"};
    g.Script("scr_one", 0).Num(0).Ret();
    g.Script("scr_two", 0).Num(0).Ret();
    g.Script("scr_three", 0).Num(0).Ret();
    Code m = g.Main();
    m.G("resource").Prop("obj_a").PrintText();      // object 0
    m.G("resource").Prop("first").PrintText();      // room 0
    m.G("resource").Prop("scr_one").PrintText();    // script 0
    m.G("resource").Prop("scr_three").PrintText();  // script 2
    // A write is dropped: the property is not writable.
    m.Num(9).G("resource").SetProp("scr_three");
    m.G("resource").Prop("scr_three").PrintText();  // 2
    m.Str("scr_three").G("resource").Static("Object", "getOwnPropertyDescriptor", 2).Set("a");
    // (bools print as numbers)
    m.Get("a").Prop("enumerable").PrintText();      // 1
    m.Get("a").Prop("writable").PrintText();        // 0
    m.Get("a").Prop("configurable").PrintText();    // 0
    // The global object's own "resource" is enumerable only as well.
    m.Str("resource").Global().Static("Object", "getOwnPropertyDescriptor", 2).Prop("writable").PrintText();
    const auto r = RunGame(g);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_EQ(Lines(r.output), (std::vector<std::string>{"0", "0", "0", "2", "2", "1", "0", "0", "0"}))
        << r.output;
}

}  // namespace StandardObjects_test
