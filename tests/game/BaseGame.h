// A new game in the game room for the tests of the base's facilities: the
// clock moved to an hour tick on demand, builtins called by name, and the
// notifications the facilities post recorded (the real notification script
// runs when the game has one; otherwise a stand-in makes the notification
// instance and hands back its id).
#pragma once
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Code/Builtin_Table.h"
#include "Code/CompiledGameLink.h"
#include "Code/RValue.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/GameLink.h"
#include "kit/Kit.h"

namespace basegame {

struct Posted {
    double icon;
    int32_t id;
};

inline std::vector<Posted>& PostedNotifications()
{
    static std::vector<Posted> posted;
    return posted;
}

inline ScriptEntryFunction& RealShowNotification()
{
    static ScriptEntryFunction real = nullptr;
    return real;
}

using vg::CallBuiltin;

inline RValue* RecordingShowNotification(CInstance* self, CInstance* other, RValue* result, int32_t argc, RValue** args)
{
    const double icon = argc > 0 && args[0] ? kit::Num(*args[0]) : -1;
    if (RealShowNotification()) {
        RealShowNotification()(self, other, result, argc, args);
    } else {
        const double n = CallBuiltin("instance_create", {0, 0, double(varnholt::obj_Notification)});
        kit::ObjSet(int32_t(n), varnholt::var::IsAlive, kit::Val(1).v);
        RValue_Release(result);
        RValue_SetReal(result, n);
    }
    PostedNotifications().push_back({icon, int32_t(kit::Num(*result))});
    return result;
}

class CBaseGame : public vg::CVarnholtGame {
protected:
    void SetUp() override
    {
        vg::CVarnholtGame::SetUp();
        PostedNotifications().clear();
        const CodeTableRow* row = kit::Link_CodeRow(varnholt::scr::show_notification);
        RealShowNotification() = row ? row->script : nullptr;
        kit::Link_RegisterScript(varnholt::scr::show_notification, &RecordingShowNotification);
    }
    void TearDown() override
    {
        kit::Link_RegisterScript(varnholt::scr::show_notification, RealShowNotification());
        vg::CVarnholtGame::TearDown();
    }

    // From the main menu into the game room, normal speed.
    void NewGame(double survival = 0, bool pixels = false, double difficulty = 1)
    {
        vg::GameOptions o;
        o.pixels = pixels;
        Start(o);
        ASSERT_TRUE(FramesUntilRoom(varnholt::rm_mainmenu)) << Log();
        Frames(2);  // the language's text tables load
        SetGlobal("survival", survival);
        SetGlobal("difficulty", difficulty);
        SetGlobalArray("team", {1, 3, 4});
        GotoRoom(varnholt::rm_game);
        ASSERT_EQ(Room(), varnholt::rm_game) << Log();
        SetInstance("obj_game_control", "secondsRatio", 0.01);
    }

    // Moves the clock to just before the next hour and runs the frame that
    // carries the hour tick.
    void HourTick()
    {
        const double hour = std::round(GlobalReal("time"));
        const double before = (hour >= 23 ? 1 : hour) + 0.4995;
        SetGlobal("time", before);
        SetInstance("obj_game_control", "tempTime", before);
        Frames(1);
        EXPECT_EQ(GlobalReal("timeChange"), 1);
    }

    // Notifications posted with this icon that are still alive.
    int Alive(double icon)
    {
        int n = 0;
        for (const Posted& p : PostedNotifications())
            if (p.icon == icon && CallBuiltin("instance_exists", {double(p.id)}) == 1 &&
                kit::Num(kit::ObjGet(p.id, varnholt::var::IsAlive).v) == 1)
                ++n;
        return n;
    }
    int PostedCount(double icon)
    {
        return int(std::count_if(PostedNotifications().begin(), PostedNotifications().end(),
                                 [&](const Posted& p) { return p.icon == icon; }));
    }
    int Started(int sound)
    {
        const std::vector<int>& s = SoundsStarted();
        return int(std::count(s.begin(), s.end(), sound));
    }
    // Every facility of the room (the children of the facility parent).
    std::vector<int32_t> Facilities()
    {
        std::vector<int32_t> ids;
        for (const char* o : {"obj_furnance", "obj_wood", "obj_heater", "obj_powerplant", "obj_battery", "obj_fridge",
                              "obj_labolatory", "obj_wastes", "obj_weatherstation", "obj_grave", "obj_module1",
                              "obj_module2", "obj_module3", "obj_module_end", "obj_radio", "obj_capsule_back"})
            for (int32_t id : InstanceIds(o)) ids.push_back(id);
        return ids;
    }
    double Of(const std::string& object, const std::string& v) { return InstanceReal(object, v); }
    void Put(const std::string& object, const std::string& v, double value) { SetInstance(object, v, value); }
};

} // namespace basegame
