#include "Debug/ErrorHooks.h"

#include "Code/VM_Frame.h"
#include "Graphics/Display.h"
#include "Host/Host_Dialog.h"
#include "IO/Input.h"
#include "Option/Switches.h"
#include "Option/GameChange.h"
#include "Main/Shell.h"
#include "Object/Object_Table.h"
#include "Object/Event_Current.h"
#include "Run/Run_Frame.h"

ErrorHookStandIns& ErrorHook_StandIns()
{
    static ErrorHookStandIns s;
    return s;
}

ErrorEventContext ErrorHook_EventContext()
{
    return {g_CurrentEvent.type, g_CurrentEvent.number, g_CurrentEvent.object, g_CurrentEvent.action};
}
const char* ErrorHook_EventName(int eventType, int eventNumber) { return Event_GetDisplayName(eventType, eventNumber); }
const char* ErrorHook_ObjectName(int objectIndex) { return Object_GetName(objectIndex); }
const char* ErrorHook_TimelineName(int) { return ErrorHook_StandIns().timelineName; }

void ErrorHook_ShaderCompileState(const char** shaderName, bool* fragmentStage)
{
    *shaderName = ErrorHook_StandIns().shaderName;
    *fragmentStage = ErrorHook_StandIns().shaderFragmentStage;
}

bool ErrorHook_ShowErrors() { return !g_Switches.noErrors; }
bool ErrorHook_AbortOnAllErrors() { return ErrorHook_StandIns().abortOnAllErrors; }
bool ErrorHook_Headless() { return g_Switches.headless; }
bool ErrorHook_ExitGameSet() { return Runner_IsGameChangeWithExit(); }

void ErrorHook_SetPendingRoom(int room) { Run_PendingRoom = room; }
void ErrorHook_ClearInput() { IO_ClearRawState(); }
void ErrorHook_PostQuit() { Runner_PostQuit(); }
void ErrorHook_ApplyDisplayReset() { Display_ApplyPendingReset(); }

bool ErrorHook_CurrentVMFrame(ErrorVMFrameInfo* info)
{
    if (g_VMCurrentFrame) {
        *info = ErrorVMFrameInfo{g_VMCurrentFrame->codeName, false, nullptr, 0, nullptr};
        return true;
    }
    if (!ErrorHook_StandIns().vmFrameCurrent) return false;
    *info = ErrorHook_StandIns().vmFrame;
    return true;
}

void ErrorHook_StopVMFrame(VMFrame* frame)
{
    VM_StopFrame(frame);
    ++ErrorHook_StandIns().vmFramesStopped;
}

bool ErrorHook_DebuggerConnected() { return ErrorHook_StandIns().debuggerConnected; }
void ErrorHook_DebuggerWaitOnError(const char*) { ++ErrorHook_StandIns().debuggerWaits; }

bool ErrorHook_ShowCodeErrorBox(const char* text, bool allowIgnore)
{
    if (ErrorHook_StandIns().codeErrorBox) return ErrorHook_StandIns().codeErrorBox(text, allowIgnore);
    HostBoxResult r = Host_ShowMessageBox("Code Error", text ? text : "",
                                          allowIgnore ? HostBoxButtons::AbortRetryIgnore
                                                      : HostBoxButtons::Ok);
    return r == HostBoxResult::Abort;
}
