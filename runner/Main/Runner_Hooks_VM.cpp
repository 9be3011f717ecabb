#include "Main/Runner_Hooks_VM.h"

#include "Code/Builtin_ExtensionLookup.h"
#include "Extension/Extension_Functions.h"
#include "IO/AsyncEvent_Delivery.h"
#include "Main/Shell.h"
#include "Platform/MessagePump.h"
#include "Run/Event_Dispatch.h"

void Runner_InstallVMHooks()
{
    MessagePump_Install(&Runner_ProcessMessages);
    Builtin_SetExtensionLookup(&Extension_FindFunction);
    AsyncEvent_SetDispatcher(&Event_DispatchAsync);
}
