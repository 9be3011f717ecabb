// The game as a player plays it, with the mouse and the keys only: from
// the main menu through a new game on normal, the intro and the line-up
// into the base; there the camera is moved with the arrow keys, a crew
// member's or a facility's panel is opened by pointing at it, and its
// buttons are clicked. Every seeding of the random numbers takes one seed,
// so the crew, the weather and the breakdowns are the same in every run.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "IO/Input_State.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"

namespace playedgame {

using namespace varnholt;

inline constexpr int vk_space = 32, vk_control = 17, vk_left = 37, vk_right = 39, vk_w = 87;
inline constexpr double c_work = 1, c_rest = 2, c_eat = 3, c_learn = 4;

// The game seeds its random numbers from the clock; here every seeding
// takes one seed, so the crew, the weather and the breakdowns are the same
// in every run.
inline void FixedSeed(RValue*, CInstance*, CInstance*, int32_t, RValue*) { vg::CallBuiltin("random_set_seed", {1}); }

class CPlayedGame : public vg::CVarnholtGame {
protected:
    double Get(int32_t id, int slot) { return kit::Num(kit::ObjGet(id, slot).v); }
    double GetB(int32_t id, int slot, int index = 0) { return kit::Num(kit::ObjGetB(id, slot, index).v); }
    double ViewX() { return GetB(varnholt::obj_camera, bvar::view_xview); }
    double ViewY() { return GetB(varnholt::obj_camera, bvar::view_yview); }
    double ViewScale() { return GetB(varnholt::obj_camera, bvar::view_wview) / 1920; }
    // Where a point of the room is on the screen.
    int ScreenX(double x) { return int(std::lround((x - ViewX()) / ViewScale())); }
    int ScreenY(double y) { return int(std::lround((y - ViewY()) / ViewScale())); }
    void Point(double roomX, double roomY)
    {
        MouseMove(ScreenX(roomX), ScreenY(roomY));
        Frames(1);
    }
    // A press and its release in the next frame, where the pointer is.
    void PressAndRelease()
    {
        MouseDown();
        Frames(1);
        MouseUp();
        Frames(1);
    }
    void WheelUp()
    {
        IO_OnWheelUp();
        Frames(1);
    }
    void Key(int vk)
    {
        KeyDown(vk);
        Frames(1);
        KeyUp(vk);
        Frames(1);
    }

    // A point of the room on the instance (its collision mask), searched
    // around (x, y); false when there is none within reach.
    bool PointOn(int32_t id, double x, double y, double reach, double& px, double& py)
    {
        for (double r = 0; r <= reach; r += 8)
            for (double dy = -r; dy <= r; dy += 8)
                for (double dx = -r; dx <= r; dx += 8) {
                    if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
                    if (vg::CallBuiltin("position_meeting", {x + dx, y + dy, double(id)}) == 1) {
                        px = x + dx;
                        py = y + dy;
                        return true;
                    }
                }
        return false;
    }
    bool PointAt(int32_t id, double x, double y, double reach = 64)
    {
        double px = 0, py = 0;
        if (!PointOn(id, x, y, reach, px, py)) return false;
        Point(px, py);
        return true;
    }
    int32_t First(const char* object)
    {
        const std::vector<int32_t> ids = InstanceIds(object);
        return ids.empty() ? -1 : ids[0];
    }
    bool Paused() { return GlobalReal("pause") == 1; }
    void SetPaused(bool on)
    {
        if (Paused() != on) Key(vk_space);
    }
    // Moves the camera with the arrow keys until the room's x lies near
    // the middle of the screen, and lets it come to rest.
    void Look(double x)
    {
        for (int k = 0; k < 1000; ++k) {
            const double off = x - (ViewX() + GetB(obj_camera, bvar::view_wview) / 2);
            if (std::abs(off) < 700) break;
            const int vk = off > 0 ? vk_right : vk_left;
            KeyDown(vk);
            Frames(1);
            KeyUp(vk);
        }
        // The camera glides on after the key is let go.
        for (int still = 0, k = 0; still < 5 && k < 600; ++k) {
            const double before = ViewX();
            Frames(1);
            still = ViewX() == before ? still + 1 : 0;
        }
    }
    // Points at the crew member until its panel is open.
    bool OpenPanel(int32_t member)
    {
        Look(GetB(member, bvar::x));
        for (int tries = 0; tries < 3; ++tries) {
            MouseMove(960, 100);
            Frames(2);
            const double x = GetB(member, bvar::x), y = GetB(member, bvar::y);
            if (!PointAt(member, x, y - 120, 200)) return false;
            Frames(60);  // the panel rises into place
            if (InstanceCount("obj_ui_main") == 1) return true;
        }
        return false;
    }
    // Chooses rest, eat, a job of the work row or one of the learn row for
    // the crew member, through its panel.
    bool Order(int32_t member, double what, int job = -1)
    {
        if (!OpenPanel(member)) return false;
        const char* icon = what == c_work    ? "obj_ui_work"
                           : what == c_rest  ? "obj_ui_rest"
                           : what == c_learn ? "obj_ui_learn"
                                             : "obj_ui_eat";
        const int32_t i = First(icon);
        if (i < 0 || !PointAt(i, GetB(i, bvar::x), GetB(i, bvar::y))) return false;
        if (what == c_work || what == c_learn) {
            static const char* work[] = {"obj_ui_work_timberman", "obj_ui_work_botanic", "obj_ui_work_scout", "obj_ui_work_engineer"};
            static const char* learn[] = {"obj_ui_learn_timberman", "obj_ui_learn_botanic", "obj_ui_learn_scout", "obj_ui_learn_engineer"};
            Frames(2);
            const int32_t j = First(what == c_work ? work[job] : learn[job]);
            if (j < 0) return false;
            Frames(3);
            if (!PointAt(j, GetB(j, bvar::x), GetB(j, bvar::y))) return false;
        }
        Frames(1);
        shownTip = GlobalText("tooltip");
        PressAndRelease();
        MouseMove(960, 100);
        Frames(3);
        return true;
    }

