// The error path's entries into the running game.
#pragma once

// Installs them (part of Runner_InstallHooks).
void Runner_InstallErrorHooks();
