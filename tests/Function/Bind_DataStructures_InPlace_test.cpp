// The ds_map builtins called from bytecode read their arguments in place
// when a call passes the declared count. Each call here runs twice on the
// same map: through the marked row and through a copy of the row without
// the mark (the copied arguments); result, messages and the map afterwards
// must agree.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Code/Builtin_Table.h"
#include "Code/BuiltinRowTestUtil.h"
#include "Code/VMTestUtil.h"
#include "Code/VM_Strings.h"
#include "Code/ValueArray.h"
#include "Code/ValueTestUtil.h"
#include "DataStructures/DsEntryPoints.h"
#include "DataStructures/DsPrecision.h"
#include "DataStructures/DsScriptOps.h"
#include "Function/Function_Data_Structures.h"

namespace Bind_DataStructures_InPlace_test {

using namespace vmasm;
using namespace vmtest;

namespace {

void GiveUndefined(RValue* result, CInstance*, CInstance*, int32_t, RValue*)
{
    RValue_SetUndefined(result);
}

// An argument the program pushes: a real, a game string by index, or
// undefined (a helper builtin's answer).
struct Arg {
    enum Kind { Number, String, Undefined, Int32, Int64 } kind;
    double number = 0;
    int32_t string = 0;
};
// Whole numbers of the typed kinds (pushed as int32 or int64 values).
Arg Int(int32_t i)
{
    return {Arg::Int32, double(i), 0};
}
Arg Long(int64_t l)
{
    return {Arg::Int64, double(l), 0};
}
Arg Num(double d)
{
    return {Arg::Number, d, 0};
}
Arg Txt(int32_t index)
{
    return {Arg::String, 0, index};
}
const Arg Undef{Arg::Undefined, 0, 0};

int32_t IdOf(const char* name) { return vmtest::BuiltinIdOf(name); }

struct Case {
    const char* builtin;
    std::vector<Arg> args;
};

class DsMapInPlace : public VMTest {
protected:
    void SetUp() override
    {
        VMTest::SetUp();
        if (IdOf("ds_map_find_value") < 0) DsBuiltins_RegisterMap();
        if (IdOf("vm_test_give_undefined") < 0) Builtin_Register("vm_test_give_undefined", &GiveUndefined, 0, 0);
        // Game strings: 0 "s", 1 "missing", 2 a long text, 3 "arr", 4 "12", 5 "list"
        VM_SetGameStrings({"s", "missing", std::string(50, 'w'), "arr", "12", "list"});
        m_map = DsMap_CreateEmpty();
        m_gone = DsMap_CreateEmpty();
        DsMap_Destroy(m_gone);
        Fill();
    }
    void TearDown() override
    {
        DsMap_Destroy(m_map);
        VMTest::TearDown();
    }
    // The map's entries before each call: "s" -> "text", 1 -> 2.5, "arr" -> an array.
    void Fill()
    {
        DsMap_Clear(m_map);
        vt::Held key(vt::Str("s")), text(vt::Str("text"));
        DsMap_Add(m_map, &key.v, &text.v);
        const RValue one = vt::Real(1), value = vt::Real(2.5);
        DsMap_Add(m_map, &one, &value);
        vt::Held arrKey(vt::Str("arr"));
        vt::Held arr;
        arr.v.kind = VALUE_ARRAY;
        arr.v.pArr = ValueArray_Create(&arr.v);
        const RValue seven = vt::Real(7);
        ValueArray_SetElement(&arr.v, &seven, 0);
        DsMap_Add(m_map, &arrKey.v, &arr.v);
        m_array = arr.v.pArr;
        // "list" -> a nested list (marked), 1e6 -> "far", 4 (int64) -> 8.
        DsMap_AddListId(m_map, "list", DsList_CreateEmpty());
        vt::Held far(vt::Str("far"));
        const RValue million = vt::Real(1e6);
        DsMap_Add(m_map, &million, &far.v);
        const RValue four = vt::Int64(4);
        const RValue eight = vt::Real(8);
        DsMap_Add(m_map, &four, &eight);
        // 3 -> "three": a string under a whole-number key.
        const RValue three = vt::Real(3);
        vt::Held threeText(vt::Str("three"));
        DsMap_Add(m_map, &three, &threeText.v);
        if (m_heldOthers) FillHeldOthers();
    }
    // Whole-number keys held without nodes (added last) whose key or value
    // is not a plain real: 5 -> a marked list, 6 (set again by the int32 6,
    // so the held key is an int32) -> 7.5, 8 -> an int64, 9 -> a bool,
    // 10 -> a real with flags, 11 -> 11.5 (plain).
    void FillHeldOthers()
    {
        const int32_t list = DsList_CreateEmpty();
        const RValue listValue = vt::Real(list);
        RValue marked;
        ASSERT_TRUE(DsNested_MakeMarked(&listValue, list, DsNested::List, &marked));
        const RValue five = vt::Real(5);
        DsMap_Add(m_map, &five, &marked);
        const RValue six = vt::Real(6), sixValue = vt::Real(6.5);
        DsMap_Add(m_map, &six, &sixValue);
        const RValue sixInt = vt::Int32(6);
        const RValue sevenHalf = vt::Real(7.5);
        DsMap_Get(m_map)->Set(&sixInt, &sevenHalf, nullptr);
        const RValue big = vt::Int64(int64_t(1) << 40);
        const RValue eight = vt::Real(8);
        DsMap_Add(m_map, &eight, &big);
        const RValue yes = vt::Bool(1);
        const RValue nine = vt::Real(9);
        DsMap_Add(m_map, &nine, &yes);
        RValue flagged = vt::Real(10.25);
        flagged.flags = RVALUE_FLAG_WRITABLE;
        const RValue ten = vt::Real(10);
        DsMap_Add(m_map, &ten, &flagged);
        const RValue eleven = vt::Real(11), elevenValue = vt::Real(11.5);
        DsMap_Add(m_map, &eleven, &elevenValue);
    }
    std::string MapText()
    {
        RValue text;
        RValue_SetUndefined(&text);
        DsAnswer_Deliver(DsMapOp_Write(m_map), &text);
        std::string t = vt::Text(text);
        RValue_Release(&text);
        return t;
    }
    struct Outcome {
        std::string result;
        const void* array = nullptr;  // the array a result holds
        int errors = 0;
        std::string lastError;
        std::string map;
    };
    Outcome Call(int32_t id, const std::vector<Arg>& args)
    {
        Fill();
        Asm a;
        // The first argument goes on top.
        for (auto it = args.rbegin(); it != args.rend(); ++it) {
            if (it->kind == Arg::Number) a.PushD(it->number).Conv(D, V);
            else if (it->kind == Arg::Int32) a.PushInt(int32_t(it->number)).Conv(I, V);
            else if (it->kind == Arg::Int64) a.PushL(int64_t(it->number)).Conv(L, V);
            else if (it->kind == Arg::String) a.PushS(it->string).Conv(S, V);
            else a.Call(IdOf("vm_test_give_undefined"), 0);
        }
        a.Call(id, uint16_t(args.size())).Ret(V);
        Program p(a);
        ClearReports();
        const int errorsBefore = ErrorCount();
        vt::Held r;
        EXPECT_TRUE(p.Run(&r.v));
        Outcome o;
        o.result = RValue_Kind(&r.v) == VALUE_UNDEFINED ? "undefined"
                                                         : std::to_string(r.v.kind) + ":" + vt::Text(r.v);  // the whole kind word: a nested mark shows
        // The map's array is made anew by each Fill: one found in the map
        // stands as the map's, whatever address the heap gave it this time.
        if (RValue_Kind(&r.v) == VALUE_ARRAY) o.array = r.v.pArr == m_array ? static_cast<const void*>(&m_array) : r.v.pArr;
        o.errors = ErrorCount() - errorsBefore;
        o.lastError = LastError();
        o.map = MapText();
        return o;
    }
    // The row without the mark, under its own name.
    int32_t CopiedRow(const char* name) { return vmtest::CopiedBuiltinRow(name); }

