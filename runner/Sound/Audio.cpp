#include "Sound/Audio.h"

void LegacySound_Init() {}
void SoundHardware_Stop() {}
void Audio_FreeSounds() {}
void Audio_Update() {}
void Audio_OptionsLoaded() {}
