#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <thread>
#include <fstream>

#include "Code/NameMap.h"
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DataStructures.h"
#include "DataStructures/DsEntryPoints.h"
#include "Platform/MemoryManager.h"
#include "Platform/SharedString.h"
#include "Graphics/CBitmap32.h"
#include "Graphics/TexturePageItem.h"
#include "Graphics_API/ImageCodec.h"
#include "IO/AsyncEvent_Delivery.h"
#include "IO/AsyncRequest.h"
#include "Networking/Http.h"
#include "Networking/HttpTestServer.h"
#include "IO/PathList.h"
#include "IO/Runner_Directories.h"
#include "Option/Runner_State.h"
#include "Run/Run_State.h"
#include "Animation/SkeletonSprite.h"
#include "Animation/SkeletonTexts.h"
#include "Sprite/SpriteDrawFixture.h"
#include "Sprite/Sprite_Add.h"
#include "Sprite/Sprite_Table.h"

namespace Sprite_Runtime_test {

namespace {

namespace fs = std::filesystem;

// A 96 x 32 strip of three 32-pixel columns in red, green and blue, whose
// last column is white.
std::vector<uint8_t> StripPng(int width = 96, int height = 32)
{
    std::vector<uint32_t> rgba(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t colours[3] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u};  // bytes R G B A
            rgba[size_t(y) * size_t(width) + size_t(x)] = x == width - 1 ? 0xFFFFFFFFu : colours[(x / 32) % 3];
        }
    std::vector<uint8_t> png;
    EXPECT_TRUE(PNG_Encode(rgba.data(), width, height, png));
    return png;
}

class CSpriteRuntimeTest : public CSpriteDrawTest {
protected:
    void SetUp() override
    {
        CSpriteDrawTest::SetUp();
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_root = fs::path(::testing::TempDir()) / ("brantle_sprites_" + name);
        fs::remove_all(m_root);
        fs::create_directories(m_root / "game");
        fs::create_directories(m_root / "save");
        m_oldCwd = fs::current_path();
        fs::current_path(m_root / "game");
        m_oldGamePath = Runner_GameFilePath();
        Runner_SetGameFilePath((m_root / "game" / "data.win").string());
        Runner_FreeGameDirectory();
        m_oldWorking = RunState_Get().workingDirectory;
        RunState_Get().workingDirectory = (m_root / "game").string() + "/";
        Runner_SetSaveDirectory((m_root / "save").string() + "/");
        Load({});
    }
    void TearDown() override
    {
        Runner_SetSaveDirectory("");
        RunState_Get().workingDirectory = m_oldWorking;
        Runner_SetGameFilePath(m_oldGamePath);
        Runner_FreeGameDirectory();
        fs::current_path(m_oldCwd);
        fs::remove_all(m_root);
        CSpriteDrawTest::TearDown();
    }
    void Write(const fs::path& path, const std::vector<uint8_t>& bytes)
    {
        std::ofstream f(path, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    fs::path m_root, m_oldCwd;
    std::string m_oldGamePath, m_oldWorking;
};

TEST_F(CSpriteRuntimeTest, AddCutsTheStripIntoFrames)
{
    Write(m_root / "game" / "strip.png", StripPng());
    struct Case {
        int frames, count, width;
    };
    for (const Case c : {Case{3, 3, 32}, Case{0, 1, 96}, Case{5, 5, 19}}) {
        const int32_t before = Sprite_Count();
        const double id = Num("sprite_add", {S("strip.png"), N(c.frames), N(0), N(0), N(0), N(0)});
        ASSERT_EQ(id, before) << c.frames;
        const CSprite* s = Sprite_Get(int32_t(id));
        EXPECT_EQ(s->m_frameCount, c.count);
        EXPECT_EQ(s->m_width, c.width);
        EXPECT_EQ(s->m_height, 32);
        EXPECT_EQ(s->m_bitmapCount, c.count);
        ASSERT_TRUE(s->m_entriesOwned);
        EXPECT_EQ(s->m_frameEntries[0]->Get(TexturePageItem::CropWidth), c.width);
        EXPECT_STREQ(Sprite_GetName(int32_t(id)), ("__newsprite" + std::to_string(before)).c_str());
    }
    // Frame 1 of the three-frame cut is the green column.
    EXPECT_EQ(Sprite_Get(0)->m_bitmaps[1]->Pixel(0, 0), 0xFF00FF00u);

    // A name in neither area: -1 and no slot.
    const int32_t count = Sprite_Count();
    EXPECT_EQ(Num("sprite_add", {S("nowhere.png"), N(1), N(0), N(0), N(0), N(0)}), -1);
    EXPECT_EQ(Sprite_Count(), count);
    // A file that is no image: -1 and the slot given back.
    Write(m_root / "save" / "junk.png", {1, 2, 3, 4});
    EXPECT_EQ(Num("sprite_add", {S("junk.png"), N(1), N(0), N(0), N(0), N(0)}), -1);
    EXPECT_EQ(Sprite_Count(), count);
    // More frames than columns would make frames 0 wide: refused.
    Write(m_root / "game" / "thin.png", StripPng(4, 4));
    EXPECT_EQ(Num("sprite_add", {S("thin.png"), N(5), N(0), N(0), N(0), N(0)}), -1);
    // A frame larger than the device's largest texture is refused, not cut.
    GpuCaps caps;
    caps.maxTextureWidth = caps.maxTextureHeight = 64;
    m_device.SetCaps(caps);
    EXPECT_EQ(Num("sprite_add", {S("strip.png"), N(1), N(0), N(0), N(0), N(0)}), -1);
    EXPECT_GE(Num("sprite_add", {S("strip.png"), N(2), N(0), N(0), N(0), N(0)}), 0);
}

// An archive of the older generation adds with its own precise and preload
// flags: file, frames, precise, remove-background, smooth, preload, origin.
TEST_F(CSpriteRuntimeTest, OlderArchivesAddWithTheLongerForm)
{
    Write(m_root / "game" / "strip.png", StripPng());
    const double newer = Num("sprite_add", {S("strip.png"), N(3), N(0), N(0), N(4), N(5)});
    ASSERT_GE(newer, 0);
    EXPECT_FALSE(Sprite_Get(int32_t(newer))->m_precise);
    RegisterAs(700, false);
    const double older = Num("sprite_add", {S("strip.png"), N(3), N(1), N(0), N(0), N(1), N(4), N(5)});
    ASSERT_GE(older, 0);
    const CSprite* s = Sprite_Get(int32_t(older));
    EXPECT_EQ(s->m_frameCount, 3);
    EXPECT_TRUE(s->m_precise);
    EXPECT_EQ(s->m_xOrigin, 4);
    EXPECT_EQ(s->m_yOrigin, 5);
}

// Deleting a sprite takes its name out of the index by shifting the names
// probed past it back, so a name that shared its home slot is still found.
TEST_F(CSpriteRuntimeTest, DeleteRemovesOnlyItsName)
{
    const int32_t a = Sprite_CreateEmpty();
    const std::string name = Sprite_GetName(a);
    const int32_t mask = Sprite_GetNameIndex().mask;
    const int32_t home = NameMap_Hash(name.c_str()) & mask;
    // New sprites until one's name has the same home (entered after, so it
    // is probed past the first); the others are deleted again.
    int32_t b = -1;
    while (b < 0) {
        const int32_t c = Sprite_CreateEmpty();
        if ((NameMap_Hash(Sprite_GetName(c)) & mask) == home) b = c;
        else ASSERT_TRUE(Sprite_Delete(c));
    }
    const std::string twin = Sprite_GetName(b);
    ASSERT_EQ(Sprite_Find(twin.c_str()), b);

    EXPECT_EQ(Num("sprite_delete", {N(a)}), 1);
    EXPECT_EQ(Sprite_Find(name.c_str()), -1);
    EXPECT_EQ(Sprite_Find(twin.c_str()), b);
    EXPECT_STREQ(Sprite_GetName(a), "<undefined>");
    EXPECT_EQ(Num("sprite_delete", {N(a)}), -1) << "an empty slot";
    EXPECT_FALSE(Sprite_Delete(a));
    EXPECT_EQ(Sprite_GetNameIndex().count, 1);
}

TEST_F(CSpriteRuntimeTest, SelfAssignAndSelfMergeKeepTheFrames)
{
    Write(m_root / "game" / "strip.png", StripPng());
    const int32_t s = int32_t(Num("sprite_add", {S("strip.png"), N(3), N(0), N(0), N(0), N(0)}));
    ASSERT_GE(s, 0);
    Call("sprite_assign", {N(s), N(s)});
    CSprite* sprite = Sprite_Get(s);
    ASSERT_EQ(sprite->m_frameCount, 3);
    EXPECT_EQ(sprite->m_bitmaps[2]->Pixel(0, 0), 0xFF0000FFu);

    Call("sprite_merge", {N(s), N(s)});
    ASSERT_EQ(sprite->m_frameCount, 6);
    for (int f = 0; f < 6; ++f) EXPECT_EQ(sprite->m_bitmaps[f]->Pixel(0, 0), sprite->m_bitmaps[f % 3]->Pixel(0, 0));
    EXPECT_EQ(sprite->m_textureCount, 6);
    EXPECT_EQ(sprite->m_frameEntryCount, 6);

    // Assigning to another sprite copies the frames.
    const int32_t t = Sprite_CreateEmpty();
    Call("sprite_assign", {N(t), N(s)});
    EXPECT_EQ(Sprite_Get(t)->m_frameCount, 6);
    EXPECT_STREQ(Sprite_GetName(t), ("__newsprite" + std::to_string(t)).c_str());
    Call("sprite_assign", {N(t), N(99)});
    EXPECT_TRUE(Reported("Cannot assign to or from non-existing sprite"));
}

// An archive frame stored at half size (page width 4, drawn 8 wide) is read
// back at the page's resolution and its copy still draws 8 wide.
TEST_F(CSpriteRuntimeTest, DuplicateOfAHalfSizeArchiveSpriteDrawsAtFullSize)
{
    std::vector<uint32_t> page(16 * 16, 0xFF112233u);
    const int pageId = TextureList_CreateFromPixels(16, 16, page.data(), page.size() * 4);
    ASSERT_GE(pageId, 0);
    archive::PageItemDesc half;
    half.x = 0, half.y = 0, half.w = 4, half.h = 4, half.cw = 8, half.ch = 8, half.uw = 8, half.uh = 8;
    half.page = int16_t(pageId);
    const auto labels = archive::WriteTexturePages(m_writer, {half});
    archive::SpriteDesc d;
    d.name = "spr_half";
    d.width = 8, d.height = 8;
    d.frames = labels;
    Load({d});

    const double copy = Num("sprite_duplicate", {N(0)});
    ASSERT_EQ(copy, 1);
    const CSprite* c = Sprite_Get(1);
    ASSERT_EQ(c->m_bitmapCount, 1);
    EXPECT_EQ(c->m_bitmaps[0]->GetWidth(), 4);
    EXPECT_EQ(c->m_bitmaps[0]->Pixel(3, 3), 0xFF112233u);
    ASSERT_TRUE(c->m_entriesOwned);
    EXPECT_EQ(c->m_frameEntries[0]->Get(TexturePageItem::CropWidth), 8);

    Sprite_Get(1)->Draw(0, 10, 10);
    const std::vector<QuadVertex> v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    float right = v[0].x;
    for (const QuadVertex& q : v) right = std::max(right, q.x);
    EXPECT_EQ(right, 18.0f);

    // An entry stored larger than it is drawn (4 page pixels drawn 2 wide)
    // maps page pixels one to one, clipped to the frame.
    archive::PageItemDesc larger = half;
    larger.cw = 2, larger.ch = 2, larger.uw = 2, larger.uh = 2;
    const auto more = archive::WriteTexturePages(m_writer, {larger});
    archive::SpriteDesc big;
    big.name = "spr_larger";
    big.width = 2, big.height = 2;
    big.frames = more;
    Load({big});
    const int32_t copied = int32_t(Num("sprite_duplicate", {N(0)}));
    ASSERT_EQ(copied, 1);
    const CSprite* l = Sprite_Get(copied);
    ASSERT_EQ(l->m_bitmapCount, 1);
    EXPECT_EQ(l->m_bitmaps[0]->GetWidth(), 2);
    EXPECT_EQ(l->m_bitmaps[0]->Pixel(1, 1), 0xFF112233u);
    EXPECT_EQ(l->m_frameEntries[0]->Get(TexturePageItem::CropWidth), 2);
}

// A strip saved from a run-time sprite holds its frames side by side in the
// colours they were loaded with; a sprite without frame pixels saves none.
TEST_F(CSpriteRuntimeTest, SaveStripWritesTheFramesSideBySide)
{
    Write(m_root / "game" / "strip.png", StripPng());
    const int32_t s = int32_t(Num("sprite_add", {S("strip.png"), N(3), N(0), N(0), N(0), N(0)}));
    Call("sprite_save_strip", {N(s), S("out.png")});
    std::ifstream f(m_root / "save" / "out.png", std::ios::binary);
    const std::vector<uint8_t> png((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    DecodedImage image;
    ASSERT_TRUE(PNG_Decode(png.data(), png.size(), image, false));
    ASSERT_EQ(image.width, 96);
    EXPECT_EQ(image.pixels[0], 0xFFFF0000u);
    EXPECT_EQ(image.pixels[32], 0xFF00FF00u);
    EXPECT_EQ(image.pixels[64], 0xFF0000FFu);

    Call("sprite_save", {N(s), N(1), S("one.png")});
    std::ifstream g(m_root / "save" / "one.png", std::ios::binary);
    const std::vector<uint8_t> one((std::istreambuf_iterator<char>(g)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(PNG_Decode(one.data(), one.size(), image, false));
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.pixels[0], 0xFF00FF00u);

    const int32_t empty = Sprite_CreateEmpty();
    Call("sprite_save", {N(empty), N(0), S("none.png")});
    EXPECT_EQ(m_console.text, "sprite_save() failed - no bitmap data available\n");
}

// sprite_add of a URL gives the index at once; the sprite fills in when the
// reply arrives through the request list, and stays empty after a 404.
TEST_F(CSpriteRuntimeTest, UrlsFillTheSpriteWhenTheReplyArrives)
{
    const std::vector<uint8_t> png = StripPng();
    CHttpTestServer server([&](const CHttpTestServer::Request& r, int socket) {
        if (r.path == "/strip.png")
            CHttpTestServer::Send(socket, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(png.size()) +
                                              "\r\nConnection: close\r\n\r\n" +
                                              std::string(png.begin(), png.end()));
        else
            CHttpTestServer::Send(socket, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    });
    static std::vector<int> subtypes;
    subtypes.clear();
    AsyncEvent_SetDispatcher([](int32_t subtype) { subtypes.push_back(subtype); });
    const int32_t found = Sprite_Add(server.Url("/strip.png").c_str(), 3, false, false, false, false, 0, 0);
    const int32_t missing = Sprite_Add(server.Url("/none.png").c_str(), 3, false, false, false, false, 0, 0);
    ASSERT_GE(found, 0);
    ASSERT_EQ(missing, found + 1);
    EXPECT_EQ(Sprite_Get(found)->m_frameCount, 0) << "empty until the reply";
    // Progress events of the transfer (HTTP, 62) may come first; the two
    // Image Loaded events end the wait.
    auto loaded = [] { return std::count(subtypes.begin(), subtypes.end(), 60); };
    for (int i = 0; i < 5000 && loaded() < 2; ++i) {
        Http_PollThreads();
        AsyncRequests_Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Http_Shutdown();
    AsyncEvent_SetDispatcher(nullptr);
    EXPECT_EQ(loaded(), 2);
    EXPECT_EQ(Sprite_Get(found)->m_frameCount, 3);
    EXPECT_EQ(Sprite_Get(missing)->m_frameCount, 0);
    EXPECT_EQ(Sprite_Find(Sprite_GetName(found)), found);
}

// The value under a key of a result map, as text.
std::string MapValue(int32_t mapId, const char* key)
{
    CDS_KeyMap* map = DsMap_Get(mapId);
    if (!map) return "<no map>";
    for (KeyMapNode* n = map->FirstNode(); n; n = map->NextNode(n)) {
        const RValue* k = &n->entry.key;
        if (RValue_Kind(k) != VALUE_STRING || std::string(k->pStr->Text()) != key) continue;
        const RValue* v = &n->entry.value;
        if (RValue_Kind(v) == VALUE_STRING) return v->pStr->Text();
        char number[64];
        std::snprintf(number, sizeof number, "%g", v->val);
        return number;
    }
    return "<absent>";
}

// A download answered 404 posts Image Loaded with the status and leaves the
// sprite empty; a 200 with a PNG fills it. The requests are completed by
// hand, as the transfer would.
TEST_F(CSpriteRuntimeTest, DownloadsFillTheSpriteOnlyWhenAnImageArrives)
{
    const int32_t s = Sprite_CreateEmpty();
    SpriteDownloadRequest ask{s, 3, 0, 0, 0};
    auto* notFound = new HTTP_REQ_CONTEXT("https://example.invalid/a.png", 0, nullptr, nullptr, &ask, true);
    notFound->httpStatus = 404;
    int mapId = -1;
    EXPECT_EQ(Sprite_OnImageDownloaded(notFound, &ask, &mapId), 60);
    EXPECT_EQ(MapValue(mapId, "http_status"), "404");
    EXPECT_EQ(MapValue(mapId, "status"), "-1");
    EXPECT_EQ(MapValue(mapId, "id"), std::to_string(s));
    EXPECT_EQ(MapValue(mapId, "filename"), "https://example.invalid/a.png");
    EXPECT_EQ(Sprite_Get(s)->m_frameCount, 0);
    AsyncRequest_Remove(notFound);

    const std::vector<uint8_t> png = StripPng();
    auto* ok = new HTTP_REQ_CONTEXT("https://example.invalid/b.png", 0, nullptr, nullptr, &ask, true);
    ok->data = static_cast<uint8_t*>(MM_Alloc(png.size(), false));
    std::memcpy(ok->data, png.data(), png.size());
    ok->received = int32_t(png.size());
    EXPECT_EQ(Sprite_OnImageDownloaded(ok, &ask, &mapId), 60);
    EXPECT_EQ(MapValue(mapId, "status"), "0");
    EXPECT_EQ(Sprite_Get(s)->m_frameCount, 3);
    EXPECT_EQ(Sprite_Get(s)->m_width, 32);
    AsyncRequest_Remove(ok);

    // Data that no decoder takes is reported by its URL.
    auto* junk = new HTTP_REQ_CONTEXT("https://example.invalid/c.png", 0, nullptr, nullptr, &ask, true);
    junk->data = static_cast<uint8_t*>(MM_Alloc(4, true));
    junk->received = 4;
    m_console.text.clear();
    Sprite_OnImageDownloaded(junk, &ask, &mapId);
    EXPECT_EQ(m_console.text, "Failed to decode data in Sprite_Add https://example.invalid/c.png\n");
    AsyncRequest_Remove(junk);
}

// A ".json" file loads as a skeleton with the ".atlas" beside it and the
// page image it names, reporting the first region, the first page and the
// default skin; a skeleton that does not load leaves the name to the image
// readers, which fail on it.
TEST_F(CSpriteRuntimeTest, AddLoadsSkeletonJsonWithItsAtlas)
{
    fs::create_directories(m_root / "game" / "skel");
    const std::string json = SkeletonJson(), atlas = SkeletonAtlas();
    Write(m_root / "game" / "skel" / "hero.json", std::vector<uint8_t>(json.begin(), json.end()));
    Write(m_root / "game" / "skel" / "hero.atlas", std::vector<uint8_t>(atlas.begin(), atlas.end()));
    Write(m_root / "game" / "skel" / "page.png", StripPng());
    const double id = Num("sprite_add", {S("skel/hero.json"), N(1), N(0), N(0), N(0), N(0)});
    ASSERT_GE(id, 0);
    const CSprite* s = Sprite_Get(int32_t(id));
    EXPECT_EQ(s->m_kind, SpriteKind_Skeleton);
    EXPECT_EQ(s->m_frameCount, Sprite_SkeletonFrameCount);
    ASSERT_NE(s->m_skeleton, nullptr);
    EXPECT_TRUE(s->m_skeleton->IsValid());
    EXPECT_NE(m_console.text.find("First region name: arm, x: 0, y: 0\n"
                                  "First page name: page.png, size: 96, 32\n"
                                  "Default skin name: default\n"),
              std::string::npos)
        << m_console.text;

    const std::string bad = "{\"bones\":[{\"name\":\"root\"}],\"slots\":[{\"name\":\"s\",\"bone\":\"nobone\"}]}";
    Write(m_root / "game" / "skel" / "bad.json", std::vector<uint8_t>(bad.begin(), bad.end()));
    Write(m_root / "game" / "skel" / "bad.atlas", std::vector<uint8_t>(atlas.begin(), atlas.end()));
    m_console.text.clear();
    EXPECT_EQ(Num("sprite_add", {S("skel/bad.json"), N(1), N(0), N(0), N(0), N(0)}), -1);
    EXPECT_NE(m_console.text.find("Error: "), std::string::npos) << m_console.text;
}

} // namespace

}  // namespace Sprite_Runtime_test
