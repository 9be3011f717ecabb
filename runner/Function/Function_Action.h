// The legacy action builtins: the run-time form of drag-and-drop actions,
// each acting on the calling instance. Shared state and helpers of the
// action sources.
#pragma once
#include <cstdint>
#include <string>

#include "Function/Function_Builtin.h"
#include "Object/Action_Relative.h"

// The action text of an argument: its value as text with the older format's
// '#' line breaks applied.
std::string Action_Text(const RValue* value);
// v plus `current` while relative is set.
double Action_Rel(double v, double current);
// A question's answer: a real 1 or 0.
void Action_Answer(RValue* result, bool yes);

// The handlers of the actions that are more than a call (Bind_Action
// registers them at their places).
#define ACTION_HANDLERS(X)                                                                                  \
    X(A_SetSprite) X(A_KillObject) X(A_CreateObject) X(A_CreateObjectMotion) X(A_CreateObjectRandom)        \
    X(A_ChangeObject) X(A_KillPosition) X(A_SpriteSet) X(A_SpriteTransform) X(A_SpriteColour) X(A_Sound)    \
    X(A_EndSound) X(A_IfSound) X(A_AnotherRoom) X(A_CurrentRoom) X(A_PreviousRoom) X(A_NextRoom)            \
    X(A_IfPreviousRoom) X(A_IfNextRoom) X(A_SetAlarm) X(A_Sleep) X(A_SetTimeline) X(A_SetTimelinePosition)  \
    X(A_SetTimelineSpeed) X(A_TimelineSet) X(A_TimelineStart) X(A_TimelinePause) X(A_TimelineStop)          \
    X(A_Message) X(A_ShowInfo) X(A_ShowVideo) X(A_EndGame) X(A_RestartGame) X(A_SaveGame) X(A_LoadGame)     \
    X(A_ReplaceSprite) X(A_ReplaceSound) X(A_ReplaceBackground) X(A_IfEmpty) X(A_IfCollision) X(A_If)       \
    X(A_IfNumber) X(A_IfObject) X(A_IfQuestion) X(A_IfDice) X(A_IfMouse) X(A_IfAligned) X(A_ExecuteScript)  \
    X(A_Inherited) X(A_IfVariable) X(A_SetScore) X(A_IfScore) X(A_SetLife) X(A_IfLife) X(A_SetHealth)       \
    X(A_IfHealth) X(A_SetCaption) X(A_CdPlay) X(A_CdStop) X(A_CdPause) X(A_CdResume) X(A_CdPresent)         \
    X(A_CdPlaying) X(A_SetCursor) X(A_Webpage) X(A_Fullscreen)

#define ACTION_DECLARE(name) FUNCTION_BUILTIN(name);
ACTION_HANDLERS(ACTION_DECLARE)
#undef ACTION_DECLARE
