/*
 * Sends each music call to one helper that prints the function's name with a deprecation notice;
 * nothing is played or changed, and the playing query answers false.
 */
#include "Sound/Audio_Music.h"

#include "Debug/Console.h"

namespace {

void SayMusicGone(const char* name)
{
    OutputConsoleOutput("%s :: deprecated function\n", name);
}

} // namespace

void Audio_PlayMusic() { SayMusicGone("audio_play_music"); }
void Audio_StopMusic() { SayMusicGone("audio_stop_music"); }
void Audio_PauseMusic() { SayMusicGone("audio_pause_music"); }
void Audio_ResumeMusic() { SayMusicGone("audio_resume_music"); }
void Audio_MusicGain() { SayMusicGone("audio_music_gain"); }

bool Audio_MusicIsPlaying()
{
    SayMusicGone("audio_music_is_playing");
    return false;
}
