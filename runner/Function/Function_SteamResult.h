// Results of the Steam builtins, and the answer each gives while Steam is
// not initialised.
#pragma once
#include <cstdint>
#include <string>

#include "Code/RValue.h"

namespace steam_result {

void Real(RValue* result, double value);
void Text(RValue* result, const std::string& text);
void Int64(RValue* result, int64_t value);

} // namespace steam_result

// The not-available answers, checked first by every builtin of the family.
#define STEAM_OR_REAL(value)                                                                                           \
    if (!Steam_IsInitialised()) return steam_result::Real(result, value)
#define STEAM_OR_EMPTY()                                                                                               \
    if (!Steam_IsInitialised()) return steam_result::Text(result, "")
#define STEAM_OR_INT64(value)                                                                                          \
    if (!Steam_IsInitialised()) return steam_result::Int64(result, value)
#define STEAM_OR_KEEP()                                                                                                \
    if (!Steam_IsInitialised()) return
