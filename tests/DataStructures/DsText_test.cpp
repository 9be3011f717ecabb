/*
 * Writes structures to hex text, reads the text back into other structures and checks which texts
 * the readers refuse. In the binary records numbers are little-endian: a four-byte header tells
 * the record's type and form, then come counts and values, with a four-byte kind before a value.
 * The fixture restarts ids at 0, so the first structure of a type is 0 and the second is 1.
 */
#include <string>

#include "DataStructures/DsTestUtil.h"

namespace DsText_test {

using namespace dst;

class DsText : public DsFixture {};

TEST_F(DsText, ExactRecords)
{
    Call("ds_list_create");
    EXPECT_EQ(Str("ds_list_write", {0}), "2E01000000000000");
    Call("ds_list_add", {0, 1});
    // 2E010000 is header 302, 01000000 the count, 00000000 the kind of a real and 000000000000F03F
    // the double 1.0.
    EXPECT_EQ(Str("ds_list_write", {0}), "2E0100000100000000000000000000000000F03F");
    Call("ds_map_create");
    Call("ds_map_add", {0, "a", 1});
    // Header 402 and count 1, then the key as kind 1, length 1 and byte 61, then the value as kind
    // 0 and the double 1.0.
    EXPECT_EQ(Str("ds_map_write", {0}), "920100000100000001000000010000006100000000000000000000F03F");
}

TEST_F(DsText, EveryKindRoundTrips)
{
    Call("ds_stack_create");
    Call("ds_stack_push", {0, 1, "two", 3});
    std::string text = Str("ds_stack_write", {0});
    Call("ds_stack_create");
    Call("ds_stack_read", {1, text.c_str()});
    EXPECT_EQ(Num("ds_stack_pop", {1}), 3);
    EXPECT_EQ(Str("ds_stack_pop", {1}), "two");

    Call("ds_priority_create");
    Call("ds_priority_add", {0, "x", 2});
    Call("ds_priority_add", {0, "y", 1});
    text = Str("ds_priority_write", {0});
    Call("ds_priority_create");
    Call("ds_priority_read", {1, text.c_str()});
    EXPECT_EQ(Str("ds_priority_find_min", {1}), "y");

    Call("ds_grid_create", {3, 2});
    Call("ds_grid_set", {0, 2, 1, "corner"});
    Call("ds_grid_set", {0, 1, 0, 5});
    text = Str("ds_grid_write", {0});
    // Smaller than the source, so the width of 3 below must come from the text.
    Call("ds_grid_create", {1, 1});
    Call("ds_grid_read", {1, text.c_str()});
    EXPECT_EQ(Num("ds_grid_width", {1}), 3);
    EXPECT_EQ(Str("ds_grid_get", {1, 2, 1}), "corner");
    EXPECT_EQ(Num("ds_grid_get", {1, 1, 0}), 5);
}

TEST_F(DsText, QueueWritesEverySlot)
{
    Call("ds_queue_create");
    Call("ds_queue_enqueue", {0, 1, 2, 3});
    Call("ds_queue_dequeue", {0});
    std::string text = Str("ds_queue_write", {0});
    // Header 202, then end 3, head 1 and 16 slots: three values went in and one came out.
    EXPECT_EQ(text.substr(0, 32), "CA000000030000000100000010000000");
    // The four header numbers take 32 characters; a slot takes 24, 8 for the kind and 16 for the
    // double, even where it is empty.
    EXPECT_EQ(text.size(), 32u + 16 * 24);
    Call("ds_queue_create");
    Call("ds_queue_read", {1, text.c_str()});
    EXPECT_EQ(Num("ds_queue_size", {1}), 2);
    EXPECT_EQ(Num("ds_queue_head", {1}), 2);
}

TEST_F(DsText, WrongHeaderLeavesListButEmptiesMap)
{
    Call("ds_list_create");
    Call("ds_list_add", {0, 5});
    Call("ds_list_read", {0, "65000000"}); // a stack record
    EXPECT_EQ(Num("ds_list_size", {0}), 1);
    Call("ds_map_create");
    Call("ds_map_add", {0, "k", 1});
    Call("ds_map_read", {0, "65000000"});
    EXPECT_EQ(Num("ds_map_size", {0}), 0);
}

TEST_F(DsText, OldestMapForm)
{
    Call("ds_map_create");
    // The part before the comma is the key, 61 being "a", and 3FF0000000000000 is 1.0 with its
    // high byte first.
    Call("ds_map_read", {0, "1:61,3FF0000000000000"});
    EXPECT_EQ(Num("ds_map_find_value", {0, "a"}), 1);
    // The old entry is dropped, and two entries with the key "ab" both stay, so the size is 2 and
    // the lookup finds the first, "x".
    Call("ds_map_read", {0, "3:6162,78,3:6162,79"});
    EXPECT_EQ(Num("ds_map_size", {0}), 2);
    EXPECT_EQ(Str("ds_map_find_value", {0, "ab"}), "x");
}

TEST_F(DsText, LegacyFlagReadsStrings)
{
    // Header 302, count 1, then kind 0, the double 1.0 and the string "z".
    const char* text = "2E0100000100000000000000000000000000F03F010000007A";
    Call("ds_list_create");
    // With the flag the string after the double becomes the value; without it, the double does.
    Call("ds_list_read", {0, text, 1});
    EXPECT_EQ(Str("ds_list_find_value", {0, 0}), "z");
    Call("ds_list_read", {0, text, 0});
    EXPECT_EQ(Num("ds_list_find_value", {0, 0}), 1);
}

TEST_F(DsText, MarkedValuesAreNotCarried)
{
    Call("ds_list_create");
    Call("ds_map_create");
    Call("ds_list_add", {0, 0});
    Call("ds_list_mark_as_map", {0, 0});
    std::string text = Str("ds_list_write", {0});
    Call("ds_list_create");
    Call("ds_list_read", {1, text.c_str()});
    EXPECT_TRUE(Call("ds_list_find_value", {1, 0}).IsUndefined());
}

// Counts and sizes that the text cannot hold are refused and the structure
// stays as it was; a merely short text reads its missing values as 0.
TEST_F(DsText, HostileCountsAreRefused)
{
    Call("ds_list_create");
    Call("ds_list_add", {0, 7});
    const char* refused[] = {
        "2E010000FFFFFF7F",                 // count 2^31 - 1
        "2E010000FFFFFFFF",                 // count -1
        "2E010000010000000200000040420F00", // an array of a million rows in no bytes
    };
    for (const char* text : refused) {
        Call("ds_list_read", {0, text});
        EXPECT_EQ(Num("ds_list_size", {0}), 1) << text;
    }
    Call("ds_grid_create", {1, 1});
    // 65535 by 65535 is 4,294,836,225 cells, and the text has no bytes for them.
    Call("ds_grid_read", {0, "5A020000FFFF0000FFFF0000"});
    Call("ds_grid_read", {0, "5A020000FFFFFF7FFFFFFF7F"}); // the cell count overflows 64 bits in bytes
    EXPECT_EQ(Num("ds_grid_width", {0}), 1);
    Call("ds_queue_create");
    Call("ds_queue_read", {0, "CA00000005000000000000000100000000000000"}); // end past the slots
    EXPECT_EQ(Num("ds_queue_size", {0}), 0);
    // The double has 2 of its 8 bytes, and the value reads as 0 in place of the old 7.
    Call("ds_list_read", {0, "2E01000001000000000000000000"}); // one real, cut short
    EXPECT_EQ(Num("ds_list_find_value", {0, 0}), 0);
}

TEST_F(DsText, OlderFormKeepsOnlyHarmlessKinds)
{
    // Header 301, count 2: a kind word with the map mark, then an object kind.
    Call("ds_map_create");
    Call("ds_list_create");
    Call("ds_list_read", {0, "2D010000020000000000008006000000"});
    EXPECT_TRUE(Call("ds_list_find_value", {0, 0}).IsUndefined());
    EXPECT_TRUE(Call("ds_list_find_value", {0, 1}).IsUndefined());
    Call("ds_list_clear", {0});
    // Had the map mark survived, clearing the list could have destroyed map 0.
    EXPECT_EQ(Num("ds_exists", {0, 1}), 1);
}

}  // namespace DsText_test
