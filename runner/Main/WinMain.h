// The process entry of the runner: runs one game after another until no game
// change is pending. argv is the UTF-8 argument vector of the process. The
// result is the exit status: 1 when the last game could not be loaded or
// prepared, else 0.
#pragma once

int WinMain(int argc, char** argv);
