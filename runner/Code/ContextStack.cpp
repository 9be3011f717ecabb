#include "Code/ContextStack.h"

#include "Code/ScriptObjectMode.h"
#include "Platform/MemoryManager.h"

namespace {
ZuObjectBase** s_items;
int32_t s_capacity;
int32_t s_count;
} // namespace

void ContextStack_Push(ZuObjectBase* object)
{
    if (!ScriptObjectMode) return;
    if (s_count == s_capacity) {
        int32_t grown = s_capacity ? s_capacity * 2 : 1;
        s_items = static_cast<ZuObjectBase**>(
            MM_Realloc(s_items, sizeof(ZuObjectBase*) * (size_t)grown));
        s_capacity = grown;
    }
    s_items[s_count++] = object;
}

void ContextStack_Pop()
{
    if (s_count > 0) --s_count;
}

ZuObjectBase* ContextStack_Top()
{
    return s_count > 0 ? s_items[s_count - 1] : nullptr;
}

int32_t ContextStack_Count()
{
    return s_count;
}
