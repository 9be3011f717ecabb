#include "Run/RunnerLoadGame.h"

#include <cstdint>
#include <string>

#include "Archive/GameArchive.h"
#include "Code/CompiledGameLink.h"
#include "Debug/Console.h"
#include "Graphics/Window_MessageBox.h"
#include "Host/Host_Dialog.h"
#include "Host/Host_Files.h"
#include "Host/Host_MappedFile.h"
#include "Host/Host_Process.h"
#include "Host/Host_Video.h"
#include "IO/IniFile.h"
#include "IO/Input.h"
#include "IO/LoadSave.h"
#include "IO/Runner_Directories.h"
#include "Option/GameChange.h"
#include "Option/Runner_State.h"
#include "Platform/MemoryManager.h"
#include "Run/GameArchive_Load.h"
#include "Run/Options.h"
#include "Run/Run_Frame.h"
#include "Run/Run_State.h"
#include "Sound/Audio.h"
#include "Support/AskForGameFile.h"

namespace {

size_t LastSeparator(const std::string& path)
{
    return path.find_last_of("/\\");
}

// No game: the process ends, unless this run came from a game change that
// names a game to return to; then that game's end is requested.
void NoGame()
{
    if (Runner_IsGameChangeWithExit()) {
        Room_RequestGameEnd();
        return;
    }
    Host_Exit(1);
}

// The size word counts 32 bits of bytes after the first 8.
constexpr uint64_t kLargestArchive = uint64_t(UINT32_MAX) + 8;

void NotAGame(const std::string& message)
{
    Runner_ShowMessage(message.c_str());
    NoGame();
}

void LoadOptionsFile(const std::string& source)
{
    size_t cut = LastSeparator(source);
    // A source without folder is in the working folder; its options file too.
    std::string path = cut == std::string::npos ? std::string("options.ini")
                                                : source.substr(0, cut) + "/options.ini";
    Console_Quiet()->Output("Checking if INIFile exists at %s\n", path.c_str());
    if (Host_FileExists(path)) {
        Console_Quiet()->Output("INIFile %s Exists, loading....\n", path.c_str());
        if (!(Runner_IsGameChangeWithExit() && IniFile_Options())) {
            IniFile_LoadOptions(path);
        }
    }
    IO_LoadVirtualButtons(IniFile_Options());
    FileArea_OptionsLoaded();
    Audio_OptionsLoaded();
    Options_ReadWindowsSection(IniFile_Options());
    Options_ReadDefaultSection(IniFile_Options());
}

void LoadDebugInfo(const std::string& gamePath)
{
    size_t dot = gamePath.rfind('.');
    size_t cut = LastSeparator(gamePath);
    if (dot == std::string::npos || (cut != std::string::npos && dot < cut)) return;
    const std::string name = gamePath.substr(0, dot) + ".zudebug";
    if (!LoadSave_BundleFileExists(name.c_str())) return;
    size_t length = 0;
    void* data = LoadSave_ReadBundleFile(name.c_str(), &length);
    if (!data) return;
    GameArchive_SetDebugInfo(static_cast<uint8_t*>(data), length);
    DebugInfo_Load(GameArchive_Get().debugInfo, length);
}

} // namespace