    // Whether the member's work row, unfolded on its panel, holds the job.
    bool Offered(int32_t member, int job)
    {
        static const char* work[] = {"obj_ui_work_timberman", "obj_ui_work_botanic", "obj_ui_work_scout", "obj_ui_work_engineer"};
        if (!OpenPanel(member)) return false;
        const int32_t i = First("obj_ui_work");
        if (i < 0 || !PointAt(i, GetB(i, bvar::x), GetB(i, bvar::y))) return false;
        Frames(3);
        const bool there = InstanceCount(work[job]) == 1;
        MouseMove(960, 100);
        Frames(3);
        return there;
    }

    // Points at the facility until its repair button is there, and presses
    // it.
    bool Repair(int32_t facility)
    {
        Look(GetB(facility, bvar::x));
        MouseMove(960, 100);
        Frames(2);
        if (!PointAt(facility, GetB(facility, bvar::x), GetB(facility, bvar::y), 160)) return false;
        Frames(60);
        const int32_t button = First("obj_ui_repair");
        if (button < 0 || !PointAt(button, GetB(button, bvar::x), GetB(button, bvar::y))) return false;
        Frames(2);
        PressAndRelease();
        MouseMove(960, 100);
        Frames(3);
        return Get(facility, var::repairOn) == 1;
    }
    double Skill(int32_t member, int job) { return kit::Num(kit::ObjGet(member, var::work, kit::Index2(job, 1)).v); }
    double Of(const char* object, int slot) { return Get(First(object), slot); }

    // The crew's jobs: the best scout gathers wastes for the repairs, the
    // best of the others at the greenhouse grows food, the third cuts wood.
    // A job is offered from a skill of a quarter.
    std::vector<int> Jobs(const std::vector<int32_t>& crew)
    {
        std::vector<int> jobs(crew.size(), 0);
        std::vector<bool> taken(crew.size(), false);
        for (int job : {2, 1}) {
            int best = -1;
            for (size_t k = 0; k < crew.size(); ++k)
                if (!taken[k] && Skill(crew[k], job) >= 0.25 && (best < 0 || Skill(crew[k], job) > Skill(crew[size_t(best)], job)))
                    best = int(k);
            if (best < 0) continue;
            taken[size_t(best)] = true;
            jobs[size_t(best)] = job;
        }
        return jobs;
    }

