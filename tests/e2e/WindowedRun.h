// Runs a written game like CGameRun, but in a window on a virtual X server
// of its own (see VirtualDisplay.h). The game ends itself; the run is
// stopped after the given seconds. A runtime error does not wait for a
// player to answer its dialog ("-noerrors"): its report still reaches the
// "-output" log as "ERROR!!! :: ...", and the game goes on as if ignored.
#pragma once
#include <cstdlib>
#include <string>

#include "e2e/GameRun.h"
#include "e2e/VirtualDisplay.h"

inline bool WindowedRun_Available()
{
    return VirtualDisplay_Available();
}

inline CGameRun::Result WindowedRun(CGameRun& run, const archive::CArchiveWriter& game, int seconds,
                                    int screenWidth, int screenHeight)
{
    CGameRun::Result r;
    const std::filesystem::path& dir = run.Dir();
    if (!game.WriteFile((dir / "game.win").string())) return r;
    const std::string screen = std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x24";
    const std::string cmd = "cd '" + dir.string() + "' && XDG_DATA_HOME='" + (dir / "xdg").string() +
                            "' timeout -k 5 " + std::to_string(BrantleSeconds(seconds)) + " " +
                            OnVirtualDisplay(screen, BrantleWindowedPrefix() + "'" + BrantleExe() +
                                                         "' -noaudio -noerrors -game game.win -output out.txt"
                                                         " -debugoutput dbg.txt"
                                                         " >stdout.txt 2>stderr.txt");
    const int status = std::system(cmd.c_str());
    r.exitCode = status == -1 ? -1 : (status >> 8) & 0xFF;
    r.output = run.Read("out.txt");
    r.debugOutput = run.Read("dbg.txt");
    r.stdoutText = run.Read("stdout.txt");
    r.stderrText = run.Read("stderr.txt");
    r.saveArea = dir / "xdg";
    return r;
}
