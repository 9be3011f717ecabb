// Work left out of a frame that shows nothing of it. The GL device leaves
// out a clear of a whole render target that another clear of the whole
// target replaces before anything uses it (the base clears the room's
// surface twice a frame); the draw batch leaves out quads drawn fully
// transparent with the normal blend (the base lays a weather layer at no
// opacity); copies of the same size take the nearest texel, not a filtered
// four (the present copies the room's surface into the frame). The main
// menu, the base by day and the base by night, each over several frames,
// drawn once with all of it done and once with it left out, read back pixel
// for pixel, the room as drawn and the frame as presented.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Graphics/VertexBatch.h"
#include "Host/Host_GlDevice.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"

namespace FrameClears_test {

namespace {

// randomize as the game calls it, with one seed for every run: both runs
// roll the same weather, temperatures and crew.
void SameSeed(RValue* result, CInstance*, CInstance*, int32_t, RValue*)
{
    vg::CallBuiltin("random_set_seed", {4242});
    RValue_SetReal(result, 0);
}

struct Picture {
    std::string name;
    std::vector<uint32_t> room, screen;
};

class VarnholtFrameClears : public vg::CVarnholtGame {
protected:
    void TearDown() override
    {
        Host_GlDeferWholeClears(true);
        Host_GlNearestSameSizeCopies(true);
        VertexBatch_SetSkipInvisible(true);
        vg::CVarnholtGame::TearDown();
    }
    // One run through the menu into a new game; three pictures of each
    // phase, some frames apart, once its moving parts are under way.
    std::vector<Picture> Pictures(bool leaveOut)
    {
        Host_GlDeferWholeClears(leaveOut);
        Host_GlNearestSameSizeCopies(leaveOut);
        VertexBatch_SetSkipInvisible(leaveOut);
        vg::GameOptions o;
        o.pixels = true;
        o.builtins.push_back({"randomize", &SameSeed});
        Start(o);
        std::vector<Picture> shots;
        if (!FramesUntilRoom(varnholt::rm_mainmenu)) {
            ADD_FAILURE() << "the menu never came\n" << Log();
            return shots;
        }
        vg::CallBuiltin("random_set_seed", {4242});
        Frames(70);  // the curtain has lifted
        Take("menu", shots);
        SetGlobal("survival", 0);
        SetGlobal("difficulty", 1);
        SetGlobalArray("team", {1, 3, 4});
        GotoRoom(varnholt::rm_game);
        if (Room() != varnholt::rm_game) {
            ADD_FAILURE() << "the game room never came\n" << Log();
            return shots;
        }
        Frames(60);
        Take("base by day", shots);
        SetGlobal("time", 23);
        SetInstance("obj_lightning", "dayAlpha", 0.8);
        Frames(10);
        Take("base by night", shots);
        return shots;
    }
    void Take(const char* name, std::vector<Picture>& shots)
    {
        for (int i = 0; i < 3; ++i) {
            if (i > 0) Frames(7);
            shots.push_back({std::string(name) + " " + std::to_string(i), Frame(), Screen()});
        }
    }
    // Begins the next run as a fresh test would.
    void Again()
    {
        TearDown();
        SetUp();
    }
};

// The first pixel where two pictures differ, as text; empty when alike.
std::string FirstDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && differ++ == 0) first = i;
    if (differ == 0) return {};
    char text[160];
    std::snprintf(text, sizeof text, "%zu pixels differ, the first at (%zu, %zu): %08x all done, %08x some left out", differ,
                  first % 1920, first / 1920, a[first], b[first]);
    return text;
}

TEST_F(VarnholtFrameClears, MenuAndBaseByDayAndNightAreTheSameWithWorkLeftOut)
{
    const uint64_t skippedBefore = VertexBatch_SkippedQuads(), nearestBefore = Host_GlNearestCopies();
    const std::vector<Picture> atOnce = Pictures(false);
    ASSERT_EQ(atOnce.size(), 9u);
    EXPECT_EQ(VertexBatch_SkippedQuads(), skippedBefore) << "quads were left out with the switch off";
    EXPECT_EQ(Host_GlNearestCopies(), nearestBefore) << "copies took the nearest texel with the switch off";
    Again();
    const uint64_t droppedBefore = Host_GlDroppedClears();
    const std::vector<Picture> waiting = Pictures(true);
    ASSERT_EQ(waiting.size(), 9u);
    EXPECT_GT(Host_GlDroppedClears(), droppedBefore) << "no clear was left out: the test proves nothing";
    EXPECT_GT(VertexBatch_SkippedQuads(), skippedBefore) << "no quad was left out: the test proves nothing";
    EXPECT_GT(Host_GlNearestCopies(), nearestBefore) << "no copy took the nearest texel: the test proves nothing";
    for (size_t i = 0; i < atOnce.size(); ++i) {
        ASSERT_EQ(atOnce[i].room.size(), size_t(1920) * 1080) << atOnce[i].name;
        EXPECT_EQ(FirstDifference(atOnce[i].room, waiting[i].room), "") << atOnce[i].name << ", the room";
        EXPECT_EQ(FirstDifference(atOnce[i].screen, waiting[i].screen), "") << atOnce[i].name << ", the screen";
    }
}

} // namespace

} // namespace FrameClears_test
