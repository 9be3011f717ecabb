// The audio system and the legacy sound hardware.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void LegacySound_Init();
void SoundHardware_Stop();
void Audio_FreeSounds();
void Audio_Update();
void Audio_OptionsLoaded();
