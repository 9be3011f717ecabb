#include "Code/WithStatement.h"

#include "Code/VM_Instances.h"
#include "Platform/MemoryManager.h"

namespace {

CInstance** NewList(int32_t count)
{
    return static_cast<CInstance**>(MemoryManager_Alloc(sizeof(CInstance*) * size_t(count),
                                                        "Files/Code/VM_Exec", 8411, true));
}

// One target, already in self: a list with only its null end.
int32_t Single(WithIterator* with)
{
    with->list = NewList(1);
    with->cursor = 0;
    return 1;
}

// Every live instance, an object's live instances (with its descendants'
// and those waiting in the queues) or one live instance by id.
int32_t Collect(WithIterator* with, CInstance** self, CInstance** other, int32_t target)
{
    VMTargetList targets;
    VM_GetInstanceAccess().collectTargets(target, &targets);
    const int32_t n = targets.count;
    if (n == 0) {
        targets.Free();
        return 0;
    }
    *other = with->savedSelf;
    *self = targets.items[n - 1];
    if (target >= 100000) {
        targets.Free();
        return Single(with);
    }
    // [null, t1 .. tn-1] with tn as the first self.
    CInstance** list = NewList(n + 1);
    for (int32_t i = 0; i < n - 1; ++i) list[i + 1] = targets.items[i];
    targets.Free();
    with->list = list;
    with->cursor = n;
    return n;
}

} // namespace

int32_t With_Begin(WithIterator* with, CInstance** self, CInstance** other, int32_t target)
{
    with->savedSelf = *self;
    with->savedOther = *other;
    with->list = nullptr;
    with->cursor = 0;
    if (target == -1 || target == -6) {
        *other = with->savedSelf;
        return Single(with);
    }
    if (target == -2) {
        *self = with->savedOther;
        *other = with->savedSelf;
        return Single(with);
    }
    if (target == -4 || target == -5 || target == -7) return -1;
    if (target < -7) return 0;
    return Collect(with, self, other, target);
}

bool With_Next(WithIterator* with, CInstance** self)
{
    if (!with->list || with->cursor <= 0) return false;
    CInstance* next = with->list[--with->cursor];
    if (!next) return false;
    *self = next;
    return true;
}

void With_End(WithIterator* with, CInstance** self, CInstance** other)
{
    MemoryManager_Free(with->list);
    with->list = nullptr;
    with->cursor = 0;
    *self = with->savedSelf;
    *other = with->savedOther;
}
