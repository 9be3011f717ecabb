// The error path sits below the modules it reports on; these entries give it
// the current event and its names, the switches, the pending room request,
// input, the main window and the VM.
#include "Main/Runner_Hooks_Errors.h"

#include "Code/VM_Frame.h"
#include "Debug/ErrorHooks.h"
#include "Graphics/Display.h"
#include "IO/Input.h"
#include "IO/Input_State.h"
#include "Main/Runner.h"
#include "Main/Shell.h"
#include "Object/Event_Current.h"
#include "Object/Event_Names.h"
#include "Object/Object_Table.h"
#include "Option/Switches.h"
#include "Room/Room_Pending.h"

namespace {

ErrorEventContext EventContext()
{
    return {Event_GetState().current.type, Event_GetState().current.number, Event_GetState().current.object, Event_GetState().current.action};
}

bool ShowErrors() { return !Switches_Get().noErrors; }
bool Headless() { return Switches_Get().headless; }

void EndGame(ErrorGameEnd how)
{
    if (how == ErrorGameEnd::Abort) Room_RequestAbort();
    else Room_RequestGameEnd();
}

bool CurrentVMFrame(ErrorVMFrameInfo* info)
{
    const VMFrame* frame = VM_CurrentFrame();
    if (!frame) return false;
    *info = ErrorVMFrameInfo{VM_FrameCodeName(frame), false, nullptr, 0, nullptr};
    return true;
}

void ClearInput()
{
    IO_ClearRawState();
    IO_ResetState();
}

} // namespace

void Runner_InstallErrorHooks()
{
    static constexpr ErrorHooks hooks{
        &EventContext, &Event_GetName, &Object_GetName,
        &ShowErrors, &Headless, &Runner_IsGameChangeWithExit,
        &EndGame, &ClearInput, &Runner_PostQuit, &Display_ApplyPendingReset,
        &CurrentVMFrame, &VM_StopFrame,
    };
    Error_SetHooks(&hooks);
}
