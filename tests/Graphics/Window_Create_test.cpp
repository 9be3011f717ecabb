// The main window at creation: a size larger than the screen is cut to fit
// (keeping the aspect ratio when the game asks) and the window is centred;
// a headless run fits the virtual screen. Its GL context waits for the
// device to need it.
#include <gtest/gtest.h>

#include <vector>

#include "Graphics/Display_State.h"
#include "Graphics/Window.h"
#include "Graphics/Window_Frame.h"
#include "Host/Host_Video.h"
#include "Option/Switches.h"

namespace Window_Create_test {

namespace {

TEST(WindowFit, ASizeLargerThanTheScreenIsCut)
{
    struct Case {
        const char* what;
        int width, height, screenWidth, availableHeight;
        bool keepAspect;
        int wantWidth, wantHeight;
    };
    const Case cases[] = {
        {"fits", 800, 600, 1920, 1080, true, 800, 600},
        {"exactly the screen", 1920, 1080, 1920, 1080, true, 1920, 1080},
        {"too wide", 2500, 600, 1920, 1080, false, 1920, 600},
        {"too wide, aspect kept", 2500, 1200, 1920, 1080, true, 1920, 921},
        {"too tall", 800, 1500, 1920, 1040, false, 800, 1040},
        {"too tall, aspect kept", 800, 1500, 1920, 1040, true, 554, 1040},
        // Cut to the width first, which leaves it still too tall.
        {"both, aspect kept", 3000, 3000, 1920, 1040, true, 1040, 1040},
        {"both, aspect not kept", 3000, 3000, 1920, 1040, false, 1920, 1040},
        {"a sliver never drops to nothing", 100000, 10, 1920, 1080, true, 1920, 1},
        {"no screen known", 5000, 5000, 0, 0, true, 5000, 5000},
    };
    for (const Case& c : cases) {
        int w = c.width, h = c.height;
        Window_FitToScreen(w, h, c.screenWidth, c.availableHeight, c.keepAspect);
        EXPECT_EQ(w, c.wantWidth) << c.what;
        EXPECT_EQ(h, c.wantHeight) << c.what;
    }
}

class WindowCreateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_switches = Switches_Get();
        CommandLineSwitches s = m_switches;
        s.headless = true;
        Switches_Set(s);
    }
    void TearDown() override
    {
        Window_Destroy(Window_GetHandle());
        Switches_Set(m_switches);
    }
    CommandLineSwitches m_switches;
};

TEST_F(WindowCreateTest, AHeadlessWindowFitsTheVirtualScreenCentredWithoutMakingItsContext)
{
    Display_SetVirtualScreen(1280, 720);
    IHostVideo* window = Window_Create(2000, 1000, 16);
    ASSERT_NE(window, nullptr) << "no off-screen video";
    int w = 0, h = 0;
    window->GetSize(w, h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 640);
    EXPECT_EQ(Window_GetX(), 0);
    EXPECT_EQ(Window_GetY(), 40);
    EXPECT_FALSE(window->HasContext()) << "the GL driver was loaded for a window nobody drew in yet";
    Window_Destroy(window);

    window = Window_Create(320, 200);
    ASSERT_NE(window, nullptr);
    window->GetSize(w, h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    EXPECT_EQ(Window_GetX(), 480);
    EXPECT_EQ(Window_GetY(), 260);
    // The frame a deferred window promised is there once something draws.
    ASSERT_TRUE(window->MakeCurrent());
    EXPECT_NE(window->DefaultFramebuffer(), 0u);
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(window->ReadPixels(319, 199, 1, 1, pixels));
}

} // namespace

}  // namespace Window_Create_test
