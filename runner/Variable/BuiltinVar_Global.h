// The getters and setters of the built-in global variables;
// Variable_GlobalRows.cpp puts them in table order. Every one ignores the
// instance it is called with.
#pragma once
#include "Variable/BuiltinVar_Instance.h"

// Arguments of the running script.
BUILTIN_VAR_GETTER(GV_ArgumentRelative);
// The array index picks the argument, which is copied whole. A negative index, or one at or past
// the count, reports a runtime error and reads as undefined, yet the getter still returns true.
BUILTIN_VAR_GETTER(GV_ArgumentIndexed);
// An index outside 0 .. 15 means argument 0, while one inside that range but past the count
// reports an error and returns false. With three arguments, index 20 writes argument 0 and index 5
// is refused.
BUILTIN_VAR_SETTER(SV_ArgumentIndexed);
// argument0 .. argument15.
extern const BuiltinVarGetter g_ArgumentNGetters[16];
// Entry N serves argumentN, and the array index reaches into that argument's own value. Unlike the
// indexed form, a missing argument drops the write without an error and returns true.
extern const BuiltinVarSetter g_ArgumentNSetters[16];
// The same count bounds the argument accesses above.
BUILTIN_VAR_GETTER(GV_ArgumentCount);

// Constants, the game and its folders.
BUILTIN_VAR_GETTER(GV_DebugMode);
BUILTIN_VAR_GETTER(GV_PointerInvalid);
BUILTIN_VAR_GETTER(GV_PointerNull);
BUILTIN_VAR_GETTER(GV_Undefined);
BUILTIN_VAR_GETTER(GV_GameId);
BUILTIN_VAR_GETTER(GV_GameGuid);
BUILTIN_VAR_GETTER(GV_GameDisplayName);
BUILTIN_VAR_GETTER(GV_GameProjectName);
BUILTIN_VAR_GETTER(GV_GameSaveId);
BUILTIN_VAR_GETTER(GV_WorkingDirectory);
BUILTIN_VAR_GETTER(GV_TempDirectory);
BUILTIN_VAR_GETTER(GV_ProgramDirectory);
BUILTIN_VAR_GETTER(GV_SecureMode);

// The room.
BUILTIN_VAR_GETTER(GV_Room);
BUILTIN_VAR_SETTER(SV_Room);
BUILTIN_VAR_GETTER(GV_RoomFirst);
BUILTIN_VAR_GETTER(GV_RoomLast);
BUILTIN_VAR_GETTER(GV_TransitionKind);
BUILTIN_VAR_SETTER(SV_TransitionKind);
BUILTIN_VAR_GETTER(GV_TransitionSteps);
BUILTIN_VAR_SETTER(SV_TransitionSteps);
BUILTIN_VAR_GETTER(GV_InstanceCount);
BUILTIN_VAR_GETTER(GV_InstanceId);
BUILTIN_VAR_GETTER(GV_RoomWidth);
BUILTIN_VAR_SETTER(SV_RoomWidth);
BUILTIN_VAR_GETTER(GV_RoomHeight);
BUILTIN_VAR_SETTER(SV_RoomHeight);
BUILTIN_VAR_GETTER(GV_RoomCaption);
BUILTIN_VAR_SETTER(SV_RoomCaption);
BUILTIN_VAR_GETTER(GV_RoomSpeed);
BUILTIN_VAR_SETTER(SV_RoomSpeed);
BUILTIN_VAR_GETTER(GV_RoomPersistent);
BUILTIN_VAR_SETTER(SV_RoomPersistent);
BUILTIN_VAR_GETTER(GV_BackgroundColour);
BUILTIN_VAR_SETTER(SV_BackgroundColour);
BUILTIN_VAR_GETTER(GV_BackgroundShowColour);
BUILTIN_VAR_SETTER(SV_BackgroundShowColour);
BUILTIN_VAR_GETTER(GV_ViewEnabled);
BUILTIN_VAR_SETTER(SV_ViewEnabled);
BUILTIN_VAR_GETTER(GV_ViewCurrent);

