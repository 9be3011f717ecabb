/*
 * Reads and writes variables on the instances a target number names. Both ways first turn away
 * targets that can match nothing; a read then asks the VM for one instance, while a write collects
 * a list, visits it in order and frees it. The slot functions turn a slot into a variable id and
 * print no message of their own, while the id functions pass the id on, and their write reports an
 * error when the list is empty.
 */
#include "Variable/Variable_Target.h"

#include <string_view>

#include "Code/ValueArray.h"
#include "Code/VM_Instances.h"
#include "Code/Variable_Access.h"
#include "Code/ZuObjectBase.h"
#include "Debug/Error_Runtime.h"

namespace {

bool CanMatch(int32_t target)
{
    return target >= 0 || target == -3;
}

// The instances a write visits, in order; the caller frees the list.
void CollectWriteTargets(int32_t target, VMTargetList* out)
{
    const VMInstanceAccess& access = VM_GetInstanceAccess();
    if (target == -3) access.collectTargets(target, out);
    else access.collectStoreTargets(target, out);
}

} // namespace

bool Variable_GetOnTarget(int32_t target, int32_t slot, int32_t arrayIndex, RValue* out)
{
    if (!CanMatch(target) || slot < 0) return false;
    CInstance* instance = VM_GetInstanceAccess().findTarget(target);
    if (!instance) return false;
    // User variables start at id 100000, so slot 5 is read as id 100005.
    return Variable_Get(VM_ObjectOf(instance), 100000 + slot, arrayIndex, out);
}

bool Variable_SetOnTarget(int32_t target, int32_t slot, int32_t arrayIndex, const RValue* value)
{
    if (!CanMatch(target) || slot < 0) return false;
    VMTargetList list;
    CollectWriteTargets(target, &list);
    for (int32_t i = 0; i < list.count; ++i)
        Variable_Set(VM_ObjectOf(list.items[i]), 100000 + slot, arrayIndex, value);
    list.Free();
    return true;
}

bool Variable_GetBuiltinOnTarget(int32_t target, int32_t id, int32_t arrayIndex, RValue* out)
{
    if (!CanMatch(target)) return false;
    CInstance* instance = VM_GetInstanceAccess().findTarget(target);
    if (!instance) return false;
    return Variable_Get(VM_ObjectOf(instance), id, arrayIndex, out);
}

bool Variable_SetBuiltinOnTarget(int32_t target, int32_t id, int32_t arrayIndex, const RValue* value)
{
    if (!CanMatch(target)) return false;
    VMTargetList list;
    CollectWriteTargets(target, &list);
    bool result = false;
    // Each write overwrites result, so the last instance visited decides what the caller gets.
    for (int32_t i = 0; i < list.count; ++i) result = Variable_Set(VM_ObjectOf(list.items[i]), id, arrayIndex, value);
    // Kept because the count is still needed after the list is freed.
    const int32_t count = list.count;
    list.Free();
    if (count > 0) return result;
    // Only an object index has a name to print; -3 and instance ids take the shorter message.
    if (target >= 0 && target < 100000) {
        const char* name = VM_GetInstanceAccess().objectName(target);
        Error_Runtime("Unable to find any instance for object index '%d' name '%s'", target,
                      name && std::string_view(name) != "<undefined>" ? name : "(null)");
    } else {
        Error_Runtime("Unable to find any instance for object index '%d'", target);
    }
    return false;
}