    // Each call through the marked row and through the copied one.
    void ExpectEachAsCopied(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            std::string what = c.builtin;
            for (const Arg& a : c.args)
                what += a.kind == Arg::String ? " s" + std::to_string(a.string) : a.kind == Arg::Undefined ? " undefined" : " " + std::to_string(a.number);
            SCOPED_TRACE(what);
            const int32_t marked = IdOf(c.builtin);
            ASSERT_GE(marked, 0);
            const Outcome in = Call(marked, c.args);
            const Outcome copied = Call(CopiedRow(c.builtin), c.args);
            EXPECT_EQ(in.result, copied.result);
            EXPECT_EQ(in.array, copied.array);
            EXPECT_EQ(in.errors, copied.errors);
            // The messages name the builtin called.
            std::string copiedError = copied.lastError;
            const std::string prefix = "vm_test_copied_";
            if (copiedError.rfind(prefix, 0) == 0) copiedError.erase(0, prefix.size());
            EXPECT_EQ(in.lastError, copiedError);
            EXPECT_EQ(in.map, copied.map);
        }
    }

    int32_t m_map = -1;
    int32_t m_gone = -1;
    const void* m_array = nullptr;
    bool m_heldOthers = false;
};

} // namespace

TEST_F(DsMapInPlace, EachCallAnswersAsTheCopiedCall)
{
    const double map = m_map, gone = m_gone;
    const std::vector<Case> cases = {
        // Found, absent and undefined keys; number keys by their value.
        {"ds_map_find_value", {Num(map), Txt(0)}},
        {"ds_map_find_value", {Num(map), Num(1)}},
        {"ds_map_find_value", {Num(map), Txt(1)}},
        {"ds_map_find_value", {Num(map), Undef}},
        {"ds_map_find_value", {Num(map), Txt(3)}},
        {"ds_map_exists", {Num(map), Txt(4)}},
        {"ds_map_exists", {Num(map), Num(1)}},
        // Ids: truncated toward zero, destroyed, outside the table, negative,
        // not a number, undefined.
        {"ds_map_find_value", {Num(map + 0.9), Txt(0)}},
        {"ds_map_find_value", {Num(gone), Txt(0)}},
        {"ds_map_find_value", {Num(1e6), Txt(0)}},
        {"ds_map_find_value", {Num(-1), Txt(0)}},
        {"ds_map_find_value", {Num(3e9), Txt(0)}},
        {"ds_map_find_value", {Txt(2), Txt(0)}},
        {"ds_map_find_value", {Undef, Txt(0)}},
        {"ds_map_size", {Num(gone)}},
        {"ds_map_size", {Num(map)}},
        // Adds and replaces, of strings over strings and of new keys.
        {"ds_map_add", {Num(map), Txt(0), Txt(2)}},
        {"ds_map_add", {Num(map), Txt(1), Txt(2)}},
        {"ds_map_add", {Num(gone), Txt(1), Num(3)}},
        {"ds_map_replace", {Num(map), Txt(0), Txt(2)}},
        {"ds_map_replace", {Num(map), Num(2), Num(4)}},
        {"ds_map_replace", {Num(gone), Num(2), Num(4)}},
        {"ds_map_set_pre", {Num(gone), Txt(1), Txt(2)}},
        {"ds_map_set_post", {Num(map), Txt(0), Num(5)}},
        {"ds_map_delete", {Num(map), Txt(3)}},
        {"ds_map_add_list", {Num(map), Txt(1), Num(0)}},
        {"ds_map_replace_map", {Num(map), Txt(1), Num(map)}},
        {"ds_map_find_next", {Num(map), Undef}},
        {"ds_map_find_first", {Num(map)}},
        {"ds_map_write", {Num(gone)}},
        // Counts other than the declared one take the copied way for both.
        {"ds_map_find_value", {Num(map)}},
        {"ds_map_find_value", {Num(map), Txt(0), Num(1)}},
        {"ds_map_size", {}},
    };
    ExpectEachAsCopied(cases);
}

