#include "Main/Runner_Hooks_VM.h"

#include "IO/AsyncEvent_Delivery.h"
#include "Main/Shell.h"
#include "Platform/MessagePump.h"
#include "Run/Event_Dispatch.h"

void Runner_InstallVMHooks()
{
    MessagePump_Install(&Runner_ProcessMessages);
    AsyncEvent_SetDispatcher(&Event_DispatchAsync);
}