// Score, lives, health and their captions; the last error.
BUILTIN_VAR_GETTER(GV_Score);
BUILTIN_VAR_SETTER(SV_Score);
BUILTIN_VAR_GETTER(GV_Lives);
BUILTIN_VAR_SETTER(SV_Lives);
BUILTIN_VAR_GETTER(GV_Health);
BUILTIN_VAR_SETTER(SV_Health);
BUILTIN_VAR_GETTER(GV_ShowScore);
BUILTIN_VAR_SETTER(SV_ShowScore);
BUILTIN_VAR_GETTER(GV_ShowLives);
BUILTIN_VAR_SETTER(SV_ShowLives);
BUILTIN_VAR_GETTER(GV_ShowHealth);
BUILTIN_VAR_SETTER(SV_ShowHealth);
BUILTIN_VAR_GETTER(GV_CaptionScore);
BUILTIN_VAR_SETTER(SV_CaptionScore);
BUILTIN_VAR_GETTER(GV_CaptionLives);
BUILTIN_VAR_SETTER(SV_CaptionLives);
BUILTIN_VAR_GETTER(GV_CaptionHealth);
BUILTIN_VAR_SETTER(SV_CaptionHealth);
BUILTIN_VAR_GETTER(GV_ErrorOccurred);
BUILTIN_VAR_SETTER(SV_ErrorOccurred);
BUILTIN_VAR_GETTER(GV_ErrorLast);
BUILTIN_VAR_SETTER(SV_ErrorLast);

// Input.
BUILTIN_VAR_GETTER(GV_MouseX);
BUILTIN_VAR_GETTER(GV_MouseY);
BUILTIN_VAR_GETTER(GV_MouseButton);
BUILTIN_VAR_SETTER(SV_MouseButton);
BUILTIN_VAR_GETTER(GV_MouseLastButton);
BUILTIN_VAR_SETTER(SV_MouseLastButton);
BUILTIN_VAR_GETTER(GV_KeyboardKey);
BUILTIN_VAR_SETTER(SV_KeyboardKey);
BUILTIN_VAR_GETTER(GV_KeyboardLastKey);
BUILTIN_VAR_SETTER(SV_KeyboardLastKey);
BUILTIN_VAR_GETTER(GV_KeyboardLastChar);
BUILTIN_VAR_SETTER(SV_KeyboardLastChar);
BUILTIN_VAR_GETTER(GV_KeyboardString);
BUILTIN_VAR_SETTER(SV_KeyboardString);
BUILTIN_VAR_GETTER(GV_CursorSprite);
BUILTIN_VAR_SETTER(SV_CursorSprite);

// Clocks, frames, the running event and the graphics.
BUILTIN_VAR_GETTER(GV_Fps);
// Takes the overlay's figure once it has counted a frame, otherwise the main loop's.
BUILTIN_VAR_GETTER(GV_FpsReal);
// The integer division drops the remainder: 12999 microseconds read as 12.
BUILTIN_VAR_GETTER(GV_CurrentTime);
// The C calendar counts years from 1900, so 1900 is added: 125 reads as 2025. Each calendar getter
// asks for the time afresh, so two reads can fall on either side of a change.
BUILTIN_VAR_GETTER(GV_CurrentYear);
// The C month starts at 0, so 1 is added: 11 reads as 12.
BUILTIN_VAR_GETTER(GV_CurrentMonth);
BUILTIN_VAR_GETTER(GV_CurrentDay);
// Passed on without an offset, so 0 is Sunday and 6 is Saturday.
BUILTIN_VAR_GETTER(GV_CurrentWeekday);
BUILTIN_VAR_GETTER(GV_CurrentHour);
BUILTIN_VAR_GETTER(GV_CurrentMinute);
BUILTIN_VAR_GETTER(GV_CurrentSecond);
// The running event's values come from the shared event state, which the timeline prepare step
// changes for a while and then restores.
BUILTIN_VAR_GETTER(GV_EventType);
BUILTIN_VAR_GETTER(GV_EventNumber);
BUILTIN_VAR_GETTER(GV_EventObject);
BUILTIN_VAR_GETTER(GV_EventAction);
// Reading this has a side effect: the application surface is noted as named before its id is
// given.
BUILTIN_VAR_GETTER(GV_ApplicationSurface);
// Answers a 64-bit integer, where the clock and event getters answer a real.
BUILTIN_VAR_GETTER(GV_FontTexturePageSize);
// The value is read as a 64-bit integer, as argument 0 of a list of one.
BUILTIN_VAR_SETTER(SV_FontTexturePageSize);

// The background and view rows of the current room in table order, index
// 0 .. 7 (any other index means 0).
struct RoomRecordRow {
    const char* name;
    BuiltinVarGetter getter;
    BuiltinVarSetter setter;
};
extern const RoomRecordRow g_BackgroundRows[];
// The row arrays are declared without a bound, so code that walks them needs the matching count.
extern const int g_BackgroundRowCount;
extern const RoomRecordRow g_ViewRows[];
extern const int g_ViewRowCount;
