// Set while the loaded game uses the newer archive format (header major
// version 2 or more): layers, cameras, the game timer, gesture events and the
// newer record layouts.
#pragma once

extern bool Game_NewerFormatFlag;
