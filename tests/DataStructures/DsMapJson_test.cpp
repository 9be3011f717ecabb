/*
 * Feeds JSON text to the map reader and writer and compares the ids and values with the map and
 * list tables. Rejected text must return -1 and leave both tables empty; accepted text must
 * survive a read, a write and a second read.
 */
#include "DataStructures/DsMapJson.h"
#include "DataStructures/DsTestUtil.h"

namespace DsMapJson_test {

using namespace dst;

class DsMapJson : public DsFixture {};

TEST_F(DsMapJson, TextsThatAreNotOneObjectLeaveNothingBehind)
{
    const char* texts[] = {"", "[1]", "{\"a\":", "{\"a\"", "{\"a\":1", "{\"a\":\"\\", "{\"a\":[1,", "{} x", "{\"a\":tru}"};
    for (const char* text : texts) EXPECT_EQ(DsMapJson_Read(text), -1) << text;
    EXPECT_EQ(Ds_MapTable().count, 0);
    EXPECT_EQ(Ds_ListTable().count, 0);
}

TEST_F(DsMapJson, NestingBeyondTheLimitIsRefused)
{
    std::string deep = "{\"a\":" + std::string(100, '[') + std::string(100, ']') + "}";
    EXPECT_EQ(DsMapJson_Read(deep.c_str()), -1);
}

TEST_F(DsMapJson, WritesNestedStructuresAndReadsThemBack)
{
    int32_t id = DsMapJson_Read("{\"n\": -2.5, \"s\": \"a\\u00e9\\n\", \"l\": [true, null, {\"k\": 1}]}");
    // SetUp empties the map table, so the first map read gets id 0.
    ASSERT_EQ(id, 0);
    std::string text;
    ASSERT_TRUE(DsMapJson_Write(id, text));
    int32_t again = DsMapJson_Read(text.c_str());
    ASSERT_GE(again, 0);
    EXPECT_EQ(Num("ds_map_find_value", {again, "n"}), -2.5);
    EXPECT_EQ(Str("ds_map_find_value", {again, "s"}), "a\xC3\xA9\n");
    double list = Num("ds_map_find_value", {again, "l"});
    EXPECT_EQ(Num("ds_list_size", {list}), 3);
    EXPECT_FALSE(DsMapJson_Write(99, text));
}

}  // namespace DsMapJson_test