    // What a player watching the crew and the base does now: repairs that
    // are paid for, meals, rests, and the jobs given back. Pauses while
    // giving the orders.
    void Tend(const std::vector<int32_t>& crew, const std::vector<int>& jobs)
    {
        std::vector<std::pair<int32_t, double>> orders;
        const double food = Of("obj_fridge", var::amount);
        const bool power = GlobalReal("energy") == 1;
        int resting = 0;
        for (int32_t m : crew) resting += Get(m, var::workId) == 4;
        for (size_t k = 0; k < crew.size(); ++k) {
            const int32_t m = crew[k];
            const double life = Get(m, var::life), hunger = Get(m, var::hunger), work = Get(m, var::workId);
            if (life <= 0) continue;
            if (work == 5 && food <= 0) orders.push_back({m, c_work});
            else if (work != 4 && work != 5 && hunger < 0.4 && food >= 6) orders.push_back({m, c_eat});
            else if (work != 4 && work != 5 && life < 0.45 && power && resting < 2) {
                orders.push_back({m, c_rest});
                ++resting;
            } else if (work != 4 && work != 5 && work != jobs[k]) orders.push_back({m, c_work});
        }
        std::vector<int32_t> repairs;
        double wastes = Of("obj_wastes", var::amount);
        for (const char* o : {"obj_fridge", "obj_powerplant", "obj_furnance", "obj_heater", "obj_labolatory", "obj_capsule_back", "obj_battery"})
            for (int32_t f : InstanceIds(o))
                if (Get(f, var::damage) >= 1 && Get(f, var::repairOn) == 0 && std::round(wastes) >= Get(f, var::repairPoints)) {
                    wastes -= Get(f, var::repairPoints);
                    repairs.push_back(f);
                }
        if (orders.empty() && repairs.empty()) return;
        SetPaused(true);
        for (int32_t f : repairs) EXPECT_TRUE(Repair(f)) << "repair " << f;
        for (auto [m, what] : orders) {
            const size_t k = size_t(std::find(crew.begin(), crew.end(), m) - crew.begin());
            EXPECT_TRUE(Order(m, what, jobs[k])) << "order " << what << " for " << m;
        }
        SetPaused(false);
    }

    // The tooltip shown when the last order was clicked.
    std::string shownTip;

    // The pad's combination: the left shoulder held, D-pad left with X,
    // then D-pad right with B.
    void EnterCheatCode()
    {
        constexpr int shoulder = 8, left = 2, x = 14, right = 3, b = 13;
        PadButton(shoulder, true);
        Frames(1);
        PadButton(left, true);
        PadButton(x, true);
        Frames(1);
        PadButton(left, false);
        PadButton(x, false);
        PadButton(right, true);
        PadButton(b, true);
        Frames(1);
        PadButton(right, false);
        PadButton(b, false);
        PadButton(shoulder, false);
        Frames(1);
    }

    // The main menu's new game on normal, the intro skipped with its
    // prompt, and the line-up left by a click on its next button.
    void IntoTheBase()
    {
        vg::GameOptions o;
        o.builtins = {{"randomize", &FixedSeed}};
        Start(o);
        ASSERT_TRUE(FramesUntilRoom(rm_mainmenu)) << Log();
        Frames(3);
        Click(258, 422);
        ASSERT_EQ(InstanceReal("obj_mainmenu", "newGameOn"), 1);
        Click(1149, 580);
        ASSERT_TRUE(FramesUntilRoom(rm_intro, 5));
        EXPECT_EQ(GlobalReal("difficulty"), 1);
        Frames(120);
        EXPECT_EQ(InstanceReal("obj_cutscenes", "box"), 1) << "the first panel";
        // The first click brings the prompt into view; one on it skips the
        // panels to the line-up, which takes the next after a while.
        Click(960, 540);
        const int nx = int(InstanceBuiltin("obj_intro_next", "x")) + 10, ny = int(InstanceBuiltin("obj_intro_next", "y")) + 20;
        Click(nx, ny);
        ASSERT_EQ(InstanceReal("obj_cutscenes", "box"), -1);
        // The line-up waits for its next button.
        Frames(120);
        ASSERT_EQ(Room(), rm_intro);
        ASSERT_EQ(InstanceCount("obj_intro_crew"), 1);
        Click(nx, ny);
        ASSERT_TRUE(FramesUntilRoom(rm_game, 400)) << Log();
        Frames(5);
    }
};

} // namespace playedgame
