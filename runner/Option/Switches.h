// The switches of the command line and its word list: set by the parser at
// start-up and at every game change, read by every module.
#pragma once
#include <string>

constexpr int CommandLine_WordBufferSize = 4096;
constexpr int CommandLine_MaxWords = 100;

struct CommandLineSwitches {
    // Reset by every parse.
    bool debug = false;
    bool trace = false;            // script calls traced
    bool extensionNoCall = false;  // "-ext": external calls return at once
    bool record = false;
    bool playback = false;
    bool codeExecution = true;     // "-oldexec" switches it off
    bool noAudio = false;
    bool inAWindow = false;
    int debugOverlay = 0;          // 2 shown; bit 0x10 audio debug

    // Kept from one parse to the next unless given again.
    bool vmTrace = false;
    bool noErrors = false;         // the show-errors option off
    bool steam = false;
    bool softwareVertexProcessing = false;
    bool intel = false;
    bool networkDebug = false;
    bool vanillaGfx = false;
    bool headless = false;
    bool sleepMarginGiven = false;
    bool vertexBufferGiven = false;  // "-multivb" or "-novb": options file ignored
    bool singleVertexBuffer = true;
    bool noVertexBuffer = false;
    bool compressTextures = false;
    bool manualVsync = false;
    bool noDirectInput = false;
    bool profileDumpGiven = false;
    int profileFrames = 0;
    std::string exitGame;
    std::string dir;
    std::string recordFile;
    std::string playbackFile;
    std::string outputFile;
    std::string debugOutputFile;
    std::string profileDumpFile;
    std::string launchArgument;
};

// The switches that every parse resets (the first group above).
void Switches_ResetPerParse();
// The switches a parsed word gave, set in a copy of the current ones.
void Switches_Set(const CommandLineSwitches& switches);
// show_debug_overlay: the shown bit of the overlay word; the others stay.
void Switches_ShowDebugOverlay(bool shown);
// The whole overlay word (the options file's debug entry sets it to 2).
void Switches_SetDebugOverlay(int overlay);
void Switches_SetTrace(bool trace);
// The options file's method when the command line gave none: 0 one vertex
// buffer, 1 several, 2 none; any other value leaves the switches.
void Switches_SetVertexBufferMethod(int method);
void Switches_SetManualVsync(bool manual);
// The exit game has been taken for the next pass.
void Switches_ClearExitGame();

// The word list that parameter_count and parameter_string read: at most
// CommandLine_MaxWords words, cleared by every parse.
int CommandLine_GetWordCount();
// Word i of the list, null outside it.
const char* CommandLine_GetWord(int index);
void CommandLine_AddWord(const char* word);
void CommandLine_ClearWords();

// The module's record and its accessors.
#include "Option/Option_State.h"
