/*
 * Formats diagnostic text and spreads it over the debugger link, a log file and standard output.
 * g_Debug holds the three consoles in use, and s_console the settings that the TConsole objects
 * share, so changing a setting affects them all at once. TErrStreamConsole stands apart and only
 * collects its text in memory.
 */
#include "Debug/Console.h"

#include "Debug/DebugLink.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Platform/MemoryManager.h"

namespace {

TConsole s_debugConsole(true);
TConsole s_outputConsole(false);
DummyConsole s_dummyQuiet;
// Built with false, so the quiet console's text goes to the output log file when it is active.
TConsole s_activeQuiet(false);

// Where console text goes besides the debugger: the log files, whether it
// is echoed to standard output, and how.
struct Console_State {
    std::string outputFile;
    std::string debugOutputFile;
    bool headless = false;
    int majorVersion = 1;
    // Log files already found unwritable: each is reported once, not per
    // line.
    std::string failedOutputFile;
    std::string failedDebugOutputFile;
};
Console_State s_console;

void AppendToFile(const std::string& name, const char* text, std::string& failed)
{
    if (name.empty()) return;
    // Opened and closed for every line so that a crash loses nothing.
    FILE* f = std::fopen(name.c_str(), "a+");
    if (!f) {
        if (failed != name) {
            // The log may be the only output of a headless run: a lost one must not pass unnoticed.
            std::fprintf(stderr, "Cannot write the log file %s: %s\n", name.c_str(), std::strerror(errno));
            std::fflush(stderr);
            // Remembering the name rather than a flag means that a different file which also fails
            // is still reported.
            failed = name;
        }
        return;
    }
    std::fputs(text, f);
    std::fclose(f);
}

} // namespace

Debug_State g_Debug{&s_debugConsole, &s_outputConsole, &s_dummyQuiet};

void Console_SetDebug(tagIConsole* console)
{
    g_Debug.debugConsole = console;
}

void Console_SetOutput(tagIConsole* console)
{
    g_Debug.outputConsole = console;
}

void Console_SetQuiet(tagIConsole* console)
{
    g_Debug.quietConsole = console;
}

// Leaves g_Debug.traceHead alone, so running code keeps its call trace.
void Console_Reset()
{
    s_console = Console_State{};
    g_Debug.debugConsole = &s_debugConsole;
    g_Debug.outputConsole = &s_outputConsole;
    g_Debug.quietConsole = &s_dummyQuiet;
}

void Console_SetLogFiles(const char* outputFile, const char* debugOutputFile)
{
    s_console.outputFile = outputFile ? outputFile : "";
    s_console.debugOutputFile = debugOutputFile ? debugOutputFile : "";
    // This replaces a console installed earlier with Console_SetQuiet; one that should stay has to
    // be set after this call.
    g_Debug.quietConsole = s_console.debugOutputFile.empty() ? static_cast<tagIConsole*>(&s_dummyQuiet)
                                                     : static_cast<tagIConsole*>(&s_activeQuiet);
}

void Console_SetHeadless(bool headless)
{
    s_console.headless = headless;
}

void Console_SetGameMajorVersion(int major)
{
    s_console.majorVersion = major;
}

void TConsole::Output(const char* format, ...)
{
    if (!format) return;
    va_list args;
    va_start(args, format);
    OutputV(format, args);
    va_end(args);
}

void TConsole::OutputV(const char* format, va_list args)
{
    if (!format) return;
    char text[4096];
    // Longer text is cut to 4095 characters, for the debugger, the log file and the echo alike.
    std::vsnprintf(text, sizeof text, format, args);
    Debug_AppendConsoleText(text);
    const bool folded = s_console.majorVersion >= 2;
    if (!s_console.headless && !folded) std::fputs(text, stdout);
    // The log file gets the text with its line ends as they came; folding applies to the echo
    // only.
    AppendToFile(m_debug ? s_console.debugOutputFile : s_console.outputFile, text,
                 m_debug ? s_console.failedDebugOutputFile : s_console.failedOutputFile);
    if (!s_console.headless && folded) {
        // Fold CR LF and LF CR pairs into one LF.
        char out[4096];
        size_t o = 0;
        for (size_t i = 0; text[i]; ++i) {
            char c = text[i];
            // Looking one ahead is within bounds, since at worst it reads the terminator.
            // "a\r\n\r\nb" comes out as "a\n\nb"; a lone CR or LF is copied as it is.
            if ((c == '\r' && text[i + 1] == '\n') || (c == '\n' && text[i + 1] == '\r')) {
                out[o++] = '\n';
                ++i;
            } else {
                out[o++] = c;
            }
        }
        out[o] = 0;
        std::fputs(out, stdout);
    }
    std::fflush(stdout);
}

namespace {
// Shared by all TErrStreamConsole objects; one call adds at most 16383 characters.
char s_errScratch[16384];
}

TErrStreamConsole::TErrStreamConsole()
    : m_capacity(102400), m_text((char*)MM_Alloc(102400, true))
{
}

TErrStreamConsole::~TErrStreamConsole()
{
    MemoryManager_Free(m_text);
}

void TErrStreamConsole::Output(const char* format, ...)
{
    if (!format) return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(s_errScratch, sizeof s_errScratch, format, args);
    va_end(args);
    size_t cur = std::strlen(m_text);
    size_t add = std::strlen(s_errScratch);
    // With 102000 characters held and 500 to add, 102502 reaches the capacity of 102400, which
    // grows by 1524 to 103924. The block may move, so a pointer obtained from Text() earlier does
    // not survive an Output call.
    if (cur + add + 2 >= size_t(m_capacity)) {
        m_capacity += int(add) + 1024;
        m_text = (char*)MM_Realloc(m_text, size_t(m_capacity));
    }
    std::memcpy(m_text + cur, s_errScratch, add + 1);
}
