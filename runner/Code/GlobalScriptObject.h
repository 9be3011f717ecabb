// The global object: the one object whose slots hold the script globals.
#pragma once
#include <cstdint>

#include "Code/Code_State.h"

class ZuObjectBase;

// The global object of the game running (null before one is made).
inline ZuObjectBase* GlobalScriptObject() { return g_Code.globalObject; }
inline void GlobalScriptObject_Set(ZuObjectBase* global) { g_Code.globalObject = global; }

// Creates and registers the global object with slotCount slots kept in a
// slot array (the larger of the game's global and instance slot counts) and
// makes it the global object.
ZuObjectBase* GlobalScriptObject_Create(int32_t slotCount);

// At the end of a run: disposes the global object (its values released, the
// object back on the free list) and forgets it, so that the next game loaded
// in this process makes its own, sized for its variables.
void GlobalScriptObject_Free();
