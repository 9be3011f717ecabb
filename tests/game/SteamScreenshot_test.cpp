// The screenshot hook with Steam present (its builtins stubbed to ask for
// one screenshot) and without it.
#include <filesystem>
#include <string>

#include "Code/Builtin_Table.h"
#include "Code/RValue.h"
#include "game/VarnholtGame.h"
#include "kit/Kit.h"

namespace SteamScreenshot_test {

namespace {

using vg::CVarnholtGame;

// What one call of the send builtin received and saw. The sizes start at 0 but the reported ones
// at -1, so a call with fewer than three arguments fails the size comparison.
struct Handover {
    std::string name;
    double width = 0, height = 0;
    bool fileExisted = false;
    double reportedWidth = -1, reportedHeight = -1;
};

// The stubs are plain functions without access to the fixture, so they share their state with the
// test through these variables.
int s_requests = 0;
std::vector<Handover> s_handovers;
std::filesystem::path s_save;

// Asks a builtin for a value by name. -2 means that no such builtin exists, and -3 stays in the
// result if the call sets nothing.
double Window(const char* name)
{
    int32_t id = -1;
    if (!Builtin_FindByName(name, &id)) return -2;
    RValue r;
    RValue_SetReal(&r, -3);
    Builtin_CallById(nullptr, nullptr, &r, 0, id, nullptr);
    const double v = kit::Num(r);
    RValue_Release(&r);
    return v;
}

void Initialised(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, 1); }
// Answers 1 once for each request left and 0 afterwards, so s_requests = 1 yields a single
// screenshot however often it is polled.
void Requested(RValue* r, CInstance*, CInstance*, int32_t, RValue*)
{
    RValue_SetReal(r, s_requests > 0 ? 1 : 0);
    if (s_requests > 0) --s_requests;
}
void Send(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    Handover h;
    if (argc >= 3) {
        h.name = kit::Text(args[0]);
        h.width = kit::Num(args[1]);
        h.height = kit::Num(args[2]);
        // Checked during the call, because the file is expected to be gone once the game has
        // finished with it.
        h.fileExisted = std::filesystem::exists(s_save / h.name);
        h.reportedWidth = Window("window_get_width");
        h.reportedHeight = Window("window_get_height");
    }
    // Short calls are recorded too, so the test's count covers every call.
    s_handovers.push_back(h);
    RValue_SetReal(r, 1);
}

class VarnholtScreenshot : public CVarnholtGame {};

TEST_F(VarnholtScreenshot, OneRequestGivesOneFileHandedOverAndDeleted)
{
    // Set before Start so that the stubs find fresh state from their first call.
    s_requests = 1;
    s_handovers.clear();
    s_save = save;
    vg::GameOptions o;
    o.builtins = {{"steam_initialised", &Initialised},
                  {"steam_is_screenshot_requested", &Requested},
                  {"steam_send_screenshot", &Send}};
    Start(o);
    // Read before the frames that take the screenshot: the file name uses this value, and the
    // counter is one higher afterwards.
    const double number = GlobalReal("scrn_num");
    Frames(3);
    ASSERT_EQ(s_handovers.size(), 1u);
    const Handover& h = s_handovers[0];
    EXPECT_EQ(h.name, "VARNHOLT_" + std::to_string(int64_t(number)) + ".png");
    EXPECT_TRUE(h.fileExisted) << "the PNG is written before it is handed over";
    // The window's size as the runner reports it (no window here: 0 x 0).
    EXPECT_EQ(h.width, h.reportedWidth);
    EXPECT_EQ(h.height, h.reportedHeight);
    EXPECT_FALSE(std::filesystem::exists(save / h.name)) << "and deleted afterwards";
    EXPECT_EQ(GlobalReal("scrn_num"), number + 1);
}

TEST_F(VarnholtScreenshot, WithoutSteamNothingIsWritten)
{
    Start();
    const double number = GlobalReal("scrn_num");
    Frames(5);
    EXPECT_EQ(GlobalReal("scrn_num"), number);
    for (const auto& e : std::filesystem::directory_iterator(save))
        EXPECT_NE(e.path().extension(), ".png") << e.path();
}

} // namespace

}  // namespace SteamScreenshot_test
