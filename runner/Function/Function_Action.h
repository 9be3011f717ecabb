// The legacy action builtins: the run-time form of drag-and-drop actions,
// each acting on the calling instance. Shared state and helpers of the
// action sources.
#pragma once
#include <cstdint>
#include <string>

#include "Function/Bind.h"
#include "Function/Function_Builtin.h"
#include "Object/Action_Relative.h"

// The action text of an argument: its value as text with the older format's
// '#' line breaks applied.
std::string Action_Text(const RValue* value);
// v plus `current` while relative is set.
double Action_Rel(double v, double current);
// A question's answer: a real 1 or 0.
void Action_Answer(RValue* result, bool yes);

// One row of the action table: a builtin's name, handler, argument count
// and flag.
struct ActionRow {
    const char* name;
    BuiltinHandler handler;
    int32_t argc;
    uint8_t flag;
};

namespace action {

// The row of a declaration, as Bind (Function/Bind.h) would register it,
// for the action table to register at its place.
template <auto Fn, class Guard = bind::Always, class... Kinds>
constexpr ActionRow Bind(const char* name, int32_t argumentCount, uint8_t flag)
{
    using Sig = bind::Signature<decltype(Fn)>;
    if constexpr (sizeof...(Kinds) == 0 && Sig::kCount > 0) {
        return {name, bind::Deduced<Fn, Guard, typename Sig::Parameters>::kHandler, argumentCount, flag};
    } else {
        static_assert(sizeof...(Kinds) == Sig::kCount, "one kind for each parameter of the module function");
        return {name, bind::Handler<Fn, Guard, Kinds...>, argumentCount, flag};
    }
}

} // namespace action

// Hand-written handlers, one group per source.
#define ACTION_HANDLERS(X)                                                                                  \
    X(A_Nothing) X(A_SetSprite) X(A_KillObject) X(A_CreateObject) X(A_CreateObjectMotion)                   \
    X(A_CreateObjectRandom) X(A_ChangeObject) X(A_KillPosition) X(A_SpriteSet) X(A_SpriteTransform)         \
    X(A_SpriteColour) X(A_Sound) X(A_EndSound) X(A_IfSound) X(A_AnotherRoom) X(A_CurrentRoom)               \
    X(A_PreviousRoom) X(A_NextRoom) X(A_IfPreviousRoom) X(A_IfNextRoom) X(A_SetAlarm) X(A_Sleep)            \
    X(A_SetTimeline) X(A_SetTimelinePosition) X(A_SetTimelineSpeed) X(A_TimelineSet) X(A_TimelineStart)     \
    X(A_TimelinePause) X(A_TimelineStop) X(A_Message) X(A_ShowInfo) X(A_ShowVideo) X(A_EndGame)             \
    X(A_RestartGame) X(A_SaveGame) X(A_LoadGame) X(A_ReplaceSprite) X(A_ReplaceSound)                       \
    X(A_ReplaceBackground) X(A_IfEmpty) X(A_IfCollision) X(A_If) X(A_IfNumber) X(A_IfObject)                \
    X(A_IfQuestion) X(A_IfDice) X(A_IfMouse) X(A_IfAligned) X(A_ExecuteScript) X(A_Inherited)               \
    X(A_IfVariable) X(A_SetScore) X(A_IfScore) X(A_SetLife) X(A_IfLife) X(A_SetHealth) X(A_IfHealth)        \
    X(A_SetCaption) X(A_CdPlay) X(A_CdStop) X(A_CdPause) X(A_CdResume) X(A_CdPresent) X(A_CdPlaying)        \
    X(A_SetCursor) X(A_Webpage) X(A_Fullscreen)

#define ACTION_DECLARE(name) FUNCTION_BUILTIN(name);
ACTION_HANDLERS(ACTION_DECLARE)
#undef ACTION_DECLARE
