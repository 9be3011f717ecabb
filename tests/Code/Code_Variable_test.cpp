/*
 * Checks how variable names are turned into ids and back. Instance variables, globals, a flat list
 * and the locals of each code entry have separate names; a scope number picks among them, and an
 * id is 100000 plus the position. Built-in variables keep their own ids. The tables and mode
 * switches belong to the whole process, so the fixture sets them before each test. ArchiveBuilder
 * makes the byte records from which locals are loaded.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Code/Code_Variable.h"
#include "Code/GC.h"
#include "Code/GlobalScriptObject.h"
#include "Code/ScriptObjectMode.h"
#include "Code/Variable_BuiltIn.h"
#include "Code/ZuObjectBase.h"
#include "Variable/Variable_Registration.h"

namespace Code_Variable_test {

namespace {

struct NameTables : ::testing::Test {
    void SetUp() override
    {
        Variable_InitBuiltins();
        Code_Variable_Init(4, 4, 0);
        Code_Variable_SetNewStyleTables(true);
        Code_SetScriptObjectMode(false);
    }
    void TearDown() override
    {
        Code_Variable_Init(0, 0, 0);
        Variable_InitBuiltins();
        // The global object and the debugged code are process-wide too; clearing them keeps one
        // test's choice from reaching the next.
        GlobalScriptObject_Set(nullptr);
        Code_Variable_SetDebuggedCode(nullptr);
    }
};

// Archive bytes with little-endian words and texts appended at the end.
struct ArchiveBuilder {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(4, 0);  // offset 0 means "no text"
    // Returns the word's offset, so a record can be written with 0 as its name offset and patched
    // once the text has a place. Word(1) appends the bytes 1, 0, 0, 0.
    size_t Word(uint32_t v)
    {
        size_t at = bytes.size();
        for (int i = 0; i < 4; ++i) bytes.push_back((uint8_t)(v >> (8 * i)));
        return at;
    }
    // Overwrites four bytes without changing the size, so offsets handed out earlier stay valid.
    // at() throws if the range runs past the end.
    void Patch(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i) bytes.at(at + (size_t)i) = (uint8_t)(v >> (8 * i));
    }
    // Appends the text with its terminating zero and returns where it begins. Nothing is padded,
    // so a later word may start at any offset.
    uint32_t Text(const char* text)
    {
        size_t at = bytes.size();
        bytes.insert(bytes.end(), text, text + std::strlen(text) + 1);
        return (uint32_t)at;
    }
};

} // namespace

TEST_F(NameTables, SlotsRegisterAndResolve)
{
    // Scope -1 is the instance table and -5 the global one. The id is 100000 plus the slot:
    // speed_x in slot 1 becomes 100001.
    EXPECT_EQ(Code_Variable_SetSlot("hp", -1, 0), 100000);
    EXPECT_EQ(Code_Variable_SetSlot("speed_x", -1, 1), 100001);
    EXPECT_EQ(Code_Variable_SetSlot("score_total", -5, 2), 100002);
    EXPECT_EQ(Code_Variable_FindInstanceIndex("speed_x"), 1);
    EXPECT_EQ(Code_Variable_FindGlobalIndex("score_total"), 2);
    EXPECT_EQ(Code_Variable_FindGlobalIndex("hp"), -1);
    // Scope -6 only resolves: global first, then instance, then built-in.
    EXPECT_EQ(Code_Variable_SetSlot("score_total", -6, 0), 100002);
    EXPECT_EQ(Code_Variable_SetSlot("hp", -6, 0), 100000);
    EXPECT_EQ(Code_Variable_SetSlot("depth", -6, 0), Variable_FindBuiltin("depth"));
    EXPECT_EQ(Code_Variable_SetSlot("nothing", -6, 0), -1);
    // "arguments" lives beyond the table and is found through the map.
    EXPECT_EQ(Code_Variable_SetSlot("arguments", -1, 10000000), 10100000);
    // The id follows the usual sum, 100000 + 10000000 = 10100000, and must lead back to the name.
    EXPECT_STREQ(Code_Variable_GetSlotName(nullptr, -1, 10100000), "arguments");
}

TEST_F(NameTables, RegisteringANameTwiceFindsTheFirst)
{
    Code_Variable_SetSlot("x", -1, 0);
    // The later registration must not take the name over from slot 0.
    Code_Variable_SetSlot("x", -1, 3);
    EXPECT_EQ(Code_Variable_FindInstanceIndex("x"), 0);
}

TEST_F(NameTables, FindOrAddPicksTheTableByObject)
{
    ZuObjectBase* global = GlobalScriptObject_Create(4);
    ZuObjectBase* other = ZuObjectBase_Alloc(4, VALUE_UNSET, true);
    // With object mode off the global object has names of its own, while other objects use the
    // instance table. That is why lives_left can get index 0 in both.
    int32_t g = Code_Variable_FindOrAdd(global, "lives_left");
    EXPECT_EQ(g, 0);
    EXPECT_EQ(Code_Variable_FindGlobalIndex("lives_left"), 0);
    EXPECT_EQ(Code_Variable_FindInstanceIndex("lives_left"), -1);
    int32_t i = Code_Variable_FindOrAdd(other, "lives_left");
    EXPECT_EQ(i, 0);
    EXPECT_EQ(Code_Variable_FindInstanceIndex("lives_left"), 0);
    EXPECT_EQ(Code_Variable_FindOrAdd(other, "lives_left"), 0);
    EXPECT_EQ(Code_Variable_Find(other, "nope"), -1);
    // In object mode the global object uses the instance table too.
    Code_SetScriptObjectMode(true);
    EXPECT_EQ(Code_Variable_Find(global, "lives_left"), 0);
    // lives_left already holds index 0 of the instance table through the call on other, so the
    // next new name gets 1.
    EXPECT_EQ(Code_Variable_FindOrAdd(global, "new_name"), 1);
    EXPECT_EQ(Code_Variable_FindInstanceIndex("new_name"), 1);
    Code_SetScriptObjectMode(false);
    ZuObjectBase_Dispose(other);
    ZuObjectBase_Dispose(global);
}

TEST_F(NameTables, FlatTableGivesStableIds)
{
    const int32_t imageIndex = Variable_FindBuiltin("image_index");
    ASSERT_GE(imageIndex, 0);
    // The flat list may already hold names, so ids are measured from this count: if it is 0, the
    // two new names get 100000 and 100001.
    int32_t before = Code_Variable_FlatCount();
    int32_t first = Code_Variable_FindOrAddFlat("flat_alpha_unique");
    EXPECT_EQ(first, 100000 + before);
    EXPECT_EQ(Code_Variable_FindOrAddFlat("flat_beta_unique"), first + 1);
    EXPECT_EQ(Variable_FindOrAddName("flat_alpha_unique"), first);
    EXPECT_EQ(Variable_FindOrAddName("image_index"), imageIndex);
    // Only the two new names count; asking again for a known name or for a built-in adds nothing.
    EXPECT_EQ(Code_Variable_FlatCount(), before + 2);
    // With this off, GetName looks up ids from 100000 in the flat list even for scope -1. The id
    // 100000 + before + 2 is the first past its end.
    Code_Variable_SetNewStyleTables(false);
    EXPECT_STREQ(Code_Variable_GetName(nullptr, -1, first + 1), "flat_beta_unique");
    EXPECT_STREQ(Code_Variable_GetName(nullptr, -1, 100000 + before + 2), "<unknown variable>");
    EXPECT_STREQ(Code_Variable_GetName(nullptr, -1, imageIndex), "image_index");
}

TEST_F(NameTables, FreeForgetsTheGamesNames)
{
    // One name goes into each of the three tables below, so that Code_Variable_Free is checked on
    // all of them.
    Code_Variable_Init(2, 2, 0);
    Code_Variable_SetSlot("old_global", -5, 0);
    Code_Variable_SetSlot("old_instance", -1, 1);
    Code_Variable_FindOrAddFlat("old_flat");
    Code_Variable_Free();
    // The next game starts with none of them: flat ids restart and no name
    // of the old game answers a lookup or a message.
    EXPECT_EQ(Code_Variable_FlatCount(), 0);
    EXPECT_EQ(Code_Variable_FindGlobalIndex("old_global"), -1);
    EXPECT_EQ(Code_Variable_FindInstanceIndex("old_instance"), -1);
    EXPECT_EQ(Code_Variable_FindOrAddFlat("new_flat"), 100000);
    Code_Variable_SetNewStyleTables(false);
    EXPECT_STREQ(Code_Variable_GetName(nullptr, -1, 100000), "new_flat");
}

TEST_F(NameTables, NamesForMessagesByScope)
{
    Code_Variable_SetSlot("inst_var", -1, 0);
    Code_Variable_SetSlot("glob_var", -5, 1);
    ArchiveBuilder a;
    // After the four zero bytes, offset 4 holds the number of code entries, 8 the count of locals
    // and 12 the code's name offset. Each local then takes two words, a number and a name offset:
    // 16 and 20 for dx, 24 and 28 for dy. The texts start at 32.
    size_t countAt = a.Word(1);
    size_t headerAt = a.Word(2);
    a.Word(0);
    a.Word(0);
    size_t local0 = a.Word(0);
    a.Word(1);
    size_t local1 = a.Word(0);
    a.Patch(headerAt + 4, a.Text("brl_Script_move"));
    a.Patch(local0, a.Text("dx"));
    a.Patch(local1, a.Text("dy"));
    ASSERT_TRUE(Code_Variable_LoadLocals(a.bytes.data(), a.bytes.size(), countAt));

    // Scopes -1, -9 and 100005 read the instance table, -5 the globals, -7 and -12 the locals of
    // the given code. Global slot 0 is unnamed because glob_var sits in slot 1. An id below 100000
    // is taken as a built-in, which gives a different text when unknown.
    struct Case {
        const char* code;
        int32_t scope;
        int32_t id;
        const char* name;
    } cases[] = {
        {nullptr, -1, 100000, "inst_var"},
        {nullptr, -9, 100000, "inst_var"},
        {nullptr, 100005, 100000, "inst_var"},
        {nullptr, -5, 100001, "glob_var"},
        {nullptr, -5, 100000, "<unknown variable>"},
        {nullptr, -5, 100009, "<unknown variable>"},
        {"brl_Script_move", -7, 100001, "dy"},
        {"brl_Script_move", -12, 100000, "dx"},
        {"brl_Script_move", -7, 100002, "<unknown variable>"},
        {"other_code", -7, 100000, "<unknown variable>"},
        {nullptr, -2, 100000, "<unknown variable>"},
        {nullptr, 3, 100000, "<unknown variable>"},
        {nullptr, -1, 50000, "<unknown built-in variable>"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(Code_Variable_GetName(c.code, c.scope, c.id), c.name) << c.scope << " " << c.id;
    }

    // The debugger lookup gets no code name, so locals are searched in the code set here. Its
    // second argument picks the table: 0 finds globals, 1 instance variables, and both 2 and 3
    // find locals.
    Code_Variable_SetDebuggedCode("brl_Script_move");
    EXPECT_EQ(Code_Variable_FindForDebugger("dy", 2), 100001);
    EXPECT_EQ(Code_Variable_FindForDebugger("inst_var", 1), 100000);
    EXPECT_EQ(Code_Variable_FindForDebugger("glob_var", 0), 100001);
    EXPECT_EQ(Code_Variable_FindForDebugger("glob_var", 1), -1);
    EXPECT_EQ(Code_Variable_FindForDebugger("dx", 3), 100000);
}

TEST_F(NameTables, MalformedLocalListsAreRefused)
{
    ArchiveBuilder good;
    size_t countAt = good.Word(1);
    size_t headerAt = good.Word(1);
    good.Word(0);
    good.Word(0);
    size_t local0 = good.Word(0);
    good.Patch(headerAt + 4, good.Text("code"));
    good.Patch(local0, good.Text("v"));
    // The intact bytes must load first, or the refusals below could come from a mistake in the
    // record itself.
    ASSERT_TRUE(Code_Variable_LoadLocals(good.bytes.data(), good.bytes.size(), countAt));

    // Truncated records, a count far past the data, a name offset outside,
    // a name without its terminating zero.
    std::vector<uint8_t> truncated(good.bytes.begin(), good.bytes.begin() + (long)local0 + 2);
    // The cut at local0 + 2 leaves only half of the local's name offset.
    EXPECT_FALSE(Code_Variable_LoadLocals(truncated.data(), truncated.size(), countAt));
    ArchiveBuilder huge = good;
    huge.Patch(countAt, 0x7FFFFFFF);
    EXPECT_FALSE(Code_Variable_LoadLocals(huge.bytes.data(), huge.bytes.size(), countAt));
    ArchiveBuilder outside = good;
    // Adding 16 or more to this offset wraps in 32 bits, so a bounds check that adds first could
    // let it through.
    outside.Patch(local0, 0xFFFFFFF0u);
    EXPECT_FALSE(Code_Variable_LoadLocals(outside.bytes.data(), outside.bytes.size(), countAt));
    ArchiveBuilder unterminated = good;
    // The last byte is the zero that ends "v", so the text now runs to the end of the data.
    unterminated.bytes.at(unterminated.bytes.size() - 1) = 'x';
    EXPECT_FALSE(Code_Variable_LoadLocals(unterminated.bytes.data(), unterminated.bytes.size(), countAt));
    // Starting at the very end leaves no bytes for the count.
    EXPECT_FALSE(Code_Variable_LoadLocals(good.bytes.data(), good.bytes.size(), good.bytes.size()));
    // "code" was loaded from the intact bytes, yet its local is unknown now: a refused load leaves
    // no earlier list behind.
    EXPECT_STREQ(Code_Variable_GetSlotName("code", -7, 100000), "<unknown variable>");
}

}  // namespace Code_Variable_test
