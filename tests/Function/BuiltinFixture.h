// A fixture that fills the builtin table with the standard-library families
// and calls builtins by name the way compiled code does.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Code/Builtin_Table.h"
#include "Code/ValueArray.h"
#include "Code/ValueTestUtil.h"
#include "Debug/ErrorState.h"
#include "Debug/Error_LastMessage.h"
#include "Function/Function_Geometry.h"
#include "Function/Function_Groups.h"

class CBuiltinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Code_Function_Free();
        Function_Math_Register();
        Function_Misc_Register();
        Function_Geometry_RegisterTests();
        Error_ResetState();
        Error_ClearLastRuntimeMessage();
        RValue_SetUndefined(&m_result);
    }
    void TearDown() override
    {
        RValue_Release(&m_result);
        for (RValue& v : m_owned) RValue_Release(&v);
        Code_Function_Free();
        Error_ResetState();
    }

    // A string argument released at the end of the test.
    RValue S(const char* text)
    {
        m_owned.push_back(vt::Str(text));
        return m_owned.back();
    }
    // A one-row array of numbers, released at the end of the test.
    RValue A(std::initializer_list<double> items)
    {
        RValue a = vt::Make(VALUE_ARRAY);
        a.pArr = ValueArray_Create(nullptr);
        int32_t i = 0;
        for (double d : items) {
            RValue n = vt::Real(d);
            ValueArray_SetElement(&a, &n, i++);
        }
        m_owned.push_back(a);
        return a;
    }

    // The result stays valid until the next call.
    RValue& Call(const char* name, std::vector<RValue> args)
    {
        int32_t id = -1;
        EXPECT_TRUE(Builtin_FindByName(name, &id)) << name;
        std::vector<RValue*> pointers;
        for (RValue& a : args) pointers.push_back(&a);
        Builtin_CallById(nullptr, nullptr, &m_result, int32_t(args.size()), id, pointers.data());
        return m_result;
    }
    double Num(const char* name, std::vector<RValue> args)
    {
        RValue& r = Call(name, std::move(args));
        EXPECT_EQ(r.kind, uint32_t(VALUE_REAL)) << name;
        return r.val;
    }
    std::string Text(const char* name, std::vector<RValue> args)
    {
        RValue& r = Call(name, std::move(args));
        EXPECT_EQ(r.kind, uint32_t(VALUE_STRING)) << name;
        const char* t = RValue_GetText(&r);
        return t ? t : "";
    }
    // Messages of non-fatal reports land in the last error text.
    bool LastReportHas(const char* message) const
    {
        return std::string(Error_GetLastText()).find(message) != std::string::npos;
    }

    RValue m_result;
    std::vector<RValue> m_owned;
};

inline RValue R(double d)
{
    return vt::Real(d);
}
