// Sounds made from a few oscillators, noise, envelopes and a one-pole
// filter, encoded as Ogg Vorbis.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pack/Manifest.h"

namespace pack {

constexpr int kSoundRate = 22050;

// Mono samples in -1..1 for the sound's voice; an unknown voice is an error.
bool Sound_Synthesise(const SoundEntry& sound, std::vector<float>& samples, std::string& error);

// A complete Ogg Vorbis file; the stream serial is fixed by the caller so
// the bytes depend on the samples alone.
std::vector<uint8_t> Sound_EncodeOgg(const std::vector<float>& samples, int serial);

} // namespace pack
