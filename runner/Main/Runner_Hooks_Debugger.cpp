// The debugger link's entries for the lower layers, and the names the
// profiler's dump needs.
#include "Code/Builtin_Table.h"
#include "Code/CCode.h"
#include "Code/VM_Debug.h"
#include "Debug/DebugLink.h"
#include "Debug/Profiler.h"
#include "Debugger/Debugger.h"
#include "IO/File_Folders.h"
#include "IO/LoadSave.h"
#include "Main/Runner.h"
#include "Option/Runner_State.h"

namespace {

const char* BuiltinName(int32_t id)
{
    const BuiltinEntry* e = Builtin_GetEntry(id);
    return e ? e->name : nullptr;
}

const char* CodeName(int32_t id)
{
    for (CCode* c = Code_ListHead(); c; c = c->m_next)
        if (c->m_index == id) return c->m_name;
    return nullptr;
}

std::string MapDumpPath(const char* name)
{
    // A name with a folder part is used as given; a bare name goes to the save area.
    if (std::string(name).find('/') != std::string::npos) return name;
    std::string path = LoadSave_MapWritePath(name);
    if (!path.empty()) File_CreateDirectoryOf(path);  // the save area may not exist yet
    return path;
}

const char* GamePath()
{
    return Runner_GameFilePath().c_str();
}

} // namespace

void Runner_InstallDebuggerHooks()
{
    DebugLinkHooks hooks;
    hooks.update = &Debugger_Update;
    hooks.waitWhilePaused = &Debugger_WaitWhilePaused;
    hooks.startBackgroundPoll = &Debugger_StartBackgroundPoll;
    hooks.stopBackgroundPoll = &Debugger_StopBackgroundPoll;
    DebugLink_Install(hooks);
    ProfilerNames names;
    names.builtin = &BuiltinName;
    names.code = &CodeName;
    names.mapPath = &MapDumpPath;
    names.gamePath = &GamePath;
    g_Profiler.SetNames(names);
}
