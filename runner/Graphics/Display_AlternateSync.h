// Frame pacing with vertical sync: the frame sleeps until shortly before the
// refresh that suits the game's frame rate, and the drift between the
// frames' real and wanted lengths is carried to the next frame.
#pragma once
#include <cstdint>

struct AlternateSyncClock {
    int64_t lastPresent = -1;
    int64_t drift = 0;
};

// The sleep before this frame's present, in microseconds: frame time T and
// refresh period P in microseconds, now the current time.
int64_t AlternateSync_Wait(const AlternateSyncClock& clock, int64_t now, int64_t frameTime, double period);
// After the present (at time now): remembers it and carries the drift.
void AlternateSync_Presented(AlternateSyncClock& clock, int64_t now, int64_t frameTime, double period);

// The game's frame rate the pacing aims at.
void Display_SetFrameRate(double framesPerSecond);
// Sleeps as above when alternate sync and vertical sync are on and no reset
// is about to happen; called before the present.
void Display_AlternateSyncWait();
void Display_ResetAlternateSync();
