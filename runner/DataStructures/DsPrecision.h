// The comparison epsilon of every data structure, and the marks that make a
// list or map own a nested structure named by a stored real.
#pragma once
#include <cstdint>

#include "Code/RValue.h"
#include "DataStructures/DsIdTable.h"

// The settings live in the module's record (visible for the inline
// accessors, which sorts and searches call per element).
inline double DsPrecision_Get()
{
    return g_Ds.settings.precision;
}
// Nonzero while the precision is NaN.
inline uint32_t DsPrecision_Unordered()
{
    return g_Ds.settings.precisionUnordered;
}
void DsPrecision_Set(double epsilon);
inline bool Ds_WarnMixedKinds()
{
    return g_Ds.settings.warnMixedKinds;
}

// Which nested structure a stored value names: none, a map or a list. A value
// is marked only when it is a real (low 16 bits of the kind word 0); the map
// bit is tested first.
enum class DsNested { None, Map, List };
DsNested DsNested_Kind(const RValue* value);

// The stamp a marked value carries in bits 8..31 of its flags word: the
// serial of the structure it named when it was marked, 0 when unknown. It
// keeps a clear from destroying a later structure that reuses the id.
inline uint32_t DsNested_Stamp(const RValue* value) { return value->flags >> 8; }
inline void DsNested_SetStamp(RValue* value, uint32_t serial)
{
    value->flags = (value->flags & 0xFFu) | (serial << 8);
}
// A fresh non-zero 24-bit serial for a new list or map.
uint32_t DsNested_NextSerial();

// Destroys the structure a marked value names and empties its table slot,
// unless the id is outside its table, the slot is empty, the stamp names an
// earlier structure, or the structure is being cleared already (a cycle).
void DsNested_DestroyMarked(const RValue* value);
