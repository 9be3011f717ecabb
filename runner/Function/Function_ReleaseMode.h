// The release-mode switch of the builtins: in release mode the data
// structures and vertex writers skip their argument checks.
#pragma once

void Runner_SetReleaseMode(bool releaseMode);
bool Runner_GetReleaseMode();
