/*
 * Carries out the drag-and-drop actions on instances, run state, sound, resources and the window.
 * Coordinates and amounts that may be relative are resolved through Action_Relative against the
 * current value before use. Questions return a bool and share a few comparison and placement
 * helpers, and most of the other work is passed on to the owning modules. Most actions that take
 * the calling instance use it unchecked, while creating objects and destroying at a position fall
 * back to origin 0 without one.
 */
#include "Run/Run_Actions.h"

#include <cmath>
#include <cstdio>

#include "Background/Background_Table.h"
#include "Background/CBackdrop.h"
#include "Code/MathEpsilon.h"
#include "Code/Value_Compare.h"
#include "Debug/Error_Report.h"
#include "Graphics/Graphics_Device.h"
#include "Graphics/Window.h"
#include "Graphics/Window_Frame.h"
#include "IO/File_Folders.h"
#include "IO/InputQuery.h"
#include "IO/Input_State.h"
#include "IO/Process.h"
#include "Object/Action_Relative.h"
#include "Object/Event_Perform.h"
#include "Object/Instance.h"
#include "Object/Object_Table.h"
#include "Option/Run_State.h"
#include "Option/Switches.h"
#include "Platform/Timer.h"
#include "Room/Room_Draw.h"
#include "Room/Room_Table.h"
#include "Run/GameSave.h"
#include "Run/Run_Command.h"
#include "Run/Run_Placement.h"
#include "Run/Run_Query.h"
#include "Run/Run_Room.h"
#include "Sound/Audio_System.h"
#include "Sound/LegacySound.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Add.h"
#include "Sprite/Sprite_Table.h"
#include "Support/Random.h"

namespace {

// The flags the video and cursor actions record.
bool actionVideoFullScreen = false;
bool actionCursorShown = true;

// The three-way comparison of the instance count, score, life and health
// questions.
bool CompareCurrent(double current, double value, int32_t operation)
{
    // Only operations 1 and 2 are told apart; any other code tests for exact equality.
    if (operation == 1) return current < value;
    if (operation == 2) return current > value;
    return current == value;
}

bool PlaceTaken(CInstance* self, double x, double y, bool onlySolid)
{
    const float px = float(Action_Relative(x, self->m_x)), py = float(Action_Relative(y, self->m_y));
    // Returns the opposite of the placement query, so the empty and collision questions always
    // give opposite answers for the same arguments.
    return !(onlySolid ? Place_Empty(self, px, py) : Place_Free(self, px, py));
}

// Creates the instance with the speed and direction set before its events
// when `motion` is given.
void CreateObject(CInstance* self, int32_t object, double x, double y, const float* motion)
{
    // A missing object is reported and nothing is created, so the creation call below gets only
    // existing indices.
    if (!Object_Exists(object)) {
        char message[256];
        std::snprintf(message, sizeof message, "Creating instance for non-existing object: %d", object);
        Error_ReportRuntime(message, false);
        return;
    }
    // Without a calling instance, relative coordinates are measured from 0.
    const float cx = float(Action_Relative(x, self ? self->m_x : 0));
    const float cy = float(Action_Relative(y, self ? self->m_y : 0));
    Instance_CreateWithMotion(cx, cy, object, motion);
}

} // namespace

bool RunAction_HasPreviousRoom()
{
    return Run_CurrentRoomIndex() != Room_First();
}

bool RunAction_HasNextRoom()
{
    return Run_CurrentRoomIndex() != Room_Last();
}

void RunAction_SaveGame(const std::string& file)
{
    GameSave_ToFile(file.c_str());
}

void RunAction_LoadGame(const std::string& file)
{
    // The load is only queued and waits for the end of the step, so the rest of the current step
    // still runs on the old state.
    GameSave_QueueLoadFile(file.c_str());
}

void RunAction_Sleep(bool redraw, double milliseconds)
{
    if (redraw) {
        // The frame is drawn and ended before the wait so that the picture is on screen during it.
        // A new frame is then begun for the drawing that follows.
        Room_Draw();
        Screen_EndFrame(true);
        Screen_BeginFrame();
    }
    // The wait is in microseconds: 1.5 ms becomes 1500. A negative time becomes 0.
    const double us = std::nearbyint(milliseconds * 1000.0);
    Timer_Wait(int64_t(us < 0 ? 0 : us));
}

