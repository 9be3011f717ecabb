#include "Code/Variable_GlobalFlags.h"

#include "Code/Code_Variable.h"
#include "Platform/MemoryManager.h"

namespace {
uint8_t* s_flags;
int32_t s_count;
} // namespace

void Variable_FreeGlobalFlags()
{
    if (s_flags) MemoryManager_Free(s_flags);
    s_flags = nullptr;
    s_count = 0;
}

void Variable_ResetGlobalFlags()
{
    Variable_FreeGlobalFlags();
    s_flags = static_cast<uint8_t*>(MM_Alloc(VARIABLE_GLOBAL_FLAG_COUNT, true));
    s_count = VARIABLE_GLOBAL_FLAG_COUNT;
}

int32_t Variable_GetGlobalFlag(int32_t id)
{
    int64_t index = (int64_t)id - VARIABLE_SLOT_BASE;
    if (index < 0 || index >= s_count) return 0;
    return s_flags[index];
}

int32_t Variable_GlobalFlagCount()
{
    return s_count;
}

void Variable_SetGlobalFlags(const uint8_t* flags, int32_t count)
{
    Variable_FreeGlobalFlags();
    if (count <= 0) return;
    s_flags = static_cast<uint8_t*>(MM_Alloc(size_t(count), true));
    for (int32_t i = 0; i < count; ++i) s_flags[i] = flags[i] ? 1 : 0;
    s_count = count;
}
