// json_decode and json_encode between texts and maps with nested maps and
// lists.
#include <gtest/gtest.h>

#include <string>

#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DS_List.h"
#include "DataStructures/DataStructures.h"
#include "DataStructures/DsEntryPoints.h"
#include "DataStructures/DsIdTable.h"
#include "IO/FileAreaFixture.h"

namespace Function_Json_test {

namespace {

using vt::Str;

// Builtins hand structure ids back as reals, so the tests keep map ids in doubles and the helpers
// narrow them to int32_t for the table lookup.
class Json : public fa::FileAreaTest {
protected:
    void TearDown() override
    {
        // The tests leave their maps and lists behind, so they are freed here, ahead of the base
        // class teardown.
        DataStructures_FreeAll();
        fa::FileAreaTest::TearDown();
    }
    // Returns null both for an unknown map id and for a missing key. The result points into the
    // map's own entry, so it is good only while that map and entry exist.
    static const RValue* Member(double map, const char* key)
    {
        CDS_KeyMap* m = DsMap_Get(int32_t(map));
        if (!m) return nullptr;
        RValue k = Str(key);
        KeyMapEntry* e = m->Find(&k);
        RValue_Release(&k);
        return e ? &e->value : nullptr;
    }
    static void AddMarked(int32_t map, const char* key, int32_t id, DsNested kind)
    {
        RValue v = vt::Real(id), marked, k = Str(key);
        // A failed ASSERT returns from this helper alone; the calling test carries on and would
        // then miss the member.
        ASSERT_TRUE(DsNested_MakeMarked(&v, id, kind, &marked));
        DsMap_Add(map, &k, &marked);
        RValue_Release(&k);
        RValue_Release(&marked);
    }
};

TEST_F(Json, TextsThatAreNotObjectsBecomeTheDefaultMember)
{
    // The blanks on both sides must survive, because the text is wrapped as it stands and not
    // trimmed.
    const double text = Real("json_decode", {Str("  hello ")});
    ASSERT_NE(Member(text, "default"), nullptr);
    EXPECT_EQ(vt::Text(*Member(text, "default")), "  hello ");

    const double number = Real("json_decode", {vt::Real(5)});
    EXPECT_EQ(vt::Text(*Member(number, "default")), "5.00");

    const double array = Real("json_decode", {Str("[1, 2]")});
    const RValue* list = Member(array, "default");
    ASSERT_NE(list, nullptr);
    // The mark bit in kind is what tells a nested list from a number: val is then the id of the
    // list, which the next step looks up.
    ASSERT_TRUE(list->kind & KIND_MARK_NESTED_LIST);
    CDS_List* l = Ds_ListTable().Get(int32_t(list->val));
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->Size(), 2);
    EXPECT_EQ(l->ValueAt(1)->val, 2.0);

    // Quotes inside a bare text cannot be wrapped into a JSON string.
    EXPECT_EQ(Real("json_decode", {Str("say \"hi\"")}), -1.0);
}

TEST_F(Json, ObjectsBecomeMapsWithNestedStructuresAndNoNullMembers)
{
    const double map =
        Real("json_decode", {Str(R"({"gone": null, "n": 3, "yes": true, "inner": {"s": "x"}, "l": [null, "t"]})")});
    // A failed decode answers -1, as for the quoted text in the test above, and 0 is accepted as
    // an id.
    ASSERT_GE(map, 0.0);
    // A null member is dropped from the map, whereas a null list element keeps its place as the
    // real 0, checked further down.
    EXPECT_EQ(Member(map, "gone"), nullptr);
    EXPECT_EQ(Member(map, "n")->val, 3.0);
    EXPECT_EQ(RValue_Kind(Member(map, "yes")), VALUE_REAL);
    EXPECT_EQ(Member(map, "yes")->val, 1.0);
    const RValue* inner = Member(map, "inner");
    ASSERT_TRUE(inner->kind & KIND_MARK_NESTED_MAP);
    // The val of a marked member is itself a map id, so Member can be applied to it again.
    EXPECT_EQ(vt::Text(*Member(inner->val, "s")), "x");
    CDS_List* l = Ds_ListTable().Get(int32_t(Member(map, "l")->val));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(RValue_Kind(l->ValueAt(0)), VALUE_REAL); // a null element is the real 0
    EXPECT_EQ(l->ValueAt(0)->val, 0.0);
}

TEST_F(Json, EncodePrintsRealsWithSixDecimalsNestedMapsAndEscapedSlashes)
{
    // A pair holds key, number and text; a null text makes the member the number, otherwise the
    // text is stored.
    const int32_t inner = DsMap_CreateFromPairs({{"k", 0, "a/b"}});
    const int32_t outer = DsMap_CreateFromPairs({{"r", 1, nullptr}});
    AddMarked(outer, "m", inner, DsNested::Map);
    EXPECT_EQ(Text("json_encode", {vt::Real(inner)}), R"({ "k": "a\/b" })");
    const std::string text = Text("json_encode", {vt::Real(outer)});
    // Searching for each member separately leaves their order in the output open.
    EXPECT_NE(text.find(R"("r": 1.000000)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("m": { "k": "a\/b" })"), std::string::npos) << text;

    // The same id stored as a plain real is a number.
    const int32_t plain = DsMap_CreateFromPairs({{"m", double(inner), nullptr}});
    // Without the mark the encoder has no sign of nesting, so an id of 3 would print as 3.000000.
    EXPECT_EQ(Text("json_encode", {vt::Real(plain)}), R"({ "m": )" + std::to_string(inner) + ".000000 }");

    // An unknown id gives an empty text, while an existing map without members gives a pair of
    // braces.
    EXPECT_EQ(Text("json_encode", {vt::Real(9999)}), "");
    EXPECT_EQ(Text("json_encode", {vt::Real(DsMap_CreateFromPairs(nullptr, 0))}), "{ }");
}

TEST_F(Json, AMapInsideItselfPrintsOnceInsteadOfRecursingForever)
{
    const int32_t map = DsMap_CreateFromPairs({{"a", 1, nullptr}});
    AddMarked(map, "self", map, DsNested::Map);
    const std::string text = Text("json_encode", {vt::Real(map)});
    // The outer map is already being printed when its own id turns up again, so that inner
    // occurrence becomes null.
    EXPECT_NE(text.find(R"("self": null)"), std::string::npos) << text;
}

TEST_F(Json, DecodedTextEncodesBack)
{
    // The raw string passes the backslash escapes on to the decoder. On the way back the accented
    // letter comes out as its two UTF-8 bytes, the newline is escaped again and 1 gains six
    // decimals.
    const double map = Real("json_decode", {Str(R"({"list": [1, "two", {"x": "\u00e9\n"}]})")});
    EXPECT_EQ(Text("json_encode", {vt::Real(map)}), "{ \"list\": [ 1.000000, \"two\", { \"x\": \"\xC3\xA9\\n\" } ] }");
}

} // namespace

}  // namespace Function_Json_test
