// Score, lives and health with the events they run, their display switches
// and captions, and the last error.
#include "Debug/ErrorState.h"
#include "Object/Event_Perform.h"
#include "Platform/SharedString.h"
#include "Run/Run_State.h"
#include "Variable/BuiltinVar_Global.h"
#include "Variable/BuiltinVar_Values.h"

namespace {

// The "other" events run when the last life or health is lost.
constexpr int32_t kEventOther = 7;
// These two numbers are meaningful together with kEventOther: SV_Lives and SV_Health pass the pair
// to Event_PerformAll.
constexpr int32_t kNoMoreLives = 6;
constexpr int32_t kNoMoreHealth = 9;

bool OutText(RValue* out, const char* text)
{
    RValue_Release(out);
    out->flags = 0;
    RValue_InitString(out, text);
    return true;
}

// A string value replaces the kept text; any other value leaves it.
void KeepText(void (*keep)(const char*), const RValue* value)
{
    if (RValue_Kind(value) != VALUE_STRING) return;
    const char* text = RValue_GetText(value);
    // A string value may carry no text. It is passed on as an empty string, so the keep functions
    // are not handed null.
    keep(text ? text : "");
}

bool OutSwitch(RValue* out, bool on)
{
    return BuiltinVar_OutReal(out, on ? 1 : 0);
}

} // namespace

BUILTIN_VAR_GETTER(GV_Score)
{
    (void)self, (void)arrayIndex;
    return BuiltinVar_OutReal(out, RunState_Get().score);
}

BUILTIN_VAR_SETTER(SV_Score)
{
    (void)self, (void)arrayIndex;
    // A plain store: unlike lives and health, a change of score runs no event here.
    RunState_SetScore(BuiltinVar_ToRounded(value));
    return true;
}

BUILTIN_VAR_GETTER(GV_Lives)
{
    (void)self, (void)arrayIndex;
    return BuiltinVar_OutReal(out, RunState_Get().lives);
}

// Losing the last life runs No More Lives at once, inside the assignment.
BUILTIN_VAR_SETTER(SV_Lives)
{
    (void)self, (void)arrayIndex;
    // The old count has to be read before the store, since the event depends on crossing from
    // above zero and not on the new count alone.
    const double before = RunState_Get().lives;
    RunState_SetLives(BuiltinVar_ToRounded(value));
    // Going from 3 to 0 or from 1 to -1 runs the event, while 0 to -1 does not, so it is not
    // repeated for lives already lost. The store is finished by then, so the event's code sees the
    // new count. If that code assigns lives again, its value stays, because nothing is written
    // after this call.
    if (before > 0 && RunState_Get().lives < 1) Event_PerformAll(kEventOther, kNoMoreLives);
    return true;
}

BUILTIN_VAR_GETTER(GV_Health)
{
    (void)self, (void)arrayIndex;
    return BuiltinVar_OutReal(out, RunState_Get().health);
}

BUILTIN_VAR_SETTER(SV_Health)
{
    (void)self, (void)arrayIndex;
    const double before = RunState_Get().health;
    // Health is not rounded, unlike lives. Going from 1 to 0.4 leaves health above zero and runs
    // nothing, while the same assignment to lives stores 0 and runs their event.
    RunState_SetHealth(BuiltinVar_Number(value));
    // The state is read back after the store, so the test judges what was kept. From 100 to -5
    // runs the event, and a further drop to -10 does not.
    if (before > 0 && RunState_Get().health <= 0) Event_PerformAll(kEventOther, kNoMoreHealth);
    return true;
}

BUILTIN_VAR_GETTER(GV_ShowScore)
{
    (void)self, (void)arrayIndex;
    return OutSwitch(out, RunState_Get().showScore);
}

BUILTIN_VAR_SETTER(SV_ShowScore)
{
    (void)self, (void)arrayIndex;
    // The switch needs a rounded number of at least 1, so a negative number hides the score. Lives
    // and health below do the same.
    RunState_ShowScore(BuiltinVar_ToSwitch(value) != 0);
    return true;
}

BUILTIN_VAR_GETTER(GV_ShowLives)
{
    (void)self, (void)arrayIndex;
    return OutSwitch(out, RunState_Get().showLives);
}

BUILTIN_VAR_SETTER(SV_ShowLives)
{
    (void)self, (void)arrayIndex;
    RunState_ShowLives(BuiltinVar_ToSwitch(value) != 0);
    return true;
}

BUILTIN_VAR_GETTER(GV_ShowHealth)
{
    (void)self, (void)arrayIndex;
    return OutSwitch(out, RunState_Get().showHealth);
}

BUILTIN_VAR_SETTER(SV_ShowHealth)
{
    (void)self, (void)arrayIndex;
    RunState_ShowHealth(BuiltinVar_ToSwitch(value) != 0);
    return true;
}

BUILTIN_VAR_GETTER(GV_CaptionScore)
{
    (void)self, (void)arrayIndex;
    return OutText(out, RunState_Get().captionScore.c_str());
}

BUILTIN_VAR_SETTER(SV_CaptionScore)
{
    (void)self, (void)arrayIndex;
    // The setter is passed as a function, so the three captions share KeepText's rule. A number
    // leaves the old caption in place and the assignment still succeeds.
    KeepText(RunState_SetScoreCaption, value);
    return true;
}

BUILTIN_VAR_GETTER(GV_CaptionLives)
{
    (void)self, (void)arrayIndex;
    return OutText(out, RunState_Get().captionLives.c_str());
}

BUILTIN_VAR_SETTER(SV_CaptionLives)
{
    (void)self, (void)arrayIndex;
    KeepText(RunState_SetLivesCaption, value);
    return true;
}

BUILTIN_VAR_GETTER(GV_CaptionHealth)
{
    (void)self, (void)arrayIndex;
    return OutText(out, RunState_Get().captionHealth.c_str());
}

BUILTIN_VAR_SETTER(SV_CaptionHealth)
{
    (void)self, (void)arrayIndex;
    KeepText(RunState_SetHealthCaption, value);
    return true;
}

BUILTIN_VAR_GETTER(GV_ErrorOccurred)
{
    (void)self, (void)arrayIndex;
    return OutSwitch(out, Error_GetState().occurred);
}

BUILTIN_VAR_SETTER(SV_ErrorOccurred)
{
    (void)self, (void)arrayIndex;
    // Compared without rounding: 0.5 sets the state, while 0.49 and negative numbers clear it.
    Error_SetOccurred(BuiltinVar_Number(value) >= 0.5);
    return true;
}

BUILTIN_VAR_GETTER(GV_ErrorLast)
{
    (void)self, (void)arrayIndex;
    // Hands over the record that the error state keeps, where OutText would set up a string from
    // characters.
    RValue_SetStringRecord(out, Error_GetLastTextRecord());
    return true;
}

BUILTIN_VAR_SETTER(SV_ErrorLast)
{
    (void)self, (void)arrayIndex;
    // Other kinds are accepted and ignored, so assigning a number neither fails nor clears the
    // last text.
    if (RValue_Kind(value) != VALUE_STRING) return true;
    const char* text = RValue_GetText(value);
    Error_SetLastText(text ? text : "");
    return true;
}
