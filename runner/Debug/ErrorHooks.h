// What the error path reads from and asks of other modules: the current
// event, names of objects and timelines, options, the pending room request,
// input, the main window, the debugger link and the VM. The modules above
// this layer answer through ErrorHooks, which the process installs at start-up;
// the other accessors have a plain default over the stand-in record below
// until their owner takes them over.
#pragma once

struct VMFrame;

// How an error ends the game: as the game's own end, or aborted.
enum class ErrorGameEnd { End, Abort };

// Current event record of the event dispatcher.
struct ErrorEventContext {
    int eventType;   // -1 while a shader compiles, 100000 for a timeline moment
    int eventNumber; // subtype, or the moment's time step
    int objectIndex; // object whose handler runs, or the timeline index
    int actionIndex;
};

// Where a VM frame stands, for the report's "at" line.
struct ErrorVMFrameInfo {
    const char* codeName;  // name of the frame's code
    bool hasDebugInfo;     // the remaining fields are valid only with it
    const char* lineName;  // "#line" name of the debug entry at the pc, or null
    int line;              // source line of the pc
    const char* lineText;  // text of that source line, or null
};

// The entries of the modules above. Until they are installed (and for an
// entry left null) the error path sees a process with no game running and no
// command-line switches: no event, empty names, nothing to clear, post or
// apply; the VM entries answer from the stand-in record.
struct ErrorHooks {
    ErrorEventContext (*eventContext)();
    const char* (*eventName)(int eventType, int eventNumber);
    const char* (*objectName)(int objectIndex);
    bool (*showErrors)();
    bool (*headless)();
    bool (*exitGameSet)();
    void (*endGame)(ErrorGameEnd how);
    void (*clearInput)();
    void (*postQuit)();
    void (*applyDisplayReset)();
    bool (*currentVMFrame)(ErrorVMFrameInfo* info);
    void (*stopVMFrame)(VMFrame* frame);
};

// Installs the entries (null, or a null entry, restores the default).
void Error_SetHooks(const ErrorHooks* hooks);
const ErrorHooks& Error_GetHooks();

ErrorEventContext ErrorHook_EventContext();
// Display name of an event (type, number).
const char* ErrorHook_EventName(int eventType, int eventNumber);
const char* ErrorHook_ObjectName(int objectIndex);
const char* ErrorHook_TimelineName(int timelineIndex);
// Shader that failed to compile, and whether the fragment stage failed.
void ErrorHook_ShaderCompileState(const char** shaderName, bool* fragmentStage);
// Between these two, reports read as the named shader's compilation (event
// type -1), so they come out in the shader form.
void ErrorHook_BeginShaderReport(const char* shaderName, bool fragmentStage);
void ErrorHook_EndShaderReport();

bool ErrorHook_ShowErrors();       // false with "-noerrors"
bool ErrorHook_AbortOnAllErrors(); // game option
bool ErrorHook_Headless();         // "-headless"
bool ErrorHook_ExitGameSet();      // run started by a game change with "-exit"

// Asks the main loop to end the game at the end of the frame.
void ErrorHook_EndGame(ErrorGameEnd how);
void ErrorHook_ClearInput();        // all keyboard and mouse state
void ErrorHook_PostQuit();          // quit message to the main window
void ErrorHook_ApplyDisplayReset(); // a pending display reset, if any

// Current VM frame: false when none is current.
bool ErrorHook_CurrentVMFrame(ErrorVMFrameInfo* info);
// Ends a VM frame: pc to the end of its code, call depth 0.
void ErrorHook_StopVMFrame(VMFrame* frame);

bool ErrorHook_DebuggerConnected();
// Hands the error to the debugger and waits there until the game resumes.
void ErrorHook_DebuggerWaitOnError(const char* text);

// The "Code Error" box; true when the user chose abort.
bool ErrorHook_ShowCodeErrorBox(const char* text, bool allowIgnore);

// State behind the accessors whose owners are not built yet (tests set it;
// each owner replaces its accessor's body as it arrives). A null box answers
// through the host's message box.
struct ErrorHookStandIns {
    const char* timelineName = "";
    const char* shaderName = "";
    bool shaderFragmentStage = false;
    bool abortOnAllErrors = false;
    bool vmFrameCurrent = false;  // the VM entries' defaults answer from these
    ErrorVMFrameInfo vmFrame{"", false, nullptr, 0, nullptr};
    int vmFramesStopped = 0;
    bool debuggerConnected = false;
    int debuggerWaits = 0;
    bool (*codeErrorBox)(const char* text, bool allowIgnore) = nullptr;
};
ErrorHookStandIns& ErrorHook_StandIns();
