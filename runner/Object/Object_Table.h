// The object definitions, by index.
#pragma once
#include <cstddef>
#include <cstdint>

#include "Platform/HashMap.h"

class CObjectType;

using ObjectTable_Map = CHashMap<int32_t, CObjectType*>;
// The table (512 buckets); null before Object_Init.
ObjectTable_Map* Object_Table();

// The index of the first object (table order) whose name equals the text exactly; -1 when none.
int32_t Object_FindByName(const char* name);

// Shutdown: every definition deleted, the table emptied.
void Object_FreeAll();
void ObjectClass_End();

// Main-pass reset, the OBJT reader and the prepare step.
void Object_Init();
bool Object_Load(const uint8_t* chunk, size_t size, const uint8_t* archive);
bool Object_Prepare();

// Record slots of the OBJT chunk plus objects added since: the next new index.
int32_t Object_GetCount();
bool Object_Exists(int32_t index);
CObjectType* ObjectType_Find(int32_t index);
// The name, or "<undefined>" when the object does not exist.
const char* Object_GetName(int32_t index);
// A new object named "__newobject" and its index; returns that index.
int32_t Object_Add();
// Removes and deletes the definition. Its instances stay alive without one.
bool Object_Delete(int32_t index);
// Parent pointers from the parent indices (an index naming no object leaves
// the pointer as it was).
void Object_LinkParents();
// Empties the instance lists of every object (game load).
void Object_ReleaseInstanceLists();
