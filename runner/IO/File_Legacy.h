// The legacy file slots of the file builtins.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void File_CloseAllLegacy();
