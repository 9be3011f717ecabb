// The command line: split into words, kept as the word list that
// parameter_count and parameter_string read, and applied to the switches.
#pragma once
#include <string>
#include <vector>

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

extern CommandLineSwitches g_Switches;

// Reads the next word of a command-line text from position pos: blanks and
// control characters are skipped, double quotes group and are dropped. The
// word is left in the word buffer and added to the word list; returns the
// position after it.
size_t CommandLine_NextToken(size_t pos, const char* commandLine);
// The word read last.
const char* CommandLine_Word();

// Applies the words of an argument vector (the first is the program).
int CommandLine_Parse(const std::vector<std::string>& arguments);
// Applies a command-line text, split with CommandLine_NextToken.
int CommandLine_ParseText(const char* commandLine);

int CommandLine_GetWordCount();
// Word i of the list, null outside it.
const char* CommandLine_GetWord(int index);
