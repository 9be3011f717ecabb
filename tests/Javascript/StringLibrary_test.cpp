// String objects and methods as a game meets them: UTF-16 positions over
// UTF-8 text, index properties, case mapping, trim, fromCharCode and split
// by a text.
#include "Javascript/LibraryGame.h"

namespace StringLibrary_test {

using namespace libgame;

namespace {

// A failed run is reported with its whole output, but its lines are still returned, so the
// caller's comparison also shows how far the game got.
std::vector<std::string> Printed(const Game& g)
{
    const auto r = RunGame(g);
    EXPECT_EQ(r.exitCode, 0) << All(r);
    return Lines(r.output);
}

// One row of a table: the method is called on a String object made from the text, and what it
// prints must equal the expected text.
struct Case {
    std::string text;
    std::string method;
    std::vector<Push> args;
    std::string expected;
};

// For each case: new String(text).method(args), printed.
std::vector<std::string> RunCases(const std::vector<Case>& cases)
{
    // One game holds the whole table, so the results can only be told apart by position. A case
    // that printed two lines or none would shift the ones after it.
    Game g;
    Code m = g.Main();
    for (const Case& c : cases) {
        New(m, "String", {S(c.text)}).Set("a");
        // A method that throws prints its error as that case's line and the game goes on. The
        // toLocaleUpperCase row relies on this.
        Catching(m, [&](Code& k) { On(k, "a", c.method, c.args).PrintText(); });
    }
    return Printed(g);
}

std::vector<std::string> Expected(const std::vector<Case>& cases)
{
    std::vector<std::string> e;
    for (const Case& c : cases) e.push_back(c.expected);
    return e;
}

const double kInf = 1.0 / 0.0;

} // namespace

// A character beyond U+FFFF takes two positions, as in UTF-16. U+1F600 is the pair D83D DE00, so
// charCodeAt gives 55357 and 56832 at positions 1 and 2, and the "b" after it is found at 3.
// Cutting the pair with charAt(1) yields the first half alone, written as the three bytes ED A0
// BD.
TEST(StringLibrary, PositionsCountUtf16UnitsOfTheUtf8Text)
{
    const std::string smile = "\xF0\x9F\x98\x80";  // U+1F600
    // Several rows hold results that differ from a browser's: charCodeAt outside the text gives 0
    // rather than NaN, slice and substring up to infinity give an empty text, trim leaves U+000B
    // and U+FEFF in place though it strips U+00A0 and U+2028, and U+00DF has no upper case. U+01C5
    // is a title-case letter, so it changes in both directions.
    const std::vector<Case> cases = {
        {"a" + smile + "b", "charCodeAt", {N(1)}, "55357"},
        {"a" + smile + "b", "charCodeAt", {N(2)}, "56832"},
        {"a" + smile + "b", "slice", {N(1), N(3)}, smile},
        {"a" + smile + "b", "charAt", {N(1)}, "\xED\xA0\xBD"},
        {"a" + smile + "b", "indexOf", {S("b")}, "3"},
        {"abc", "charCodeAt", {N(-1)}, "0"},
        {"abc", "charCodeAt", {N(99)}, "0"},
        {"abc", "charAt", {N(-1)}, ""},
        {"abc", "charAt", {N(99)}, ""},
        {"abc", "slice", {N(0), N(kInf)}, ""},
        {"abc", "substring", {N(0), N(kInf)}, ""},
        {"abc", "slice", {N(-2)}, "bc"},
        {"abc", "substring", {N(2), N(0)}, "ab"},
        {"abc", "indexOf", {S("a"), N(kInf)}, "0"},
        {"abc", "indexOf", {S("c"), N(-5)}, "2"},
        {"abc", "indexOf", {S(""), N(9)}, "3"},
        {"abc", "lastIndexOf", {S(""), N(1)}, "1"},
        {"abc", "lastIndexOf", {S("a"), N(-1)}, "-1"},
        {"abcabc", "lastIndexOf", {S("bc")}, "4"},
        {"xacy", "lastIndexOf", {S("ab")}, "-1"},
        {"b", "localeCompare", {S("a")}, "1"},
        {"\xC3\xA9", "localeCompare", {S("z")}, "1"},
        {"a", "concat", {N(1), Null()}, "a1null"},
        {"\x0B a \xEF\xBB\xBF", "trim", {}, "\x0B a \xEF\xBB\xBF"},
        {"\xC2\xA0 a\tb \xE2\x80\xA8", "trim", {}, "a\tb"},
        {"", "trim", {}, ""},
        {"  ", "trim", {}, ""},
        {"\xC7\x85", "toUpperCase", {}, "\xC7\x84"},
        {"\xC7\x85", "toLowerCase", {}, "\xC7\x86"},
        {"\xC3\x9F", "toUpperCase", {}, "\xC3\x9F"},
        {"Mixed \xC3\xA9", "toUpperCase", {}, "MIXED \xC3\x89"},
        {"", "toLowerCase", {}, ""},
        {"q", "toString", {}, "q"},
        {"q", "toLocaleUpperCase", {}, "ReferenceError: unimplemented function"},
    };
    EXPECT_EQ(RunCases(cases), Expected(cases));
}

// Codes are taken modulo 65536, so -1 becomes U+FFFF. A high half followed by something other than
// a low half is dropped, yet one at the very end is written out as three bytes. A zero ends the
// text: 65, 0, 66 gives just "A".
TEST(StringLibrary, FromCharCodeJoinsSurrogatesAndStopsAtZero)
{
    Game g;
    Code m = g.Main();
    const std::vector<std::pair<std::vector<Push>, std::string>> cases = {
        {{N(0xD83D), N(0xDE00)}, "\xF0\x9F\x98\x80"},
        {{N(0xD83D), N(0x41)}, "A"},
        {{N(0xE000), N(0x41)}, "\xEE\x80\x80" "A"},
        {{N(-1)}, "\xEF\xBF\xBF"},
        {{N(65), N(0), N(66)}, "A"},
        {{N(0x7F)}, "\x7F"},
        {{N(0xD83D)}, "\xED\xA0\xBD"},
    };
    std::vector<std::string> expected;
    for (auto& [args, text] : cases) {
        // This only adds code to the game. Nothing runs until Printed, so both lists must be
        // filled in the same order.
        Static(m, "String", "fromCharCode", args).PrintText();
        expected.push_back(text);
    }
    EXPECT_EQ(Printed(g), expected);
}

TEST(StringLibrary, StringObjectsHaveReadOnlyLengthAndIndexProperties)
{
    Game g;
    Code m = g.Main();
    New(m, "String", {S("ab")}).Set("a");
    m.Num(1).Get("a").Index().PrintText();                          // b
    m.Num(5).Get("a").Index().Call("@@typeof@@", 1).PrintText();    // undefined
    // The write changes what index 0 reads but not the text inside the object, which is why
    // charAt(0) below still answers "a".
    m.Str("x").Num(0).Get("a").SetIndex();
    m.Num(0).Get("a").Index().PrintText();                          // x
    On(m, "a", "charAt", {N(0)}).PrintText();                       // a
    // Assigning length is silently ignored: 5 is written and 2 is read back.
    m.Num(5).Get("a").SetProp("length");
    m.Get("a").Prop("length").PrintText();                          // 2
    m.Get("a").Static("Object", "keys", 1).Set("b");
    PrintJoined(m, "b");                                            // 0,1
    // toString belongs to String objects only.
    m.Get("a").Static("Object", "getPrototypeOf", 1).Set("c");
    Catching(m, [](Code& k) { On(k, "c", "toString", {}).PrintText(); });
    // String as a function gives primitive texts.
    m.Call("@@Null@@", 0).G("String").CallValue(0).PrintText();  // (empty)
    m.Num(12).Call("@@Null@@", 0).G("String").CallValue(1).Call("@@typeof@@", 1).PrintText();  // string
    EXPECT_EQ(Printed(g), (std::vector<std::string>{"b", "undefined", "x", "a", "2", "0,1", "TypeError: NoMessage", "",
                                                "string"}));
}

// A limit keeps the first pieces and drops the rest. Limits of 2147483648 and 4294967295 must not
// turn negative in a signed 32-bit number, so they still return all four pieces. Without a
// separator the whole text comes back as one piece, even with limit 0. An empty separator splits
// by bytes, not UTF-16 units, so U+00E9 falls into C3 and A9.
TEST(StringLibrary, SplitByTextWithLimits)
{
    Game g;
    Code m = g.Main();
    struct Split {
        std::string text;
        std::vector<Push> args;
        std::string joined;
        // Needed beside the joined text, because no pieces and one empty piece both join to "".
        int length;
    };
    const std::vector<Split> cases = {
        {"a,b,,c", {S(",")}, "a|b||c", 4},
        {"a,b,,c", {S(","), N(2)}, "a|b", 2},
        {"a,b,,c", {S(","), N(4294967295.0)}, "a|b||c", 4},
        {"a,b,,c", {S(","), N(2147483648.0)}, "a|b||c", 4},
        {"a,b,,c", {S(","), N(1)}, "a", 1},
        {"abc", {}, "abc", 1},
        {"abc", {Undef(), N(0)}, "abc", 1},
        {"abc", {S("x"), N(0)}, "", 0},
        {"", {S("")}, "", 0},
        {"", {S("x")}, "", 1},
        {"abc", {S("")}, "a|b|c", 3},
        {"\xC3\xA9", {S("")}, "\xC3|\xA9", 2},
        {"a,", {S(",")}, "a|", 2},
        {",", {S(",")}, "|", 2},
        {"one::two::", {S("::")}, "one|two|", 3},
    };
    std::vector<std::string> expected;
    for (const Split& c : cases) {
        New(m, "String", {S(c.text)}).Set("a");
        On(m, "a", "split", c.args).Set("b");
        PrintJoined(m, "b", "|");
        m.Get("b").Prop("length").PrintText();
        expected.push_back(c.joined);
        expected.push_back(std::to_string(c.length));
    }
    EXPECT_EQ(Printed(g), expected);
}

} // namespace StringLibrary_test
