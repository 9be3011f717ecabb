// Reads and writes built-in variables by name through the variable access
// layer, the way compiled code reaches them by id.
#pragma once
#include <gtest/gtest.h>

#include "Code/RValue.h"
#include "Code/ValueTestUtil.h"
#include "Code/Variable_Access.h"
#include "Code/Variable_BuiltIn.h"
#include "Variable/Variable_Registration.h"

namespace vars {

inline int32_t Id(const char* name)
{
    const int32_t id = Variable_FindBuiltin(name);
    EXPECT_GE(id, 0) << name;
    return id;
}

// The value read as a real; NaN when the read failed or gave another kind.
inline double Get(ZuObjectBase* self, const char* name, int32_t index = INT32_MIN)
{
    RValue out;
    RValue_SetReal(&out, -12345);
    const bool ok = Variable_Get(self, Id(name), index, &out);
    const double v = ok && RValue_Kind(&out) == VALUE_REAL ? out.val : __builtin_nan("");
    RValue_Release(&out);
    return v;
}

inline bool Set(ZuObjectBase* self, const char* name, double v, int32_t index = INT32_MIN)
{
    RValue value;
    RValue_SetReal(&value, v);
    return Variable_Set(self, Id(name), index, &value);
}

} // namespace vars
