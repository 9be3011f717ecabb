// string_copy and string_char_at on string records answer an empty text or
// a text of one short character with the kept record of that text: over a
// table of texts (multi-byte, four-byte, overlong, broken and cut-short
// sequences, empty) and of positions and counts (0, negative, inside, at and
// past the end), the answer is the general text reader's, the record knows
// its characters, and a kept answer is the same record each time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Code/VMTestUtil.h"
#include "Code/ValueText.h"
#include "Code/ValueTestUtil.h"
#include "Function/Function_String.h"
#include "Platform/SharedString.h"
#include "Platform/SharedStringIndex.h"
#include "Support/TextEdit.h"

namespace String_Singles_test {

using namespace vmtest;

namespace {

class StringSingles : public VMTest {};

const std::vector<std::string> kTexts = {
    "",
    "a",
    "abc",
    "w\xC3\xA9" "12 x5 w\xC3\xA9" "3 ",
    "h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x98\x80!",
    "a\xE0\x83\xA9" "b",         // a three-byte overlong form
    "\xC1\xBF" "x\xC0\x80",       // two-byte overlong forms
    "a\xC3",                      // a lead byte cut short by the end
    "\x80x\xBF",                  // lone continuation bytes
    "\xC3" "A\xDF\xBF\xC2\x80",   // a lead byte before a plain one; U+07FF, U+0080
    "\xE0\xA0\x80z",              // U+0800, the first three-byte code
};

// The record's text, and whether its notes agree with a fresh count.
std::string Answer(const RValue& v, SharedString** record)
{
    EXPECT_EQ(RValue_Kind(&v), uint32_t(VALUE_STRING));
    *record = v.pStr;
    if (!v.pStr || !v.pStr->Text()) return "<no text>";
    const std::string text(v.pStr->Text(), size_t(v.pStr->Length()));
    EXPECT_EQ(int64_t(SharedString_Characters(v.pStr)), Text_Length(text.c_str())) << text;
    return text;
}

// Calls the handler on a fresh record of text; the answer's text and record.
std::string Call(BuiltinHandler handler, const std::string& text, std::vector<RValue> rest, SharedString** record)
{
    std::vector<RValue> args;
    args.push_back(vt::Str(text.c_str()));
    for (RValue& r : rest) args.push_back(r);
    vt::Held result;
    handler(&result.v, nullptr, nullptr, int32_t(args.size()), args.data());
    const std::string answer = Answer(result.v, record);
    for (RValue& a : args) RValue_Release(&a);
    return answer;
}

// Whether a text is one the kept records hold: empty, or one character of
// one byte, or of two in shortest form.
bool Kept(const std::string& s)
{
    if (s.empty()) return true;
    const auto lead = uint8_t(s[0]);
    if (s.size() == 1) return lead > 0 && lead < 0x80;
    return s.size() == 2 && lead >= 0xC2 && lead <= 0xDF && (uint8_t(s[1]) & 0xC0) == 0x80;
}

} // namespace

TEST_F(StringSingles, CharAtAndCopyAnswerAsTheTextReader)
{
    for (const std::string& text : kTexts) {
        const int32_t n = int32_t(Text_Length(text.c_str()));
        for (int32_t at = -1; at <= n + 2; ++at) {
            SCOPED_TRACE(testing::Message() << "text \"" << text << "\" at " << at);
            SharedString *first = nullptr, *second = nullptr;
            const std::string want = Text_CharAt(text.c_str(), at);
            EXPECT_EQ(want, Call(&F_StringCharAt, text, {vt::Real(at)}, &first));
            EXPECT_EQ(want, Call(&F_StringCharAt, text, {vt::Real(at)}, &second));
            if (Kept(want)) {
                EXPECT_EQ(first, second);
            }
            for (int32_t count = -1; count <= 3; ++count) {
                SCOPED_TRACE(count);
                const std::string part = Text_Copy(text.c_str(), at, count);
                EXPECT_EQ(part, Call(&F_StringCopy, text, {vt::Real(at), vt::Real(count)}, &first));
                EXPECT_EQ(part, Call(&F_StringCopy, text, {vt::Real(at), vt::Real(count)}, &second));
                if (Kept(part)) {
                    EXPECT_EQ(first, second);
                }
            }
        }
    }
    EXPECT_EQ(ErrorCount(), 0) << LastError();
}

// string() of a number answers its text as the number formatter writes it;
// a one-character text (a digit) is the kept record.
TEST_F(StringSingles, NumberTextsOfOneDigitAreKept)
{
    const double nan = std::nan("");
    for (const RValue& number : {vt::Real(0), vt::Real(-0.0), vt::Real(7), vt::Real(-7), vt::Real(10), vt::Real(0.5),
                                 vt::Real(1e15), vt::Real(1e300), vt::Real(nan), vt::Real(INFINITY), vt::Int32(3),
                                 vt::Int64(-(int64_t(1) << 62)), vt::Bool(1)}) {
        char want[RVALUE_NUMBER_TEXT_BYTES];
        ASSERT_TRUE(RValue_NumberText(&number, want));
        SCOPED_TRACE(want);
        SharedString* records[2] = {nullptr, nullptr};
        for (SharedString*& record : records) {
            RValue arg = number;
            vt::Held result;
            F_String(&result.v, nullptr, nullptr, 1, &arg);
            EXPECT_EQ(want, Answer(result.v, &record));
        }
        if (std::strlen(want) == 1) {
            EXPECT_EQ(records[0], records[1]);
        }
    }
    EXPECT_EQ(ErrorCount(), 0) << LastError();
}

// A kept record outlives its holders: released by every caller, it still
// holds its text for the next.
TEST_F(StringSingles, KeptAnswersOutliveTheirHolders)
{
    SharedString* record = nullptr;
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ("\xC3\xA9", Call(&F_StringCharAt, "w\xC3\xA9", {vt::Real(2)}, &record));
        EXPECT_EQ("", Call(&F_StringCopy, "w\xC3\xA9", {vt::Real(3), vt::Real(1)}, &record));
    }
    std::vector<RValue> args = {vt::Str("w\xC3\xA9"), vt::Real(2)};
    vt::Held held;
    F_StringCharAt(&held.v, nullptr, nullptr, 2, args.data());
    EXPECT_GE(held.v.pStr->RefCount(), 2);
    for (RValue& a : args) RValue_Release(&a);
}

} // namespace String_Singles_test
