#include "Option/Runner_State.h"

#include <thread>
#include <utility>

#include "Option/Switches.h"

std::vector<std::string> g_RunnerArguments;
std::string g_GameFilePath;
bool g_GameChangePending = false;
bool g_FirstRun = true;

namespace {
std::thread::id s_mainThread;
bool s_mainThreadSet = false;
int s_exitCode = 0;
} // namespace

void Runner_SetArguments(std::vector<std::string> arguments)
{
    g_RunnerArguments = std::move(arguments);
}

void Runner_SetGameFilePath(const std::string& path)
{
    g_GameFilePath = path;
}

void Runner_QueueGameChange(std::vector<std::string> arguments)
{
    g_RunnerArguments = std::move(arguments);
    g_GameChangePending = true;
}

void Runner_ClearGameChange()
{
    g_GameChangePending = false;
}

void Runner_EndFirstRun()
{
    g_FirstRun = false;
}

void Runner_SetExitCode(int code)
{
    s_exitCode = code;
}

int Runner_ExitCode()
{
    return s_exitCode;
}

void Runner_SetMainThread()
{
    s_mainThread = std::this_thread::get_id();
    s_mainThreadSet = true;
}

bool Runner_OnMainThread()
{
    // Before the entry point records it, the caller is the only thread.
    return !s_mainThreadSet || std::this_thread::get_id() == s_mainThread;
}

bool Runner_IsHeadless()
{
    return g_Switches.headless;
}
