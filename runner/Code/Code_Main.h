// The code module of the compiled game.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void Code_Main_End();
