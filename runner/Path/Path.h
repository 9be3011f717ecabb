// The path table.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void Path_ModuleReset();
