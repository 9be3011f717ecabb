/*
 * Holds the flag bytes as one heap block with its length. Resetting and replacing both free the
 * old block before they allocate the next, and a lookup turns an id into an index and answers 0
 * outside the block, so a freed table reads as all zeros.
 */
#include "Code/Variable_GlobalFlags.h"

#include "Code/Code_Variable.h"
#include "Platform/MemoryManager.h"

namespace {
struct GlobalFlags_State {
    uint8_t* flags = nullptr;
    int32_t count = 0;
};
GlobalFlags_State s_globalFlags;
} // namespace

void Variable_FreeGlobalFlags()
{
    if (s_globalFlags.flags) MemoryManager_Free(s_globalFlags.flags);
    s_globalFlags.flags = nullptr;
    s_globalFlags.count = 0;
}

void Variable_ResetGlobalFlags()
{
    Variable_FreeGlobalFlags();
    s_globalFlags.flags = static_cast<uint8_t*>(MM_Alloc(VARIABLE_GLOBAL_FLAG_COUNT, true));
    s_globalFlags.count = VARIABLE_GLOBAL_FLAG_COUNT;
}

int32_t Variable_GetGlobalFlag(int32_t id)
{
    // Widened to 64 bits because a very negative id would overflow in 32-bit subtraction; id
    // 100003 gives index 3.
    int64_t index = (int64_t)id - VARIABLE_SLOT_BASE;
    if (index < 0 || index >= s_globalFlags.count) return 0;
    return s_globalFlags.flags[index];
}

int32_t Variable_GlobalFlagCount()
{
    return s_globalFlags.count;
}

void Variable_SetGlobalFlags(const uint8_t* flags, int32_t count)
{
    Variable_FreeGlobalFlags();
    if (count <= 0) return;
    s_globalFlags.flags = static_cast<uint8_t*>(MM_Alloc(size_t(count), true));
    for (int32_t i = 0; i < count; ++i) s_globalFlags.flags[i] = flags[i] ? 1 : 0;
    s_globalFlags.count = count;
}
