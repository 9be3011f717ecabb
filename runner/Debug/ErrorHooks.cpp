#include "Debug/ErrorHooks.h"

#include "Host/Host_Dialog.h"

ErrorHookStandIns& ErrorHook_StandIns()
{
    static ErrorHookStandIns s;
    return s;
}

ErrorEventContext ErrorHook_EventContext() { return ErrorHook_StandIns().event; }
const char* ErrorHook_EventName(int, int) { return ErrorHook_StandIns().eventName; }
const char* ErrorHook_ObjectName(int) { return ErrorHook_StandIns().objectName; }
const char* ErrorHook_TimelineName(int) { return ErrorHook_StandIns().timelineName; }

void ErrorHook_ShaderCompileState(const char** shaderName, bool* fragmentStage)
{
    *shaderName = ErrorHook_StandIns().shaderName;
    *fragmentStage = ErrorHook_StandIns().shaderFragmentStage;
}

bool ErrorHook_ShowErrors() { return ErrorHook_StandIns().showErrors; }
bool ErrorHook_AbortOnAllErrors() { return ErrorHook_StandIns().abortOnAllErrors; }
bool ErrorHook_Headless() { return ErrorHook_StandIns().headless; }
bool ErrorHook_ExitGameSet() { return ErrorHook_StandIns().exitGameSet; }

void ErrorHook_SetPendingRoom(int room) { ErrorHook_StandIns().pendingRoom = room; }
void ErrorHook_ClearInput() { ++ErrorHook_StandIns().inputClears; }
void ErrorHook_PostQuit() { ++ErrorHook_StandIns().quitPosts; }
void ErrorHook_ApplyDisplayReset() { ++ErrorHook_StandIns().displayResets; }

bool ErrorHook_CurrentVMFrame(ErrorVMFrameInfo* info)
{
    if (!ErrorHook_StandIns().vmFrameCurrent) return false;
    *info = ErrorHook_StandIns().vmFrame;
    return true;
}

void ErrorHook_StopVMFrame(VMFrame*) { ++ErrorHook_StandIns().vmFramesStopped; }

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
