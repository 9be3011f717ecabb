#include "Debug/ErrorHooks.h"

#include <string>

#include "Debug/DebugLink.h"
#include "Host/Host_Clipboard.h"
#include "Host/Host_Dialog.h"

ErrorHookStandIns& ErrorHook_StandIns()
{
    // Built on first use, so it also works for a call made while other statics are still starting
    // up.
    static ErrorHookStandIns s;
    return s;
}

namespace {

ErrorEventContext NoEvent() { return {0, 0, -1, 0}; }
const char* NoEventName(int, int) { return ""; }
const char* NoObjectName(int) { return ""; }
bool SwitchOn() { return true; }
bool SwitchOff() { return false; }
void IgnoreEnd(ErrorGameEnd) {}
void DoNothing() {}

bool StandInVMFrame(ErrorVMFrameInfo* info)
{
    // On false, info is left unwritten, so the caller must not read it.
    if (!ErrorHook_StandIns().vmFrameCurrent) return false;
    *info = ErrorHook_StandIns().vmFrame;
    return true;
}

void StandInStopVMFrame(VMFrame*) { ++ErrorHook_StandIns().vmFramesStopped; }

// The entries are matched by position and have to follow the member order of ErrorHooks; several
// share a type, so swapping two of those would still compile.
constexpr ErrorHooks kDefaultHooks{
    &NoEvent, &NoEventName, &NoObjectName,
    &SwitchOn,  // errors shown
    &SwitchOff, // not headless
    &SwitchOff, // no game change with "-exit"
    &IgnoreEnd, &DoNothing, &DoNothing, &DoNothing,
    &StandInVMFrame, &StandInStopVMFrame,
};

// Constant-initialised: errors raised while statics start up still find the
// defaults.
constinit ErrorHooks s_hooks = kDefaultHooks;

template <typename F>
F Or(F entry, F fallback)
{
    return entry ? entry : fallback;
}

} // namespace

void Error_SetHooks(const ErrorHooks* hooks)
{
    if (!hooks) hooks = &kDefaultHooks;
    const ErrorHooks& d = kDefaultHooks;
    // The new table is built completely before it is assigned, so passing the reference from
    // Error_GetHooks back in works as well.
    s_hooks = ErrorHooks{
        Or(hooks->eventContext, d.eventContext),
        Or(hooks->eventName, d.eventName),
        Or(hooks->objectName, d.objectName),
        Or(hooks->showErrors, d.showErrors),
        Or(hooks->headless, d.headless),
        Or(hooks->exitGameSet, d.exitGameSet),
        Or(hooks->endGame, d.endGame),
        Or(hooks->clearInput, d.clearInput),
        Or(hooks->postQuit, d.postQuit),
        Or(hooks->applyDisplayReset, d.applyDisplayReset),
        Or(hooks->currentVMFrame, d.currentVMFrame),
        Or(hooks->stopVMFrame, d.stopVMFrame),
    };
}

const ErrorHooks& Error_GetHooks()
{
    return s_hooks;
}

namespace {
// A shader's error being reported: the context reads as its compilation.
struct ShaderReport {
    bool active = false;
    // Only the pointer is kept: the caller's name has to stay valid until
    // ErrorHook_EndShaderReport.
    const char* name = "";
    bool fragment = false;
} s_shaderReport;
} // namespace

void ErrorHook_BeginShaderReport(const char* shaderName, bool fragmentStage)
{
    s_shaderReport = ShaderReport{true, shaderName ? shaderName : "", fragmentStage};
}

void ErrorHook_EndShaderReport()
{
    // Clears the whole record, so reports do not nest: the first end closes them, however many
    // were begun.
    s_shaderReport = ShaderReport{};
}

ErrorEventContext ErrorHook_EventContext()
{
    // The installed eventContext is not asked here, so a shader error raised inside an event does
    // not read as that event's.
    if (s_shaderReport.active) return ErrorEventContext{-1, 0, -1, -1};
    return s_hooks.eventContext();
}
const char* ErrorHook_EventName(int eventType, int eventNumber) { return s_hooks.eventName(eventType, eventNumber); }
const char* ErrorHook_ObjectName(int objectIndex) { return s_hooks.objectName(objectIndex); }
const char* ErrorHook_TimelineName(int) { return ErrorHook_StandIns().timelineName; }

void ErrorHook_ShaderCompileState(const char** shaderName, bool* fragmentStage)
{
    if (s_shaderReport.active) {
        *shaderName = s_shaderReport.name;
        *fragmentStage = s_shaderReport.fragment;
        return;
    }
    *shaderName = ErrorHook_StandIns().shaderName;
    *fragmentStage = ErrorHook_StandIns().shaderFragmentStage;
}

bool ErrorHook_ShowErrors() { return s_hooks.showErrors(); }
bool ErrorHook_AbortOnAllErrors() { return ErrorHook_StandIns().abortOnAllErrors; }
bool ErrorHook_Headless() { return s_hooks.headless(); }
bool ErrorHook_ExitGameSet() { return s_hooks.exitGameSet(); }

void ErrorHook_EndGame(ErrorGameEnd how) { s_hooks.endGame(how); }
void ErrorHook_ClearInput() { s_hooks.clearInput(); }
void ErrorHook_PostQuit() { s_hooks.postQuit(); }
void ErrorHook_ApplyDisplayReset() { s_hooks.applyDisplayReset(); }

bool ErrorHook_CurrentVMFrame(ErrorVMFrameInfo* info) { return s_hooks.currentVMFrame(info); }
void ErrorHook_StopVMFrame(VMFrame* frame) { s_hooks.stopVMFrame(frame); }

bool ErrorHook_DebuggerConnected() { return Debug_IsConnected() || ErrorHook_StandIns().debuggerConnected; }
void ErrorHook_DebuggerWaitOnError(const char* text)
{
    if (!Debug_IsConnected()) {
        ++ErrorHook_StandIns().debuggerWaits;
        return;
    }
    // The text has to be stored before the wait, since the debugger can fetch it only while the
    // game is held there. Whether a step ended the wait is not passed on.
    Debug_SetLastError(text);
    Debug_WaitWhilePaused();
}

bool ErrorHook_ShowCodeErrorBox(const char* text, bool allowIgnore)
{
    // An installed box replaces the host's dialog entirely, including the loop for Copy and Clear.
    if (ErrorHook_StandIns().codeErrorBox) return ErrorHook_StandIns().codeErrorBox(text, allowIgnore);
    // Copy and Clear close the box; it comes back until Abort or Ignore.
    const std::string message = text ? text : "";
    std::string shown = message;
    bool cleared = false;
    for (;;) {
        const HostBoxResult r = Host_ShowMessageBox(
            "Code Error", shown, allowIgnore ? HostBoxButtons::CodeError : HostBoxButtons::CodeErrorNoIgnore);
        if (r == HostBoxResult::Copy) {
            if (!cleared) Host_Clipboard_SetText(message.c_str()); // after Clear there is nothing to copy
            continue;
        }
        if (r == HostBoxResult::Clear) {
            // Stays set for the rest of the loop: a later Copy leaves the clipboard alone and just
            // shows the blank box again.
            cleared = true;
            shown = " ";
            continue;
        }
        // Any result other than Abort that gets here, Ignore included, lets the game go on.
        return r == HostBoxResult::Abort;
    }
}
