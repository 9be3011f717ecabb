// The step planners through their builtins: linear and potential-field
// steps moving the calling instance round solid and loose blocks, the paths
// made by running them, and the potential-field settings.
#include <cmath>

#include "Collision/CollisionFixture.h"
#include "Debug/ErrorState.h"
#include "Function/Function_Groups.h"
#include "Object/Action_Relative.h"
#include "Path/MotionPath.h"
#include "Path/Path.h"
#include "Path/Path_Table.h"
#include "Run/Run_MotionPlanning.h"
#include "Run/Run_Placement.h"

namespace MotionPlanning_test {

using archive::ObjectDesc;

namespace {

// Every object is a 16 x 16 square with its box 0..15.
enum : int32_t { kMover = 0, kSolid = 1, kLoose = 2 };

class MotionPlanning : public CCollisionGame {
protected:
    void SetUp() override
    {
        LoadWithSprites({ObjectDesc{.name = "mover", .sprite = 0}, ObjectDesc{.name = "solid", .sprite = 0, .solid = true},
                         ObjectDesc{.name = "loose", .sprite = 0}});
        MP_PotentialSettings(30, 10, 3, true);
        Error_ResetState();
    }
    void TearDown() override
    {
        MP_PotentialSettings(30, 10, 3, true);
        Path_ResetAll();
        Error_ResetState();
        CCollisionGame::TearDown();
    }
    static std::vector<std::pair<float, float>> Points(int32_t path)
    {
        std::vector<std::pair<float, float>> out;
        const CMotionPath* p = Path_Get(path);
        for (int32_t i = 0; i < p->GetPointCount(); ++i) out.emplace_back(p->GetPoint(i).x, p->GetPoint(i).y);
        return out;
    }
};

} // namespace

TEST_F(MotionPlanning, LinearStepsStopAtTheGoalAndBeforeBlocks)
{
    CInstance* m = At(kMover, 0, 0);
    EXPECT_EQ(Call("mp_linear_step", m, {10, 0, 4, 0}), 0);
    EXPECT_EQ(m->m_x, 4.0f);
    EXPECT_EQ(Call("mp_linear_step", m, {10, 0, 4, 0}), 0);
    EXPECT_EQ(Call("mp_linear_step", m, {10, 0, 4, 0}), 1);  // within the step: onto the goal
    EXPECT_EQ(m->m_x, 10.0f);
    EXPECT_EQ(Call("mp_linear_step", m, {10, 0, 4, 0}), 1);  // at the goal already

    // Down the screen is 270 degrees.
    EXPECT_EQ(Call("mp_linear_step", m, {10, 40, 3, 0}), 0);
    EXPECT_EQ(m->m_y, 3.0f);
    EXPECT_EQ(m->m_direction, 270.0f);

    // A loose block stops only a walk that checks every instance.
    m->SetPosition(0, 100);
    At(kLoose, 24, 100);
    EXPECT_EQ(Call("mp_linear_step", m, {40, 100, 10, 1}), 0);
    EXPECT_EQ(m->m_x, 0.0f);
    EXPECT_EQ(Call("mp_linear_step", m, {40, 100, 10, 0}), 0);
    EXPECT_EQ(m->m_x, 10.0f);
    EXPECT_EQ(Call("mp_linear_step_object", m, {40, 100, 10, kSolid}), 0);
    EXPECT_EQ(m->m_x, 20.0f);
    EXPECT_EQ(Call("mp_linear_step_object", m, {40, 100, 10, kLoose}), 0);
    EXPECT_EQ(m->m_x, 20.0f);

    // A blocked goal within the step: 1, and the instance stays.
    m->SetPosition(0, 200);
    At(kSolid, 10, 200);
    EXPECT_EQ(Call("mp_linear_step", m, {10, 200, 50, 0}), 1);
    EXPECT_EQ(m->m_x, 0.0f);
}

TEST_F(MotionPlanning, PotentialStepsWalkRoundABlockToTheGoal)
{
    CInstance* m = At(kMover, 0, 0);
    At(kSolid, 40, 0);
    int calls = 0;
    double arrived = 0;
    while (!arrived && calls < 200) {
        const float x = m->m_x, y = m->m_y;
        arrived = Call("mp_potential_step", m, {100, 0, 4, 0});
        ++calls;
        EXPECT_TRUE(Place_Free(m, m->m_x, m->m_y)) << "inside the block after step " << calls;
        const float moved = std::hypot(m->m_x - x, m->m_y - y);
        // A step moves by the step size, or not at all when it only turned.
        if (!arrived && moved != 0) {
            EXPECT_NEAR(moved, 4.0f, 1e-3f) << "step " << calls;
        }
    }
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(m->m_x, 100.0f);
    EXPECT_EQ(m->m_y, 0.0f);
    EXPECT_GT(calls, 25);  // the straight way is 25 steps: it went round
    EXPECT_EQ(Call("mp_potential_step", m, {100, 0, 4, 0}), 1);
}

TEST_F(MotionPlanning, PotentialSettingsChangeTheStep)
{
    // Buried in a block: no direction is free, so the instance turns on the spot.
    CInstance* m = At(kMover, 0, 0);
    At(kSolid, 0, 0);
    Call("mp_potential_settings", m, {45, 10, 3, 1});
    EXPECT_EQ(Call("mp_potential_step", m, {100, 0, 1, 0}), 0);
    EXPECT_EQ(m->m_direction, 45.0f);
    EXPECT_EQ(m->m_x, 0.0f);
    Call("mp_potential_settings", m, {45, 10, 3, 0});
    EXPECT_EQ(Call("mp_potential_step", m, {100, 0, 1, 0}), 0);
    EXPECT_EQ(m->m_direction, 45.0f);

    Call("mp_potential_settings", m, {0, 0, 0, 0});
    const PotentialSettings& s = MP_GetPotentialSettings();
    EXPECT_EQ(s.maxRotation, 1.0f);
    EXPECT_EQ(s.rotationStep, 1.0f);
    EXPECT_EQ(s.ahead, 1.0f);
    EXPECT_FALSE(s.onSpot);

    // Facing away from the goal: a maximum rotation of 1 allows only the
    // tries within 1 degree of the facing, so the instance steps backwards.
    CInstance* back = At(kMover, 0, 300);
    back->SetDirection(180);
    EXPECT_EQ(Call("mp_potential_step", back, {100, 300, 4, 0}), 0);
    EXPECT_NEAR(back->m_x, -4.0f, 1e-2f);
    EXPECT_NEAR(back->m_y, 300.07f, 1e-2f);
    Call("mp_potential_settings", m, {180, 10, 3, 1});
    CInstance* turns = At(kMover, 0, 400);
    turns->SetDirection(180);
    EXPECT_EQ(Call("mp_potential_step", turns, {100, 400, 4, 0}), 0);
    EXPECT_EQ(turns->m_x, 4.0f);
    EXPECT_EQ(turns->m_y, 400.0f);
    EXPECT_EQ(turns->m_direction, 0.0f);
}

TEST_F(MotionPlanning, PathsRecordTheStepsAndPutTheInstanceBack)
{
    CInstance* m = At(kMover, 0, 0);
    m->SetDirection(123);
    const int32_t path = Path_Add();
    using P = std::vector<std::pair<float, float>>;

    EXPECT_EQ(Call("mp_linear_path", m, {double(path), 10, 0, 4, 0}), 1);
    EXPECT_EQ(Points(path), (P{{0, 0}, {4, 0}, {8, 0}, {10, 0}}));
    EXPECT_FALSE(Path_Get(path)->GetClosed());
    EXPECT_EQ(m->m_x, 0.0f);
    EXPECT_EQ(m->m_direction, 123.0f);

    // Stuck before a block: 0 with the points found so far.
    At(kSolid, 30, 0);
    EXPECT_EQ(Call("mp_linear_path", m, {double(path), 60, 0, 5, 0}), 0);
    EXPECT_EQ(Points(path), (P{{0, 0}, {5, 0}, {10, 0}}));
    EXPECT_EQ(Call("mp_linear_path_object", m, {double(path), 60, 0, 5, kLoose}), 1);
    EXPECT_EQ(Points(path).back(), (std::pair<float, float>{60, 0}));

    // The potential path goes round the block within the factor.
    EXPECT_EQ(Call("mp_potential_path", m, {double(path), 100, 0, 4, 4, 0}), 1);
    const P round = Points(path);
    EXPECT_EQ(round.front(), (std::pair<float, float>{0, 0}));
    EXPECT_EQ(round.back(), (std::pair<float, float>{100, 0}));
    EXPECT_GT(round.size(), 26u);
    EXPECT_EQ(m->m_x, 0.0f);
    EXPECT_EQ(m->m_direction, 123.0f);
    // Too tight a factor for the way round.
    EXPECT_EQ(Call("mp_potential_path", m, {double(path), 100, 0, 4, 1, 0}), 0);
    EXPECT_LT(Path_Get(path)->GetLength(), 110.0f);
    EXPECT_EQ(Call("mp_potential_path", m, {double(path), 100, 0, 4, 0.5, 0}), 0);
    m->SetDirection(0);  // facing the goal: the straight way fits a factor of 1
    EXPECT_EQ(Call("mp_potential_path_object", m, {double(path), 100, 0, 4, 1, kLoose}), 1);
    EXPECT_EQ(Points(path).size(), 26u);

    EXPECT_EQ(Call("mp_linear_path", m, {9, 10, 0, 4, 0}), -12345);
    EXPECT_NE(std::string(Error_GetLastText()).find("Trying to assign to a non-existing path."), std::string::npos);
    EXPECT_EQ(m->m_x, 0.0f);
}

// The legacy actions take one step of the same planners, towards a point
// that the relative switch reads from the instance's position.
TEST_F(MotionPlanning, StepActionsMoveAbsoluteAndRelative)
{
    Action_Register();
    CInstance* m = At(kMover, 0, 0);
    Action_SetRelative(false);
    Call("action_linear_step", m, {10, 0, 4, 0});
    EXPECT_EQ(m->m_x, 4.0f);
    Action_SetRelative(true);
    Call("action_linear_step", m, {0, 40, 3, 0});  // towards (4, 40)
    EXPECT_EQ(m->m_x, 4.0f);
    EXPECT_EQ(m->m_y, 3.0f);
    Action_SetRelative(false);

    // The potential step walks round a solid block to its goal.
    m->SetPosition(0, 100);
    At(kSolid, 40, 100);
    for (int i = 0; i < 60 && !(m->m_x == 100.0f && m->m_y == 100.0f); ++i)
        Call("action_potential_step", m, {100, 100, 4, 1});
    EXPECT_EQ(m->m_x, 100.0f);
    EXPECT_EQ(m->m_y, 100.0f);
}

}  // namespace MotionPlanning_test
