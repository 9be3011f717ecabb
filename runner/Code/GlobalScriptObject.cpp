/*
 * Makes the object that holds the script globals, publishes it in g_Code, and at the end of a run
 * withdraws and disposes it.
 */
#include "Code/GlobalScriptObject.h"

#include "Code/GC.h"
#include "Code/ZuObjectBase.h"

ZuObjectBase* GlobalScriptObject_Create(int32_t slotCount)
{
    ZuObjectBase* global = ZuObjectBase_Alloc(slotCount, VALUE_UNSET, slotCount > 0);
    // Generation 3 marks the long-lived global object.
    global->m_generation = 3;
    GlobalScriptObject_Set(global);
    return global;
}

void GlobalScriptObject_Free()
{
    ZuObjectBase* global = GlobalScriptObject();
    if (!global) return;
    // Cleared before disposal, so GlobalScriptObject() does not hand out an object that is being
    // disposed.
    GlobalScriptObject_Set(nullptr);
    ZuObjectBase_Dispose(global);
}
