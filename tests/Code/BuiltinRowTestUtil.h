// Builtin rows by name for tests that call a row two ways: as registered
// (marked to read its arguments in place, or with a direct form) and through
// a plain copy of it.
#pragma once
#include <cstdint>
#include <string>

#include "Code/Builtin_Table.h"

namespace vmtest {

// The row's id, or -1.
inline int32_t BuiltinIdOf(const char* name)
{
    int32_t id = -1;
    Builtin_FindByName(name, &id);
    return id;
}

// The row's handler, count and flag registered again as
// "vm_test_copied_NAME", without its marks; made once, then found.
inline int32_t CopiedBuiltinRow(const char* name)
{
    const std::string copied = std::string("vm_test_copied_") + name;
    int32_t id = BuiltinIdOf(copied.c_str());
    if (id >= 0) return id;
    const char* rowName = nullptr;
    BuiltinHandler handler = nullptr;
    int32_t argc = 0;
    uint8_t flag = 0;
    Code_Function_GetInfo(BuiltinIdOf(name), &rowName, &handler, &argc, &flag);
    Builtin_Register(copied.c_str(), handler, argc, flag);
    return Builtin_GetCount() - 1;
}

} // namespace vmtest
