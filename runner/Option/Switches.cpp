/*
 * Changes the command-line switches and the word list, both held in g_Option. A parse first resets
 * its own group and clears the words, then adds words and stores the switches it found. Later
 * changes, such as the overlay or vertex buffer method, touch single fields in place.
 */
#include "Option/Switches.h"

#include <vector>

namespace {
constexpr int kOverlayShownBit = 2;
} // namespace

void Switches_ResetPerParse()
{
    CommandLineSwitches& s = g_Option.switches;
    s.debug = false;
    s.trace = false;
    s.extensionNoCall = false;
    s.record = false;
    s.playback = false;
    s.codeExecution = true;
    s.noAudio = false;
    s.inAWindow = false;
    s.debugOverlay = 0;
}

// Overwrites every switch, so changes made after the caller took its copy are lost.
void Switches_Set(const CommandLineSwitches& switches)
{
    g_Option.switches = switches;
}

// Works on one bit: an overlay word of 0x10 becomes 0x12 when shown and 0x10 again when hidden.
void Switches_ShowDebugOverlay(bool shown)
{
    if (shown)
        g_Option.switches.debugOverlay |= kOverlayShownBit;
    else
        g_Option.switches.debugOverlay &= ~kOverlayShownBit;
}

void Switches_SetDebugOverlay(int overlay)
{
    g_Option.switches.debugOverlay = overlay;
}

void Switches_SetTrace(bool trace)
{
    g_Option.switches.trace = trace;
}

// The known methods set both flags, so they never leave the two true together. vertexBufferGiven
// is not tested here; that is up to the caller.
void Switches_SetVertexBufferMethod(int method)
{
    CommandLineSwitches& s = g_Option.switches;
    switch (method) {
    case 0: s.singleVertexBuffer = true; s.noVertexBuffer = false; break;
    case 1: s.singleVertexBuffer = false; s.noVertexBuffer = false; break;
    case 2: s.singleVertexBuffer = false; s.noVertexBuffer = true; break;
    default: break;
    }
}

void Switches_SetManualVsync(bool manual)
{
    g_Option.switches.manualVsync = manual;
}

void Switches_ClearExitGame()
{
    g_Option.switches.exitGame.clear();
}

// Words past the limit are dropped silently.
void CommandLine_AddWord(const char* word)
{
    if (int(g_Option.commandLineWords.size()) < CommandLine_MaxWords) g_Option.commandLineWords.emplace_back(word);
}

void CommandLine_ClearWords()
{
    g_Option.commandLineWords.clear();
}

int CommandLine_GetWordCount()
{
    return int(g_Option.commandLineWords.size());
}

// The pointer leads into the list, so clearing it or adding a word can end its life.
const char* CommandLine_GetWord(int index)
{
    if (index < 0 || index >= int(g_Option.commandLineWords.size())) return nullptr;
    return g_Option.commandLineWords[size_t(index)].c_str();
}
