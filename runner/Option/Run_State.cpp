#include "Option/Run_State.h"

RunState g_RunState;

void RunState_Init()
{
    RunState& r = g_RunState;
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

void RunState_Free()
{
    RunState& r = g_RunState;
    r.captionScore.clear();
    r.captionLives.clear();
    r.captionHealth.clear();
    r.pendingLoadFile.clear();
    r.workingDirectory.clear();
}

void RunState_StartGame()
{
    RunState& r = g_RunState;
    r.score = 0;
    r.lives = -1;
    r.transitionKind = 0;
    r.cursorSprite = -1;
    r.stepCounter = 0;
}

void RunState_Restore(const RunState& state)
{
    g_RunState = state;
}

void RunState_SetWorkingDirectory(const std::string& directory)
{
    g_RunState.workingDirectory = directory;
}

void RunState_StartRunning()
{
    g_RunState.running = 1;
}

void RunState_StopRunning()
{
    g_RunState.running = 0;
}

void RunState_ReceiveQuit()
{
    g_RunState.running = 0;
    g_RunState.quitReceived = 1;
}

void RunState_SetWaitingForDebugger(bool waiting)
{
    g_RunState.waitingForDebugger = waiting ? 1 : 0;
}

void RunState_CountStep()
{
    ++g_RunState.stepCounter;
}

void RunState_ResetStepCounter()
{
    g_RunState.stepCounter = 0;
}

void RunState_SetTransitionKind(int kind)
{
    g_RunState.transitionKind = kind;
}

void RunState_SetCursorSprite(int sprite)
{
    g_RunState.cursorSprite = sprite;
}

void RunState_SetScore(double score)
{
    g_RunState.score = score;
}

void RunState_SetLives(double lives)
{
    g_RunState.lives = lives;
}

void RunState_SetHealth(double health)
{
    g_RunState.health = health;
}

void RunState_SetCaptionManaged()
{
    g_RunState.captionManaged = true;
}

void RunState_ShowScore(bool shown)
{
    g_RunState.showScore = shown;
    g_RunState.captionChanged = true;
}

void RunState_ShowLives(bool shown)
{
    g_RunState.showLives = shown;
}

void RunState_ShowHealth(bool shown)
{
    g_RunState.showHealth = shown;
}

void RunState_SetScoreCaption(const char* text)
{
    g_RunState.captionScore = text;
}

void RunState_SetLivesCaption(const char* text)
{
    g_RunState.captionLives = text;
}

void RunState_SetHealthCaption(const char* text)
{
    g_RunState.captionHealth = text;
}

void RunState_SetAutomaticDrawing(bool on)
{
    g_RunState.automaticDrawing = on;
}
