// Room, game, timing and timeline actions, the questions about the game
// state, scripts and inherited events.
#include <cmath>
#include <string>

#include "Code/ArgReaders.h"
#include "Code/MathEpsilon.h"
#include "Code/Value_Compare.h"
#include "Debug/ErrorState.h"
#include "Debug/Error_Report.h"
#include "Function/Function_Action.h"
#include "Graphics/Graphics_Device.h"
#include "Graphics/Window.h"
#include "IO/InputQuery.h"
#include "IO/Input_State.h"
#include "Object/Event_Perform.h"
#include "Object/Instance.h"
#include "Option/Run_State.h"
#include "Platform/Timer.h"
#include "Room/Room_Draw.h"
#include "Room/Room_Table.h"
#include "Run/GameSave.h"
#include "Run/Run_Placement.h"
#include "Run/Run_Query.h"
#include "Run/Run_Room.h"
#include "Run/Run_RoomRequests.h"
#include "Script/Script_Table.h"
#include "Support/Random.h"

namespace {

// Reads argument i as a double, lets Action_Rel combine it with the current value, and only then
// narrows to float, the type of the instance fields it is used for.
float Rel(RValue* args, int i, float current)
{
    return float(Action_Rel(Arg_GetReal(args, i), current));
}

// The three-way comparison of the score, life and health questions.
bool CompareCurrent(double current, double value, int32_t operation)
{
    // Operation 1 asks for less and 2 for greater; every other number falls through to equality.
    // With a current value of 3 and a value of 5, operation 1 answers true, while 2 and 0 answer
    // false.
    if (operation == 1) return current < value;
    if (operation == 2) return current > value;
    return current == value;
}

} // namespace

FUNCTION_BUILTIN(A_AnotherRoom)
{
    Run_GotoRoom(Arg_GetInt32(args, 0));
}

FUNCTION_BUILTIN(A_CurrentRoom)
{
    Run_RestartRoom();
}

FUNCTION_BUILTIN(A_PreviousRoom)
{
    Run_GotoPreviousRoom();
}

FUNCTION_BUILTIN(A_NextRoom)
{
    Run_GotoNextRoom();
}

// The answer is yes unless the current room is the first one, so a game can ask this before
// A_PreviousRoom.
FUNCTION_BUILTIN(A_IfPreviousRoom)
{
    Action_Answer(result, Run_RoomIndex != Room_First());
}

FUNCTION_BUILTIN(A_IfNextRoom)
{
    Action_Answer(result, Run_RoomIndex != Room_Last());
}

FUNCTION_BUILTIN(A_EndGame)
{
    Game_RequestEnd();
}

FUNCTION_BUILTIN(A_RestartGame)
{
    Game_RequestRestart();
}

// The temporary text lives until the call has returned, which keeps the c_str() pointer valid for
// its whole duration.
FUNCTION_BUILTIN(A_SaveGame)
{
    GameSave_ToFile(Action_Text(&args[0]).c_str());
}

FUNCTION_BUILTIN(A_LoadGame)
{
    GameSave_QueueLoadFile(Action_Text(&args[0]).c_str());
}

// The steps are argument 0 and the alarm index is argument 1, the reverse of the order SetAlarm
// takes.
FUNCTION_BUILTIN(A_SetAlarm)
{
    if (!self) return;
    const int32_t index = Arg_GetInt32(args, 1);
    int32_t steps = Arg_GetInt32(args, 0);
    // A relative change adds to the alarm only when it holds 0 or more. An alarm at 10 given 30
    // becomes 40, but one at -1 becomes 30, not 29.
    if (actionRelative && self->GetAlarm(index) >= 0) steps += self->GetAlarm(index);
    self->SetAlarm(index, steps);
}

FUNCTION_BUILTIN(A_Sleep)
{
    // With argument 1 set, the room is drawn and the frame shown before the wait, so the screen is
    // up to date during the pause. A new frame is begun at once for the drawing that follows.
    if (Arg_GetBool(args, 1)) {
        Room_Draw();
        Screen_EndFrame(true);
        Screen_BeginFrame();
    }
    // Argument 0 is scaled by 1000 and rounded, so 2.5 becomes 2500. A negative time waits for 0.
    const double us = std::nearbyint(Arg_GetReal(args, 0) * 1000.0);
    Timer_Wait(int64_t(us < 0 ? 0 : us));
}

