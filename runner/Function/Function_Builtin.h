// The signature of every builtin handler, spelt once: (result, self, other,
// argument count, arguments). Handlers need not use every parameter.
#pragma once
#include <cstdint>

#include "Code/RValue.h"

class CInstance;

#define FUNCTION_BUILTIN(name)                                                                    \
    void name([[maybe_unused]] RValue* result, [[maybe_unused]] CInstance* self,                 \
              [[maybe_unused]] CInstance* other, [[maybe_unused]] int32_t argc,                  \
              [[maybe_unused]] RValue* args)

// Makes the result undefined. The VM hands a handler a real 0 and the
// generic call an undefined value, so a builtin whose answer is undefined
// writes it rather than leaving the result as it came.
inline void Result_SetUndefined(RValue* result)
{
    RValue_Release(result);
    RValue_SetUndefined(result);
}
