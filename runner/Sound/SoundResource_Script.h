// The sound table as a script reads and changes it: the queries answer from
// the audio system's records when a game uses it, else from the legacy
// list; the legacy changes take an index of that list.
#pragma once
#include <cstdint>

bool SoundResource_Exists(int32_t index);
// The sound's name, or "<undefined>".
const char* SoundResource_NameOf(int32_t index);
// The legacy sound's kind (-1 without one) and preload flag.
int32_t LegacySound_KindOf(int32_t index);
bool LegacySound_PreloadOf(int32_t index);
// Drops the legacy sound's hardware slot; Restore takes one again.
void LegacySound_DiscardOf(int32_t index);
void LegacySound_RestoreOf(int32_t index);
