// draw_highscore's layout with the default font into the recording device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "Font/Font.h"
#include "Font/Text.h"
#include "Graphics/BuiltinImage.h"
#include "Graphics/Draw_State.h"
#include "Graphics/GraphicsFixture.h"
#include "Graphics/Quad_Vertex.h"
#include "Graphics/TextureList.h"
#include "IO/HighScore.h"

namespace HighScore_Draw_test {

namespace {

class HighScoreDrawTest : public CGraphicsTest {
protected:
    void SetUp() override
    {
        CGraphicsTest::SetUp();
        BuiltinImage_RegisterTable();
        Text_Shutdown();
        Font_ResetAll();
        Draw_SetDepth(0.0f);
        HighScore_Reset();
    }
    void TearDown() override
    {
        HighScore_Reset();
        Text_Shutdown();
        Font_ResetAll();
        TextureList_FreeAll();
        CGraphicsTest::TearDown();
    }
    // Per row top: the leftmost and rightmost x of the quads drawn on it.
    std::map<float, std::pair<float, float>> Rows()
    {
        VertexBatch_Flush();
        std::map<float, std::pair<float, float>> rows;
        for (const GpuCall& d : m_device.Draws()) {
            std::vector<QuadVertex> v(d.bytes.size() / sizeof(QuadVertex));
            std::memcpy(v.data(), d.bytes.data(), v.size() * sizeof(QuadVertex));
            for (size_t i = 0; i + 6 <= v.size(); i += 6) {
                float top = v[i].y, left = v[i].x, right = v[i].x;
                for (size_t k = i; k < i + 6; ++k) {
                    top = std::min(top, v[k].y);
                    left = std::min(left, v[k].x);
                    right = std::max(right, v[k].x);
                }
                auto [it, fresh] = rows.try_emplace(std::floor(top + 0.5f), left, right);
                if (!fresh) {
                    it->second.first = std::min(it->second.first, left);
                    it->second.second = std::max(it->second.second, right);
                }
            }
        }
        m_device.ClearCalls();
        return rows;
    }
};

TEST_F(HighScoreDrawTest, RowsStepByATenthAndScoresEndAtTheRightEdge)
{
    HighScore_Clear(); // every entry "<nobody>", 0
    HighScore_Add("Ann", 70);
    HighScore_Add("Bo", 1234);
    m_device.SetRecording(true);
    HighScore_Draw(10, 0, 200, 95);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 10u);
    float expectTop = 0;
    for (const auto& [top, span] : rows) {
        EXPECT_NEAR(top, expectTop, 0.5f);   // 95 / 10 = 9 pixels a row
        EXPECT_NEAR(span.first, 10, 1.0f);   // names start at x1
        EXPECT_NEAR(span.second, 200, 1.0f); // scores end at x2
        expectTop += 9;
    }
    // The best score's digits are measured as the font draws them.
    EXPECT_EQ(HighScore_GetName(1), "Bo");
    EXPECT_GT(Text_GetWidth("1234", -1, -1), Text_GetWidth("0", -1, -1));
}

TEST_F(HighScoreDrawTest, NamelessEntriesDrawOnlyTheirScore)
{
    // A fresh table has no names: each row draws its score alone.
    m_device.SetRecording(true);
    HighScore_Draw(0, 100, 50, 0); // an upward box steps upwards
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 10u);
    const float zero = float(Text_GetWidth("0", -1, -1));
    float expectTop = 10;
    for (const auto& [top, span] : rows) {
        EXPECT_NEAR(top, expectTop, 0.5f);
        EXPECT_NEAR(span.first, 50 - zero, 1.0f);
        expectTop += 10;
    }
}

} // namespace

}  // namespace HighScore_Draw_test
