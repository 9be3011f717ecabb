/*
 * Calls the string builtins by name through the fixture and compares the text or number they give
 * with fixed answers. Characters outside ASCII are spelled as UTF-8 bytes, so a case shows whether
 * a builtin counts characters or bytes. Indices and counts outside the text are asked on purpose,
 * because each builtin has its own answer for them: clamped, empty, unchanged or reported. The
 * last test calls two text helpers directly and needs no fixture.
 */
#include <cstring>

#include "BuiltinFixture.h"
#include "Code/Value_ToNewText.h"
#include "Support/Utf8_Text.h"

namespace Function_String_test {

using namespace vt;

namespace {
using StringBuiltins = CBuiltinTest;
} // namespace

TEST_F(StringBuiltins, StringOfValues)
{
    EXPECT_EQ(Text("string", {R(3)}), "3");
    EXPECT_EQ(Text("string", {R(2.5)}), "2.50");
    EXPECT_EQ(Text("string", {R(1.0 / 3)}), "0.33");
    // The sign of a negative zero must not show; printf-style formatting would give "-0".
    EXPECT_EQ(Text("string", {R(-0.0)}), "0");
    // 1e20 is whole but lies beyond a 64-bit integer, so it comes out with two decimals, unlike 3.
    EXPECT_EQ(Text("string", {R(1e20)}), "100000000000000000000.00");
    EXPECT_EQ(Text("string", {Bool(1)}), "1");
    EXPECT_EQ(Text("string", {Undefined()}), "undefined");
    EXPECT_EQ(Text("string", {A({1, 2})}), "{ { 1,2 },  }");
}

TEST_F(StringBuiltins, FormatWidthIsTotalPlusDecimals)
{
    // The printed width is 5 + 2 = 7: three spaces and the four characters of "3.14". Text, as in
    // the third case, is neither padded nor cut.
    EXPECT_EQ(Text("string_format", {R(3.14159), R(5), R(2)}), "   3.14");
    EXPECT_EQ(Text("string_format", {R(2), R(3), R(0)}), "  2");
    EXPECT_EQ(Text("string_format", {S("x"), R(3), R(2)}), "x");
    // Wider than any fixed block: printed whole, nothing overflows.
    const std::string big = Text("string_format", {R(1e300), R(0), R(2)});
    // 1e300 has 301 digits before the point; the point and two decimals make 304.
    EXPECT_EQ(big.size(), 304u);
    EXPECT_EQ(big.substr(big.size() - 3), ".00");
    EXPECT_EQ(Text("string_format", {R(1), R(400), R(0)}).size(), 400u);
    // Width plus decimals is 4294967294 here, past a 32-bit int, so the case asks just that some
    // text comes back.
    EXPECT_EQ(Text("string_format", {R(1), R(INT32_MAX), R(INT32_MAX)}).size() > 0, true);
}

TEST_F(StringBuiltins, CharactersAndCodes)
{
    EXPECT_EQ(Text("chr", {R(65)}), "A");
    EXPECT_EQ(Text("chr", {R(233)}), "\xC3\xA9");
    EXPECT_EQ(Text("chr", {R(0)}), "");
    // The answer is the single byte 0x7F, not the three bytes that 0xFFFF, the low 16 bits of -1,
    // would take.
    EXPECT_EQ(Text("chr", {R(-1)}), "\x7F");
    EXPECT_EQ(Text("chr", {R(0x1F600)}), "\xEF\x98\x80");  // low 16 bits: 0xF600
    // Here 233 stays one raw byte, where chr encodes it as two bytes of UTF-8.
    EXPECT_EQ(Text("ansi_char", {R(233)}), "\xE9");
    EXPECT_EQ(Text("ansi_char", {R(0)}), "");
    EXPECT_EQ(Num("ord", {S("\xE2\x82\xAC")}), 8364);
    EXPECT_EQ(Num("ord", {S("")}), 0);
}

TEST_F(StringBuiltins, LengthsAndPositionsCountCharacters)
{
    const char* hello = "h\xC3\xA9llo";
    EXPECT_EQ(Num("string_length", {S(hello)}), 5);
    EXPECT_EQ(Num("string_length", {R(12.5)}), 5);  // read as "12.50"
    EXPECT_EQ(Num("string_byte_length", {S(hello)}), 6);
    // Bytes are read as signed: the second byte is 0xC3, 195, and 195 - 256 = -61.
    EXPECT_EQ(Num("string_byte_at", {S(hello), R(2)}), -61);
    // An index past the end reads the last byte.
    EXPECT_EQ(Num("string_byte_at", {S("abc"), R(99)}), 'c');
    EXPECT_EQ(Num("string_byte_at", {S(""), R(1)}), 0);
    EXPECT_EQ(Text("string_char_at", {S(hello), R(2)}), "\xC3\xA9");
    EXPECT_EQ(Text("string_char_at", {S("abc"), R(0)}), "a");
    EXPECT_EQ(Text("string_char_at", {S("abc"), R(4)}), "");
    // Past the end gives -1, but an index below 1, however low, reads the first character.
    EXPECT_EQ(Num("string_ord_at", {S("abc"), R(9)}), -1);
    EXPECT_EQ(Num("string_ord_at", {S("abc"), R(INT32_MIN)}), 'a');
    EXPECT_EQ(Num("string_pos", {S(""), S("abc")}), 0);
    EXPECT_EQ(Num("string_pos", {S("c"), S("abc")}), 3);
    EXPECT_EQ(Num("string_pos", {S("\xC3\xA9"), S("a\xC3\xA9" "b")}), 2);
}

TEST_F(StringBuiltins, CopyDeleteInsert)
{
    // A start of 0 is read as 1 and a count past the end is cut; a start past the end or a
    // negative count gives empty text.
    const std::tuple<const char*, double, double, const char*> copies[] = {
        {"hello", 2, 3, "ell"}, {"hello", 0, 2, "he"}, {"hello", 4, 10, "lo"}, {"abc", 4, 1, ""}, {"abc", 2, -1, ""},
    };
    for (auto [t, i, n, expected] : copies) EXPECT_EQ(Text("string_copy", {S(t), R(i), R(n)}), expected) << t << i << n;

    // Unlike string_copy, a start of 0 changes nothing here. The last case removes one character,
    // which is two bytes.
    const std::tuple<const char*, double, double, const char*> deletes[] = {
        {"abcdef", 2, 3, "aef"}, {"abc", 0, 1, "abc"}, {"abc", 4, 1, "abc"}, {"abc", 3, 10, "ab"},
        {"a\xC3\xA9z", 2, 1, "az"},
    };
    for (auto [t, i, n, expected] : deletes) EXPECT_EQ(Text("string_delete", {S(t), R(i), R(n)}), expected) << t << i << n;

    EXPECT_EQ(Text("string_insert", {S("X"), S("abc"), R(0)}), "Xabc");
    EXPECT_EQ(Text("string_insert", {S("X"), S("abc"), R(1)}), "Xabc");
    EXPECT_EQ(Text("string_insert", {S("X"), S("abc"), R(99)}), "abcX");
    EXPECT_EQ(Text("string_insert", {S("X"), S("\xC3\xA9\xC3\xA9"), R(2)}), "\xC3\xA9X\xC3\xA9");
}

TEST_F(StringBuiltins, SetByteAt)
{
    EXPECT_EQ(Text("string_set_byte_at", {S("abc"), R(2), R(0x5A)}), "aZc");
    // A zero byte written into the text ends it there, and this is no error.
    EXPECT_EQ(Text("string_set_byte_at", {S("abc"), R(2), R(0)}), "a");
    EXPECT_FALSE(Error_GetState().occurred);
    EXPECT_EQ(Text("string_set_byte_at", {S("abc"), R(4), R(65)}), "abc");
    EXPECT_TRUE(LastReportHas("string_set_byte_at : index beyond end of string"));
    // The bad index is reported, yet the script is not stopped and gets its text back unchanged.
    EXPECT_FALSE(Error_GetState().aborting);
}

TEST_F(StringBuiltins, ReplaceCountRepeat)
{
    // Matches are taken from the left without overlap: the first two letters become "b" and the
    // third stays.
    EXPECT_EQ(Text("string_replace_all", {S("aaa"), S("aa"), S("b")}), "ba");
    // Replaced text is not searched again, or the "ab" that arises inside "baba" would be replaced
    // too.
    EXPECT_EQ(Text("string_replace_all", {S("abab"), S("ab"), S("ba")}), "baba");
    EXPECT_EQ(Text("string_replace_all", {S("abc"), S(""), S("X")}), "abc");
    EXPECT_EQ(Text("string_replace", {S("abcabc"), S("b"), S("X")}), "aXcabc");
    EXPECT_EQ(Text("string_replace_all", {S("x\xC3\xA9y\xC3\xA9"), S("\xC3\xA9"), S("-")}), "x-y-");
    // Counting does allow overlap: "aa" starts at characters 1, 2 and 3. Empty text is counted
    // once for each character.
    EXPECT_EQ(Num("string_count", {S("aa"), S("aaaa")}), 3);
    EXPECT_EQ(Num("string_count", {S(""), S("abc")}), 3);
    EXPECT_EQ(Num("string_count", {S("a"), S("")}), 0);
    EXPECT_EQ(Text("string_repeat", {S("ab"), R(3)}), "ababab");
    EXPECT_EQ(Text("string_repeat", {S("ab"), R(0)}), "");
}

TEST_F(StringBuiltins, FiltersAndCase)
{
    EXPECT_EQ(Text("string_letters", {S("a1-B2\xC3\xA9")}), "aB");
    EXPECT_EQ(Text("string_digits", {S("a1-B2\xC3\xA9")}), "12");
    EXPECT_EQ(Text("string_lettersdigits", {S("a1-B2\xC3\xA9")}), "a1B2");
    EXPECT_EQ(Text("string_upper", {S("abc-XyZ")}), "ABC-XYZ");
    EXPECT_EQ(Text("string_lower", {S("abc-XyZ")}), "abc-xyz");
    EXPECT_EQ(Text("string_upper", {S("\xC3\xA9t\xC3\xA9")}), "\xC3\x89T\xC3\x89");
}

TEST_F(StringBuiltins, HashToNewline)
{
    EXPECT_EQ(Text("string_hash_to_newline", {S("a#b")}), "a\r\nb");
    // A backslash before the hash keeps it, and the backslash itself stays in the text.
    EXPECT_EQ(Text("string_hash_to_newline", {S("a\\#b")}), "a\\#b");
    EXPECT_EQ(Text("string_hash_to_newline", {S("")}), "");
    EXPECT_EQ(Text("string_hash_to_newline", {R(2.5)}), "2.50");
}

TEST_F(StringBuiltins, WrongKindReadsAsEmptyText)
{
    EXPECT_EQ(Num("string_length", {Make(VALUE_PTR)}), 0);
    EXPECT_STREQ(Error_LastRuntimeMessage(),
                 "string_length argument 1 incorrect type (ptr) expecting a String (ZuGS)");
}

TEST(Utf8Text, FindLastOfAndNewText)
{
    const char* path = "a/b\\c.d";
    EXPECT_EQ(Utf8_FindLastOf(path, '/', '\\'), path + 3);
    const char* accent = "x\xC3\xA9y";
    // The wanted character is given as a code point, and the result points at the first of its two
    // bytes.
    EXPECT_EQ(Utf8_FindLastOf(accent, 0xE9, 'q'), accent + 1);
    EXPECT_EQ(Utf8_FindLastOf("abc", 'x', 'y'), nullptr);

    RValue v = Real(7);
    char* text = Value_ToNewText(&v);
    EXPECT_STREQ(text, "7");
    // The text is a new block that the caller must free.
    MemoryManager_Free(text);
}

}  // namespace Function_String_test