void RunAction_SetAlarm(CInstance* self, int32_t index, int32_t steps)
{
    // A relative amount is added only to an alarm that is not negative. Adding 10 to an alarm at 5
    // gives 15, while one at -1 is set to 10 and not 9.
    if (Action_IsRelative() && self->GetAlarm(index) >= 0) steps += self->GetAlarm(index);
    self->SetAlarm(index, steps);
}

void RunAction_SetTimeline(CInstance* self, int32_t timeline, float position)
{
    self->m_timelineIndex = timeline;
    self->m_timelinePosition = position;
    self->m_timelineRunning = 1;
}

void RunAction_SetTimelinePosition(CInstance* self, double position)
{
    // The position may be relative here, unlike in the two actions that also choose the timeline.
    self->m_timelinePosition = float(Action_Relative(position, self->m_timelinePosition));
}

void RunAction_SetTimelineSpeed(CInstance* self, double speed)
{
    self->m_timelineSpeed = float(Action_Relative(speed, self->m_timelineSpeed));
}

void RunAction_TimelineSet(CInstance* self, int32_t timeline, float position, int32_t startOption,
                           int32_t loopOption)
{
    self->m_timelineIndex = timeline;
    self->m_timelinePosition = position;
    // The two options are coded differently: start option 0 means run, while loop option 1 means
    // loop.
    self->m_timelineRunning = startOption == 0;
    self->m_timelineLoop = loopOption == 1;
}

void RunAction_TimelineStart(CInstance* self)
{
    self->m_timelineRunning = 1;
}

void RunAction_TimelinePause(CInstance* self)
{
    self->m_timelineRunning = 0;
}

void RunAction_TimelineStop(CInstance* self)
{
    // Stopping also rewinds to 0, whereas pausing keeps the position so that a later start goes on
    // from there.
    self->m_timelinePosition = 0;
    self->m_timelineRunning = 0;
}

void RunAction_Message(const std::string& text)
{
    InputQuery_Message(Window_GetCaption(), text);
    // Input is reset once the box has closed, so state from before it opened does not carry over
    // into the game.
    IO_ResetState();
}

void RunAction_ShowInfo()
{
    IO_ResetState();
}

bool RunAction_Question(const std::string& text)
{
    // The answer is kept in a local because the input reset has to come between the box and the
    // return.
    const bool yes = InputQuery_Question(Window_GetCaption(), text);
    IO_ResetState();
    return yes;
}

void RunAction_ShowVideo(bool fullScreen)
{
    actionVideoFullScreen = fullScreen;
    IO_ResetState();
}

bool RunAction_IfEmpty(CInstance* self, double x, double y, bool onlySolid)
{
    return !PlaceTaken(self, x, y, onlySolid);
}

bool RunAction_IfCollision(CInstance* self, double x, double y, bool onlySolid)
{
    return PlaceTaken(self, x, y, onlySolid);
}

bool RunAction_IfObject(CInstance* self, double x, double y, int32_t object)
{
    const float px = float(Action_Relative(x, self->m_x)), py = float(Action_Relative(y, self->m_y));
    return Query_InstancePlace(self, px, py, object) != nullptr;
}

bool RunAction_IfNumber(int32_t object, int32_t number, int32_t operation)
{
    return CompareCurrent(Query_InstanceNumber(object), number, operation);
}

bool RunAction_IfDice(double sides)
{
    // One side or fewer always succeeds, which also keeps zero and negative ranges away from
    // Random_Int.
    if (sides <= 1) return true;
    // Working in thousandths allows fractional sides. With 2 sides the draw is from 0 to 1999 and
    // 1001 of those values succeed, just over one half.
    return Random_Int(int32_t(std::nearbyint(sides * 1000.0))) < 1001;
}

bool RunAction_IfMouse(int32_t button)
{
    // Codes 1 to 3 ask whether that button is held. Any other code asks the reverse, and is true
    // only when none of the three is held.
    if (button >= 1 && button <= 3) return IO_MouseButtonHeld(button, 0) != 0;
    bool any = false;
    for (int32_t b = 1; b <= 3; ++b) any = any || IO_MouseButtonHeld(b, 0);
    return !any;
}

bool RunAction_IfAligned(CInstance* self, double hsnap, double vsnap)
{
    return Place_Snapped(self, hsnap, vsnap);
}

