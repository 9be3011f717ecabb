// Finds a PNG that a game saved somewhere in its save area and decodes it.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Graphics_API/ImageCodec.h"

inline DecodedImage FindSavedPng(const std::filesystem::path& area, const std::string& name)
{
    DecodedImage image;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(area)) {
        if (entry.path().filename() != name) continue;
        std::ifstream f(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << f.rdbuf();
        const std::string data = bytes.str();
        EXPECT_TRUE(PNG_Decode(data.data(), data.size(), image, false)) << name;
        return image;
    }
    ADD_FAILURE() << name << " is not in the save area";
    return image;
}
