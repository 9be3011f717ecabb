// Spoken lines: a text read aloud by the speech synthesiser (espeak-ng, run
// by the packer only), as mono samples at the packer's sound rate.
#pragma once
#include <string>
#include <vector>

namespace pack {

// Speaks the text in English at the rate (words a minute). Fails, naming the
// cause, when the synthesiser cannot be run or gives no usable sound.
bool Voice_Speak(const std::string& text, int rate, std::vector<float>& samples, std::string& error);

// The samples of a WAVE file's bytes: 16-bit mono PCM at the packer's rate
// only; anything else, or a file cut short, is an error.
bool Voice_ReadWave(const std::string& bytes, std::vector<float>& samples, std::string& error);

} // namespace pack
