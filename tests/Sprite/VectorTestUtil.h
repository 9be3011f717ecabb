// Vector sprites for tests: a sprite read straight from a block written by
// the block writer, with console text recorded, on the recording device.
#pragma once
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Debug/Console.h"
#include "Graphics/GraphicsFixture.h"
#include "Graphics/ReadBack.h"
#include "Platform/MemoryManager.h"
#include "Graphics/TextureList.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Add.h"
#include "Sprite/Sprite_Table.h"
#include "Sprite/VectorShapes.h"
#include "archive/VectorBlock.h"

class CVectorConsole final : public tagIConsole {
public:
    void Output(const char* format, ...) override
    {
        char line[2048];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        text += line;
    }
    std::string text;
};

class CVectorTest : public CGraphicsTest {
protected:
    void SetUp() override
    {
        CGraphicsTest::SetUp();
        m_savedConsole = Console_Debug();
        Console_SetDebug(&m_console);
        // In the sprite table: draw_shape finds its masks' sprites there.
        m_index = Sprite_CreateEmpty();
    }
    void TearDown() override
    {
        Sprite_Reset();
        TextureList_FreeAll();
        Console_SetDebug(m_savedConsole);
        CGraphicsTest::TearDown();
    }
    bool Read(const archive::VecBlock& block)
    {
        m_bytes = archive::VecBlock_Write(block);
        return Sprite().ReadVectorShapes(m_bytes.data(), m_bytes.size(), 0, 0);
    }

    // The pixels of a texture of the texture list (empty for none).
    static std::vector<uint32_t> Pixels(int id)
    {
        const TextureEntry* e = TextureList_GetEntry(id);
        if (!e || !e->texture) return {};
        uint32_t* block = Texture_ReadPixels(e->texture, 0, 0, e->width, e->height);
        if (!block) return {};
        std::vector<uint32_t> out(block, block + size_t(e->width) * size_t(e->height));
        MemoryManager_Free(block);
        return out;
    }

    // One shape item (id 1) of one subshape with one solid fill of this
    // colour and one mesh, and one frame placing it.
    static archive::VecBlock OneShape(const archive::VecMesh& mesh, uint32_t rgba = 0xFF0000FF,
                                      uint32_t version = 6)
    {
        archive::VecBlock b;
        b.version = version;
        archive::VecItem shape;
        shape.id = 1;
        archive::VecFill fill;
        fill.rgba = rgba;
        shape.subshapes.push_back({{fill}, {}, {mesh}});
        b.items.push_back(shape);
        b.frames.push_back({archive::VecObject{}});
        return b;
    }

    CSprite& Sprite() { return *Sprite_Get(m_index); }

    int32_t m_index = -1;
    std::vector<uint8_t> m_bytes;
    CVectorConsole m_console;
    tagIConsole* m_savedConsole = nullptr;
};
