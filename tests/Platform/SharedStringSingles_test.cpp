// The kept records of the empty text and of one-character texts: every code
// of the table by its shortest bytes, the bytes that are not such a text,
// and the table's own hold that keeps every record's count above one.
#include <gtest/gtest.h>

#include <string>

#include "Platform/SharedString.h"
#include "Platform/SharedStringIndex.h"
#include "Platform/SharedStringSingles.h"

namespace SharedStringSingles_test {

TEST(SharedStringSingles, EveryShortCharacterHasOneKeptRecord)
{
    for (uint32_t code = 0; code < 0x800; ++code) {
        SCOPED_TRACE(code);
        std::string bytes;
        if (code >= 0x80) {
            bytes += char(0xC0 | (code >> 6));
            bytes += char(0x80 | (code & 0x3F));
        } else if (code > 0) {
            bytes += char(code);
        }
        SharedString* first = SharedString_Single(bytes.data(), int32_t(bytes.size()));
        ASSERT_NE(first, nullptr);
        SharedString* second = SharedString_Single(bytes.data(), int32_t(bytes.size()));
        EXPECT_EQ(first, second);
        EXPECT_EQ(bytes, std::string(first->Text(), size_t(first->Length())));
        EXPECT_EQ(first->Text()[first->Length()], '\0');
        EXPECT_EQ(SharedString_Characters(first), code ? 1 : 0);
        EXPECT_TRUE(SharedString_IsCanonical(first));
        // The table's own reference besides the two handed out.
        EXPECT_EQ(first->RefCount(), 3);
        first->DecRef();
        second->DecRef();
        EXPECT_EQ(first->RefCount(), 1);
        EXPECT_EQ(bytes, first->Text());
    }
}

TEST(SharedStringSingles, OtherBytesHaveNone)
{
    const struct {
        const char* bytes;
        int32_t count;
    } cases[] = {
        {"\0", 1},          // the zero byte
        {"\x80", 1},        // a continuation byte alone
        {"\xC3", 1},        // a lead byte alone
        {"\xFF", 1},
        {"\xC0\x80", 2},    // overlong forms of codes below 0x80
        {"\xC1\xBF", 2},
        {"\xC3" "A", 2},    // a lead byte before a plain one
        {"\xC3\xC3", 2},
        {"\xE2\x82", 2},    // the start of a three-byte character
        {"ab", 2},          // two characters
        {"\xE2\x82\xAC", 3}, // three bytes and more
        {"abc", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(SharedString_Single(c.bytes, c.count), nullptr);
    }
}

} // namespace SharedStringSingles_test
