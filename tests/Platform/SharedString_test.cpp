#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Platform/SharedString.h"

namespace SharedString_test {

// Texts on both sides of the length that fits in the record itself: made
// from a text and as room to fill, each keeps its bytes, length and room,
// and appends carry it from the record's bytes into a block of its own
// and on, the text whole at each step.
TEST(SharedString, TextsShortAndLongKeepTheirBytesThroughAppends)
{
    for (size_t length : {size_t(0), size_t(1), size_t(6), size_t(7), size_t(8), size_t(9), size_t(300)}) {
        SCOPED_TRACE(length);
        std::string text;
        for (size_t i = 0; i < length; ++i) text += char('a' + i % 26);

        auto* made = new SharedString(text.c_str());
        EXPECT_EQ(text, made->Text());
        EXPECT_EQ(int32_t(length), made->Length());
        EXPECT_EQ(int32_t(length), made->Room());

        auto* room = new SharedString(length, SharedString::RoomTag{});
        std::memcpy(room->MutableText(), text.c_str(), length + 1);
        EXPECT_EQ(text, room->Text());
        EXPECT_EQ(int32_t(length), room->Length());

        std::string expected = text;
        for (int step = 0; step < 6; ++step) {
            const std::string more(size_t(step + 1), char('0' + step));
            ASSERT_TRUE(made->Append(more.data(), more.size()));
            expected += more;
            ASSERT_EQ(expected, made->Text());
            ASSERT_EQ(int32_t(expected.size()), made->Length());
            ASSERT_GE(made->Room(), made->Length());
        }
        // Another holder's reference outlives the first.
        room->IncRef();
        room->DecRef();
        EXPECT_EQ(text, room->Text());
        room->DecRef();
        made->DecRef();
    }
}

// A record without text stays without: nothing to append to.
TEST(SharedString, NoTextTakesNoAppend)
{
    auto* none = new SharedString(nullptr);
    EXPECT_EQ(nullptr, none->Text());
    EXPECT_EQ(0, none->Length());
    EXPECT_FALSE(none->Append("ab", 2));
    none->DecRef();
}

}  // namespace SharedString_test
