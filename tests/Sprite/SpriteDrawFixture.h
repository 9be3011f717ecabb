// Sprites drawn into the recording device: a texture page whose items sit
// 16 pixels apart, so the first texture coordinate of a quad tells which
// frame was drawn; the sprite builtins registered; console text recorded.
#pragma once
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Archive/GameHeader.h"
#include "Code/Builtin_Table.h"
#include "Code/ValueTestUtil.h"
#include "Debug/Console.h"
#include "Debug/ErrorState.h"
#include "Function/Function_Groups.h"
#include "Graphics/Draw_State.h"
#include "Graphics/GraphicsFixture.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/Quad_Vertex.h"
#include "Graphics/TextureList.h"
#include "Graphics/Transform.h"
#include "Object/Instance.h"
#include "Sprite/CSprite.h"
#include "Sprite/SpriteTestUtil.h"
#include "archive/ArchiveChunks.h"

class CFixtureConsole final : public tagIConsole {
public:
    void Output(const char* format, ...) override
    {
        char line[2048];
        va_list args;
        va_start(args, format);
        // Text past 2047 characters is cut off, since vsnprintf stops at the size of line and
        // still ends it with a zero.
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        text += line;
    }
    // Grows over the whole test. A test that compares it exactly after an earlier message has to
    // clear it first.
    std::string text;
};

// A test describes sprites with Sprite, hands them to Load, runs a builtin through Call or Num,
// then reads the result from the return value, m_console, the error text or the recorded quads.
class CSpriteDrawTest : public CGraphicsTest {
protected:
    void SetUp() override
    {
        CGraphicsTest::SetUp();
        m_savedConsole = Console_Debug();
        Console_SetDebug(&m_console);
        Code_Function_Free();
        Function_Sprite_Draw_Register();
        Function_Sprite_Register();
        Error_ResetState();
        // DrawnFrame multiplies by this 256 to turn a texture coordinate back into a pixel column,
        // so the two must change together.
        m_page = TextureList_Add(new PlatformTexture, 256, 256);
        Draw_SetAlpha(1.0f);
        Draw_SetCullRect({0, 0, 100, 100});
        Graphics_ClearTransformsDirty();
        RValue_SetUndefined(&m_result);
    }
    void TearDown() override
    {
        RValue_Release(&m_result);
        for (RValue& v : m_owned) RValue_Release(&v);
        delete m_self;
        m_table.reset();
        Code_Function_Free();
        Error_ResetState();
        Sprite_SetNoCulling(false);
        Draw_SetCullRect({0, 0, 1024, 768});
        TextureList_FreeAll();
        // m_console dies with the test object, so the global pointer must be moved off it here.
        Console_SetDebug(m_savedConsole);
        CGraphicsTest::TearDown();
    }

    // The sprite builtins again as an archive of that generation and format
    // registers them; both globals are put back afterwards.
    void RegisterAs(int generation, bool newerFormat)
    {
        const int savedGeneration = Archive_Generation();
        const bool savedNewer = Archive_NewerFormat();
        // The globals matter just while the register functions run: they choose the forms, which
        // stay registered after the old values return.
        Archive_SetGeneration(generation);
        Archive_SetNewerFormat(newerFormat);
        Code_Function_Free();
        Function_Sprite_Draw_Register();
        Function_Sprite_Register();
        Archive_SetGeneration(savedGeneration);
        Archive_SetNewerFormat(savedNewer);
    }