// What the in-place calls answer, spelled out for the cases that matter most.
TEST_F(DsMapInPlace, AnswersOfTheCommonCalls)
{
    const double map = m_map, gone = m_gone;
    EXPECT_EQ(Call(IdOf("ds_map_find_value"), {Num(map), Txt(0)}).result, "1:text");
    EXPECT_EQ(Call(IdOf("ds_map_find_value"), {Num(map), Num(1)}).result, "0:2.50");
    EXPECT_EQ(Call(IdOf("ds_map_find_value"), {Num(map), Txt(1)}).result, "undefined");
    const Outcome array = Call(IdOf("ds_map_find_value"), {Num(map), Txt(3)});
    EXPECT_EQ(array.array, static_cast<const void*>(&m_array)); // the map's own array

    const Outcome bad = Call(IdOf("ds_map_find_value"), {Num(gone), Txt(0)});
    EXPECT_EQ(bad.result, "undefined");
    EXPECT_EQ(bad.errors, 1);
    EXPECT_EQ(bad.lastError, "Data structure with index does not exist.");
    // A bad id of an add answers the 0 it set first.
    const Outcome add = Call(IdOf("ds_map_add"), {Num(gone), Txt(1), Num(3)});
    EXPECT_EQ(add.result, "0:0");
    EXPECT_EQ(add.errors, 1);

    const Outcome replaced = Call(IdOf("ds_map_replace"), {Num(map), Txt(0), Txt(2)});
    EXPECT_EQ(replaced.result, "0:1");
}

} // namespace Bind_DataStructures_InPlace_test

