/*
 * Draws virtual buttons on a recording graphics device and compares the vertices it was handed.
 * Each test starts with a new button table and a reset display state, adds buttons through Add,
 * calls IO_DrawVirtualButtons and reads the result back with Drawn.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Graphics/Display_State.h"
#include "Graphics/GraphicsFixture.h"
#include "Graphics/Quad_Vertex.h"
#include "IO/Input_VirtualButtons.h"

namespace VirtualButtons_Draw_test {

namespace {

class VirtualButtonDrawTest : public CGraphicsTest {
protected:
    void SetUp() override
    {
        CGraphicsTest::SetUp();
        Display_ResetState();
        IO_FreeVirtualButtonTable();
        IO_MakeVirtualButtonTable();
        // Recording starts after the rest of the set-up, because one test expects the list of
        // calls to be empty.
        m_device.SetRecording(true);
    }
    void TearDown() override
    {
        IO_FreeVirtualButtonTable();
        Display_ResetState();
        CGraphicsTest::TearDown();
    }
    // Position, size and far edges are separate fields, so all are filled to agree: x 10 with
    // width 30 gives right 40.
    VirtualButton* Add(int x, int y, int w, int h, bool shown)
    {
        VirtualButton* b = IO_AllocVirtualButton();
        b->x = x;
        b->y = y;
        b->right = x + w;
        b->bottom = y + h;
        b->width = w;
        b->height = h;
        if (shown) b->flags |= VirtualButton_Shown;
        return b;
    }
    std::vector<QuadVertex> Drawn()
    {
        std::vector<QuadVertex> out;
        for (const GpuCall& c : m_device.Draws()) {
            // A draw's bytes are taken as a row of whole QuadVertex values; several draws are
            // joined in call order.
            const size_t n = c.bytes.size() / sizeof(QuadVertex), at = out.size();
            out.resize(at + n);
            std::memcpy(out.data() + at, c.bytes.data(), n * sizeof(QuadVertex));
        }
        return out;
    }
};

TEST_F(VirtualButtonDrawTest, OnlyShownButtonsDrawAsWhiteQuads)
{
    Add(0, 400, 80, 80, false);
    Add(10, 20, 30, 40, true);
    IO_DrawVirtualButtons();
    const std::vector<QuadVertex> v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    // Two triangles make the rectangle from (10, 20) to (40, 60), and two opposite corners appear
    // twice.
    const float expected[6][2] = {{10, 20}, {40, 20}, {40, 60}, {40, 60}, {10, 60}, {10, 20}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(v[size_t(i)].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(v[size_t(i)].y, expected[i][1]) << i;
        EXPECT_EQ(v[size_t(i)].colour, 0xFFFFFFFFu);
        EXPECT_FLOAT_EQ(v[size_t(i)].z, 0.5f);
    }
}

TEST_F(VirtualButtonDrawTest, NothingIsDrawnWithoutShownButtonsOrWindowSize)
{
    Add(0, 0, 10, 10, false);
    IO_DrawVirtualButtons();
    EXPECT_TRUE(m_device.Calls().empty());
    Add(0, 0, 10, 10, true);
    // A shown button exists by now, so the zero width alone has to stop the drawing.
    Display_MutableState().clientWidth = 0;
    IO_DrawVirtualButtons();
    EXPECT_TRUE(Drawn().empty());
}

} // namespace

}  // namespace VirtualButtons_Draw_test
