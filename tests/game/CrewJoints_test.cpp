// The crew as the game room draws them through their own records: after a
// member's clothes change (indoor clothes, then the snow suit again) every
// row of the figure from the head to the shoes holds some of it, so no part
// hangs apart from the next.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Code/RValue.h"
#include "Object/Instance_Table.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"

namespace CrewJoints_test {

namespace {

using namespace varnholt;

class VarnholtCrewJoints : public vg::CVarnholtGame {
protected:
    double View(int bvar) { return kit::Num(kit::ObjGetB(obj_camera, bvar, 0).v); }
};

// Whether a pixel differs from the sky well beside the figure on its row.
bool Differs(uint32_t a, uint32_t b)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 24) return true;
    return false;
}

TEST_F(VarnholtCrewJoints, EveryMemberHangsTogetherAfterChangingClothes)
{
    vg::GameOptions o;
    o.pixels = true;
    Start(o);
    ASSERT_TRUE(FramesUntilRoom(1)) << Log();
    SetGlobalArray("team", {1, 3, 4});
    GotoRoom(3);
    ASSERT_EQ(Room(), 3) << Log();
    RValue result;
    RValue_SetUndefined(&result);
    const std::vector<int32_t> crew = InstanceIds("obj_parent_character");
    ASSERT_EQ(crew.size(), 3u);
    // Indoor clothes for a step: the member's own step puts the suit back on
    // outside, as walking out of the base does.
    for (int32_t id : crew) {
        CInstance* member = Instance_Find(id);
        kit::Ctx c(member, member, 0, &result);
        c.Call(fn::skeleton_skin_set, {"inside_1"});
    }
    Frames(2);
    const std::vector<uint32_t> frame = Frame(ShotsWanted() ? "ct3_crew_after_changing.png" : "");
    ASSERT_EQ(frame.size(), size_t(1920) * 1080);
    const double sx = 1920 / View(bvar::view_wview), sy = 1080 / View(bvar::view_hview);
    for (int32_t id : crew) {
        SCOPED_TRACE(id);
        EXPECT_EQ(kit::Text(kit::ObjGet(id, var::animation).v), "idle_1");
        const double x = kit::Num(kit::ObjGetB(id, bvar::x).v), y = kit::Num(kit::ObjGetB(id, bvar::y).v);
        // The figure: 440 units tall at scale 0.5, its feet at y.
        const int left = int((x - 40 - View(bvar::view_xview)) * sx), right = int((x + 50 - View(bvar::view_xview)) * sx);
        const int feet = int((y - View(bvar::view_yview)) * sy), head = int((y - 230 - View(bvar::view_yview)) * sy);
        ASSERT_GT(left, 80);
        ASSERT_LT(right, 1920);
        ASSERT_GT(head, 0);
        ASSERT_LT(feet, 1080);
        std::vector<bool> rows;
        for (int r = head; r <= feet + 2; ++r) {
            bool any = false;
            for (int col = left; col <= right && !any; ++col)
                any = Differs(frame[size_t(r) * 1920 + size_t(col)], frame[size_t(r) * 1920 + size_t(left - 60)]);
            rows.push_back(any);
        }
        const auto first = std::find(rows.begin(), rows.end(), true);
        const auto last = std::find(rows.rbegin(), rows.rend(), true).base();
        ASSERT_LT(first, last);
        // Tall enough to be the whole figure, and no empty row inside it.
        EXPECT_GT(last - first, int(400 * 0.5 * sy));
        EXPECT_EQ(std::find(first, last, false), last) << "an empty row at " << (std::find(first, last, false) - first)
                                                       << " px below the top of the figure";
    }
    RValue_Release(&result);
}

} // namespace

} // namespace CrewJoints_test