namespace Bind_DataStructures_InPlace_test {

// The rows with a direct form (find_value, exists, add, set, replace, size)
// answered from the stack, against their handlers: number keys of every
// kind and fraction, string and undefined keys, values that are strings,
// arrays or numbers, nested marks, and ids the direct form declines.
TEST_F(DsMapInPlace, DirectFormsAnswerAsTheHandlers)
{
    const double map = m_map, gone = m_gone;
    const std::vector<Case> cases = {
        // Number keys: the stored 1 by real, int32 and int64; 4 stored as an
        // int64 by real; a fraction near 1 within and outside the epsilon.
        {"ds_map_find_value", {Num(map), Int(1)}},
        {"ds_map_find_value", {Num(map), Long(1)}},
        {"ds_map_find_value", {Num(map), Num(4)}},
        {"ds_map_find_value", {Num(map), Int(4)}},
        {"ds_map_find_value", {Num(map), Num(1 + 1e-10)}},
        {"ds_map_find_value", {Num(map), Num(1.5)}},
        {"ds_map_find_value", {Num(map), Num(-1)}},
        {"ds_map_find_value", {Num(map), Num(1e6)}},
        // The nested list's id comes back without its mark.
        {"ds_map_find_value", {Num(map), Txt(5)}},
        {"ds_map_exists", {Num(map), Int(4)}},
        {"ds_map_exists", {Num(map), Num(2)}},
        {"ds_map_exists", {Num(map), Undef}},
        {"ds_map_exists", {Num(gone), Num(1)}},
        // Ids of every kind the direct form declines.
        {"ds_map_exists", {Num(-0.5), Num(1)}},
        {"ds_map_exists", {Num(-1), Num(1)}},
        {"ds_map_exists", {Int(int32_t(map)), Num(1)}},
        {"ds_map_exists", {Txt(4), Num(1)}},
        {"ds_map_size", {Num(map + 0.5)}},
        {"ds_map_size", {Num(1e6)}},
        {"ds_map_size", {Undef}},
        // Adds: a new whole number, fraction and int64 key, an equal key of
        // another kind, string and array values, an undefined key.
        {"ds_map_add", {Num(map), Num(2), Txt(2)}},
        {"ds_map_add", {Num(map), Num(2.25), Num(3)}},
        {"ds_map_add", {Num(map), Long(int64_t(1) << 40), Num(3)}},
        {"ds_map_add", {Num(map), Int(1), Num(3)}},
        {"ds_map_add", {Num(map), Txt(1), Txt(3)}},
        {"ds_map_add", {Num(map), Undef, Num(3)}},
        {"ds_map_add", {Num(-1), Num(2), Num(3)}},
        // Set and replace over numbers, strings, arrays and nested marks.
        {"ds_map_set", {Num(map), Num(1), Txt(2)}},
        {"ds_map_set", {Num(map), Long(4), Num(9)}},
        {"ds_map_set", {Num(map), Num(77), Num(9)}},
        {"ds_map_set", {Num(gone), Num(77), Num(9)}},
        {"ds_map_replace", {Num(map), Num(1), Num(-3)}},
        {"ds_map_replace", {Num(map), Int(4), Txt(0)}},
        {"ds_map_replace", {Num(map), Txt(3), Num(0)}},
        {"ds_map_replace", {Num(map), Txt(5), Num(0)}},
        {"ds_map_replace", {Num(map), Num(5), Num(6)}},
        {"ds_map_replace", {Txt(2), Num(5), Num(6)}},
        // Wrong counts go to the handler on both rows.
        {"ds_map_add", {Num(map), Num(5)}},
        {"ds_map_exists", {Num(map), Num(1), Num(1)}},
    };
    ExpectEachAsCopied(cases);
}

// The ids and keys at the edges of the direct forms' in-line way (the id's
// truncation, the whole-number part's bounds, a key's own value within the
// epsilon), against the handlers: each found, added and replaced alike,
// with the epsilon as set and with 0 and NaN.
TEST_F(DsMapInPlace, DirectFormsAnswerAsTheHandlersAtTheEdgesOfTheirWay)
{
    const double map = m_map, gone = m_gone;
    const double nan = std::nan(""), inf = HUGE_VAL;
    std::vector<Case> cases;
    // Ids: just below the map's own (and -1), past every id, past the
    // int32 and int64 ranges, infinite, NaN.
    for (const double id : {map - 0.999, map + 0.999, -0.999, -1.0, gone, 2147483647.0, 2147483648.0, 4294967296.0 + map,
                            1e19, -1e19, inf, -inf, nan})
        for (const char* form : {"ds_map_find_value", "ds_map_exists"}) cases.push_back({form, {Num(id), Num(1)}});
    for (const double id : {map - 0.999, -0.999, 2147483648.0, 1e19, -inf, nan}) {
        cases.push_back({"ds_map_add", {Num(id), Num(7), Num(1)}});
        cases.push_back({"ds_map_replace", {Num(id), Num(1), Num(2)}});
    }
    // Keys: the whole numbers held and not, -0 beside 0, fractions near a
    // held key, below 0, past the part's limit, 2^31, 2^32 and 2^53, huge,
    // infinite, NaN; values a number, a string, an int32, an int64 and an
    // array's stand-in (a string key's value).
    for (const double key : {0.0, -0.0, 1.0, 1 - 1e-12, 1 + 1e-9, 1.5, 3.0, 3 + 1e-10, 4.0, 15.0, 16.0, 17.0, 1023.0,
                             1024.0, -1.0, -1e-300, 1e6, 1e6 + 1e-12, 2147483648.0, 4294967296.0, 9007199254740992.0,
                             1e300, inf, -inf, nan}) {
        cases.push_back({"ds_map_find_value", {Num(map), Num(key)}});
        cases.push_back({"ds_map_add", {Num(map), Num(key), Num(-2)}});
        cases.push_back({"ds_map_add", {Num(map), Num(key), Int(-2)}});
        cases.push_back({"ds_map_add", {Num(map), Num(key), Txt(0)}});
        cases.push_back({"ds_map_replace", {Num(map), Num(key), Num(-2)}});
        cases.push_back({"ds_map_replace", {Num(map), Num(key), Long(-2)}});
        cases.push_back({"ds_map_replace", {Num(map), Num(key), Txt(0)}});
    }
    // Over a string and under an int64 key: the value's own way.
    cases.push_back({"ds_map_replace", {Num(map), Num(3), Num(9)}});
    cases.push_back({"ds_map_replace", {Num(map), Int(4), Num(9)}});
    const double startPrecision = DsPrecision_Get();
    for (const double precision : {startPrecision, 0.0, nan, 0.6}) {
        SCOPED_TRACE(precision);
        DsPrecision_Set(precision);
        ExpectEachAsCopied(cases);
    }
    DsPrecision_Set(startPrecision);
}

// The in-line way reads a held entry whole only where its key and value
// are plain reals; every other held entry (a marked value, a key whose kind
// a set changed, values of the other number kinds and with flags) answers
// as the handlers do, found, replaced and added over, with the epsilon as
// set and NaN; the plain one beside them too.
TEST_F(DsMapInPlace, HeldEntriesOfOtherKindsAnswerAsTheHandlers)
{
    m_heldOthers = true;
    const double map = m_map;
    const double nan = std::nan("");
    std::vector<Case> cases;
    for (const double key : {5.0, 6.0, 8.0, 9.0, 10.0, 11.0, 11.5, 12.0}) {
        cases.push_back({"ds_map_find_value", {Num(map), Num(key)}});
        cases.push_back({"ds_map_find_value", {Num(map), Int(int32_t(key))}});
        cases.push_back({"ds_map_replace", {Num(map), Num(key), Num(-2)}});
        cases.push_back({"ds_map_replace", {Num(map), Num(key), Int(-2)}});
        cases.push_back({"ds_map_replace", {Num(map), Num(key), Long(-2)}});
        cases.push_back({"ds_map_replace", {Num(map), Num(key), Txt(0)}});
        cases.push_back({"ds_map_add", {Num(map), Num(key), Num(-2)}});
    }
    const double startPrecision = DsPrecision_Get();
    for (const double precision : {startPrecision, nan}) {
        SCOPED_TRACE(precision);
        DsPrecision_Set(precision);
        ExpectEachAsCopied(cases);
    }
    DsPrecision_Set(startPrecision);
}

} // namespace Bind_DataStructures_InPlace_test
