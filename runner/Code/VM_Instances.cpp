/*
 * Keeps the one table of lookups through which the VM reaches instances, and the storage of the
 * target lists those lookups fill. The table begins as defaults that find nothing, and installing
 * another fills its null entries from the same defaults, so a caller can call an entry without
 * testing it first.
 */
#include "Code/VM_Instances.h"

#include "Platform/MemoryManager.h"

namespace {

void CollectNothing(int32_t, VMTargetList*)
{
}

CInstance* FindNothing(int32_t)
{
    return nullptr;
}

int32_t NoObjectIndex(CInstance*)
{
    return -1;
}

const char* NoObjectName(int32_t)
{
    return "<undefined>";
}

void CollectFoundTarget(int32_t target, VMTargetList* out);

constexpr VMInstanceAccess kDefaults{&CollectNothing, &FindNothing, &NoObjectIndex, &NoObjectName,
                                     &CollectFoundTarget};
constinit VMInstanceAccess s_access = kDefaults;

// Looks through the installed table, not the defaults, so a table that supplies only findTarget
// still gets stores into the instance it finds.
void CollectFoundTarget(int32_t target, VMTargetList* out)
{
    if (CInstance* instance = s_access.findTarget(target)) out->Add(instance);
}

} // namespace

void VMTargetList::Grow()
{
    // Goes 0, 8, 16, 32, so adding one by one seldom moves the block.
    capacity = capacity ? capacity * 2 : 8;
    items = static_cast<CInstance**>(MM_Realloc(items, sizeof(CInstance*) * size_t(capacity)));
}

void VMTargetList::Reserve(int32_t more)
{
    // With count 5 and capacity 8, more = 3 returns here, while more = 4 makes the capacity
    // exactly 9.
    if (more <= 0 || more <= capacity - count) return;
    capacity = count + more;
    const size_t bytes = sizeof(CInstance*) * size_t(capacity);
    // Only the first `count` entries are ever read: a fresh block needs no
    // clearing.
    items = static_cast<CInstance**>(items ? MM_Realloc(items, bytes) : MM_Alloc(bytes, false));
}

void VMTargetList::Free()
{
    if (items) MemoryManager_Free(items);
    items = nullptr;
    // Zeroed along with items, so the list can be filled again.
    count = capacity = 0;
}

void VM_SetInstanceAccess(const VMInstanceAccess* access)
{
    s_access = access ? *access : kDefaults;
    if (!s_access.collectTargets) s_access.collectTargets = kDefaults.collectTargets;
    if (!s_access.findTarget) s_access.findTarget = kDefaults.findTarget;
    if (!s_access.objectIndexOf) s_access.objectIndexOf = kDefaults.objectIndexOf;
    if (!s_access.objectName) s_access.objectName = kDefaults.objectName;
    if (!s_access.collectStoreTargets) s_access.collectStoreTargets = kDefaults.collectStoreTargets;
}

const VMInstanceAccess& VM_GetInstanceAccess()
{
    return s_access;
}
