// The per-run state of the game: captions, score, lives and health, the
// running and debugger flags, the step counter and automatic drawing.
#pragma once
#include <cstdint>
#include <string>

struct RunState {
    uint8_t running = 0;             // 1 while the main loop runs
    uint8_t waitingForDebugger = 0;  // frames run no step while set
    uint8_t quitReceived = 0;        // the message pump met a quit request
    int transitionKind = 0;
    double score = 0;
    bool showScore = true;
    bool showLives = false;
    bool showHealth = false;
    bool captionChanged = false;     // show_score was written
    double lives = -1;
    double health = 100.0;
    int cursorSprite = -1;
    int64_t stepCounter = 0;
    bool automaticDrawing = true;
    bool captionManaged = false;     // a script set show_score or ran action_set_caption
    bool drawEventEnabled = true;    // draw_enable_drawevent
    std::string captionScore;
    std::string captionLives;
    std::string captionHealth;
    std::string pendingLoadFile;
    std::string workingDirectory;    // folder of the game source, ends in '/'
};

// Captions, counters and flags to their start values; the working directory,
// the pending load file and the caption-changed flag stay.
void RunState_Init();
// The end of a pass: the captions, the pending load file and the working
// directory are freed.
void RunState_Free();
// A new game: score 0, lives -1, no transition, the default cursor and step 0.
void RunState_StartGame();
// A saved game's values, filled in a copy of the current state.
void RunState_Restore(const RunState& state);
void RunState_SetWorkingDirectory(const std::string& directory);

void RunState_StartRunning();
void RunState_StopRunning();
// The message pump met a quit request: the main loop stops.
void RunState_ReceiveQuit();
void RunState_SetWaitingForDebugger(bool waiting);
void RunState_CountStep();
void RunState_ResetStepCounter();

// Whether the frame draws and presents (draw_enable_drawevent).
void RunState_SetAutomaticDrawing(bool on);
void RunState_SetTransitionKind(int kind);
void RunState_SetCursorSprite(int sprite);
void RunState_SetScore(double score);
void RunState_SetLives(double lives);
void RunState_SetHealth(double health);
// The caption shows the score, lives and health from now on.
void RunState_SetCaptionManaged();
// show_score also marks the caption as changed.
void RunState_ShowScore(bool shown);
void RunState_ShowLives(bool shown);
void RunState_ShowHealth(bool shown);
void RunState_SetScoreCaption(const char* text);
void RunState_SetLivesCaption(const char* text);
void RunState_SetHealthCaption(const char* text);

// The module's record and its accessors.
#include "Option/Option_State.h"
