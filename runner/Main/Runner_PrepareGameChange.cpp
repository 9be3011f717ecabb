// Change from one game to another: the next pass of the outer loop runs the
// game named by the request, with an argument vector built here.
#include <cstdio>

#include "Archive/GameHeader.h"
#include "IO/Runner_Directories.h"
#include "Main/CommandLine.h"
#include "Main/Runner.h"
#include "Option/Runner_State.h"

namespace {
std::string ProgramWord()
{
    return g_RunnerArguments.empty() ? std::string() : g_RunnerArguments[0];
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
        Runner_SetSaveDirectory(change.saveFolder);
        return;
    }
    if (!g_Switches.exitGame.empty()) {
        Runner_QueueGameChange({ProgramWord(), "-game", g_Switches.exitGame});
        Runner_SetGameChangeWithExit(false);
        Switches_ClearExitGame();
        Runner_SetSaveDirectory(std::string());
        GameHeader_ForgetProjectName();
    }
}
