/*
 * Keeps one process-wide record that carries the outer loop from pass to pass. A game change
 * stores its new words and raises the pending flag together; the flag stays up until
 * Runner_ClearGameChange. The accessors take no lock.
 */
#include "Option/Runner_State.h"

#include <thread>
#include <utility>

#include "Option/Switches.h"

namespace {

// The spine's state, one record for the process.
struct Runner_Spine {
    std::vector<std::string> arguments;
    std::string gameFilePath;
    bool gameChangePending = false;
    bool firstRun = true;
    std::thread::id mainThread;
    bool mainThreadSet = false;
    int exitCode = 0;
};
Runner_Spine s_spine;

} // namespace

// Refers to the live vector: setting or queueing new arguments replaces the words, so a reference
// to a single word does not outlive that.
const std::vector<std::string>& Runner_Arguments()
{
    return s_spine.arguments;
}

const std::string& Runner_GameFilePath()
{
    return s_spine.gameFilePath;
}

bool Runner_GameChangePending()
{
    return s_spine.gameChangePending;
}

bool Runner_IsFirstRun()
{
    return s_spine.firstRun;
}

void Runner_SetArguments(std::vector<std::string> arguments)
{
    s_spine.arguments = std::move(arguments);
}

void Runner_SetGameFilePath(const std::string& path)
{
    s_spine.gameFilePath = path;
}

// Taking the vector by value lets a caller build it from Runner_Arguments() without the two
// overlapping.
void Runner_QueueGameChange(std::vector<std::string> arguments)
{
    s_spine.arguments = std::move(arguments);
    s_spine.gameChangePending = true;
}

void Runner_ClearGameChange()
{
    s_spine.gameChangePending = false;
}

void Runner_EndFirstRun()
{
    s_spine.firstRun = false;
}

void Runner_SetExitCode(int code)
{
    s_spine.exitCode = code;
}

int Runner_ExitCode()
{
    return s_spine.exitCode;
}

// Until this has run, Runner_OnMainThread answers true on every thread, so it belongs before other
// threads start.
void Runner_SetMainThread()
{
    s_spine.mainThread = std::this_thread::get_id();
    s_spine.mainThreadSet = true;
}

bool Runner_OnMainThread()
{
    // Before the entry point records it, the caller is the only thread.
    return !s_spine.mainThreadSet || std::this_thread::get_id() == s_spine.mainThread;
}

bool Runner_IsHeadless()
{
    return g_Option.switches.headless;
}
