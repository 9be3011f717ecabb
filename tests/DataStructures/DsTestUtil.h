// A fixture that registers the data-structure builtins on a fresh table,
// calls them by name the way compiled code does, and catches the debug
// console and the runtime messages.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Code/Builtin_Table.h"
#include "DataStructures/DataStructures.h"
#include "DataStructures/DsIdTable.h"
#include "DataStructures/DsPrecision.h"
#include "Debug/Console.h"
#include "Debug/Error_LastMessage.h"
#include "Function/Function_Groups.h"
#include "Platform/SharedString.h"

namespace dst {

// A value that releases what it holds.
class Value {
public:
    Value() { RValue_SetUndefined(&v); }
    Value(double d) { RValue_SetReal(&v, d); }
    Value(int d) { RValue_SetReal(&v, d); }
    Value(const char* s)
    {
        RValue_SetUndefined(&v);
        RValue_InitString(&v, s);
    }
    // Copies through RValue_Copy, so out holds and releases its own value and raw stays the
    // caller's to release.
    static Value Raw(const RValue& raw)
    {
        Value out;
        RValue_Copy(&out.v, &raw);
        return out;
    }
    Value(const Value& o) { RValue_Copy(&v, &o.v); }
    Value& operator=(const Value& o)
    {
        // Without this check, assigning a value to itself would release it before it is copied.
        if (this != &o) {
            RValue_Release(&v);
            RValue_Copy(&v, &o.v);
        }
        return *this;
    }
    ~Value() { RValue_Release(&v); }
    uint32_t Kind() const { return v.kind; }
    bool IsUndefined() const { return v.kind == VALUE_UNDEFINED; }
    double Real() const { return v.val; }
    std::string Text() const
    {
        const char* t = RValue_GetText(&v);
        return t ? t : "";
    }
    RValue v;
};

// Gives each test empty structure tables, freshly registered builtins and its own debug console,
// then restores the console and empties the tables again. A derived fixture that overrides SetUp
// or TearDown has to call these too.
class DsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetTables();
        Code_Function_Free();
        Function_Data_Structures_Register();
        Error_ClearLastRuntimeMessage();
        m_savedDebug = Console_Debug();
        m_console = std::make_unique<TErrStreamConsole>();
        Console_SetDebug(m_console.get());
        // The precision is shared by the whole process, so a value set by one test must not reach
        // the next.
        DsPrecision_Set(1e-08);
    }
    void TearDown() override
    {
        // Restored before m_console is destroyed with the fixture, so that the shared pointer is
        // not left on a dead console.
        Console_SetDebug(m_savedDebug);
        ResetTables();
        Code_Function_Free();
    }

    // Frees the structures first and then sets the table counts to 0, so that new ids start at 0
    // again; tests rely on that when they pass literal ids.
    static void ResetTables()
    {
        DataStructures_FreeAll();
        Ds_MapTable().count = 0;
        Ds_ListTable().count = 0;
        Ds_StackTable().count = 0;
        Ds_QueueTable().count = 0;
        Ds_GridTable().count = 0;
        Ds_PriorityTable().count = 0;
    }

    // Looks the builtin up by name, hands its handler copies of the arguments and returns the
    // result as an owning Value.
    Value Call(const char* name, std::initializer_list<Value> arguments = {})
    {
        int32_t id = -1;
        EXPECT_TRUE(Builtin_FindByName(name, &id)) << name;
        const BuiltinEntry* entry = Builtin_GetEntry(id);
        std::vector<RValue> args;
        for (const Value& a : arguments) {
            RValue copy;
            RValue_Copy(&copy, &a.v);
            args.push_back(copy);
        }
        Value result;
        entry->handler(&result.v, nullptr, nullptr, (int32_t)args.size(), args.data());
        // The copies in args are plain RValues with no destructor to release them, unlike result,
        // so it is done by hand.
        for (RValue& a : args) RValue_Release(&a);
        return result;
    }
    // Fails the test when the result is not a real, since Value::Real reads the number without
    // looking at the kind.
    double Num(const char* name, std::initializer_list<Value> arguments = {})
    {
        Value r = Call(name, arguments);
        EXPECT_EQ(r.Kind(), (uint32_t)VALUE_REAL) << name;
        return r.Real();
    }
    std::string Str(const char* name, std::initializer_list<Value> arguments = {})
    {
        return Call(name, arguments).Text();
    }

    std::string Console() const { return m_console->Text() ? m_console->Text() : ""; }
    static std::string LastError()
    {
        const char* m = Error_LastRuntimeMessage();
        return m ? m : "";
    }

    std::unique_ptr<TErrStreamConsole> m_console;
    tagIConsole* m_savedDebug = nullptr;
};

constexpr const char* kBadId = "Data structure with index does not exist.";

} // namespace dst
