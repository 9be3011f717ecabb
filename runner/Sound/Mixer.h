// The mixer: renders one block of output for a device from every playing
// source of the current context, then moves each playing source on by the
// frames the block covered. Runs on the device's mixing thread (and in tests).
#pragma once
#include <cstdint>

struct ALCdevice_struct;
struct ALSourceRec;
struct ALContextRec;

// Fills output with frames frames in the device's format.
void Mixer_MixBlock(ALCdevice_struct* device, void* output, int frames);
// Moves every playing source on by the frames of the block just mixed.
void Mixer_StepSources(ALCdevice_struct* device, int frames);

// The per-frame advance in 14-bit fixed point for a buffer rate, a pitch and
// the device rate.
int64_t Mixer_Step(int32_t bufferFrequency, float pitch, int32_t deviceFrequency);

// Works out a source's speaker gains (and Doppler-shifted pitch) for the device.
void Mixer_ComputeGains(ALContextRec* context, ALCdevice_struct* device, ALSourceRec* source);

// Frees the scratch block (process end and tests).
void Mixer_FreeScratch();
