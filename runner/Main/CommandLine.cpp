/*
 * Turns a command line, given as a vector or as one text, into a word list and a set of switches.
 * Both entry points clear the earlier results, then loop: a nextWord function puts a word in the
 * shared buffer and lists it, and ApplyWord compares it with the known switches. ApplyWord calls
 * the same nextWord for a switch's argument, so arguments are listed too and are not tried as
 * switches themselves.
 */
#include "Main/CommandLine.h"

#include <cstdlib>
#include <cstring>
#include <functional>

#include "Option/Runner_State.h"
#include "Physics/Physics.h"
#include "Platform/Timer.h"

namespace {

// Shared by the splitter, the list and ApplyWord; each word read overwrites the one before.
char s_word[CommandLine_WordBufferSize];

void SetWord(const char* text, size_t length)
{
    // Longer words are cut, leaving room for the terminating zero.
    if (length > CommandLine_WordBufferSize - 1) length = CommandLine_WordBufferSize - 1;
    std::memcpy(s_word, text, length);
    s_word[length] = 0;
}

void ListWord()
{
    CommandLine_AddWord(s_word);
}

void ResetSwitches()
{
    Switches_ResetPerParse();
    CommandLine_ClearWords();
}

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Applies one word to a copy of the switches, set when the word is a switch;
// nextWord reads the argument of a switch into the word buffer (an empty word
// at the end of the line).
int ApplyWord(const std::function<void()>& nextWord)
{
    CommandLineSwitches s = Switches_Get();
    // A copy, because reading an argument overwrites the buffer.
    const std::string w = s_word;
    auto argument = [&]() {
        nextWord();
        return std::string(s_word);
    };

    if (w == "-debug") {
        // Has an effect only while no game file is set, so its place relative to -game matters.
        // The word counts as a switch either way.
        if (Runner_GameFilePath().empty()) {
            s.debug = true;
            s.debugOverlay = 2;
            Physics_InstallAssertHandler();
        }
    } else if (w == "-trace") {
        s.trace = true;
    } else if (w == "-vmtrace") {
        s.vmTrace = true;
    } else if (w == "-ext") {
        s.extensionNoCall = true;
    } else if (w == "-noerrors") {
        s.noErrors = true;
    } else if (w == "-oldexec") {
        s.codeExecution = false;
    } else if (w == "-noaudio") {
        s.noAudio = true;
    } else if (w == "-inawindow") {
        s.inAWindow = true;
    } else if (w == "-game") {
        Runner_SetGameFilePath(argument());
    } else if (w == "-exit") {
        s.exitGame = argument();
    } else if (w == "-dir") {
        s.dir = argument();
    } else if (w == "-record") {
        s.recordFile = argument();
        s.record = true;
    } else if (w == "-steam") {
        s.steam = true;
    } else if (w == "-software") {
        s.softwareVertexProcessing = true;
    } else if (w == "-intel") {
        s.intel = true;
    } else if (w == "-audiodebug") {
        // Or-ed in to keep what an earlier -debug set: 2 becomes 0x12.
        s.debugOverlay |= 0x10;
    } else if (w == "-networkdebug") {
        s.networkDebug = true;
    } else if (w == "-vanillaGFX") {
        s.vanillaGfx = true;
    } else if (w == "-playback") {
        s.playbackFile = argument();
        s.playback = true;
    } else if (w == "-output") {
        s.outputFile = argument();
    } else if (w == "-debugoutput") {
        s.debugOutputFile = argument();
    } else if (w == "-headless") {
        s.headless = true;
    } else if (w == "-profiledump") {
        s.profileDumpFile = argument();
        // The second argument, read after the file name; a missing one is empty and gives 0.
        s.profileFrames = std::atoi(argument().c_str());
        s.profileDumpGiven = true;
    } else if (StartsWith(w.c_str(), "brplayer:")) {
        std::string rest = StartsWith(w.c_str(), "brplayer://") ? w.substr(11) : w.substr(9);
        if (!rest.empty() && rest.back() == '/') rest.pop_back();
        s.launchArgument = rest;
    } else if (w == "-sleepmargin") {
        Timer_SetSleepMargin(std::atoi(argument().c_str()));
        s.sleepMarginGiven = true;
    } else if (w == "-multivb") {
        s.singleVertexBuffer = false;
        s.vertexBufferGiven = true;
    } else if (w == "-novb") {
        s.noVertexBuffer = true;
        s.vertexBufferGiven = true;
    } else if (w == "-compresstextures") {
        s.compressTextures = true;
    } else if (w == "-manualvsync") {
        s.manualVsync = true;
    } else if (w == "-nodirectinput") {
        s.noDirectInput = true;
    } else {
        return 0;
    }
    // Reached only for a known switch; an unknown word has returned 0 with the switches untouched.
    Switches_Set(s);
    return 1;
}

} // namespace

size_t CommandLine_NextToken(size_t pos, const char* commandLine)
{
    s_word[0] = 0;
    // At the very end the buffer is left empty and nothing is listed.
    if (!commandLine || !commandLine[pos]) return pos;
    while (commandLine[pos] && (unsigned char)commandLine[pos] < '!') ++pos;
    size_t length = 0;
    bool quoted = false;
    while (commandLine[pos]) {
        const char c = commandLine[pos];
        // The cast keeps bytes from 0x80 up, as in UTF-8 names, from comparing as negative and
        // splitting the word where char is signed.
        if ((unsigned char)c < '!' && !quoted) break;
        ++pos;
        if (c == '"') {
            // Quotes may open inside a word: a"b c"d reads as the one word ab cd.
            quoted = !quoted;
            continue;
        }
        // Characters beyond the buffer are still consumed, so the next word starts after this one.
        if (length < CommandLine_WordBufferSize - 1) s_word[length++] = c;
    }
    s_word[length] = 0;
    ListWord();
    return pos;
}

const char* CommandLine_Word()
{
    return s_word;
}

int CommandLine_Parse(const std::vector<std::string>& arguments)
{
    ResetSwitches();
    size_t next = 0;
    auto nextWord = [&]() {
        if (next < arguments.size()) {
            SetWord(arguments[next].data(), arguments[next].size());
            ++next;
            ListWord();
        } else {
            s_word[0] = 0;  // a switch at the end takes an empty argument
        }
    };
    int result = 0;
    while (next < arguments.size()) {
        nextWord();
        // Keeps only the last outcome: 1 when the last word tried was a switch, 0 otherwise. The
        // program name is tried like any other word.
        result = ApplyWord(nextWord);
    }
    return result;
}

int CommandLine_ParseText(const char* commandLine)
{
    ResetSwitches();
    if (!commandLine) return 0;
    size_t pos = 0;
    auto nextWord = [&]() { pos = CommandLine_NextToken(pos, commandLine); };
    int result = 0;
    for (;;) {
        // Stop at the end of the text, blanks after the last word included.
        size_t p = pos;
        while (commandLine[p] && (unsigned char)commandLine[p] < '!') ++p;
        // Without this look ahead, blanks at the end would add an empty word to the list.
        if (!commandLine[p]) break;
        nextWord();
        result = ApplyWord(nextWord);
    }
    return result;
}
