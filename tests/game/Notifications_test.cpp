// The notification bars of the game room: raising one as the facilities and
// the crew do, the stack and its slides in real time, the ends by time limit,
// by the caller and by the player's setting, and the panel's list of a past
// game room freed by the next.
#include <algorithm>
#include <string>
#include <vector>

#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"
#include "scripts/notifications.h"

namespace Notifications_test {

namespace {

using namespace varnholt;

class GameNotifications : public vg::CVarnholtGame {
protected:
    GameNotifications() { RValue_SetUndefined(&m_result); }
    void TearDown() override
    {
        RValue_Release(&m_result);
        vg::CVarnholtGame::TearDown();
    }
    void NewGame(bool notificationsOn = true)
    {
        Start();
        ASSERT_TRUE(FramesUntilRoom(1)) << Log();
        SetGlobal("survival", 0);
        SetGlobal("notifications", notificationsOn ? 1 : 0);
        SetGlobalArray("team", {1, 3, 4});
        GotoRoom(3);
        ASSERT_EQ(Room(), 3) << Log();
        ASSERT_EQ(InstanceCount("obj_NotificationPanel"), 1);
    }
    // As a caller does: show_notification in a with block over the panel.
    int32_t Raise(double icon, const std::string& message, double limit = -1)
    {
        kit::Ctx c(nullptr, nullptr, scr::show_notification, &m_result);
        return int32_t(kit::Num(notifications::Raise(c, icon, kit::Val(message), limit).v));
    }
    double Of(int32_t n, int slot) { return kit::Num(kit::ObjGet(n, slot).v); }
    void End(int32_t n) { kit::ObjSet(n, var::IsAlive, kit::Val(0).v); }
    bool Alive(int32_t n)
    {
        const std::vector<int32_t> ids = InstanceIds("obj_Notification");
        return std::find(ids.begin(), ids.end(), n) != ids.end();
    }
    // The last frame's length, as the game control measured it.
    double Seconds() { return GlobalReal("deltaTime") / 60; }
    int Started(int sound)
    {
        const std::vector<int>& s = SoundsStarted();
        return int(std::count(s.begin(), s.end(), sound));
    }
    bool ListExists(double list)
    {
        kit::Ctx c(nullptr, nullptr, scr::show_notification, &m_result);
        return kit::True(c.Call(fn::ds_exists, {list, 2}));
    }

