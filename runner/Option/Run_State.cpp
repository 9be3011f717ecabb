/*
 * Writes the per-run record inside g_Option; readers go through RunState_Get, while changes go
 * through the functions here. RunState_Init gives the start values before a run,
 * RunState_StartGame resets only what belongs to a single game, and RunState_Free empties the
 * texts when a pass ends. The setters store what they get without any range check.
 */
#include "Option/Run_State.h"

void RunState_Init()
{
    RunState& r = g_Option.run;
    r.captionScore = "Score: '";
    r.captionLives = "Lives: ";
    r.captionHealth = "Health: ";
    r.running = 0;
    r.waitingForDebugger = 0;
    r.quitReceived = 0;
    r.transitionKind = 0;
    r.score = 0;
    r.showScore = true;
    r.showLives = false;
    r.showHealth = false;
    r.lives = -1;
    r.health = 100.0;
    r.captionManaged = false;
    r.drawEventEnabled = true;
    r.cursorSprite = -1;
    r.stepCounter = 0;
    r.automaticDrawing = true;
}

// Numbers and flags keep their last values. The captions stay empty until RunState_Init, a caption
// setter or RunState_Restore fills them again.
void RunState_Free()
{
    RunState& r = g_Option.run;
    r.captionScore.clear();
    r.captionLives.clear();
    r.captionHealth.clear();
    r.pendingLoadFile.clear();
    r.workingDirectory.clear();
}

// Health, the captions and the show flags carry over from the game before; RunState_Init is what
// puts them back.
void RunState_StartGame()
{
    RunState& r = g_Option.run;
    r.score = 0;
    r.lives = -1;
    r.transitionKind = 0;
    r.cursorSprite = -1;
    r.stepCounter = 0;
}

// Replaces the whole record, the running flag and working directory included. A state built from
// scratch instead of copied from the current one would have running at 0 and no directory.
void RunState_Restore(const RunState& state)
{
    g_Option.run = state;
}

void RunState_SetWorkingDirectory(const std::string& directory)
{
    g_Option.run.workingDirectory = directory;
}

void RunState_StartRunning()
{
    g_Option.run.running = 1;
}

void RunState_StopRunning()
{
    g_Option.run.running = 0;
}

// RunState_StopRunning leaves quitReceived alone, so the flag tells a quit request from an
// ordinary stop.
void RunState_ReceiveQuit()
{
    g_Option.run.running = 0;
    g_Option.run.quitReceived = 1;
}

void RunState_SetWaitingForDebugger(bool waiting)
{
    g_Option.run.waitingForDebugger = waiting ? 1 : 0;
}

void RunState_CountStep()
{
    ++g_Option.run.stepCounter;
}

void RunState_ResetStepCounter()
{
    g_Option.run.stepCounter = 0;
}

void RunState_SetTransitionKind(int kind)
{
    g_Option.run.transitionKind = kind;
}

void RunState_SetCursorSprite(int sprite)
{
    g_Option.run.cursorSprite = sprite;
}

void RunState_SetScore(double score)
{
    g_Option.run.score = score;
}

void RunState_SetLives(double lives)
{
    g_Option.run.lives = lives;
}

void RunState_SetHealth(double health)
{
    g_Option.run.health = health;
}

void RunState_SetCaptionManaged()
{
    g_Option.run.captionManaged = true;
}

void RunState_ShowScore(bool shown)
{
    g_Option.run.showScore = shown;
    g_Option.run.captionChanged = true;
}

void RunState_ShowLives(bool shown)
{
    g_Option.run.showLives = shown;
}

void RunState_ShowHealth(bool shown)
{
    g_Option.run.showHealth = shown;
}

// The text is copied, so the caller's buffer need not outlive the call. It must not be null,
// because std::string reads it up to its terminator.
void RunState_SetScoreCaption(const char* text)
{
    g_Option.run.captionScore = text;
}

void RunState_SetLivesCaption(const char* text)
{
    g_Option.run.captionLives = text;
}

void RunState_SetHealthCaption(const char* text)
{
    g_Option.run.captionHealth = text;
}

void RunState_SetAutomaticDrawing(bool on)
{
    g_Option.run.automaticDrawing = on;
}
