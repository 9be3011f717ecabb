// The path table: one slot per path index, filled from the PATH chunk.
#pragma once
#include <cstdint>

class CMotionPath;

// The number of slots.
int32_t Path_GetCount();
// The index of the first existing path whose name equals the text exactly; -1 when none.
int32_t Path_Find(const char* name);
// The path at that index; null for an index out of range or an empty slot.
CMotionPath* Path_Get(int32_t index);
bool Path_Exists(int32_t index);
// "<undefined>" for an index that names no path.
const char* Path_GetName(int32_t index);
// A new empty path named "__newpath<index>"; its index.
int32_t Path_Add();
// A copy of the path, appended and named like Path_Add's; -1 for a bad or empty index.
int32_t Path_Duplicate(int32_t index);
// The destination becomes a copy of the source (an empty destination slot
// inside the table gets a new path). False when the source is missing, the
// destination lies outside the table, or both are the same path ("ERROR:
// Can not assign a path to itself!" on the console).
bool Path_Assign(int32_t destination, int32_t source);
// Deletes the path and its name; false for a bad or empty index.
bool Path_Delete(int32_t index);
