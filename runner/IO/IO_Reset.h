// The IO module put back as a run starts, for the test reset.
#pragma once

// The pads, their table and mappings, the gestures, the dialogs waiting, the
// achievement cache, the record or playback file, the virtual buttons, the
// key and pointer state, the high-score table, the paths chosen in file
// dialogs and the file_find_first list. Files a game opened, the ini file and
// the request list are not touched.
void IO_Reset();
