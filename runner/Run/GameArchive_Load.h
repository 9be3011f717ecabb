// The load passes over the game archive: the header pre-scan, the main pass
// over the chunks, the texture chunk, the debug information beside the game
// and the release of it all at shutdown.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

void Archive_PreScan(const uint8_t* archive, size_t length);
// The main pass; false when a chunk was unknown or could not be read.
bool Archive_LoadChunks(uint8_t* archive, size_t length);
// Why the last main pass failed ("unknown chunk ABCD", ...); empty when it
// did not.
const std::string& Archive_LoadFailure();
bool LoadGameData();
bool TXTR_Load(const uint8_t* chunk, size_t size);
bool DebugInfo_Load(const uint8_t* data, size_t length);
void GameData_Free();
