// Mouse enter and leave events follow the pointer over an instance's shape:
// one event per crossing, none while the pointer stays on one side.
#include "Collision/CollisionFixture.h"
#include "IO/Input_State.h"
#include "Run/Event_DispatchInput.h"

namespace MouseEnterLeave_test {

using archive::ObjectDesc;

namespace {

constexpr char kEnter[] = "enter";
constexpr char kLeave[] = "leave";

class MouseEnterLeave : public CCollisionGame {};

TEST_F(MouseEnterLeave, EachCrossingFiresOnceAndAnUntouchedInstanceFiresNothing)
{
    // A 16 x 16 square with both events, and one far away that the pointer
    // never reaches.
    LoadWithSprites({ObjectDesc{.name = "square", .sprite = 0, .events = {{6, 10, 0}, {6, 11, 1}}}},
                    {{"enter", Entry<kEnter>}, {"leave", Entry<kLeave>}});
    CInstance* square = At(0, 10, 10);
    At(0, 500, 500);
    IO_InitState();
    struct Step {
        int x, y;
        const char* fired;
    } steps[] = {{0, 0, ""}, {15, 15, "enter"}, {20, 20, ""}, {200, 200, "leave"}, {300, 300, ""}, {12, 12, "enter"}};
    for (const Step& s : steps) {
        Log().clear();
        IO_OnMouseMove(s.x, s.y);
        IO_Update();
        Mouse_DispatchEvents();
        std::string fired;
        for (const EventRun& r : Log()) {
            EXPECT_EQ(r.self, square->m_id);
            fired += r.code;
        }
        EXPECT_EQ(fired, s.fired) << s.x << ", " << s.y;
    }
}

} // namespace

}  // namespace MouseEnterLeave_test
