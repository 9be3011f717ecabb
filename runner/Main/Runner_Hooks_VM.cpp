#include "Main/Runner_Hooks_VM.h"

#include "Main/Shell.h"
#include "Platform/MessagePump.h"

void Runner_InstallVMHooks()
{
    MessagePump_Install(&Runner_ProcessMessages);
}
