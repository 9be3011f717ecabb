// The game, executable and save directories.
#include "Archive/GameHeader.h"
#include "Debug/Console.h"
#include "Host/Host_Process.h"
#include "IO/Runner_Directories.h"
#include "Option/Runner_State.h"

namespace {
std::string s_gameDirectory;
std::string s_executablePath;
std::string s_saveDirectory;
} // namespace

const std::string& Runner_GetGameDirectory()
{
    if (s_gameDirectory.empty()) {
        size_t cut = g_GameFilePath.rfind('/');
        if (cut == std::string::npos) cut = g_GameFilePath.rfind('\\');
        s_gameDirectory = (cut == std::string::npos ? std::string() : g_GameFilePath.substr(0, cut)) + "/";
    }
    return s_gameDirectory;
}

void Runner_FreeGameDirectory()
{
    s_gameDirectory.clear();
}

const std::string& Runner_GetExecutablePath()
{
    if (s_executablePath.empty()) s_executablePath = Host_ExecutablePath();
    return s_executablePath;
}

const std::string& Runner_GetSaveDirectory()
{
    if (!s_saveDirectory.empty() || g_GameHeader.projectName.empty()) return s_saveDirectory;
    const bool config = (g_GameHeader.infoFlags & InfoFlag_SaveInConfig) != 0;
    const std::string base = Host_UserDataFolder(config);
    if (base.empty()) return s_saveDirectory;
    s_saveDirectory = base + "/" + g_GameHeader.projectName + "/";
    g_QuietConsole->Output("SavePrePend = %s\n", s_saveDirectory.c_str());
    return s_saveDirectory;
}

void Runner_SetSaveDirectory(const std::string& directory)
{
    s_saveDirectory = directory;
}
