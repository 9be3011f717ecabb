// Array objects as a game meets them: the constructor and its refusals,
// holes, the generic methods, sort with good and bad comparators, and the
// iteration methods with their callbacks.
#include "Javascript/LibraryGame.h"

namespace ArrayLibrary_test {

using namespace libgame;

namespace {

// Scripts the tests call back: each returns what its name says.
void AddCallbacks(Game& g)
{
    auto binary = [&](const std::string& name, int op) {
        Code c = g.Script(name, 2);
        c.e.Arg(0);
        c.e.Arg(1);
        c.e.a.Op(uint32_t(op), vmasm::V, vmasm::V);
        c.Ret();
    };
    binary("add", OP_ADD);     // a + b
    binary("cmpnum", OP_SUB);  // a - b
    {
        Code c = g.Script("dbl", 1);
        c.e.Arg(0);
        c.Num(2).e.a.Op(OP_MUL, vmasm::V, vmasm::V);
        c.Ret();
    }
    g.Script("keep", 1).Bool(true).Ret();
    g.Script("half", 2).Num(0.5).Ret();
    g.Script("minus", 2).Num(-1).Ret();  // every pair "less": no order at all
    // cmpk(a, b): a.k - b.k    getn(x): x.n
    {
        Code c = g.Script("cmpk", 2);
        c.e.Arg(0);
        c.Prop("k");
        c.e.Arg(1);
        c.Prop("k");
        c.e.a.Op(OP_SUB, vmasm::V, vmasm::V);
        c.Ret();
    }
    {
        Code c = g.Script("getn", 1);
        c.e.Arg(0);
        c.Prop("n").Ret();
    }
    // counted(acc, x): global.calls += 1; return acc + x
    {
        Code c = g.Script("counted", 2);
        c.G("calls").Num(1).e.Add();
        c.Global().SetProp("calls");
        c.e.Arg(0);
        c.e.Arg(1);
        c.e.Add();
        c.Ret();
    }
    // pusher(x): global.arr.push(x); return true
    {
        Code c = g.Script("pusher", 1);
        c.e.Arg(0);
        c.G("arr").G("arr").Prop("push").CallValue(1).Pop();
        c.Bool(true).Ret();
    }
    // clearing(a, b): global.arr.length = 0; return a - b
    {
        Code c = g.Script("clearing", 2);
        c.Num(0).G("arr").SetProp("length");
        c.e.Arg(0);
        c.e.Arg(1);
        c.e.a.Op(OP_SUB, vmasm::V, vmasm::V);
        c.Ret();
    }
    // thrower(): throw new Error("boom")
    {
        Code c = g.Script("thrower", 2);
        c.Str("boom").G("Error").Call("@@new@@", 2).Call("@@throw@@", 1).Pop();
        c.Num(0).Ret();
    }
}

std::vector<std::string> Printed(const Game& g)
{
    const auto r = RunGame(g);
    EXPECT_EQ(r.exitCode, 0) << All(r);
    return Lines(r.output);
}

} // namespace

TEST(ArrayLibrary, ConstructorLengthsAndTheLimitsOfTheElementStore)
{
    Game g;
    Code m = g.Main();
    // new Array(3) is empty; a push lands at 0.
    New(m, "Array", {N(3)}).Set("a");
    m.Get("a").Prop("length").PrintText();                 // 0
    On(m, "a", "push", {N(7)}).PrintText();                // 1
    PrintJoined(m, "a");                                   // 7
    // Lengths the constructor refuses; a valid but impossible one is refused
    // before anything is reserved.
    for (double bad : {-1.0, 1.5, 4294967296.0, 4294967295.0})
        Catching(m, [bad](Code& c) { New(c, "Array", {N(bad)}).Prop("length").PrintText(); });
    New(m, "Array", {G("NaN")}).Prop("length").PrintText();  // 0
    New(m, "Array", {S("a")}).Set("a");
    PrintJoined(m, "a");                                      // a
    New(m, "Array", {N(1), N(2)}).Set("a");
    PrintJoined(m, "a", "+");                                 // 1+2
    // Writing index 3 of an empty array: length 4, the gap undefined.
    NewArray(m, {}).Set("a");
    m.Str("x").Num(3).Get("a").SetIndex();
    m.Get("a").Prop("length").PrintText();                    // 4
    On(m, "a", "hasOwnProperty", {N(0)}).PrintText();         // 1
    // The index name 007 is index 7; 7a is an ordinary name.
    m.Num(5).Str("value").Call("@@NewObject@@", 2).Str("007").Get("a");
    m.Static("Object", "defineProperty", 3).Pop();
    m.Get("a").Prop("length").PrintText();                    // 8
    m.Num(9).Str("7a").Get("a").SetIndex();
    m.Get("a").Prop("length").PrintText();                    // 8
    // A length past what an element store can hold is refused; the array
    // keeps its elements.
    Catching(m, [](Code& c) { c.Num(4294967295.0).Get("a").SetProp("length"); });
    m.Get("a").Prop("length").PrintText();                    // 8
    // A join whose separators alone would pass the text limit is refused.
    m.Num(4294967295.0).Str("length").Call("@@NewObject@@", 2).Set("b");
    NewArray(m, {}).Prop("join").Set("c");
    Catching(m, [](Code& c) { On(c, "c", "call", {L("b"), S("separator")}).PrintText(); });
    EXPECT_EQ(Printed(g), (std::vector<std::string>{"0", "1", "7", "RangeError: NoMessage", "RangeError: NoMessage",
                                                "RangeError: NoMessage", "RangeError: Unable to resize array", "0",
                                                "a", "1+2", "4", "1", "8", "8",
                                                "RangeError: Unable to resize array", "8",
                                                "RangeError: Unable to resize array"}));
}

TEST(ArrayLibrary, GenericMethodsBuildReadAndChangeArraysAndArrayLikes)
{
    Game g;
    AddCallbacks(g);
    Code m = g.Main();
    NewArray(m, {N(1), N(2), N(3)}).Set("a");
    On(m, "a", "join", {}).PrintText();                         // 1,2,3
    On(m, "a", "join", {Undef()}).PrintText();                  // 1undefined2undefined3
    NewArray(m, {Undef(), Null()}).Set("b");
    On(m, "b", "join", {}).PrintText();                         // ,
    // [1, hole, 3]: growing "length" leaves a hole.
    NewArray(m, {N(1)}).Set("c");
    m.Num(2).Get("c").SetProp("length");
    On(m, "c", "push", {N(3)}).Pop();
    On(m, "c", "join", {}).PrintText();                         // 1,3 (the hole swallows a separator)
    On(m, "c", "hasOwnProperty", {N(1)}).PrintText();           // 0
    On(m, "c", "concat", {N(4)}).Set("d");
    PrintJoined(m, "d", "|");                                   // 1|3|4 (holes close up)
    On(m, "c", "reverse", {}).Pop();
    PrintJoined(m, "c", "|");                                   // 3|1 (the hole swallows a separator)
    On(m, "c", "hasOwnProperty", {N(1)}).PrintText();           // 0
    // concat adds other values as texts and spreads arrays.
    NewArray(m, {N(3)}).Set("e");
    NewArray(m, {N(1)}).Set("d");
    On(m, "d", "concat", {N(2), L("e")}).Set("d");
    m.Num(1).Get("d").Index().Call("@@typeof@@", 1).PrintText();  // string
    m.Num(2).Get("d").Index().Call("@@typeof@@", 1).PrintText();  // number
    // push onto an array-like object puts "0", "1" and "length".
    m.Num(0).Str("length").Call("@@NewObject@@", 2).Set("e");
    NewArray(m, {}).Prop("push").Set("f");
    On(m, "f", "call", {L("e"), S("x"), S("y")}).PrintText();   // 2
    m.Get("e").Prop("length").PrintText();                      // 2
    m.Str("1").Get("e").Index().PrintText();                    // y
    // pop and shift at their ends.
    NewArray(m, {}).Set("b");
    On(m, "b", "pop", {}).Call("@@typeof@@", 1).PrintText();    // undefined
    On(m, "a", "shift", {}).PrintText();                        // 1
    PrintJoined(m, "a");                                        // 2,3
    On(m, "a", "pop", {}).PrintText();                          // 3
    m.Get("a").Prop("length").PrintText();                      // 1
    // slice and splice at their edge indexes.
    NewArray(m, {N(1), N(2), N(3), N(4), N(5)}).Set("a");
    On(m, "a", "slice", {N(-2)}).Set("b");
    PrintJoined(m, "b");                                        // 4,5
    On(m, "a", "slice", {N(4), N(2)}).Prop("length").PrintText();  // 0
    On(m, "a", "slice", {N(1), N(-1)}).Set("b");
    PrintJoined(m, "b");                                        // 2,3,4
    NewArray(m, {S("a"), S("b"), S("c"), S("d")}).Set("a");
    On(m, "a", "splice", {N(1), N(2)}).Set("b");
    PrintJoined(m, "b");                                        // b,c
    PrintJoined(m, "a");                                        // a,d
    NewArray(m, {S("a"), S("b"), S("c"), S("d")}).Set("a");
    On(m, "a", "splice", {N(1), N(2), S("x"), S("y"), S("z")}).Pop();
    PrintJoined(m, "a");                                        // a,x,y,z,d
    On(m, "a", "splice", {N(-1), N(0), S("w")}).Pop();
    PrintJoined(m, "a");                                        // a,x,y,z,w,d
    // indexOf and lastIndexOf from their start positions.
    NewArray(m, {N(1), N(2), N(1)}).Set("a");
    On(m, "a", "indexOf", {N(1), N(1)}).PrintText();            // 2
    On(m, "a", "lastIndexOf", {N(1), N(100)}).PrintText();      // 2
    On(m, "a", "indexOf", {S("1")}).PrintText();                // -1
    EXPECT_EQ(Printed(g), (std::vector<std::string>{
                          "1,2,3", "1undefined2undefined3", ",", "1,3", "0", "1|3|4", "3|1", "0", "string",
                          "number", "2", "2", "y", "undefined", "1", "2,3", "3", "1", "4,5", "0", "2,3,4", "b,c",
                          "a,d", "a,x,y,z,d", "a,x,y,z,w,d", "2", "2", "-1"}));
}

TEST(ArrayLibrary, SortIsStableOrdersTextsAndSurvivesBadComparators)
{
    Game g;
    AddCallbacks(g);
    Code m = g.Main();
    NewArray(m, {N(10), N(9), N(1)}).Set("a");
    On(m, "a", "sort", {}).Set("b");
    PrintJoined(m, "b");                                        // 1,10,9
    NewArray(m, {S("b"), Undef(), S("a"), Undef(), S("B")}).Set("a");
    On(m, "a", "sort", {}).Pop();
    PrintJoined(m, "a");                                        // B,a,b,,
    NewArray(m, {N(5), N(1), N(4), N(2), N(3), N(-7)}).Set("a");
    On(m, "a", "sort", {Fn(g, "cmpnum")}).Pop();
    PrintJoined(m, "a");                                        // -7,1,2,3,4,5
    // Equal keys keep their order, with a real comparator and with one
    // whose 0.5 counts as equal.
    const std::vector<std::pair<double, const char*>> items = {{2, "a"}, {1, "b"}, {2, "c"}, {1, "d"}, {0, "e"}};
    std::vector<Push> objects;
    for (const auto& item : items)
        objects.push_back([k = item.first, n = item.second](Code& c) { c.Str(n).Str("n").Num(k).Str("k").Call("@@NewObject@@", 4); });
    for (const char* comparator : {"cmpk", "half"}) {
        NewArray(m, objects).Set("a");
        On(m, "a", "sort", {Fn(g, comparator)}).Pop();
        On(m, "a", "map", {Fn(g, "getn")}).Set("b");
        PrintJoined(m, "b", "");                                // ebdac, then abcde
    }
    // A comparator that is not a function; one that throws.
    Catching(m, [](Code& c) { On(c, "a", "sort", {Undef()}).Pop(); });
    Catching(m, [&](Code& c) { On(c, "a", "sort", {Fn(g, "thrower")}).Pop(); });
    // A comparator that answers "less" both ways loses and repeats nothing:
    // a numeric sort afterwards gives every value once.
    std::vector<Push> many;
    for (int i = 0; i < 40; ++i) many.push_back(N((i * 17) % 40));
    NewArray(m, many).Set("a");
    On(m, "a", "sort", {Fn(g, "minus")}).Pop();
    On(m, "a", "sort", {Fn(g, "cmpnum")}).Pop();
    On(m, "a", "reduce", {Fn(g, "add")}).PrintText();          // 780
    m.Get("a").Prop("length").PrintText();                      // 40
    // A comparator that empties the array while it sorts.
    NewArray(m, many).Set("a");
    m.Get("a").Global().SetProp("arr");
    On(m, "a", "sort", {Fn(g, "clearing")}).Pop();
    m.Get("a").Prop("length").PrintText();                      // 0
    EXPECT_EQ(Printed(g), (std::vector<std::string>{
                          "1,10,9", "B,a,b,,", "-7,1,2,3,4,5", "ebdac", "abcde",
                          "TypeError: Could not call comparison function from Array.prototype.sort",
                          "Error: boom", "780", "40", "0"}));
}

TEST(ArrayLibrary, IterationMethodsCallBackForPresentElementsOnly)
{
    Game g;
    AddCallbacks(g);
    Code m = g.Main();
    NewArray(m, {}).Set("a");
    On(m, "a", "every", {Fn(g, "keep")}).PrintText();          // 1
    On(m, "a", "some", {Fn(g, "keep")}).PrintText();           // 0
    Catching(m, [](Code& c) { On(c, "a", "forEach", {N(1)}).Pop(); });
    // [1, hole, 3]
    NewArray(m, {N(1)}).Set("a");
    m.Num(2).Get("a").SetProp("length");
    On(m, "a", "push", {N(3)}).Pop();
    On(m, "a", "map", {Fn(g, "dbl")}).Set("b");
    PrintJoined(m, "b", "|");                                   // 2|6
    m.Get("b").Prop("length").PrintText();                      // 3
    On(m, "a", "filter", {Fn(g, "keep")}).Set("b");
    PrintJoined(m, "b", "|");                                   // 1|3
    // reduce with and without an initial value: calls counted.
    NewArray(m, {N(1), N(2), N(3)}).Set("a");
    m.Num(0).Global().SetProp("calls");
    On(m, "a", "reduce", {Fn(g, "counted")}).PrintText();      // 6
    m.G("calls").PrintText();                                   // 2
    On(m, "a", "reduce", {Fn(g, "counted"), N(10)}).PrintText();  // 16
    m.G("calls").PrintText();                                   // 5
    NewArray(m, {S("a"), S("b"), S("c")}).Set("b");
    On(m, "b", "reduceRight", {Fn(g, "add")}).PrintText();     // cba
    // Elements pushed by the callback are not visited.
    m.Get("a").Global().SetProp("arr");
    On(m, "a", "every", {Fn(g, "pusher")}).PrintText();        // 1
    PrintJoined(m, "a");                                        // 1,2,3,1,2,3
    Catching(m, [&](Code& c) { On(c, "a", "some", {Fn(g, "thrower")}).PrintText(); });
    EXPECT_EQ(Printed(g), (std::vector<std::string>{
                          "1", "0", "TypeError: Could not call comparison function from Array.prototype.forEach",
                          "2|6", "3", "1|3", "6", "2", "16", "5", "cba", "1", "1,2,3,1,2,3", "Error: boom"}));
}

} // namespace ArrayLibrary_test
