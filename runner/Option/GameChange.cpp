/*
 * Keeps the pending game change and the exit flag in g_Option, where other code can pick them up.
 */
#include "Option/GameChange.h"

#include <utility>

#include "Option/Option_State.h"

void Runner_RequestGameChange(const std::string& game, const std::string& exitGame,
                              const std::string& saveFolder)
{
    // A newer request replaces one not yet taken.
    g_Option.gameChange = GameChangeRequest{game, exitGame, saveFolder};
}

bool Runner_GameChangeRequested()
{
    return !g_Option.gameChange.game.empty();
}

GameChangeRequest GameChange_TakeRequest()
{
    // Leaves an empty request behind, so each is taken once.
    return std::exchange(g_Option.gameChange, GameChangeRequest{});
}

bool Runner_IsGameChangeWithExit()
{
    return g_Option.gameChangeWithExit;
}

void Runner_SetGameChangeWithExit(bool set)
{
    g_Option.gameChangeWithExit = set;
}