// Sets index and position outright, whatever the relative flag says, and leaves speed and looping
// as they were.
FUNCTION_BUILTIN(A_SetTimeline)
{
    if (!self) return;
    self->m_timelineIndex = Arg_GetInt32(args, 0);
    self->m_timelinePosition = Arg_GetFloat(args, 1);
    self->m_timelineRunning = 1;
}

FUNCTION_BUILTIN(A_SetTimelinePosition)
{
    if (self) self->m_timelinePosition = Rel(args, 0, self->m_timelinePosition);
}

FUNCTION_BUILTIN(A_SetTimelineSpeed)
{
    if (self) self->m_timelineSpeed = Rel(args, 0, self->m_timelineSpeed);
}

FUNCTION_BUILTIN(A_TimelineSet)
{
    if (!self) return;
    self->m_timelineIndex = Arg_GetInt32(args, 0);
    self->m_timelinePosition = Arg_GetFloat(args, 1);
    // The running argument is inverted: 0 starts the timeline and any other number leaves it
    // paused. Looping is set only by exactly 1.
    self->m_timelineRunning = Arg_GetInt32(args, 2) == 0;
    self->m_timelineLoop = Arg_GetInt32(args, 3) == 1;
}

FUNCTION_BUILTIN(A_TimelineStart)
{
    if (self) self->m_timelineRunning = 1;
}

// The position is kept, so A_TimelineStart goes on from the same place; A_TimelineStop also
// returns it to 0.
FUNCTION_BUILTIN(A_TimelinePause)
{
    if (self) self->m_timelineRunning = 0;
}

FUNCTION_BUILTIN(A_TimelineStop)
{
    if (!self) return;
    self->m_timelinePosition = 0;
    self->m_timelineRunning = 0;
}

FUNCTION_BUILTIN(A_Message)
{
    InputQuery_Message(Window_GetCaption(), Action_Text(&args[0]));
    // Clears the input state after the message box, so that keys or buttons from before it do not
    // carry over into the game.
    IO_ResetState();
}

FUNCTION_BUILTIN(A_ShowInfo)
{
    IO_ResetState();
}

FUNCTION_BUILTIN(A_IfQuestion)
{
    const bool yes = InputQuery_Question(Window_GetCaption(), Action_Text(&args[0]));
    // The reply is already held in `yes`, so resetting the input here cannot change the answer.
    IO_ResetState();
    Action_Answer(result, yes);
}

// Returns the argument's own value, not a yes or no. The old content of the result is released
// before the copy replaces it.
FUNCTION_BUILTIN(A_If)
{
    RValue_Release(result);
    RValue_Copy(result, &args[0]);
}

FUNCTION_BUILTIN(A_IfEmpty)
{
    if (!self) return Action_Answer(result, false);
    const float x = Rel(args, 0, self->m_x), y = Rel(args, 1, self->m_y);
    // Argument 2 chooses the test: Place_Empty when set, Place_Free otherwise.
    Action_Answer(result, Arg_GetBool(args, 2) ? Place_Empty(self, x, y) : Place_Free(self, x, y));
}

// Negates the test of A_IfEmpty, but only with an instance; without one both actions answer no.
FUNCTION_BUILTIN(A_IfCollision)
{
    if (!self) return Action_Answer(result, false);
    const float x = Rel(args, 0, self->m_x), y = Rel(args, 1, self->m_y);
    Action_Answer(result, !(Arg_GetBool(args, 2) ? Place_Empty(self, x, y) : Place_Free(self, x, y)));
}

FUNCTION_BUILTIN(A_IfObject)
{
    if (!self) return Action_Answer(result, false);
    const float x = Rel(args, 1, self->m_x), y = Rel(args, 2, self->m_y);
    Action_Answer(result, Query_InstancePlace(self, x, y, Arg_GetInt32(args, 0)) != nullptr);
}

FUNCTION_BUILTIN(A_IfNumber)
{
    const int32_t n = Query_InstanceNumber(Arg_GetInt32(args, 0));
    Action_Answer(result, CompareCurrent(n, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2)));
}

FUNCTION_BUILTIN(A_IfDice)
{
    const double sides = Arg_GetReal(args, 0);
    // One side or fewer always succeeds, which also keeps zero and negative sizes away from
    // Random_Int.
    if (sides <= 1) return Action_Answer(result, true);
    // The chance is one in `sides`, worked in thousandths so that fractions count. Six sides draw
    // from 6000 values, of which the 1001 from 0 to 1000 succeed, very nearly one in six.
    Action_Answer(result, Random_Int(int32_t(std::nearbyint(sides * 1000.0))) < 1001);
}

