#include "Option/Runner_State.h"

#include <thread>

#include "Option/Switches.h"

std::vector<std::string> g_RunnerArguments;
std::string g_GameFilePath;
bool g_GameChangePending = false;
bool g_FirstRun = true;

namespace {
std::thread::id s_mainThread;
bool s_mainThreadSet = false;
} // namespace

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
