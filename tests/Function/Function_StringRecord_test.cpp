// string_length, string_pos, string_copy and string_char_at read a string
// argument's record and the positions it remembers; every answer must be
// the one the general text operations give, whatever the text holds and in
// whatever order the positions are asked.
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "BuiltinFixture.h"
#include "Platform/SharedString.h"
#include "Support/TextEdit.h"

namespace Function_StringRecord_test {

namespace {

using StringRecords = CBuiltinTest;

// Texts of every kind of character: one, two, three and four bytes,
// broken and overlong sequences, a lead cut short by the end, long enough
// to lie outside the record and short enough to lie in it.
const std::vector<std::string>& Texts()
{
    static const std::vector<std::string> texts = {
        "",
        "a",
        "abc",
        "hello world, again",
        "h\xC3\xA9llo w\xC3\xB6rld \xC3\xA9t\xC3\xA9",
        "w\xC3\xA9" "53 x12 w\xC3\xA9" "5 ",
        "\xE2\x82\xAC" "1 \xE2\x82\xAC" "20 \xE2\x82\xAC" "300",
        "a\xF0\x9F\x98\x80" "b\xF0\x9F\x98\x80" "c",
        "x\xFF" "y\x80" "z\xBF\xBF" "w",
        "A\xC1\x81" "B\xC0\x80" "C",
        "\xE0\x80\x80" "x\xED\xA0\x80" "y",
        "abcdefgh\xC3",
        "abcdefghijk\xE2\x82",
        "\xC3\xA9",
    };
    return texts;
}

// Positions asked in turn, forwards, backwards and back again, so that a
// remembered position is both gone on from and passed.
const std::vector<double>& Positions()
{
    static const std::vector<double> positions = {1, 2, 3, 5, 8, 13, 30, 13, 4, 1, 0, -3, 7, 6, 9, 2, 40,
                                                  double(INT32_MAX), double(INT32_MIN), 11, 10, 12};
    return positions;
}

const double kCounts[] = {-1, 0, 1, 2, 3, 7, 100, double(INT32_MAX)};

const char* const kNeedles[] = {" ", "a", "A", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\x80", "\xC1\x81",
                                "l", "lo", "rld", "5 ", "w\xC3\xA9", "\xC3", "", "zz", "c", "y"};

// A record of exactly these bytes (which may hold a zero byte inside).
RValue Record(const std::string& bytes)
{
    RValue v;
    RValue_SetUndefined(&v);
    auto* record = new SharedString(bytes.size(), SharedString::RoomTag{});
    std::memcpy(record->MutableText(), bytes.data(), bytes.size());
    record->MutableText()[bytes.size()] = '\0';
    v.pStr = record;
    v.kind = VALUE_STRING;
    return v;
}

} // namespace

// Each text asked everything on one record, so the later questions use what
// the earlier ones noted; each part is asked again, as it notes its own
// characters when it is made.
TEST_F(StringRecords, AnswersAsTheGeneralTextOperations)
{
    std::vector<std::string> texts = Texts();
    texts.push_back(std::string("ab\0cd\xC3\xA9", 7));   // a zero byte inside the record
    texts.push_back(std::string("abcdefghij\0kl", 13));  // the same, outside the record
    for (const std::string& bytes : texts) {
        m_owned.push_back(Record(bytes));
        const RValue text = m_owned.back();
        const char* t = bytes.c_str();  // the general ways read up to the first zero
        SCOPED_TRACE(testing::PrintToString(bytes));
        EXPECT_EQ(Num("string_length", {text}), Text_Length(t));
        for (double at : Positions()) {
            EXPECT_EQ(Text("string_char_at", {text, R(at)}), Text_CharAt(t, int32_t(at))) << at;
            for (double n : kCounts) {
                const std::string expected = Text_Copy(t, int32_t(at), int32_t(n));
                ASSERT_EQ(Text("string_copy", {text, R(at), R(n)}), expected) << at << " " << n;
                // The part as made, not a copy of its text.
                m_owned.push_back(m_result);
                RValue_SetUndefined(&m_result);
                const RValue made = m_owned.back();
                EXPECT_EQ(Num("string_length", {made}), Text_Length(expected.c_str())) << at << " " << n;
                EXPECT_EQ(Text("string_char_at", {made, R(2)}), Text_CharAt(expected.c_str(), 2));
                for (const char* needle : {" ", "\xC3\xA9", "A"})
                    EXPECT_EQ(Num("string_pos", {S(needle), made}), Text_Pos(needle, expected.c_str()))
                        << at << " " << n << " " << needle;
            }
        }
        for (const char* needle : kNeedles) {
            EXPECT_EQ(Num("string_pos", {S(needle), text}), Text_Pos(needle, t)) << needle;
            // And with the text's record as the needle.
            EXPECT_EQ(Num("string_pos", {text, S(needle)}), Text_Pos(t, needle)) << needle;
        }
    }
}

// A record changed in place (its only holder appending to it) forgets what
// was noted of it: the character cut short by the old end becomes whole,
// and the text may move out of the record.
TEST_F(StringRecords, AppendedRecordIsCountedAgain)
{
    const struct {
        const char* start;
        const char* appended;
    } cases[] = {
        {"ab\xC3", "\xA9" "cd\xC3\xA9" "ef"},
        {"h\xC3\xA9llo w\xC3\xB6rld", " \xE2\x82\xAC" "1"},
        {"abc", "defghijklmno"},
        {"abcdefghijkl", "\xC3\xA9\xC3\xA9xyz"},
        {"w\xC3\xA9" "123456789", ""},
    };
    for (const auto& c : cases) {
        m_owned.push_back(Record(c.start));
        RValue text = m_owned.back();
        SCOPED_TRACE(c.start);
        // Note the count, a far character and a position.
        EXPECT_EQ(Num("string_length", {text}), Text_Length(c.start));
        EXPECT_EQ(Text("string_char_at", {text, R(6)}), Text_CharAt(c.start, 6));
        EXPECT_EQ(Num("string_pos", {S("c"), text}), Text_Pos("c", c.start));
        ASSERT_TRUE(text.pStr->Append(c.appended, std::strlen(c.appended)));
        const std::string now = std::string(c.start) + c.appended;
        EXPECT_EQ(Num("string_length", {text}), Text_Length(now.c_str()));
        for (double at : Positions()) {
            EXPECT_EQ(Text("string_char_at", {text, R(at)}), Text_CharAt(now.c_str(), int32_t(at))) << at;
            EXPECT_EQ(Text("string_copy", {text, R(at), R(3)}), Text_Copy(now.c_str(), int32_t(at), 3)) << at;
        }
        for (const char* needle : kNeedles)
            EXPECT_EQ(Num("string_pos", {S(needle), text}), Text_Pos(needle, now.c_str())) << needle;
    }
}

// A record written again through MutableText forgets its notes as well.
TEST_F(StringRecords, RewrittenRecordIsCountedAgain)
{
    m_owned.push_back(Record("abcdefghijklmnop"));
    const RValue text = m_owned.back();
    EXPECT_EQ(Num("string_length", {text}), 16);
    EXPECT_EQ(Text("string_char_at", {text, R(12)}), "l");
    std::memcpy(text.pStr->MutableText(), "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 16);
    EXPECT_EQ(Num("string_length", {text}), 8);
    EXPECT_EQ(Text("string_char_at", {text, R(6)}), "\xC3\xA9");
    EXPECT_EQ(Text("string_char_at", {text, R(12)}), "");
    EXPECT_EQ(Num("string_pos", {S("\xC3\xA9"), text}), 1);
}

// Other kinds of argument read as their text or report, as before.
TEST_F(StringRecords, OtherKindsTakeTheGeneralWay)
{
    EXPECT_EQ(Num("string_length", {R(12.5)}), 5);
    EXPECT_EQ(Text("string_copy", {R(12345), R(2), R(3)}), "234");
    EXPECT_EQ(Text("string_char_at", {R(987), R(3)}), "7");
    EXPECT_EQ(Num("string_pos", {R(3), S("a3b")}), 2);
    EXPECT_EQ(Num("string_pos", {S("b"), R(12.5)}), 0);
    EXPECT_EQ(Text("string_copy", {vt::Make(VALUE_PTR), R(1), R(2)}), "");
    EXPECT_STREQ(Error_LastRuntimeMessage(), "string_copy argument 1 incorrect type (ptr) expecting a String (ZuGS)");
}

} // namespace Function_StringRecord_test