FUNCTION_BUILTIN(A_IfMouse)
{
    const int32_t button = Arg_GetInt32(args, 0);
    // Buttons 1 to 3 are asked for directly. Any other number asks the opposite question below:
    // yes only when none of the three is held.
    if (button >= 1 && button <= 3) return Action_Answer(result, IO_MouseButtonHeld(button, 0) != 0);
    bool any = false;
    for (int32_t b = 1; b <= 3; ++b) any = any || IO_MouseButtonHeld(b, 0);
    Action_Answer(result, !any);
}

FUNCTION_BUILTIN(A_IfAligned)
{
    Action_Answer(result, self && Place_Snapped(self, Arg_GetReal(args, 0), Arg_GetReal(args, 1)));
}

FUNCTION_BUILTIN(A_IfVariable)
{
    const int c = Value_Compare(&args[0], &args[1], g_MathEpsilon);
    bool yes = false;
    switch (Arg_GetInt32(args, 2)) {
    case 1: yes = c < 0; break;
    case 2: yes = c > 0; break;
    // The comparison result is an int, so `c < 1` means less or equal. Operations outside 1 to 4
    // test equality.
    case 3: yes = c < 1; break;
    case 4: yes = c >= 0; break;
    default: yes = c == 0; break;
    }
    Action_Answer(result, yes);
}

FUNCTION_BUILTIN(A_ExecuteScript)
{
    RValue arguments[5];
    for (int i = 0; i < 5; ++i) {
        RValue_SetUndefined(&arguments[i]);
        // Argument 0 is the script index, so script argument i comes from args[i + 1].
        RValue_Copy(&arguments[i], &args[i + 1]);
    }
    RValue answer;
    RValue_SetUndefined(&answer);
    Script_RunByIndex(Arg_GetInt32(args, 0), self, other, 5, &answer, arguments);
    // The script's return value is dropped here and `result` is left alone.
    RValue_Release(&answer);
    if (Error_GetState().runError) {
        const std::string last = Error_GetLastText();
        Error_ReportRuntime(last.c_str(), false);
    }
}

FUNCTION_BUILTIN(A_Inherited)
{
    Event_PerformInherited(self, other);
}

// Score, lives, health and caption.
FUNCTION_BUILTIN(A_SetScore)
{
    // The score is rounded to a whole number after the relative change, so a fractional step is
    // added before rounding.
    RunState_SetScore(std::nearbyint(Action_Rel(Arg_GetReal(args, 0), g_RunState.score)));
}

FUNCTION_BUILTIN(A_IfScore)
{
    Action_Answer(result, CompareCurrent(g_RunState.score, Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)));
}

FUNCTION_BUILTIN(A_SetLife)
{
    const double before = g_RunState.lives;
    RunState_SetLives(std::nearbyint(Action_Rel(Arg_GetReal(args, 0), before)));
    // The event runs only when lives cross from above zero to zero or below. Going from 1 to 0
    // triggers it; going from 0 to -1 does not. The stored value is read again because the setter
    // has just changed it.
    if (before > 0 && g_RunState.lives <= 0) Event_PerformAll(7, 6);
}

FUNCTION_BUILTIN(A_IfLife)
{
    Action_Answer(result, CompareCurrent(g_RunState.lives, Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)));
}

// Works like A_SetLife but without rounding, so health can hold fractions; A_IfHealth likewise
// compares with a real number.
FUNCTION_BUILTIN(A_SetHealth)
{
    const double before = g_RunState.health;
    RunState_SetHealth(Action_Rel(Arg_GetReal(args, 0), before));
    if (before > 0 && g_RunState.health <= 0) Event_PerformAll(7, 9);
}

FUNCTION_BUILTIN(A_IfHealth)
{
    Action_Answer(result, CompareCurrent(g_RunState.health, Arg_GetReal(args, 0), Arg_GetInt32(args, 1)));
}

FUNCTION_BUILTIN(A_SetCaption)
{
    // Arguments come in pairs, a show flag followed by its caption, for score, lives and health in
    // that order.
    RunState_SetCaptionManaged();
    RunState_ShowScore(Arg_GetBool(args, 0));
    RunState_SetScoreCaption(Action_Text(&args[1]).c_str());
    RunState_ShowLives(Arg_GetBool(args, 2));
    RunState_SetLivesCaption(Action_Text(&args[3]).c_str());
    RunState_ShowHealth(Arg_GetBool(args, 4));
    RunState_SetHealthCaption(Action_Text(&args[5]).c_str());
}