    RValue m_result;
};

// The first bar starts at the right edge with its top at 960 and slides to
// x 1560 at 1000 px/s of real time, whatever the frame's length; the next
// two rest 50 px higher each, and the report of the third lists all three.
TEST_F(GameNotifications, BarsStackUpwardsAndSlideInByRealTime)
{
    NewGame();
    for (int64_t frame : {40000, 100000}) {
        SCOPED_TRACE(frame);
        const int on = Started(snd_notification_on);
        const int32_t n = Raise(8, "Battery flat");
        ASSERT_GT(n, 0);
        EXPECT_EQ(Started(snd_notification_on), on + 1);
        EXPECT_EQ(Of(n, var::Yposition), 960);
        EXPECT_EQ(Of(n, var::TargetYPosition), 960);
        EXPECT_EQ(Of(n, var::Xposition), 1920);
        EXPECT_EQ(Of(n, var::TargetXPosition), 1560);
        EXPECT_EQ(Of(n, var::OwnerPanel), 157);
        EXPECT_EQ(Of(n, var::IsTimeLimited), 0);
        double elapsed = 0;
        while (Of(n, var::Xposition) > 1560 && elapsed < 1) {
            FrameLasting(frame);
            const double dt = Seconds();
            elapsed += dt;
            EXPECT_NEAR(Of(n, var::Xposition), std::max(1560.0, 1920 - 1000 * elapsed), 0.01);
        }
        EXPECT_NEAR(elapsed, 0.36, frame / 1e6);
        EXPECT_EQ(Of(n, var::Xposition), 1560);
        EXPECT_EQ(Of(n, var::Yposition), 960) << "no vertical slide at the start";
        End(n);
        Frames(2);
        EXPECT_FALSE(Alive(n));
    }

    const int32_t a = Raise(13, "a"), b = Raise(3, "b"), third = Raise(4, "c");
    EXPECT_EQ(Of(a, var::Yposition), 960);
    EXPECT_EQ(Of(b, var::Yposition), 910);
    EXPECT_EQ(Of(third, var::Yposition), 860);
    EXPECT_NE(Log().find("notification spawned: \\nmessage [0] is ta position: [960].\\nmessage [1] is ta position: "
                         "[910].\\nmessage [2] is ta position: [860].\\n"),
              std::string::npos)
        << Log();
}

// When the bottom one of three leaves (with the off sound), the other two
// take targets 50 px lower and slide down at 300 px/s; two that end in one
// step leave in two steps, the higher first.
TEST_F(GameNotifications, EndedBarsLeaveOnePerStepAndTheRestSlideDown)
{
    NewGame();
    const int32_t a = Raise(13, "a"), b = Raise(3, "b"), top = Raise(4, "c");
    Frames(30);
    End(a);
    const int off = Started(snd_notification_off);
    Frames(1);
    EXPECT_FALSE(Alive(a));
    EXPECT_EQ(Started(snd_notification_off), off + 1);
    EXPECT_EQ(Of(b, var::TargetYPosition), 910) << "targets move in the step after the removal";
    FrameLasting(50000);
    EXPECT_EQ(Of(b, var::TargetYPosition), 960);
    EXPECT_EQ(Of(top, var::TargetYPosition), 910);
    const double dt = Seconds();
    EXPECT_NEAR(Of(b, var::Yposition), 910 + 300 * dt, 1e-6);
    EXPECT_NEAR(Of(top, var::Yposition), 860 + 300 * dt, 1e-6);
    FrameLasting(200000);
    EXPECT_EQ(Of(b, var::Yposition), 960) << "lands exactly on its target";
    EXPECT_EQ(Of(top, var::Yposition), 910);

    End(b);
    End(top);
    Frames(1);
    EXPECT_TRUE(Alive(b));
    EXPECT_FALSE(Alive(top));
    Frames(1);
    EXPECT_FALSE(Alive(b));
}

// Time limits run in real time: 0 ends in the first step, 2.5 after 2.5 s
// whatever the frame length, a negative one never.
TEST_F(GameNotifications, TimeLimitsEndBarsAfterTheirSecondsOfRealTime)
{
    NewGame();
    const int32_t none = Raise(1, "none", -1), zero = Raise(1, "zero", 0);
    EXPECT_EQ(Of(zero, var::IsTimeLimited), 1);
    Frames(1);
    EXPECT_EQ(Of(zero, var::IsAlive), 0);
    Frames(1);
    EXPECT_FALSE(Alive(zero));

    for (int64_t frame : {50000, 250000}) {
        SCOPED_TRACE(frame);
        const int32_t timed = Raise(1, "timed", 2.5);
        double elapsed = 0;
        while (Alive(timed) && Of(timed, var::IsAlive) == 1 && elapsed < 5) {
            FrameLasting(frame);
            elapsed += Seconds();
        }
        EXPECT_GT(elapsed, 2.5);
        EXPECT_LE(elapsed, 2.5 + frame / 1e6 + 0.001);
        Frames(2);
        EXPECT_FALSE(Alive(timed));
    }
    EXPECT_TRUE(Alive(none));
    EXPECT_EQ(Of(none, var::IsAlive), 1);
}

// With notifications off a raised bar still gives its caller an id, but
// ends in its first step and comes and goes without a sound; in survival
// mode the same.
TEST_F(GameNotifications, NotificationsOffOrSurvivalEndBarsSilently)
{
    NewGame(false);
    for (double survival : {0.0, 1.0}) {
        SCOPED_TRACE(survival);
        SetGlobal("notifications", survival == 0 ? 0 : 1);
        SetGlobal("survival", survival);
        const int32_t n = Raise(9, "module");
        EXPECT_GT(n, 0);
        EXPECT_TRUE(Alive(n));
        Frames(1);
        EXPECT_EQ(Of(n, var::IsAlive), 0);
        Frames(1);
        EXPECT_FALSE(Alive(n));
        EXPECT_EQ(Started(snd_notification_on) + Started(snd_notification_off), 0);
    }
}

// Each game room's panel makes a new list; the next panel frees the last
// one, so leaving and re-entering the game room leaves one list, not two.
// Outside the game room there is no panel and nothing is raised.
TEST_F(GameNotifications, ThePanelOfTheNextGameRoomFreesTheLastList)
{
    NewGame();
    const double first = InstanceReal("obj_NotificationPanel", "Notifications");
    EXPECT_TRUE(ListExists(first));
    GotoRoom(1);
    EXPECT_EQ(Raise(1, "nowhere"), -4);
    EXPECT_EQ(InstanceCount("obj_Notification"), 0);
    {
        // A mark in the old list: a list that still holds it was never freed.
        kit::Ctx c(nullptr, nullptr, scr::show_notification, &m_result);
        c.Call(fn::ds_list_add, {first, 12345});
    }
    SetGlobalArray("team", {1, 3, 4});
    GotoRoom(3);
    const double second = InstanceReal("obj_NotificationPanel", "Notifications");
    EXPECT_TRUE(ListExists(second));
    if (second == first) {
        kit::Ctx c(nullptr, nullptr, scr::show_notification, &m_result);
        EXPECT_EQ(kit::Num(c.Call(fn::ds_list_size, {second})), 0) << "a freed slot holds a new, empty list";
    } else {
        EXPECT_FALSE(ListExists(first)) << "the first game room's list is freed";
    }
    const int32_t n = Raise(1, "again");
    EXPECT_EQ(Of(n, var::Yposition), 960) << "the new list starts empty";
}

} // namespace

} // namespace Notifications_test
