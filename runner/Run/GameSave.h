// Saved games: game_save and game_save_buffer write the whole running state
// as one image; game_load and game_load_buffer queue an image, which the
// step loads at its safe point (right after its garbage collection, while
// no event code runs).
#pragma once
#include <cstdint>

class IBuffer;

// game_save: the image goes to the name in the save area, replacing the file
// whole; false when the name is refused or the file cannot be written.
bool GameSave_ToFile(const char* name);
// game_save_buffer: the image at the buffer's position; nothing for an id
// without a buffer.
void GameSave_ToBuffer(int32_t bufferId);
// game_load: the file (save area first, then bundle) is read whole into a
// buffer of its own and queued.
bool GameSave_QueueLoadFile(const char* name);
// game_load_buffer: the buffer is queued (a later call replaces it); read
// from its position when the load runs.
bool GameSave_QueueLoadBuffer(int32_t bufferId);
// At the step's safe point: performs a queued load; true when one ran and
// succeeded. A refused image leaves the running game as it was and says why
// on the output console.
bool GameSave_PerformQueuedLoad();
// Forgets a queued load and frees its file buffer (game end).
void GameSave_ClearQueue();
