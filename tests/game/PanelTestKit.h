// What the panel tests share: a new game in the game room, the pointer put
// straight into the game's pointer globals (in pad mode, where nothing else
// moves it), instances made and read by id, and builtins called as the game
// calls them.
#pragma once
#include <string>
#include <vector>

#include "game/DrawRecorder.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"

namespace panelkit {

class CPanelGame : public vg::CVarnholtGame {
protected:
    CPanelGame() { RValue_SetUndefined(&m_result); }
    void TearDown() override
    {
        RValue_Release(&m_result);
        vg::CVarnholtGame::TearDown();
    }

    // From the main menu, once its text tables are loaded as for a player,
    // into the game room, in the close view, with the pointer in pad mode at
    // (0, 0).
    void NewGame(bool record = false, bool pixels = false)
    {
        vg::GameOptions o;
        o.pixels = pixels;
        if (record) drawrec::Install(o);
        Start(o);
        ASSERT_TRUE(FramesUntilRoom(1)) << Log();
        Frames(2);  // the language's text tables load: the crew's names among them
        SetGlobal("survival", 0);
        SetGlobalArray("team", {1, 3, 4});
        GotoRoom(3);
        ASSERT_EQ(Room(), 3) << Log();
        SetGlobal("controler", 1);
        SetInstance("obj_camera", "zoomChoice", 2);
        SetInstance("obj_camera", "zoom", 2);
        Frames(2);
        Point(0, 0);
    }
    // The pad's camera is told the pointer is inside the open panels, so it
    // lets the accept button through to them instead of taking the first
    // press to enter them.
    void Point(double x, double y)
    {
        SetGlobal("mouseX", x);
        SetGlobal("mouseY", y);
        if (InstanceCount("obj_pad_camera") > 0) SetInstance("obj_pad_camera", "position", 1);
    }
    // The accept button pressed over the pointer's place (down this frame, up
    // the next).
    void Press()
    {
        Point(GlobalReal("mouseX"), GlobalReal("mouseY"));
        Tap(13);
    }
    RValue& Call(int fn, std::initializer_list<kit::Val> args)
    {
        kit::Ctx c(Instance("obj_control_panel"), nullptr, varnholt::scr::show_notification, &m_result);
        return c.Call(fn, args);
    }
    int32_t Create(double x, double y, int object)
    {
        return int32_t(kit::Num(Call(varnholt::fn::instance_create, {x, y, object})));
    }
    static double Get(int32_t id, int slot) { return kit::Num(kit::ObjGet(id, slot).v); }
    static void Set(int32_t id, int slot, double v) { kit::ObjSet(id, slot, kit::Val(v).v); }
    static double GetB(int32_t id, int bvar) { return kit::Num(kit::ObjGetB(id, bvar).v); }
    bool Exists(int32_t idOrObject) { return kit::True(Call(varnholt::fn::instance_exists, {idOrObject})); }
    int Started(int sound)
    {
        int n = 0;
        for (int s : SoundsStarted()) n += s == sound;
        return n;
    }

    RValue m_result;
};

} // namespace panelkit
