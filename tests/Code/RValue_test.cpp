/*
 * Tests the life cycle of the 16-byte tagged value: copying, releasing, setting text and naming
 * kinds. What a copy does depends on the kind: strings and arrays share a counted record, numbers
 * and pointers copy their bits, and some kinds leave the old payload in place. Each test releases
 * what it creates, and reference counts, owner fields and a deletion counter show when the shared
 * content goes away.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Code/ObjectHooks.h"
#include "Code/RValue.h"
#include "Code/ValueArray.h"
#include "Code/ValueTestUtil.h"
#include "Platform/SharedString.h"

namespace RValue_test {

using namespace vt;

namespace {

// Counts destructor runs, so a test can see whether releasing a value deleted the object behind
// it.
struct CountedObject : CValueOwnedObject {
    static int deleted;
    ~CountedObject() override { ++deleted; }
};
int CountedObject::deleted = 0;

} // namespace

TEST(RValue, IsSixteenBytesWithFullPointerPayload)
{
    static_assert(sizeof(RValue) == 16);
    RValue v = Make(VALUE_PTR);
    int x = 0;
    v.ptr = &x;
    RValue copy = Make(VALUE_UNDEFINED);
    RValue_Copy(&copy, &v);
    // The address must come back whole, including its upper half.
    EXPECT_EQ(copy.ptr, &x);
}

TEST(RValue, StringCopySharesTheRecordUntilBothAreReleased)
{
    RValue a = Str("hello");
    SharedString* record = a.pStr;
    RValue b = Make(VALUE_REAL);
    RValue_Copy(&b, &a);
    EXPECT_EQ(b.pStr, record);
    EXPECT_EQ(record->RefCount(), 2);
    EXPECT_EQ(record->Length(), 5);
    RValue_Release(&a);
    // Release also clears the pointer, so the value no longer refers to the record that b still
    // holds.
    EXPECT_EQ(a.pStr, nullptr);
    EXPECT_EQ(record->RefCount(), 1);
    EXPECT_STREQ(RValue_GetText(&b), "hello");
    RValue_Release(&b);  // frees record and text exactly once (checked by the sanitizer build)
    EXPECT_EQ(b.pStr, nullptr);
}

TEST(RValue, CopyTakesThePayloadAsTheKindSays)
{
    struct Case {
        uint32_t kind;
        bool wholePayload;  // else: low word only, or nothing
        bool lowWord;
    };
    const Case cases[] = {
        {VALUE_REAL, true, false},     {VALUE_INT64, true, false},     {VALUE_BOOL, true, false},
        {VALUE_PTR, true, false},      {VALUE_ITERATOR, true, false},  {VALUE_INT32, false, true},
        {VALUE_VEC3, false, false},    {VALUE_VEC4, false, false},     {VALUE_VEC44, false, false},
        {VALUE_ACCESSOR, false, false}, {VALUE_NULL, false, false},    {VALUE_UNDEFINED, false, false},
        {VALUE_UNSET, false, false},   {200, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The kind carries an extra mark bit, so the copy has to choose by the bare kind and still
        // pass the mark on.
        RValue source = Make(c.kind | KIND_MARK_NESTED_LIST, 0x1122334455667788ll, 0x7);
        // The destination starts with a known pattern, so that bits the copy leaves alone can be
        // recognised.
        RValue destination = Make(VALUE_REAL, (int64_t)0xAAAAAAAABBBBBBBBull, 0);
        RValue_Copy(&destination, &source);
        EXPECT_EQ(destination.kind, source.kind);  // marks travel with the copy
        EXPECT_EQ(destination.flags, 0x7u);
        // An int32 replaces the low half only: 0xAAAAAAAABBBBBBBB becomes 0xAAAAAAAA55667788.
        // Kinds with neither flag set keep the whole old pattern.
        uint64_t expected = c.wholePayload ? 0x1122334455667788ull
                            : c.lowWord    ? 0xAAAAAAAA55667788ull
                                           : 0xAAAAAAAABBBBBBBBull;
        EXPECT_EQ((uint64_t)destination.v64, expected);
    }
}

TEST(RValue, CopyOfAnUnownedArrayMakesTheDestinationItsOwner)
{
    RValue a = Make(VALUE_ARRAY);
    // Created without an owner and with one reference, the one a holds.
    a.pArr = ValueArray_Create(nullptr);
    RValue b = Make(VALUE_UNDEFINED);
    RValue_Copy(&b, &a);
    EXPECT_EQ(a.pArr->owner, &b);
    EXPECT_EQ(a.pArr->refCount, 2);
    RValue c = Make(VALUE_UNDEFINED);
    RValue_Copy(&c, &a);
    EXPECT_EQ(a.pArr->owner, &b);  // already owned: unchanged
    RValue_Release(&b);
    // Releasing the owner clears the field but keeps the array, which a and c still reference.
    EXPECT_EQ(a.pArr->owner, nullptr);  // the owner let go
    RValue_Release(&c);
    RValue_Release(&a);
    EXPECT_EQ(a.pArr, nullptr);
}

TEST(RValue, ReleaseDeletesOnlyOwnedPointers)
{
    CountedObject::deleted = 0;
    RValue owned = Make(VALUE_PTR, 0, RVALUE_FLAG_OWNS_POINTER);
    owned.pOwned = new CountedObject;
    RValue_Release(&owned);
    EXPECT_EQ(CountedObject::deleted, 1);

    // Without the ownership flag, release leaves the object alone, so the test deletes it itself.
    auto* object = new CountedObject;
    RValue borrowed = Make(VALUE_PTR);
    borrowed.pOwned = object;
    RValue_Release(&borrowed);
    EXPECT_EQ(CountedObject::deleted, 1);
    delete object;
}

TEST(RValue, SetStringReleasesTheOldContentAndResetsFlags)
{
    // The array pointer is null at first and the indexed store creates the array. The flags are
    // nonzero so that their reset by RValue_SetString can be seen.
    RValue holder = Make(VALUE_ARRAY, 0, 0x5);
    RValue one = Real(1);
    RValue_SetIndexed(&holder, &one, 0);
    ASSERT_EQ(holder.pArr->refCount, 1);
    EXPECT_TRUE(RValue_SetString(&holder, "abc"));  // frees the array (sanitizer build checks)
    EXPECT_EQ(holder.kind, (uint32_t)VALUE_STRING);
    EXPECT_EQ(holder.flags, 0u);
    EXPECT_STREQ(RValue_GetText(&holder), "abc");
    RValue_Release(&holder);
}

TEST(RValue, NullTextMakesARecordWithoutText)
{
    RValue v = Real(2);
    RValue_SetString(&v, nullptr);
    // Null text still creates a record, with null text and length 0; that differs from a string
    // value whose record pointer is null.
    ASSERT_NE(v.pStr, nullptr);
    EXPECT_EQ(v.pStr->Text(), nullptr);
    EXPECT_EQ(v.pStr->Length(), 0);
    EXPECT_EQ(RValue_GetText(&v), nullptr);
    RValue_Release(&v);
    RValue r = Real(2);
    // A value that is not a string has no text, and the number is not formatted.
    EXPECT_EQ(RValue_GetText(&r), nullptr);
}

TEST(RValue, SetStringRecordGivesTheValueItsOwnCopy)
{
    SharedString* kept = new SharedString("Score: ");
    RValue v = Str("old");
    RValue_SetStringRecord(&v, kept);
    // The text is copied into a new record, so the count of kept stays at 1 and either side can be
    // released on its own.
    EXPECT_NE(v.pStr, kept);
    EXPECT_EQ(v.pStr->RefCount(), 1);
    EXPECT_EQ(v.pStr->Length(), kept->Length());
    EXPECT_STREQ(RValue_GetText(&v), "Score: ");
    EXPECT_EQ(kept->RefCount(), 1);
    // A null record still makes the value a string, but one with no record.
    RValue_SetStringRecord(&v, nullptr);
    EXPECT_EQ(v.kind, (uint32_t)VALUE_STRING);
    EXPECT_EQ(v.pStr, nullptr);
    // Drops the reference the test has held since creating the record.
    kept->DecRef();
}

TEST(RValue, KindNames)
{
    // Unknown kinds, such as 200, share the name given to the unset kind. The last row sets the
    // top bit, which has to be ignored when the name is chosen.
    const std::pair<uint32_t, const char*> cases[] = {
        {VALUE_REAL, "number"},       {VALUE_STRING, "string"},   {VALUE_ARRAY, "array"},
        {VALUE_PTR, "ptr"},           {VALUE_VEC3, "vec3"},       {VALUE_UNDEFINED, "undefined"},
        {VALUE_OBJECT, "object"},     {VALUE_INT32, "int32"},     {VALUE_VEC4, "vec4"},
        {VALUE_VEC44, "vec44"},       {VALUE_INT64, "int64"},     {VALUE_ACCESSOR, "accessor"},
        {VALUE_NULL, "null"},         {VALUE_BOOL, "bool"},       {VALUE_ITERATOR, "iterator"},
        {VALUE_UNSET, "unknown"},     {200, "unknown"},           {0x80000000u | VALUE_REAL, "number"},
    };
    for (auto [kind, name] : cases) {
        RValue v = Make(kind);
        EXPECT_STREQ(RValue_KindName(&v), name) << kind;
    }
}

TEST(RValue, FunctionObjectsAreNamedMethod)
{
    // Only the addresses matter, as the hook compares pointers; static storage lets the lambda
    // name functionObject without a capture.
    static int functionObject, plainObject;
    CodeObjectHooks hooks{};
    hooks.isFunction = [](const ZuObjectBase* o) { return (const void*)o == &functionObject; };
    Code_SetObjectHooks(&hooks);
    RValue f = Make(VALUE_OBJECT);
    f.ptr = &functionObject;
    RValue p = Make(VALUE_OBJECT);
    p.ptr = &plainObject;
    EXPECT_STREQ(RValue_KindName(&f), "method");
    EXPECT_STREQ(RValue_KindName(&p), "object");
    Code_SetObjectHooks(nullptr);
    // With no hook to ask, a function cannot be told from other objects.
    EXPECT_STREQ(RValue_KindName(&f), "object");
}

}  // namespace RValue_test