    // A page item per frame, frame i at x = 16 i on the page.
    archive::SpriteDesc Sprite(const char* name, int w, int h, int xo, int yo, int frames)
    {
        std::vector<archive::PageItemDesc> items;
        for (int i = 0; i < frames; ++i) {
            archive::PageItemDesc d;
            // Items up to 16 pixels wide stay apart, and frames 0 to 15 fit across the 256 pixel
            // page.
            d.x = int16_t(16 * i), d.w = int16_t(w), d.h = int16_t(h), d.cw = int16_t(w), d.ch = int16_t(h);
            d.uw = int16_t(w), d.uh = int16_t(h), d.page = int16_t(m_page);
            items.push_back(d);
        }
        // The page items go into m_writer, the same writer Load builds the archive from, so Sprite
        // has to run before the Load that uses its labels.
        const std::vector<archive::Label> labels = archive::WriteTexturePages(m_writer, items);
        archive::SpriteDesc s;
        s.name = name;
        s.width = w, s.height = h, s.xOrigin = xo, s.yOrigin = yo;
        s.frames = labels;
        return s;
    }
    void Load(const std::vector<std::optional<archive::SpriteDesc>>& sprites)
    {
        // Without this reset the assignment below would build the new fixture first and then
        // destroy the old one, whose Sprite_Reset would empty the table just filled.
        m_table.reset();  // its end empties the table
        m_table = std::make_unique<CSpriteTableFixture>(m_writer, sprites);
        // A failed ASSERT in a helper leaves the helper, not the test that called it.
        ASSERT_TRUE(m_table->result);
    }

    // The quads drawn since the last call.
    std::vector<QuadVertex> Drawn()
    {
        // Quads still waiting in the batch have not reached the device, so they are pushed out
        // before its calls are read.
        VertexBatch_Flush();
        std::vector<QuadVertex> out;
        for (const GpuCall& d : m_device.Draws()) {
            const size_t n = d.bytes.size() / sizeof(QuadVertex);
            const size_t at = out.size();
            out.resize(at + n);
            std::memcpy(out.data() + at, d.bytes.data(), n * sizeof(QuadVertex));
        }
        m_device.ClearCalls();
        return out;
    }
    // The frame of the one quad drawn since the last call; -1 for none.
    int DrawnFrame()
    {
        const std::vector<QuadVertex> v = Drawn();
        if (v.empty()) return -1;
        // The smallest u is the quad's left edge on the page, whichever vertex comes first and
        // even when the sprite is mirrored.
        float u = v[0].u;
        for (const QuadVertex& q : v) u = std::min(u, q.u);
        // Frame 2 starts at pixel 32, so u is 0.125: 32.5 is cut to 32, and 32 / 16 gives 2.
        return int(u * 256.0f + 0.5f) / 16;
    }

    CInstance* Self()
    {
        if (!m_self) m_self = new CInstance(0, 0, 100001, -1, false);
        return m_self;
    }
    // The returned reference is to m_result, which the next Call overwrites. The same instance
    // serves as both self and other.
    RValue& Call(const char* name, std::vector<RValue> args, CInstance* self = nullptr)
    {
        int32_t id = -1;
        EXPECT_TRUE(Builtin_FindByName(name, &id)) << name;
        std::vector<RValue*> pointers;
        // Pointers are taken once args is complete, as a growing vector would move its elements.
        for (RValue& a : args) pointers.push_back(&a);
        Builtin_CallById(self, self, &m_result, int32_t(args.size()), id, pointers.data());
        return m_result;
    }
    double Num(const char* name, std::vector<RValue> args)
    {
        return Call(name, std::move(args)).val;
    }
    // m_owned keeps the string until TearDown releases it, so callers must not release what they
    // get.
    RValue S(const char* text)
    {
        m_owned.push_back(vt::Str(text));
        return m_owned.back();
    }
    bool Reported(const char* message) const
    {
        return std::string(Error_GetLastText()).find(message) != std::string::npos;
    }

    archive::CArchiveWriter m_writer;
    std::unique_ptr<CSpriteTableFixture> m_table;
    int m_page = -1;
    CFixtureConsole m_console;
    tagIConsole* m_savedConsole = nullptr;
    CInstance* m_self = nullptr;
    RValue m_result;
    std::vector<RValue> m_owned;
};

inline RValue N(double d)
{
    return vt::Real(d);
}