bool RunAction_IfVariable(const RValue* value, const RValue* against, int32_t operation)
{
    // The comparison is reduced to a sign, which the operation then reads. Comparing 3 with 5
    // gives a negative result, so operations 1 and 3 succeed; unknown operations test for
    // equality.
    const int c = Value_Compare(value, against, Math_GetEpsilon());
    switch (operation) {
    case 1: return c < 0;
    case 2: return c > 0;
    case 3: return c < 1;
    case 4: return c >= 0;
    default: return c == 0;
    }
}

void RunAction_SetScore(double score)
{
    // The rounding comes after the relative step, so the sum is rounded and not the amount: 10
    // plus 2.6 is stored as 13.
    RunState_SetScore(std::nearbyint(Action_Relative(score, RunState_Get().score)));
}

bool RunAction_IfScore(int32_t value, int32_t operation)
{
    return CompareCurrent(RunState_Get().score, value, operation);
}

void RunAction_SetLife(double lives)
{
    // The old value must be read before the set, for both the relative sum and the crossing test
    // below.
    const double before = RunState_Get().lives;
    RunState_SetLives(std::nearbyint(Action_Relative(lives, before)));
    // The event fires only when lives cross from above 0 to 0 or less. Going from 1 to 0 fires it;
    // going from 0 to -1 does not.
    if (before > 0 && RunState_Get().lives <= 0) Event_PerformAll(7, 6);
}

bool RunAction_IfLife(int32_t value, int32_t operation)
{
    return CompareCurrent(RunState_Get().lives, value, operation);
}

void RunAction_SetHealth(double health)
{
    const double before = RunState_Get().health;
    // Health is not rounded, unlike score and lives, so 0.5 stays above 0 and does not yet fire
    // the event below.
    RunState_SetHealth(Action_Relative(health, before));
    if (before > 0 && RunState_Get().health <= 0) Event_PerformAll(7, 9);
}

bool RunAction_IfHealth(double value, int32_t operation)
{
    return CompareCurrent(RunState_Get().health, value, operation);
}

void RunAction_SetCaption(bool showScore, const std::string& scoreCaption, bool showLives,
                          const std::string& livesCaption, bool showHealth, const std::string& healthCaption)
{
    RunState_SetCaptionManaged();
    RunState_ShowScore(showScore);
    RunState_SetScoreCaption(scoreCaption.c_str());
    RunState_ShowLives(showLives);
    RunState_SetLivesCaption(livesCaption.c_str());
    RunState_ShowHealth(showHealth);
    RunState_SetHealthCaption(healthCaption.c_str());
}

void RunAction_PlaySound(int32_t sound, bool loop)
{
    // The newer audio system takes the sound index itself. The legacy path needs the sound's
    // record for its file name and hardware id, so a missing record is reported there.
    if (Audio_InUse()) {
        Audio_PlaySimpleSound(sound, 1.0f, loop ? 1 : 0);
        return;
    }
    CLegacySound* legacy = SoundList_Get(sound);
    if (!legacy) return Error_ReportRuntime("Trying to play non-existing sound.", false);
    LegacySound_Play(legacy->fileName.c_str(), legacy->GetHardwareId(), loop);
}

void RunAction_StopSound(int32_t sound)
{
    if (Audio_InUse()) return Audio_StopSound(sound);
    CLegacySound* legacy = SoundList_Get(sound);
    if (!legacy) return Error_ReportRuntime("Trying to stop non-existing sound.", false);
    LegacySound_Stop(legacy->fileName.c_str(), legacy->GetHardwareId());
}

bool RunAction_IfSound(int32_t sound)
{
    // With audio switched off nothing counts as playing, and neither sound system is asked.
    if (Switches_Get().noAudio) return false;
    if (Audio_InUse()) return Audio_IsPlaying(sound);
    CLegacySound* legacy = SoundList_Get(sound);
    // A missing sound simply answers false here, while playing or stopping one reports an error.
    return legacy && LegacySound_IsPlaying(legacy->fileName.c_str(), legacy->GetHardwareId());
}

void RunAction_ReplaceSprite(int32_t sprite, const std::string& file, int32_t frames)
{
    const CSprite* s = Sprite_Get(sprite);
    if (!s) return;
    // The current flags and origin are passed back in, so only the image and frame count come from
    // the action. A sprite that does not exist is ignored without a message.
    Sprite_Replace(sprite, file.c_str(), frames, s->m_precise, s->m_transparent, s->m_smooth, s->m_preload,
                   s->m_xOrigin, s->m_yOrigin);
}

