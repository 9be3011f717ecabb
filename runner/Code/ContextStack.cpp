/*
 * Keeps a stack of object pointers in one static array that grows on demand and is not shrunk by
 * pops. Each push needs its own pop.
 */
#include "Code/ContextStack.h"

#include "Code/ScriptObjectMode.h"
#include "Platform/MemoryManager.h"

namespace {
struct ContextStack_State {
    ZuObjectBase** items = nullptr;
    int32_t capacity = 0;
    int32_t count = 0;
};
ContextStack_State s_contextStack;
} // namespace

void ContextStack_Push(ZuObjectBase* object)
{
    if (!ScriptObjectMode()) return;
    if (s_contextStack.count == s_contextStack.capacity) {
        // Capacity goes 1, 2, 4, 8, so few pushes reallocate.
        int32_t grown = s_contextStack.capacity ? s_contextStack.capacity * 2 : 1;
        s_contextStack.items = static_cast<ZuObjectBase**>(
            MM_Realloc(s_contextStack.items, sizeof(ZuObjectBase*) * (size_t)grown));
        s_contextStack.capacity = grown;
    }
    s_contextStack.items[s_contextStack.count++] = object;
}

void ContextStack_Pop()
{
    // The check keeps the count from going negative when pushes were skipped because the mode was
    // off.
    if (s_contextStack.count > 0) --s_contextStack.count;
}

ZuObjectBase* ContextStack_Top()
{
    return s_contextStack.count > 0 ? s_contextStack.items[s_contextStack.count - 1] : nullptr;
}

int32_t ContextStack_Count()
{
    return s_contextStack.count;
}
