/*
 * Connects the VM, the garbage collector, extensions and the network and async events to the
 * object model and the run by handing over function pointers. Most entries pass an existing
 * function on unchanged; the small ones here wrap what needs the full CInstance type. Nothing is
 * called at install time, so the order of the calls carries no data from one to the next.
 */
#include "Main/Runner_Hooks_VM.h"

#include "Code/Builtin_ExtensionLookup.h"
#include "Code/CodeEntries.h"
#include "Code/GC.h"
#include "Code/VM_Instances.h"
#include "Code/VM.h"
#include "Extension/Extension.h"
#include "Extension/Extension_Functions.h"
#include "IO/AsyncEvent_Delivery.h"
#include "Main/Shell.h"
#include "Networking/NetEvents.h"
#include "Object/Instance.h"
#include "Platform/MessagePump.h"
#include "Room/RoomInstanceAccess.h"
#include "Run/BytecodeChunks.h"
#include "Run/Constants_Game.h"
#include "Run/Event_Dispatch.h"

namespace {

bool IsInstance(const ZuObjectBase* object)
{
    // A null object gives false, as dynamic_cast passes null through.
    return dynamic_cast<const CInstance*>(object) != nullptr;
}

// The stand-in self of the extensions' initialisation and finalisation
// scripts: at (0, 0), in no object list.
CInstance* CreateScratchInstance()
{
    auto* scratch = new CInstance(0, 0, 0, -1, false);
    scratch->m_object = nullptr;
    return scratch;
}

// Counterpart of CreateScratchInstance: the instance was made with new and is in no list, so this
// delete is what ends it.
void DestroyScratchInstance(CInstance* scratch)
{
    delete scratch;
}

} // namespace

void Runner_InstallVMHooks()
{
    MessagePump_Install(&Runner_ProcessMessages);
    VM_SetInstanceAccess(&RoomInstances_Access());
    GC_SetInstanceTest(&IsInstance);
    CodeEntries_SetReader(&CODE_GetEntry);
    Builtin_SetExtensionLookup(&Extension_FindFunction);
    VM_SetExtensionCall(&Extension_CallFromVM);
    Extension_SetHooks({&CreateScratchInstance, &DestroyScratchInstance, &Constant_AddFromGame});
    AsyncEvent_SetDispatcher(&Event_DispatchAsync);
    Network_SetEventDispatcher(&Event_DispatchNetworking);
}
