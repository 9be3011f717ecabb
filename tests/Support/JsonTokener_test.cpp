/*
 * Checks a lenient JSON parser that builds json-c objects: which loose forms it accepts, which
 * error code each malformed text gives, and how deep a text may nest. Most tests go through
 * Parsed, which parses a zero-terminated text and releases the result. The tests on given lengths
 * drive a JsonTokener by hand, as they need its error and charOffset fields. Buffers of exact size
 * let a sanitiser build catch reads past the end of a text.
 */
#include "Support/JsonTokener.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json-c/json_object.h>

namespace JsonTokener_test {

namespace {

// Parses a whole text; the object is released by the holder.
struct Parsed {
    explicit Parsed(const char* text) : answer(JsonTokener_Parse(text)) {}
    ~Parsed()
    {
        // An answer that stands for an error is no object and must not be released.
        if (!error()) json_object_put(answer);
    }
    int error() const { return JsonTokener_ErrorOf(answer); }
    // Holds an object, an encoded error, or null for a parsed JSON null. Look at error() before
    // using it, as null alone does not mean failure.
    json_object* answer;
};

// Nested(2, "1") gives "[[1]]".
std::string Nested(int levels, const char* inner)
{
    return std::string(size_t(levels), '[') + inner + std::string(size_t(levels), ']');
}

TEST(JsonTokener, LenientFormsParse)
{
    {
        Parsed p("[1,2,]");
        ASSERT_EQ(p.error(), 0);
        ASSERT_TRUE(json_object_is_type(p.answer, json_type_array));
        // The comma before the bracket adds no third element.
        ASSERT_EQ(json_object_array_length(p.answer), 2u);
        EXPECT_EQ(json_object_get_double(json_object_array_get_idx(p.answer, 1)), 2.0);
    }
    {
        Parsed p("{'a':1,}");
        ASSERT_EQ(p.error(), 0);
        ASSERT_TRUE(json_object_is_type(p.answer, json_type_object));
        EXPECT_EQ(json_object_object_length(p.answer), 1);
        json_object* a = nullptr;
        ASSERT_TRUE(json_object_object_get_ex(p.answer, "a", &a));
        EXPECT_EQ(json_object_get_double(a), 1.0);
    }
    {
        Parsed p("/* lead */ { \"k\" : [ true , FALSE, Null ] // tail\n }");
        ASSERT_EQ(p.error(), 0);
        json_object* k = nullptr;
        ASSERT_TRUE(json_object_object_get_ex(p.answer, "k", &k));
        ASSERT_EQ(json_object_array_length(k), 3u);
        EXPECT_TRUE(json_object_get_boolean(json_object_array_get_idx(k, 0)));
        EXPECT_TRUE(json_object_is_type(json_object_array_get_idx(k, 1), json_type_boolean));
        EXPECT_FALSE(json_object_get_boolean(json_object_array_get_idx(k, 1)));
        // A JSON null is stored as a null pointer. An index past the end would give null too, so
        // the length is checked first.
        EXPECT_EQ(json_object_array_get_idx(k, 2), nullptr);
    }
    {
        Parsed p("{\"a\":1,\"a\":2}");
        ASSERT_EQ(p.error(), 0);
        EXPECT_EQ(json_object_object_length(p.answer), 1);
        json_object* a = nullptr;
        ASSERT_TRUE(json_object_object_get_ex(p.answer, "a", &a));
        // The later value of a repeated key replaces the earlier one.
        EXPECT_EQ(json_object_get_double(a), 2.0);
    }
}

TEST(JsonTokener, NullAndBooleansIgnoreCase)
{
    for (const char* text : {"null", "NULL", "Null"}) {
        Parsed p(text);
        EXPECT_EQ(p.error(), 0) << text;
        // The parsed value is itself null, so only the error code tells success from failure.
        EXPECT_EQ(p.answer, nullptr) << text;
    }
    Parsed t("TRUE");
    ASSERT_EQ(t.error(), 0);
    EXPECT_TRUE(json_object_get_boolean(t.answer));
}

TEST(JsonTokener, NumbersAreDoubles)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {{"1e3", 1000.0}, {"1E3", 1000.0}, {"12", 12.0}, {"-0.5", -0.5}, {"[7]", 7.0}};
    for (const auto& c : cases) {
        Parsed p(c.text);
        ASSERT_EQ(p.error(), 0) << c.text;
        json_object* n = json_object_is_type(p.answer, json_type_array)
                             ? json_object_array_get_idx(p.answer, 0)
                             : p.answer;
        // The type is checked as well as the value because json_object_get_double also converts
        // integers: "12" must be stored as a double, not only read as one.
        EXPECT_TRUE(json_object_is_type(n, json_type_double)) << c.text;
        EXPECT_EQ(json_object_get_double(n), c.value) << c.text;
    }
}

TEST(JsonTokener, StringsKeepBytesAndDecodeEscapes)
{
    Parsed raw("\"caf\xC3\xA9\"");
    ASSERT_EQ(raw.error(), 0);
    EXPECT_STREQ(json_object_get_string(raw.answer), "caf\xC3\xA9");

    Parsed escaped("\"\\u00e9\\n\\/\"");
    ASSERT_EQ(escaped.error(), 0);
    EXPECT_STREQ(json_object_get_string(escaped.answer), "\xC3\xA9\n/");

    Parsed single("'say \"hi\"'");
    ASSERT_EQ(single.error(), 0);
    EXPECT_STREQ(json_object_get_string(single.answer), "say \"hi\"");
}

// A word cut short, such as "tru", reports the error of its kind, while an open array, object or
// string reports the end of the text. Escapes are stricter than the rest of the syntax: upper-case
// hex digits, \' and \f are refused.
TEST(JsonTokener, ErrorCodes)
{
    const struct {
        std::string text;
        int error;
    } cases[] = {
        {"\"\\u00E9\"", JSON_ERROR_STRING},   // upper-case escape digit
        {"\"\\'\"", JSON_ERROR_STRING},
        {"\"\\f\"", JSON_ERROR_STRING},
        {"[-]", JSON_ERROR_NUMBER},
        {"-", JSON_ERROR_NUMBER},
        {"tru", JSON_ERROR_BOOLEAN},
        {"nil", JSON_ERROR_NULL},
        {"[1", JSON_ERROR_EOF},
        {"{\"a\"", JSON_ERROR_EOF},
        {"\"open", JSON_ERROR_EOF},
        {"", JSON_ERROR_EOF},
        {"[1 2]", JSON_ERROR_ARRAY},
        {"{1:2}", JSON_ERROR_OBJECT_KEY_NAME},
        {"{\"a\" 1}", JSON_ERROR_OBJECT_KEY_SEPARATOR},
        {"{\"a\":1 \"b\":2}", JSON_ERROR_OBJECT_VALUE_SEPARATOR},
        {"+1", JSON_ERROR_UNEXPECTED},
        {"/x", JSON_ERROR_COMMENT},
        {Nested(33, "1"), JSON_ERROR_DEPTH},
        {Nested(33, ""), JSON_ERROR_DEPTH},
    };
    for (const auto& c : cases) {
        Parsed p(c.text.c_str());
        EXPECT_EQ(p.error(), c.error) << c.text;
    }
    EXPECT_STREQ(JsonTokener_ErrorText(JSON_ERROR_DEPTH), "nesting to deep");
    // An unknown code gives an empty text, not null.
    EXPECT_STREQ(JsonTokener_ErrorText(99), "");
}

TEST(JsonTokener, ThirtyTwoLevelsParse)
{
    Parsed empty(Nested(32, "").c_str());
    EXPECT_EQ(empty.error(), 0);
    // The value inside counts as a level of its own, so 32 arrays around a 1 go one past the limit
    // while 32 empty ones just fit.
    Parsed deep(Nested(32, "1").c_str());
    EXPECT_EQ(deep.error(), JSON_ERROR_DEPTH);
}

TEST(JsonTokener, GivenLengthStopsAndReportsOffset)
{
    JsonTokener* t = JsonTokener_Create();
    EXPECT_EQ(JsonTokener_ParseText(t, "[1", 2), nullptr);
    // With a given length the end of the bytes is not the end of the text, so an open array asks
    // for more input. The same "[1" with its terminator gives JSON_ERROR_EOF in the table above.
    EXPECT_EQ(t->error, JSON_ERROR_CONTINUE);
    JsonTokener_Destroy(t);

    t = JsonTokener_Create();
    json_object* o = JsonTokener_ParseText(t, "[1] trailing", 12);
    ASSERT_EQ(t->error, 0);
    // "[1]" takes 3 characters and the space after it makes 4.
    EXPECT_EQ(t->charOffset, 4); // after the value and its white space, short of the length
    // The object is released on its own; destroying the tokener is a separate step.
    json_object_put(o);
    JsonTokener_Destroy(t);

    // A text that is not zero-terminated is never read past its length.
    const char bytes[] = {'[', '1', ',', '2', ']', ' '};
    // A heap block of exactly this size has no spare byte behind it, so a read past the length can
    // be detected.
    std::vector<char> exact(bytes, bytes + sizeof bytes);
    t = JsonTokener_Create();
    o = JsonTokener_ParseText(t, exact.data(), int(exact.size()));
    EXPECT_EQ(t->error, 0);
    EXPECT_EQ(json_object_array_length(o), 2u);
    json_object_put(o);
    JsonTokener_Destroy(t);
}

TEST(JsonTokener, MalformedUtf8StaysInsideTheText)
{
    // Lead bytes that promise more continuation bytes than the text has,
    // with the text ending right behind them: each parse must stop at the
    // terminator (the sanitiser build checks the reads).
    const char* texts[] = {"\"\xE4\xB8", "\"\xF0\x9F", "[\xC3", "\xE0", "'\xF7\xBF\xBF", "//\xE4"};
    for (const char* text : texts) {
        // The copy includes the terminator and nothing after it.
        std::vector<char> copy(text, text + std::strlen(text) + 1);
        Parsed p(copy.data());
        EXPECT_NE(p.error(), 0);
    }
    JsonTokener* t = JsonTokener_Create();
    // The lead byte E4 announces two more bytes, but the length ends right after it and there is
    // no terminator to stop at. The parser must ask for more input instead of reading on.
    const char cut[] = {'"', 'a', char(0xE4)};
    std::vector<char> exact(cut, cut + sizeof cut);
    EXPECT_EQ(JsonTokener_ParseText(t, exact.data(), int(exact.size())), nullptr);
    EXPECT_EQ(t->error, JSON_ERROR_CONTINUE);
    JsonTokener_Destroy(t);
}

} // namespace

}  // namespace JsonTokener_test
