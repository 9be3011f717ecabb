// Helpers of every ds_* handler.
#include "Function/Function_Data_Structures.h"
#include "Platform/MemoryManager.h"

// Helpers that store a handler's answer, releasing the old value before a copy and freeing
// handed-over text after it is stored, and that read an optional flag.
void DsResult_Copy(RValue* result, const RValue* value, bool clearMarks)
{
    RValue_Release(result);
    RValue_Copy(result, value);
    if (clearMarks) result->kind &= KIND_MASK;
}

void DsResult_TakeText(RValue* result, char* text)
{
    RValue_SetString(result, text ? text : "");
    MemoryManager_Free(text);
}

bool DsArg_LegacyFlag(int32_t argc, const RValue* args)
{
    // The count is tested first, so args[2] is read only when it exists.
    return argc == 3 && Arg_GetInt32(args, 2) > 0;
}
