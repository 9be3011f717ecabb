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

extern RunState g_RunState;
