/*
 * Makes the basic objects of the script runtime and gives access to their internal slots. It all
 * rests on one static JS_State whose prototypes are filled in from outside through JS_Proto; a
 * plain object made while proto.object is null gets no prototype. The internal slots are reached
 * by variable ids that the first lookup caches for all objects alike. JS_ForgetInternalNames
 * therefore has to run when the name tables are emptied, or the old ids could stand for other
 * names.
 */
#include "Javascript/JS_Object.h"

#include "Code/Code_Variable.h"
#include "Code/ContextStack.h"
#include "Javascript/JS_Property.h"

namespace {

// Slot 0 is the one scripts read and write as "prototype"; slot 1 has a
// name no script can write.
const char* const kInternalNames[2] = {"prototype", "[[Slot1]]"};

constinit JS_State s_js;

} // namespace

JS_State& JS_GetState()
{
    return s_js;
}

JSPrototypes& JS_Proto()
{
    return s_js.proto;
}

void JS_SetDefaultHooks(ZuObjectBase* object)
{
    object->m_getOwnProperty = &JS_DefaultGetOwnProperty;
    object->m_delete = &JS_DeleteProperty;
    object->m_defineOwnProperty = &JS_DefineOwnProperty;
}

ZuObjectBase* JS_NewPlainObject(RValue* out)
{
    ZuObjectBase* object = RValue_NewObject(out);
    object->m_prototype = s_js.proto.object;
    object->m_flags |= OBJECT_FLAG_EXTENSIBLE;
    object->m_className = "Object";
    JS_SetDefaultHooks(object);
    return object;
}

ZuObjectBase* JS_NewAccessorPair(ZuObjectBase* getter, ZuObjectBase* setter)
{
    ZuObjectBase* pair = ZuObjectBase_Alloc(2, VALUE_UNSET, false);
    pair->m_classKind = OBJECT_KIND_ACCESSOR_PAIR;
    ZuObjectBase* functions[2] = {getter, setter};
    for (int i = 0; i < 2; ++i) {
        RValue* slot = pair->GetSlot(i);
        if (functions[i]) {
            slot->pObj = functions[i];
            slot->flags = 0;
            slot->kind = VALUE_ACCESSOR;
        } else {
            // A missing function is stored as undefined, which JS_AccessorFunction turns back into
            // null.
            RValue_SetUndefined(slot);
        }
    }
    return pair;
}

bool JS_IsAccessorPair(const RValue* value)
{
    return RValue_Kind(value) == VALUE_OBJECT && value->pObj && value->pObj->m_classKind == OBJECT_KIND_ACCESSOR_PAIR;
}

ZuObjectBase* JS_AccessorFunction(const RValue* pair, int which)
{
    if (!JS_IsAccessorPair(pair)) return nullptr;
    RValue* slot = pair->pObj->GetSlot(which);
    const uint32_t kind = RValue_Kind(slot);
    if ((kind != VALUE_ACCESSOR && kind != VALUE_OBJECT) || !slot->pObj) return nullptr;
    return slot->pObj;
}

RValue* JS_InternalSlot(ZuObjectBase* object, int which)
{
    if (s_js.internalIds[which] < 0) s_js.internalIds[which] = Code_Variable_FindOrAdd(object, kInternalNames[which]);
    return object->GetSlot(s_js.internalIds[which]);
}

void JS_SetInternalSlot(ZuObjectBase* object, int which, ZuObjectBase* value, uint32_t flags)
{
    RValue* slot = JS_InternalSlot(object, which);
    // The old value has to go before the overwrite, or its reference would be lost.
    ZuObjectBase_ReleaseValue(slot);
    JS_SetObjectValue(slot, value);
    slot->flags = flags;
}

ZuObjectBase* JS_InternalObject(ZuObjectBase* object, int which)
{
    if (!object) return nullptr;
    int32_t& id = s_js.internalIds[which];
    if (id < 0) id = Code_Variable_FindOrAdd(object, kInternalNames[which]);
    RValue* slot = nullptr;
    // An id inside the slot array is read directly; any other goes through JS_OwnSlot, which may
    // find nothing.
    if (object->m_slots && id < object->m_slotCount) slot = &object->m_slots[id];
    else slot = JS_OwnSlot(object, id);
    if (!slot || RValue_Kind(slot) != VALUE_OBJECT) return nullptr;
    return slot->pObj;
}

void JS_ForgetInternalNames()
{
    s_js.internalIds[0] = s_js.internalIds[1] = -1;
}

void JS_Assign(RValue* out, const RValue* source)
{
    // Copying before the release keeps this right when out and source are the same value, or when
    // out holds the last reference to what source refers to.
    RValue copy;
    RValue_Copy(&copy, source);
    RValue_Release(out);
    *out = copy;
}
