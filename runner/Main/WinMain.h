// The process entry of the runner: runs one game after another until no game
// change is pending. argv is the UTF-8 argument vector of the process.
#pragma once

int WinMain(int argc, char** argv);
