// Diagnostic consoles. All text of the runner goes through one of the three
// global consoles: debug (tracing), output (messages for the user) and quiet
// (load-pass chatter, silent unless "-debugoutput" is given).
#pragma once
#include <cstdarg>

#include "Debug/Debug_State.h"

class tagIConsole {
public:
    virtual ~tagIConsole() = default;
    // Unused query kept for the console protocol; always true.
    virtual bool Query(int, int) { return true; }
    virtual void Output(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
};

class TConsole final : public tagIConsole {
public:
    explicit TConsole(bool debug) : m_debug(debug) {}
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    void OutputV(const char* format, va_list args);
    bool IsDebug() const { return m_debug; }

private:
    bool m_debug;
};

// Collects its output into one growing text (error reports are built with it).
class TErrStreamConsole final : public tagIConsole {
public:
    TErrStreamConsole();
    ~TErrStreamConsole() override;
    TErrStreamConsole(const TErrStreamConsole&) = delete;
    TErrStreamConsole& operator=(const TErrStreamConsole&) = delete;
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    const char* Text() const { return m_text; }
    int Capacity() const { return m_capacity; }

private:
    int m_capacity;
    char* m_text;
};

class DummyConsole final : public tagIConsole {
public:
    void Output(const char*, ...) override {}
};

// The three consoles: debug (tracing), output (messages for the user) and
// quiet (load-pass chatter). Tests put their own in place and back.
inline tagIConsole* Console_Debug()
{
    return g_Debug.debugConsole;
}
inline tagIConsole* Console_Output()
{
    return g_Debug.outputConsole;
}
inline tagIConsole* Console_Quiet()
{
    return g_Debug.quietConsole;
}
void Console_SetDebug(tagIConsole* console);
void Console_SetOutput(tagIConsole* console);
void Console_SetQuiet(tagIConsole* console);

// Log files named on the command line ("-output", "-debugoutput"); null or
// empty for none. A debug-output file also makes the quiet console active.
void Console_SetLogFiles(const char* outputFile, const char* debugOutputFile);
// Headless runs do not echo console text to standard output.
void Console_SetHeadless(bool headless);
// Games of major version 2 and later get line ends folded before echoing.
void Console_SetGameMajorVersion(int major);
// The start: the runner's own three consoles, no log files, echoing.
void Console_Reset();

#define DebugConsoleOutput(...) Console_Debug()->Output(__VA_ARGS__)
#define OutputConsoleOutput(...) Console_Output()->Output(__VA_ARGS__)
#define QuietConsoleOutput(...) Console_Quiet()->Output(__VA_ARGS__)