bool RunnerLoadGame()
{
    const GameArchiveState& a = GameArchive_Get();
    Console_Quiet()->Output("RunnerLoadGame: %s\n", Runner_GameFilePath().c_str());
    delete a.link;
    GameArchive_SetLink(new CompiledGameLink());
    CompiledGameLink_Fill(a.link);

    const bool embedded = a.link->archive != nullptr;
    bool readable = true;
    // The name as given: the mapped one is empty for a file outside the
    // areas, and the message must still say which file was looked for.
    const std::string tried = Runner_GameFilePath();
    std::string source;
    if (embedded) {
        source = Runner_GetExecutablePath();
    } else if (!Runner_GameFilePath().empty()) {
        // The bundle area is the game file's own folder, so a game file that
        // opens is in it, wherever the process was started (the read mapping
        // takes the current and working folders only, and the working folder
        // is known once the game is found).
        // Not there: the same name in the save area. That is a look-up, not
        // a save, so a name outside both areas is just not found; the source
        // then stays the name given, so that the messages below say which
        // file was missing.
        const std::string full = Host_GetFullPath(Runner_GameFilePath());
        if (LoadSave_CanOpen(full)) {
            source = full;
        } else {
            source = LoadSave_MapSaveAreaPath(Runner_GameFilePath());
            if (source.empty()) {
                source = tried;
                readable = false;
            }
        }
    } else {
        if (!Runner_IsHeadless()) source = Runner_AskForGameFile();
        if (source.empty()) {
            // Said on stderr in every mode: a run started from a terminal
            // must not end silently. A person at a screen also gets a box.
            const std::string& exe = Runner_GetExecutablePath();
            const size_t cut = LastSeparator(exe);
            const std::string besideExe =
                (cut == std::string::npos ? std::string() : exe.substr(0, cut + 1)) + "data.win";
            const std::string message = "No game to run: looked for " + besideExe +
                                        " beside the executable; give one with -game FILE";
            Host_PrintError(message);
            if (!Runner_IsHeadless() && Host_HasDisplay()) Runner_ShowMessage(message.c_str());
            NoGame();
            return false;
        }
    }
    if (!embedded) Console_Quiet()->Output("RunnerLoadGame() - %s\n", source.c_str());
    Runner_SetGameFilePath(source);
    if (RunState_Get().workingDirectory.empty()) {
        // The last '/' wins over any '\'; a separator at the very start
        // leaves the folder empty, and an empty folder is not announced.
        size_t cut = source.rfind('/');
        if (cut == std::string::npos) cut = source.rfind('\\');
        if (cut != std::string::npos && cut > 0) {
            RunState_SetWorkingDirectory(source.substr(0, cut + 1));
            const std::string rule(73, '#');
            Console_Debug()->Output("%s\n", rule.c_str());
            Console_Debug()->Output("####!!!!$$$$$$ pwd - %s\n", RunState_Get().workingDirectory.c_str());
            Console_Debug()->Output("%s\n", rule.c_str());
        }
    }

    Console_Quiet()->Output("ZuG Game launching. Game file: %s\n", Runner_GameFilePath().c_str());
    LoadOptionsFile(source);
    LoadDebugInfo(Runner_GameFilePath());

    Console_Quiet()->Output("Reading File %s\n", Runner_GameFilePath().c_str());
    if (embedded) {
        GameArchive_SetImage(a.link->archive, a.link->archiveLength, false);
    } else {
        // The file is used where it lies, never read and copied whole: a
        // game of a gigabyte costs no more memory than the parts it uses.
        const int64_t size = readable ? Host_FileSize(source) : -1;
        HostMappedFile file;
        if (size >= 0 && uint64_t(size) > kLargestArchive) {
            NotAGame("Not a game file: " + Runner_GameFilePath() + " (" + std::to_string(size) +
                     " bytes: too large to be a game, whose archive holds at most 4 GiB)");
            return false;
        }
        if (size == 0 || (size > 0 && Host_MapFile(source, &file))) {
            Console_Quiet()->Output("Loaded File %s(%d)\n", Runner_GameFilePath().c_str(), int(file.length));
            // Any file reads; only one that begins as a game archive (the
            // container tag, in either byte order) is taken as a game.
            // Anything else would load as a game without rooms and fail later
            // with a message that hides the real fault.
            if (!Archive_IsContainer(file.data, file.length)) {
                Host_UnmapFile(&file);
                NotAGame("Not a game file: " + Runner_GameFilePath() + " (a game archive begins with FORM)");
                return false;
            }
            GameArchive_SetMappedImage(file.data, file.length);
        } else {
            Console_Output()->Output("FAILED to load File %s\n", Runner_GameFilePath().c_str());
        }
    }

    if (!a.image || a.length == 0) {
        std::string message = "Unable to find game!!: " + (Runner_GameFilePath().empty() ? tried : Runner_GameFilePath());
        Runner_ShowMessage(message.c_str());
        NoGame();
        return false;
    }

    GameArchive_KeepFirstGamePath(Runner_GameFilePath());
    return false;
}
