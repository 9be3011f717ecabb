// Change from one game to another: the next pass of the outer loop runs the
// game named by the request, with an argument vector built here.
#include <cstdio>

#include "Main/CommandLine.h"
#include "Main/Runner.h"
#include "Main/Runner_State.h"
#include "Main/Shell.h"
#include "Run/GameHeader.h"

namespace {
std::string s_changeTo;       // game to change to, empty when none
std::string s_changeExit;     // game to return to after it
std::string s_changeSaveFolder;
bool s_gameChangeWithExit = false;

std::string ProgramWord()
{
    return g_RunnerArguments.empty() ? std::string() : g_RunnerArguments[0];
}
} // namespace

void Runner_RequestGameChange(const std::string& game, const std::string& exitGame,
                              const std::string& saveFolder)
{
    s_changeTo = game;
    s_changeExit = exitGame;
    s_changeSaveFolder = saveFolder;
}

bool Runner_GameChangeRequested()
{
    return !s_changeTo.empty();
}

bool Runner_IsGameChangeWithExit()
{
    return s_gameChangeWithExit;
}

void Runner_SetGameChangeWithExit(bool set)
{
    s_gameChangeWithExit = set;
}

void Runner_PrepareGameChange()
{
    if (!s_changeTo.empty()) {
        std::vector<std::string> args{ProgramWord(), "-game", s_changeTo};
        std::string line = "-game \"" + s_changeTo + "\"";
        if (!s_changeExit.empty()) {
            args.push_back("-exit");
            args.push_back(s_changeExit);
            line += " -exit \"" + s_changeExit + "\"";
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
            s_gameChangeWithExit = true;
        }
        g_RunnerArguments = std::move(args);
        g_GameChangePending = true;
        s_changeTo.clear();
        s_changeExit.clear();
        Runner_SetSaveDirectory(s_changeSaveFolder);
        s_changeSaveFolder.clear();
        return;
    }
    if (!g_Switches.exitGame.empty()) {
        g_RunnerArguments = {ProgramWord(), "-game", g_Switches.exitGame};
        s_gameChangeWithExit = false;
        g_GameChangePending = true;
        g_Switches.exitGame.clear();
        Runner_SetSaveDirectory(std::string());
        g_GameHeader.projectName.clear();
    }
}
