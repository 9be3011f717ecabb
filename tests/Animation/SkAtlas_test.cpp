/*
 * Checks that atlas text becomes pages and regions, and that damaged text is refused before any
 * page is loaded. The load and dispose hooks stand in for a renderer: they create no texture, but
 * note each call in g_loaded and g_disposed. The fixture resets both before each test, and the
 * tests compare them with the pages the text declares.
 */
#include "Animation/Kit/SkAtlas.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SkKitFixture.h"

namespace SkAtlas_test {

namespace {

std::vector<std::string> g_loaded;
int g_disposed = 0;

void LoadPage(SkAtlasPage& page, const char* path)
{
    g_loaded.push_back(path);
    // The path is stored first, so the first page gets 41 and the second 42, which lets a test
    // tell the pages apart.
    page.rendererObject = 40 + int(g_loaded.size());
    if (page.width == 0) {  // no size line: the image decides
        page.width = 100;
        page.height = 50;
    }
}

void DisposePage(SkAtlasPage&) { ++g_disposed; }

// Reads the text with both hooks in place and "dir/" as the folder put before each page name.
std::unique_ptr<SkAtlas> Read(const std::string& text, std::string* error)
{
    return SkAtlas_Create(text.data(), int(text.size()), "dir/", LoadPage, DisposePage, error);
}

class SkAtlasTest : public ::testing::Test {
protected:
    // The hooks are plain functions and can record only in globals, which would otherwise carry
    // over from one test to the next.
    void SetUp() override
    {
        g_loaded.clear();
        g_disposed = 0;
    }
};

TEST_F(SkAtlasTest, ReadsPagesRegionsAndTheirTextureCoordinates)
{
    std::string error;
    // The blank line ends the first page, so the next name opens a new page and is not taken for a
    // region. The second page has no size line, which leaves its size to the load hook.
    const std::string text = std::string(kKitAtlas) +
                             "\nsecond.png\n"
                             "filter: Nearest,Nearest\n"
                             "dot\n"
                             "  xy: 10, 5\n"
                             "  size: 10, 10\n";
    {
        // The inner block ends the atlas's life before the last check, which expects one dispose
        // call for each of the two pages.
        auto atlas = Read(text, &error);
        ASSERT_TRUE(atlas) << error;
        ASSERT_EQ(atlas->pages.size(), 2u);
        EXPECT_EQ(g_loaded, (std::vector<std::string>{"dir/page.png", "dir/second.png"}));
        EXPECT_EQ(atlas->pages[0]->width, 64);
        EXPECT_EQ(atlas->pages[0]->rendererObject, 41);
        EXPECT_EQ(atlas->pages[1]->width, 100);  // from the hook

        const SkAtlasRegion* head = atlas->FindRegion("head");
        ASSERT_TRUE(head);
        EXPECT_EQ(head->page, atlas->pages[0].get());
        // Texture coordinates are pixels divided by the page size, here 16 of 64 across and 8 of
        // 32 down.
        EXPECT_FLOAT_EQ(head->u2, 16.0f / 64);
        EXPECT_FLOAT_EQ(head->v2, 8.0f / 32);

        // A rotated region covers its size turned on the page.
        const SkAtlasRegion* rot = atlas->FindRegion("rot");
        ASSERT_TRUE(rot);
        EXPECT_TRUE(rot->rotate);
        EXPECT_EQ(rot->width, 8);
        EXPECT_EQ(rot->originalWidth, 8);  // no orig: the packed size
        EXPECT_FLOAT_EQ(rot->u, 16.0f / 64);
        // Turned on the page, the 8 x 4 region takes 4 across and 8 down, so its right edge is (16
        // + 4) / 64. Its width still reads 8, as before turning.
        EXPECT_FLOAT_EQ(rot->u2, 20.0f / 64);
        EXPECT_FLOAT_EQ(rot->v2, 8.0f / 32);

        const SkAtlasRegion* trim = atlas->FindRegion("trim");
        ASSERT_TRUE(trim);
        EXPECT_EQ(trim->originalWidth, 8);
        EXPECT_EQ(trim->offsetX, 2);
        EXPECT_EQ(trim->offsetY, 1);

        // Regions of the second page use its size from the hook.
        const SkAtlasRegion* dot = atlas->FindRegion("dot");
        ASSERT_TRUE(dot);
        EXPECT_EQ(dot->page, atlas->pages[1].get());
        // The hook's 100 x 50 gives 10 / 100 = 0.1, and (5 + 10) / 50 = 0.3 for the bottom edge.
        // The hook must therefore run before these are worked out.
        EXPECT_FLOAT_EQ(dot->u, 0.1f);
        EXPECT_FLOAT_EQ(dot->v2, 0.3f);
        EXPECT_EQ(atlas->FindRegion("none"), nullptr);
        EXPECT_EQ(g_disposed, 0);
    }
    EXPECT_EQ(g_disposed, 2);
}

TEST_F(SkAtlasTest, CrLfTextAndEmptyTextRead)
{
    std::string error;
    auto atlas = Read("page.png\r\nsize: 8,8\r\nr\r\n  xy: 1,1\r\n  size: 2,2\r\n", &error);
    ASSERT_TRUE(atlas) << error;
    ASSERT_TRUE(atlas->FindRegion("r"));
    // The page name must not keep the carriage return from its line end.
    EXPECT_EQ(atlas->pages[0]->name, "page.png");

    // Empty text is valid and gives an atlas without pages, not a null result.
    auto empty = Read("", &error);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->pages.empty());
}

TEST_F(SkAtlasTest, DamagedTextsGiveNoAtlasAndMakeNoTexture)
{
    using namespace std::string_literals;
    // The last text carries a zero byte. The s suffix builds a string of the full length, where a
    // plain literal would be cut at that byte.
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {"size: 8, 8\n", "before any page"},
        {"p.png\nsize: 8\n", "bad page size"},
        {"p.png\nsize: -8, 8\n", "bad page size"},
        {"p.png\nsize: 8, 8x\n", "bad page size"},
        {"p.png\nsize: 99999999999, 8\n", "bad page size"},
        {"p.png\nr\n  xy: 1, -1\n", "bad xy"},
        {"p.png\nr\n  xy: ,\n", "bad xy"},
        {"p.png\nr\n  size: 4, 4, 4\n", "bad region size"},
        {"p.png\nr\n  rotate: maybe\n", "bad rotate"},
        {"p.png\nr\n  orig: 4\n", "bad orig"},
        {"p.png\nr\n  offset: a, b\n", "bad offset"},
        {"p.png\nr\n  index: 1.5\n", "bad index"},
        {"p.png\nr\n  bounds: 1, 2, 3\n", "bad bounds"},
        {"p.png\nr\n  xy: 1,\0 1\n"s, "zero byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        auto atlas = Read(c.text, &error);
        EXPECT_FALSE(atlas);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // Most of these texts name a valid page before the damaged line, so loading has to wait
        // until the whole text has been read.
        EXPECT_TRUE(g_loaded.empty());
    }
    std::string error;
    // A null text with a length and a negative length are both refused.
    EXPECT_FALSE(SkAtlas_Create(nullptr, 4, "", nullptr, nullptr, &error));
    EXPECT_FALSE(SkAtlas_Create("x", -1, "", nullptr, nullptr, &error));
}

TEST_F(SkAtlasTest, RegionAttachmentsFromTheAtlas)
{
    std::string error;
    auto atlas = Read(kKitAtlas, &error);
    ASSERT_TRUE(atlas);
    // The attachment's own name, "face", is separate from "head", the region it is looked up by.
    auto region = SkAtlas_NewRegionAttachment(*atlas, "face", "head");
    ASSERT_TRUE(region);
    EXPECT_EQ(region->kind, SK_ATTACHMENT_REGION);
    EXPECT_EQ(region->name, "face");
    EXPECT_EQ(region->width, 16);
    EXPECT_EQ(region->height, 8);
    // Centred on the bone, bottom-left corner first.
    EXPECT_FLOAT_EQ(region->offset[0], -8);
    // Half of the 16 x 8 size on each side of the centre gives -8 and -4.
    EXPECT_FLOAT_EQ(region->offset[1], -4);
    EXPECT_FALSE(SkAtlas_NewRegionAttachment(*atlas, "face", "missing"));
}

}  // namespace

}  // namespace SkAtlas_test
