// Change from one game to another: the next pass of the outer loop runs the
// game named by the request, with an argument vector built here.
#include <cstdio>

#include "Archive/GameHeader.h"
#include "Host/Host_FileSystem.h"
#include "Host/Host_Files.h"
#include "IO/Runner_Directories.h"
#include "Main/CommandLine.h"
#include "Main/Runner.h"
#include "Option/Runner_State.h"

namespace {
std::string ProgramWord()
{
    return Runner_Arguments().empty() ? std::string() : Runner_Arguments()[0];
}

// The next game's save folder, made where it is missing (it lies inside the
// current save area), as a folder path ending in '/'.
std::string PrepareSaveFolder(std::string folder)
{
    if (folder.empty()) return folder;
    if (folder.back() != '/') folder += '/';
    const std::string area = Runner_GetSaveDirectory();
    size_t at = folder.compare(0, area.size(), area) == 0 ? area.size() : 1;
    while ((at = folder.find('/', at)) != std::string::npos) {
        const std::string level = folder.substr(0, at);
        if (Host_PathKind(level) != HostPathKind::Directory) Host_MakeDirectory(level);
        ++at;
    }
    return folder;
}
} // namespace

void Runner_PrepareGameChange()
{
    if (Runner_GameChangeRequested()) {
        GameChangeRequest change = GameChange_TakeRequest();
        std::vector<std::string> args{ProgramWord(), "-game", change.game};
        std::string line = "-game \"" + change.game + "\"";
        if (!change.exitGame.empty()) {
            args.push_back("-exit");
            args.push_back(change.exitGame);
            line += " -exit \"" + change.exitGame + "\"";
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
            Runner_SetGameChangeWithExit(true);
        }
        Runner_QueueGameChange(std::move(args));
        Runner_SetSaveDirectory(PrepareSaveFolder(change.saveFolder));
        return;
    }
    if (!Switches_Get().exitGame.empty()) {
        Runner_QueueGameChange({ProgramWord(), "-game", Switches_Get().exitGame});
        Runner_SetGameChangeWithExit(false);
        Switches_ClearExitGame();
        Runner_SetSaveDirectory(std::string());
        GameHeader_ForgetProjectName();
    }
}
