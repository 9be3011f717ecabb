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
template <auto Fn, class Guard = binding::Always, class... Kinds>
constexpr ActionRow Bind(const char* name, int32_t argumentCount, uint8_t flag)
{
    using Sig = binding::Signature<decltype(Fn)>;
    if constexpr (sizeof...(Kinds) == 0 && Sig::kCount > 0) {
        return {name, binding::Deduced<Fn, Guard, typename Sig::Parameters>::kHandler, argumentCount, flag};
    } else {
        static_assert(sizeof...(Kinds) == Sig::kCount, "one kind for each parameter of the module function");
        return {name, binding::Handler<Fn, Guard, Kinds...>, argumentCount, flag};
    }
}

} // namespace action

// Hand-written handlers, one group per source.
#define ACTION_HANDLERS(X)                                                                               \
    X(A_Nothing) X(A_SetRelative) X(A_Move) X(A_SetMotion) X(A_SetHSpeed) X(A_SetVSpeed) X(A_SetGravity) \
    X(A_SetFriction) X(A_MovePoint) X(A_MoveTo) X(A_MoveStart) X(A_MoveRandom) X(A_Snap) X(A_Wrap)       \
    X(A_ReverseXDir) X(A_ReverseYDir) X(A_MoveContact) X(A_Bounce) X(A_Path) X(A_PathEnd)                \
    X(A_PathPosition) X(A_PathSpeed) X(A_LinearStep) X(A_PotentialStep) X(A_DrawVariable) X(A_DrawScore) \
    X(A_HighscoreShow) X(A_HighscoreClear) X(A_DrawLife) X(A_DrawLifeImages) X(A_DrawHealth)             \
    X(A_PartsystCreate) X(A_PartsystDestroy) X(A_PartsystClear) X(A_ParttypeCreateOld)                   \
    X(A_ParttypeCreate) X(A_ParttypeColour) X(A_ParttypeLife) X(A_ParttypeSpeed) X(A_ParttypeGravity)    \
    X(A_ParttypeSecondary) X(A_PartemitCreate) X(A_PartemitDestroy) X(A_PartemitBurst)                   \
    X(A_PartemitStream) X(A_DrawSprite) X(A_DrawBackground) X(A_DrawText) X(A_DrawTextTransformed)       \
    X(A_DrawRectangle) X(A_DrawGradientHor) X(A_DrawGradientVert) X(A_DrawEllipse)                       \
    X(A_DrawEllipseGradient) X(A_DrawLine) X(A_DrawArrow) X(A_Colour) X(A_Font) X(A_Snapshot)            \
    X(A_Effect)

#define ACTION_DECLARE(name) FUNCTION_BUILTIN(name);
ACTION_HANDLERS(ACTION_DECLARE)
#undef ACTION_DECLARE

// Resets the particle slots (called by registration).
void Action_ResetParticles();
