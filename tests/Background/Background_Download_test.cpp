// Backgrounds added or replaced from a URL: the index comes at once and the
// image arrives through the asynchronous request list.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "Background/Background.h"
#include "Background/Background_Table.h"
#include "Background/CBackdrop.h"
#include "Graphics_API/ImageCodec.h"
#include "IO/AsyncEvent_Delivery.h"
#include "IO/AsyncRequest.h"
#include "Networking/Http.h"
#include "Networking/HttpTestServer.h"
#include "Platform/MemoryManager.h"
#include "Sprite/SpriteDrawFixture.h"

namespace Background_Download_test {

namespace {

// An 8 x 4 opaque green image.
std::vector<uint8_t> GreenPng()
{
    std::vector<uint32_t> rgba(8 * 4, 0xFF00FF00u);  // bytes R G B A
    std::vector<uint8_t> png;
    EXPECT_TRUE(PNG_Encode(rgba.data(), 8, 4, png));
    return png;
}

class CBackgroundDownloadTest : public CSpriteDrawTest {
protected:
    void TearDown() override
    {
        Http_Shutdown();
        AsyncEvent_SetDispatcher(nullptr);
        Background_FreeAll();
        CSpriteDrawTest::TearDown();
    }
};

std::vector<int> s_subtypes;

// background_add and background_replace of a URL answer at once (a new
// empty background; false); a 200 reply fills the background, a 404 leaves
// it empty, and each posts Image Loaded.
TEST_F(CBackgroundDownloadTest, UrlsFillTheBackgroundWhenTheReplyArrives)
{
    const std::vector<uint8_t> png = GreenPng();
    CHttpTestServer server([&](const CHttpTestServer::Request& r, int socket) {
        if (r.path == "/green.png")
            CHttpTestServer::Send(socket, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(png.size()) +
                                              "\r\nConnection: close\r\n\r\n" +
                                              std::string(png.begin(), png.end()));
        else
            CHttpTestServer::Send(socket, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    });
    s_subtypes.clear();
    AsyncEvent_SetDispatcher([](int32_t subtype) { s_subtypes.push_back(subtype); });
    const int32_t added = Background_Add(server.Url("/green.png").c_str(), false, false, true);
    const int32_t missing = Background_Add(server.Url("/none.png").c_str(), false, false, true);
    const int32_t replaced = Background_Create();
    ASSERT_GE(added, 0);
    EXPECT_EQ(missing, added + 1);
    EXPECT_FALSE(Background_Replace(replaced, server.Url("/green.png").c_str(), true, false, true));
    EXPECT_TRUE(Background_Exists(added));
    EXPECT_EQ(Background_GetWidth(added), 0) << "empty until the reply";

    auto loaded = [] { return std::count(s_subtypes.begin(), s_subtypes.end(), 60); };
    for (int i = 0; i < 5000 && loaded() < 3; ++i) {
        Http_PollThreads();
        AsyncRequests_Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(loaded(), 3);
    EXPECT_EQ(Background_GetWidth(added), 8);
    EXPECT_EQ(Background_GetHeight(added), 4);
    EXPECT_FALSE(Background_Get(added)->IsTransparent());
    EXPECT_EQ(Background_GetWidth(missing), 0);
    EXPECT_EQ(Background_GetWidth(replaced), 8);
    EXPECT_TRUE(Background_Get(replaced)->IsTransparent()) << "the flags travel with the request";
}

// Completed by hand: data that no decoder takes is reported by its URL, and
// a background deleted while its download ran is left alone.
TEST_F(CBackgroundDownloadTest, RepliesThatBringNoImage)
{
    const int32_t b = Background_Create();
    BackgroundDownloadRequest ask{b, 0};
    auto* junk = new HTTP_REQ_CONTEXT("https://example.invalid/c.png", 0, nullptr, nullptr, &ask, true);
    junk->httpStatus = 200;
    junk->data = static_cast<uint8_t*>(MM_Alloc(4, true));
    junk->received = 4;
    int mapId = -1;
    m_console.text.clear();
    EXPECT_EQ(Background_OnImageDownloaded(junk, &ask, &mapId), 60);
    EXPECT_GE(mapId, 0);
    EXPECT_EQ(m_console.text, "Failed to decode data in Sprite_Add https://example.invalid/c.png\n");
    EXPECT_EQ(Background_GetWidth(b), 0);
    AsyncRequest_Remove(junk);

    const std::vector<uint8_t> png = GreenPng();
    auto* late = new HTTP_REQ_CONTEXT("https://example.invalid/d.png", 0, nullptr, nullptr, &ask, true);
    late->httpStatus = 200;
    late->data = static_cast<uint8_t*>(MM_Alloc(png.size(), false));
    std::memcpy(late->data, png.data(), png.size());
    late->received = int32_t(png.size());
    ASSERT_TRUE(Background_Delete(b));
    EXPECT_EQ(Background_OnImageDownloaded(late, &ask, &mapId), 60);
    EXPECT_FALSE(Background_Exists(b));
    AsyncRequest_Remove(late);
}

} // namespace

}  // namespace Background_Download_test
