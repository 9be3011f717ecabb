// What keeps a crew alive, each rule played as a player meets it: a new
// game on normal from the main menu, zoomed in, the orders given through the
// crew members' panels with the mouse and the game fast-forwarded with
// Control. The timberman's wood lights the furnace, which burns it hour by
// hour; the heated rooms keep a member's life while the cold outside takes
// it; a capsule gives life back and the member returns to its job; a job
// learned at the desk is taken up and offered from then on; a meal fills the
// stomach from the fridge.
#include <string>
#include <vector>

#include "game/PlayedGame.h"

namespace SurvivalRules_test {

namespace {

using namespace playedgame;

class SurvivalRules : public CPlayedGame {
protected:
    std::vector<int32_t> crew;

    // Into the base, zoomed in, with the crew as the line-up made it.
    void Begin()
    {
        IntoTheBase();
        Key(vk_w);
        Frames(150);
        crew = InstanceIds("obj_parent_character");
        ASSERT_EQ(crew.size(), 3u);
    }
    // The member best at a job.
    int32_t Best(int job)
    {
        int32_t best = crew[0];
        for (int32_t m : crew)
            if (Skill(m, job) > Skill(best, job)) best = m;
        return best;
    }
    void Give(int32_t member, double what, int job = -1)
    {
        SetPaused(true);
        ASSERT_TRUE(Order(member, what, job)) << member;
        SetPaused(false);
    }
    // Frames until the condition holds, at most limit; false when it never
    // did.
    template <typename Condition>
    bool Until(Condition condition, int limit)
    {
        for (int k = 0; k < limit; ++k) {
            if (condition()) return true;
            Frames(1);
        }
        return condition();
    }
    // Frames until the given number of hour ticks have passed.
    void Hours(int n)
    {
        for (int ticks = 0; ticks < n;) {
            Frames(1);
            ticks += GlobalReal("timeChange") == 1;
        }
    }
    bool Warm(const char* object)
    {
        for (int32_t i : InstanceIds(object))
            if (Get(i, var::heat) != 1) return false;
        return true;
    }
};

// The pile starts empty and the furnace cold. A timberman's loads fill the
// pile, the fire and every heater and room take the warmth, each hour burns
// 0.75 of it (18 a day), and with the timberman sent elsewhere the last of
// it burns and the fire and the heaters go cold.
TEST_F(SurvivalRules, TheFurnaceBurnsTheWoodATimbermanBrings)
{
    Begin();
    EXPECT_EQ(Of("obj_wood", var::amount), 0);
    EXPECT_EQ(Of("obj_furnance", var::heat), 0);
    const int32_t timberman = Best(0);
    Give(timberman, c_work, 0);
    Key(vk_control);

    ASSERT_TRUE(Until([&] { return Of("obj_wood", var::amount) > 0; }, 20000)) << "a load reached the porch";
    ASSERT_TRUE(Until([&] { return Skill(timberman, 0) > 0 && kit::Num(kit::ObjGet(timberman, var::work, kit::Index2(0, 2)).v) == 0; }, 2000));
    EXPECT_NEAR(Of("obj_wood", var::amount), 10 * Skill(timberman, 0), 0.5) << "a load is ten times the timberman's skill";
    Frames(3);
    EXPECT_EQ(Of("obj_furnance", var::heat), 1);
    EXPECT_TRUE(Warm("obj_heater"));
    EXPECT_TRUE(Warm("obj_heat_layer"));

    // Hour ticks while the timberman is away from the porch burn 0.75.
    int burns = 0;
    for (int k = 0; k < 4000 && burns < 3; ++k) {
        const double before = Of("obj_wood", var::amount);
        Frames(1);
        if (GlobalReal("timeChange") != 1 || Get(timberman, var::state) == 4) continue;
        EXPECT_NEAR(before - Of("obj_wood", var::amount), 0.75, 1e-9);
        ++burns;
    }
    EXPECT_EQ(burns, 3);

    Give(timberman, c_work, 2);
    ASSERT_TRUE(Until([&] { return Of("obj_wood", var::amount) <= 0; }, 40000));
    Frames(3);
    EXPECT_EQ(Of("obj_furnance", var::heat), 0);
    EXPECT_FALSE(Warm("obj_heater"));
}

// With the furnace lit, the botanic working in the heated greenhouse keeps
// its warmth and loses only the steady 0.004 of life an hour; the timberman
// in the forest cools down and loses ten times as much.
TEST_F(SurvivalRules, HeatedRoomsKeepLifeAndTheColdOutsideTakesIt)
{
    Begin();
    const int32_t timberman = Best(0), botanic = Best(1);
    ASSERT_NE(timberman, botanic);
    Give(timberman, c_work, 0);
    Give(botanic, c_work, 1);
    Key(vk_control);
    ASSERT_TRUE(Until([&] { return Warm("obj_heat_layer"); }, 20000)) << "the timberman's wood lit the furnace";
    Hours(2);  // the botanic's warmth comes back
    const double inside = Get(botanic, var::life), outside = Get(timberman, var::life);
    Hours(4);
    ASSERT_EQ(Of("obj_furnance", var::heat), 1);
    EXPECT_EQ(Get(botanic, var::temp), 1);
    EXPECT_NEAR((inside - Get(botanic, var::life)) / 4, 0.005 * 0.8, 1e-6) << "only the steady loss inside";
    EXPECT_GT((outside - Get(timberman, var::life)) / 4, 6 * 0.005 * 0.8) << "the cold outside";
    EXPECT_LT(Get(timberman, var::temp), 0.8);
}

// A timberman worn down in the forest is sent to rest: it lies in a capsule
// gaining 0.15 life an hour and, at full life, goes back to the forest by
// itself.
TEST_F(SurvivalRules, ACapsuleGivesLifeBackAndTheJobResumes)
{
    Begin();
    const int32_t timberman = Best(0);
    Give(timberman, c_work, 0);
    Key(vk_control);
    ASSERT_TRUE(Until([&] { return Get(timberman, var::life) < 0.5; }, 20000));
    Give(timberman, c_rest);
    EXPECT_EQ(Get(timberman, var::workId), 4);
    EXPECT_EQ(Get(timberman, var::lastWorkId), 0);
    ASSERT_TRUE(Until([&] { return Get(timberman, var::restProgress) == 1; }, 3000)) << "it lies in a capsule";
    // Two game hours on fast-forward are 500 frames.
    const double lying = Get(timberman, var::life);
    Frames(500);
    EXPECT_GT(Get(timberman, var::life) - lying, 2 * 0.15 - 0.05);
    ASSERT_TRUE(Until([&] { return Get(timberman, var::workId) == 0; }, 3000)) << "back to the forest";
    EXPECT_GE(Get(timberman, var::life), 0.99);
    Frames(200);
    EXPECT_EQ(Get(timberman, var::restPosition), 0) << "the capsule is free again";
}

// The work row offers only the jobs a member knows. A botanic sent to learn
// the timberman's job sits at the desk for the game hours it takes, then
// goes to the forest by itself, and its work row offers the job from then
// on.
TEST_F(SurvivalRules, ALearnedJobIsTakenUpAndOfferedFromThenOn)
{
    Begin();
    int32_t learner = -1;
    for (int32_t m : crew)
        if (Skill(m, 0) == 0) learner = m;
    ASSERT_GE(learner, 0);
    SetPaused(true);
    EXPECT_FALSE(Offered(learner, 0));
    ASSERT_TRUE(Order(learner, c_learn, 0));
    SetPaused(false);
    EXPECT_EQ(Get(learner, var::workId), 10);
    Key(vk_control);
    ASSERT_TRUE(Until([&] { return Get(learner, var::state) == 11; }, 3000)) << "at the desk";
    ASSERT_TRUE(Until([&] { return Get(learner, var::workId) == 0; }, 8000)) << "20 game hours";
    EXPECT_EQ(Skill(learner, 0), 1);
    SetPaused(true);
    EXPECT_TRUE(Offered(learner, 0));
    SetPaused(false);
}

// The fridge repaired from its panel with the wastes, a botanic filling it,
// and a meal: the member eats until its stomach is full, 20 of food for each
// unit of hunger, and goes back to its job.
TEST_F(SurvivalRules, AMealFillsTheStomachFromTheFridge)
{
    Begin();
    const int32_t botanic = Best(1);
    SetPaused(true);
    ASSERT_TRUE(Repair(First("obj_fridge")));
    SetPaused(false);
    Give(botanic, c_work, 1);
    Key(vk_control);
    ASSERT_TRUE(Until([&] { return Of("obj_fridge", var::damage) <= 0 && Of("obj_fridge", var::amount) >= 15; }, 20000));
    int32_t eater = -1;
    for (int32_t m : crew)
        if (m != botanic && Get(m, var::life) > 0) eater = m;
    ASSERT_GE(eater, 0);
    const double hunger = Get(eater, var::hunger), food = Of("obj_fridge", var::amount);
    ASSERT_LT(hunger, 0.9);
    Give(eater, c_eat);
    EXPECT_EQ(Get(eater, var::workId), 5);
    ASSERT_TRUE(Until([&] { return Get(eater, var::workId) != 5; }, 4000)) << "the meal ends by itself";
    EXPECT_EQ(Get(eater, var::hunger), 1);
    // The botanic may store a load meanwhile; what was eaten is at least
    // 20 for each unit of hunger the walk to the table left.
    EXPECT_GE(food - Of("obj_fridge", var::amount) + 10, 20 * (1 - hunger) - 2);
}

} // namespace

} // namespace SurvivalRules_test
