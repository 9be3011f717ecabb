// The game, executable and save directories.
#include "Archive/GameHeader.h"
#include "Debug/Console.h"
#include "Host/Host_Beneath.h"
#include "Host/Host_Process.h"
#include "IO/File_TempDirectory.h"
#include "IO/Runner_Directories.h"
#include "Option/Runner_State.h"

namespace {
// The game's folder, the runner's own path and the save folder.
struct RunnerDirectories {
    std::string gameDirectory;
    std::string executablePath;
    std::string saveDirectory;
};

RunnerDirectories s_directories;
} // namespace

const std::string& Runner_GetGameDirectory()
{
    if (s_directories.gameDirectory.empty()) {
        size_t cut = Runner_GameFilePath().rfind('/');
        if (cut == std::string::npos) cut = Runner_GameFilePath().rfind('\\');
        const std::string folder = cut == std::string::npos ? std::string() : Runner_GameFilePath().substr(0, cut);
        s_directories.gameDirectory = folder + "/";
    }
    return s_directories.gameDirectory;
}

void Runner_FreeGameDirectory()
{
    s_directories.gameDirectory.clear();
}

const std::string& Runner_GetExecutablePath()
{
    if (s_directories.executablePath.empty()) s_directories.executablePath = Host_ExecutablePath();
    return s_directories.executablePath;
}

std::string Runner_SafeFolderName(const std::string& name)
{
    // The name comes from the archive: it must stay one folder inside the
    // user data folder whatever it holds.
    std::string out = name;
    for (char& c : out) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) c = '_';
    }
    if (out.find_first_not_of('.') == std::string::npos)
        out.assign(out.size(), '_');  // ".", ".." and the like name no folder of their own
    return out;
}

const std::string& Runner_GetSaveDirectory()
{
    if (!s_directories.saveDirectory.empty() || GameHeader_Get().projectName.empty()) return s_directories.saveDirectory;
    const bool config = (GameHeader_Get().infoFlags & InfoFlag_SaveInConfig) != 0;
    std::string base = Host_UserDataFolder(config);
    if (base.empty()) {
        // No usable home: keep the saves per user under the temporary folder
        // rather than at the file system's root, and tell the user they are there.
        base = File_GetTempDirectory() + "/brantle-" + std::to_string(Host_UserId());
        Console_Output()->Output("No usable home folder; saving under %s\n", base.c_str());
    }
    s_directories.saveDirectory = base + "/" + Runner_SafeFolderName(GameHeader_Get().projectName) + "/";
    Host_SetGuardedFolder(s_directories.saveDirectory);
    Console_Quiet()->Output("SavePrePend = %s\n", s_directories.saveDirectory.c_str());
    return s_directories.saveDirectory;
}

void Runner_SetSaveDirectory(const std::string& directory)
{
    s_directories.saveDirectory = directory;
    // Opens below the save folder never follow a link out of it.
    Host_SetGuardedFolder(directory);
}
