// The fast ways into an array element of a local, a global or self's
// variable, shared by the indexed push and pop handlers and the steps that
// take the index straight from a local: only reals, only the holder's own
// array, only inside a row or one past its end within its room. Anything
// else is left to the general path, which grows, copies and reports.
#pragma once

#include "Code/GlobalScriptObject.h"
#include "Code/RValue.h"
#include "Code/VM_Format.h"
#include "Code/VM_Frame.h"
#include "Code/VM_Instances.h"
#include "Code/ValueArray.h"
#include "Code/ZuObjectBase.h"

// The variable an indexed instruction reads or writes (a local, a global
// or one of self's): its own value in a slot array, or null when it lives
// elsewhere (a builtin, a property map, no object).
[[gnu::always_inline]] inline RValue* VM_IndexedHolder(VMFrame* frame, uint32_t word, const uint8_t* operand)
{
    const int32_t scope = VM_Immediate(word);
    const int32_t slot = int32_t(VM_Load<uint32_t>(operand) & 0x0FFFFFFFu) - 100000;
    ZuObjectBase* o = scope == -7 ? frame->locals : scope == -5 ? GlobalScriptObject() : VM_ObjectOf(frame->self);
    if (!o || !o->m_slots || slot < 0 || slot >= o->m_slotCount) return nullptr;
    return &o->m_slots[slot];
}

// The element at a combined index of an array value; null outside it.
[[gnu::always_inline]] inline RValue* VM_ElementAt(const ValueArray* array, int32_t index)
{
    if (index < 0) return nullptr;
    // (Unsigned: the row is a multiply and a shift.)
    const uint32_t row = uint32_t(index) / uint32_t(ARRAY_ROW_STRIDE);
    const int32_t column = int32_t(uint32_t(index) - row * uint32_t(ARRAY_ROW_STRIDE));
    if (int32_t(row) >= array->rowCount || column >= array->rows[row].length) return nullptr;
    return &array->rows[row].items[column];
}

// A real stored into the holder's own array, over a real or one past the
// end of a row within the row's room (an append); false with nothing
// changed for anything else.
[[gnu::always_inline]] inline bool VM_StoreRealElement(RValue* holder, int32_t index, const RValue& value)
{
    if (value.kind != VALUE_REAL || !holder || RValue_Kind(holder) != VALUE_ARRAY || !holder->pArr ||
        holder->pArr->owner != holder)
        return false;
    ValueArray* array = holder->pArr;
    RValue* element = VM_ElementAt(array, index);
    if (element && element->kind != VALUE_REAL) return false;
    if (!element) {
        if (index < 0) return false;
        const uint32_t r = uint32_t(index) / uint32_t(ARRAY_ROW_STRIDE);
        if (int32_t(r) >= array->rowCount) return false;
        ValueArrayRow& row = array->rows[r];
        const int32_t column = int32_t(uint32_t(index) - r * uint32_t(ARRAY_ROW_STRIDE));
        if (!row.items || column != row.length || column >= row.capacity) return false;
        element = &row.items[column];
        ++row.length;
    }
    *element = value;
    g_Code.arrayIndexError.failed = false;
    return true;
}

// The real element of the holder's array at the index, or null. A read
// makes an array without an owner its holder's.
[[gnu::always_inline]] inline const RValue* VM_LoadRealElement(RValue* holder, int32_t index)
{
    if (!holder || RValue_Kind(holder) != VALUE_ARRAY || !holder->pArr) return nullptr;
    ValueArray* array = holder->pArr;
    const RValue* element = VM_ElementAt(array, index);
    if (!element || element->kind != VALUE_REAL) return nullptr;
    if (!array->owner) array->owner = holder;
    g_Code.arrayIndexError.failed = false;
    return element;
}