void RunAction_ReplaceSound(int32_t sound, const std::string& file)
{
    const CLegacySound* s = SoundList_Get(sound);
    // The kind and preload setting are taken from the old sound; a missing sound is skipped
    // silently.
    if (s) SoundList_Replace(sound, file.c_str(), s->kind, s->preload);
}

void RunAction_ReplaceBackground(int32_t background, const std::string& file)
{
    CBackdrop* b = Background_Get(background);
    if (b) Background_Replace(background, file.c_str(), b->IsTransparent(), b->IsSmooth(), b->IsPreload());
}

void RunAction_SetCursor(int32_t sprite, double shown)
{
    RunState_SetCursorSprite(sprite);
    actionCursorShown = shown > 0;
    // Cursor 0 is used when the cursor is shown and -1 when it is hidden. The sprite cursor set
    // above is independent of this.
    Window_SetCursor(actionCursorShown ? 0 : -1);
}

void RunAction_Webpage(const std::string& address)
{
    const std::string folder = File_GetCurrentDirectory();
    if (!IO_ShellOpen(address.c_str(), nullptr, folder.c_str()))
        Error_ReportRuntime("Failed to open the webpage.", false);
}

void RunAction_Fullscreen(int32_t mode)
{
    // Mode 1 selects a window and mode 2 full screen; any other mode flips the current state.
    if (mode == 1) Window_SetFullscreen(false);
    else if (mode == 2) Window_SetFullscreen(true);
    else Window_SetFullscreen(!Window_GetFullscreen());
}

void RunAction_CreateObject(CInstance* self, int32_t object, double x, double y)
{
    CreateObject(self, object, x, y, nullptr);
}

void RunAction_CreateObjectMotion(CInstance* self, float speed, float direction, int32_t object, double x,
                                  double y)
{
    // The order is speed, then direction. The array lives only for this call, which is long enough
    // for the creation below.
    const float motion[2] = {speed, direction};
    CreateObject(self, object, x, y, motion);
}

int32_t RunAction_PickObject(const int32_t (&objects)[4])
{
    bool any = false;
    for (int32_t object : objects) any = any || Object_Exists(object);
    // This check is needed because the loop below never ends when none of the four objects exists.
    if (!any) return -1;
    int32_t pick = 0;
    // Draws an entry from 0 to 3 again until its object exists, which gives each usable entry the
    // same chance. An object listed twice is therefore twice as likely as one listed once.
    do pick = int32_t(Random_Int(4));
    while (!Object_Exists(objects[pick]));
    return objects[pick];
}

void RunAction_KillObject(CInstance* self)
{
    Instance_Destroy(self);
}

void RunAction_ChangeObject(CInstance* self, int32_t object, bool perform)
{
    Instance_ChangeObject(self, object, perform);
}

void RunAction_KillPosition(CInstance* self, double x, double y)
{
    Query_PositionDestroy(float(Action_Relative(x, self ? self->m_x : 0)), float(Action_Relative(y, self ? self->m_y : 0)));
}

void RunAction_SetSprite(CInstance* self, int32_t sprite, float scale)
{
    Instance_SetSprite(self, sprite);
    // A scale of 0 or less leaves the instance's own scale alone.
    if (scale > 0) {
        self->SetImageXScale(scale);
        self->SetImageYScale(scale);
    }
}

void RunAction_SpriteSet(CInstance* self, int32_t sprite, float subimage, float speed)
{
    Instance_SetSprite(self, sprite);
    // A negative subimage keeps the current frame, so an animation can go on across the sprite
    // change; the speed is set in any case.
    if (subimage >= 0) self->m_imageIndex = subimage;
    self->m_imageSpeed = speed;
}

void RunAction_SpriteTransform(CInstance* self, float xscale, float yscale, float angle, int32_t mirror)
{
    self->SetImageXScale(xscale);
    self->SetImageYScale(yscale);
    self->SetImageAngle(angle);
    // Mirroring negates the given scale and overwrites the value just set: 1 flips x, 2 flips y
    // and 3 both. With a scale of 2 by 1 and mirror 3, the result is -2 by -1.
    if (mirror == 1 || mirror == 3) self->SetImageXScale(-xscale);
    if (mirror == 2 || mirror == 3) self->SetImageYScale(-yscale);
}

void RunAction_SpriteColour(CInstance* self, uint32_t colour, float alpha)
{
    self->m_imageBlend = colour;
    // The alpha is stored as given, with no clamping to the range 0 to 1.
    self->m_imageAlpha = alpha;
}
