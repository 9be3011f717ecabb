// The object model's bytecode games run by the runner executable headless.
#pragma once
#include "Javascript/ObjectGameWriter.h"
#include "e2e/GameRun.h"

namespace objgame {

// Runs the game headless: exit code and logs.
inline CGameRun::Result RunGame(const Game& game, int seconds = 30)
{
    CGameRun run("brantle_js_");
    return run.Run(game.Write(), seconds);
}

} // namespace objgame
