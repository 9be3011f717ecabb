// set.v.v of two string values is decided in the step chosen at load for
// value compares; it must answer as the typed rule does for the same texts
// pushed as typed strings (set.s.s, the general handler), and leave no
// reference behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Code/VMTestUtil.h"
#include "Code/VM_Strings.h"
#include "Code/ValueTestUtil.h"
#include "Platform/MemoryManager.h"

namespace VM_CompareStrings_test {

using namespace vmasm;
using namespace vmtest;

namespace {

// Game strings by index: empty, ASCII, prefixes of each other, two-byte
// characters (é sorts after every ASCII letter by its bytes), a text long
// enough to lie outside its record.
const std::vector<std::string> kTexts = {
    "", "a", "ab", "abc", "b", "\xC3\xA9", "e", "w\xC3\xA9" "12", "w\xC3\xA9" "1", std::string(40, 'x'), std::string(39, 'x') + "y",
};

class VMCompareStrings : public VMTest {
protected:
    void SetUp() override
    {
        VMTest::SetUp();
        VM_SetGameStrings(kTexts);
    }
    void TearDown() override
    {
        VM_SetGameStrings({});
        VMTest::TearDown();
    }
    // left <kind> right as a bool, the entries pushed as values or as typed strings.
    bool Compare(int32_t left, int32_t right, uint32_t kind, bool values)
    {
        Asm a;
        if (values) {
            a.PushS(left).Conv(S, V).PushS(right).Conv(S, V).Set(kind, V, V);
        } else {
            a.PushS(left).PushS(right).Set(kind, S, S);
        }
        a.Conv(B, V).Ret(V);
        Program p(a);
        vt::Held r;
        EXPECT_TRUE(p.Run(&r.v));
        return RValue_Kind(&r.v) == VALUE_BOOL || RValue_Kind(&r.v) == VALUE_REAL ? r.v.val != 0 : false;
    }
};

} // namespace

TEST_F(VMCompareStrings, ValuesCompareAsTypedStrings)
{
    const char* const kinds[] = {"", "<", "<=", "==", "!=", ">=", ">"};
    // The game's records are made at their first push and kept by its table.
    for (int32_t t = 0; t < int32_t(kTexts.size()); ++t) Compare(t, t, 3, true);
    const int64_t before = MemoryManager_GetBlockCount();
    for (int32_t l = 0; l < int32_t(kTexts.size()); ++l) {
        for (int32_t r = 0; r < int32_t(kTexts.size()); ++r) {
            for (uint32_t kind = 1; kind <= 6; ++kind) {
                SCOPED_TRACE(testing::PrintToString(kTexts[size_t(l)]) + " " + kinds[kind] + " " +
                             testing::PrintToString(kTexts[size_t(r)]));
                const int c = kTexts[size_t(l)].compare(kTexts[size_t(r)]);
                const bool want = kind == 1 ? c < 0 : kind == 2 ? c <= 0 : kind == 3 ? c == 0
                                : kind == 4 ? c != 0 : kind == 5 ? c >= 0 : c > 0;
                EXPECT_EQ(Compare(l, r, kind, false), want);
                EXPECT_EQ(Compare(l, r, kind, true), want);
            }
        }
    }
    // Every push's reference went.
    EXPECT_EQ(MemoryManager_GetBlockCount(), before);
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

// A string against a number is no text compare: the general rule answers
// (not comparable: only != holds), as before.
TEST_F(VMCompareStrings, StringAgainstNumberTakesTheGeneralRule)
{
    for (uint32_t kind = 1; kind <= 6; ++kind) {
        SCOPED_TRACE(kind);
        Asm a;
        a.PushS(1).Conv(S, V).PushD(1).Conv(D, V).Set(kind, V, V).Conv(B, V).Ret(V);
        Program p(a);
        vt::Held r;
        EXPECT_TRUE(p.Run(&r.v));
        EXPECT_EQ(r.v.val != 0, kind == 4);
    }
}

} // namespace VM_CompareStrings_test
