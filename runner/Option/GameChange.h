// The game-change flags: a requested change to another game, and whether this
// run came from a change that names a game to return to. The spine prepares
// the change between passes; the error path and the loaders read the flags.
#pragma once
#include <string>

struct GameChangeRequest {
    std::string game;       // empty when none is requested
    std::string exitGame;   // game to return to afterwards
    std::string saveFolder;
};

// Back end of the builtin that runs another game: the game to change to, the
// game to return to afterwards and the save folder of the new game.
void Runner_RequestGameChange(const std::string& game, const std::string& exitGame,
                              const std::string& saveFolder);
// A game change is requested and not yet prepared.
bool Runner_GameChangeRequested();
// This run came from a game change that names a game to return to.
bool Runner_IsGameChangeWithExit();
// Marks the run as a game change with a game to return to: errors then end
// the game instead of the process.
void Runner_SetGameChangeWithExit(bool set);
// Hands over the pending request and clears it.
GameChangeRequest GameChange_TakeRequest();
