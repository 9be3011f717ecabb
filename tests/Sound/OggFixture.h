// The Ogg fixtures (written by tools/oggfixture) as sound records in memory.
#pragma once
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Sound/SoundAsset.h"
#include "TestPaths.h"

inline std::vector<uint8_t> ReadOggFixture(const char* name)
{
    std::ifstream in(std::string(BRANTLE_TEST_DATA) + "/ogg/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A sound record over bytes that the caller keeps.
inline SoundAsset MemorySound(const char* name, const std::vector<uint8_t>& bytes)
{
    SoundAsset sound;
    sound.name = name;
    sound.data = bytes.data();
    sound.dataSize = static_cast<uint32_t>(bytes.size());
    return sound;
}

// The offsets of the pages ("OggS") of an image.
inline std::vector<size_t> OggPages(const std::vector<uint8_t>& bytes)
{
    std::vector<size_t> pages;
    for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
        if (bytes[i] == 'O' && bytes[i + 1] == 'g' && bytes[i + 2] == 'g' && bytes[i + 3] == 'S') pages.push_back(i);
    }
    return pages;
}
