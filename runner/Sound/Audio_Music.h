// The music functions of an older audio interface, which only say they are
// gone.
#pragma once

void Audio_PlayMusic();
void Audio_StopMusic();
void Audio_PauseMusic();
void Audio_ResumeMusic();
void Audio_MusicGain();
// Says it is gone and answers false.
bool Audio_MusicIsPlaying();
