/*
 * Writes a builtin's answer into its result slot, in each case releasing what the slot held before
 * the new value goes in.
 */
#include "Function/Function_SteamResult.h"

namespace steam_result {

void Real(RValue* result, double value)
{
    RValue_Release(result);
    RValue_SetReal(result, value);
}

void Text(RValue* result, const std::string& text)
{
    RValue_Release(result);
    RValue_SetString(result, text.c_str());
}

void Int64(RValue* result, int64_t value)
{
    RValue_Release(result);
    result->v64 = value;
    result->flags = 0;
    result->kind = VALUE_INT64;
}

} // namespace steam_result
