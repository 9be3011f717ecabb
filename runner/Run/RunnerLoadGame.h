// Finds and reads the game: the embedded archive or the game file, the
// options file and the debug information beside it.
#pragma once

// Returns false (the caller does not use the value). Ends the process with
// exit code 1 when no game is found, except in a game change with an exit
// game, where it requests the end of the game instead.
bool RunnerLoadGame();
