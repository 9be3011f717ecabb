// Music files and the audio CD driven by multimedia command strings through
// the host. Every command and path is bounded: one that does not fit its
// buffer is not sent.
#pragma once
#include <cstdint>
#include <string>

class IMciHost;

// Null restores the system's host (which has no commands). Tests install a twin.
void Mci_SetHost(IMciHost* host);
// Sends a command of at most limit bytes; the answer is cut to answerSize - 1
// characters. False when the host refused it or it did not fit; the host's
// error text goes to error.
bool Mci_Send(const char* command, char* answer, size_t answerSize, std::string* error);

// Music through a numbered alias "MediaFile%d".
void Mp3_Play(const char* name, bool loop, float gain);
void Mp3_Stop();
bool Mp3_IsActive();
bool Mp3_IsPlaying();
void Mp3_SetVolume(float gain);
void Mp3_Close();
// The alias number (0 when none is open).
int32_t Mp3_AliasNumber();
void Mci_Reset();

void Cd_Init();
bool Cd_Present();
int32_t Cd_TrackCount();
bool Cd_IsPlaying();
bool Cd_IsPaused();
int32_t Cd_Track();
int32_t Cd_Length();
int32_t Cd_TrackLength(int32_t track);
int32_t Cd_Position();
int32_t Cd_TrackPosition();
void Cd_Play(int32_t first, int32_t last);
void Cd_Stop();
void Cd_Pause();
void Cd_Resume();
void Cd_SetPosition(int32_t milliseconds);
void Cd_SetTrackPosition(int32_t milliseconds);
void Cd_OpenDoor();
void Cd_CloseDoor();

// A script's own command (null: an empty one); the answer (at most 255
// characters).
std::string Mci_Command(const char* command);
