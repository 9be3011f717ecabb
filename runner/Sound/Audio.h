// The audio system and the legacy sound hardware.
// Start-up and shutdown steps; empty until the module is built.
#pragma once
#include <cstddef>
#include <cstdint>

void LegacySound_Init();
void SoundHardware_Stop();
void Audio_FreeSounds();
void Audio_Update();
void Audio_OptionsLoaded();
// Every record of the module as before any game: the audio system and its
// recorders, the legacy slots and sound list, the media commands, the output
// device and its clocks, the speaker layout and the output opener.
void Sound_Reset();

// Main-pass reset of the legacy sound table.
void Sound_ClearAll();

// SOND for the legacy sound system.
bool Sound_Init(const uint8_t* chunk, size_t size, const uint8_t* archive);

// SOND for the audio system.
bool Audio_Load(const uint8_t* chunk, size_t size, const uint8_t* archive);

// AGRP (audio system only).
bool AudioGroup_Load(const uint8_t* chunk, size_t size, const uint8_t* archive);

// AUDO for the audio system (group 0).
bool Audio_WAVs(const uint8_t* chunk, size_t size, const uint8_t* archive, int group);

// AUDO for the legacy sound system.
bool Wave_Init(const uint8_t* chunk, size_t size, const uint8_t* archive);

// True when a sound read from SOND takes its data from the archive's own
// AUDO chunk (the audio system's group 0, or any sound of the legacy one).
bool Audio_SoundsNameArchiveAudio();
bool SoundList_NamesArchiveAudio();

// Prepare steps: the legacy hardware, its sounds, then the audio system.
void Sound_InitHardware();
bool Sound_Prepare();
void Audio_PrepareSounds();
// Stops every playing sound of the audio system (game end).
void Audio_StopAll();
