#include "Option/GameChange.h"

#include <utility>

namespace {
GameChangeRequest s_request;
bool s_gameChangeWithExit = false;
} // namespace

void Runner_RequestGameChange(const std::string& game, const std::string& exitGame,
                              const std::string& saveFolder)
{
    s_request = GameChangeRequest{game, exitGame, saveFolder};
}

bool Runner_GameChangeRequested()
{
    return !s_request.game.empty();
}

GameChangeRequest GameChange_TakeRequest()
{
    return std::exchange(s_request, GameChangeRequest{});
}

bool Runner_IsGameChangeWithExit()
{
    return s_gameChangeWithExit;
}

void Runner_SetGameChangeWithExit(bool set)
{
    s_gameChangeWithExit = set;
}
