// obj_parent_ui: every panel beside a crew member or a facility. It stands
// in front of the lightning layer, publishes its tooltip while pointed at
// and draws the white hover highlight while its owner is hovered and no
// mouse button is held.
#include "kit/Kit.h"

using namespace kit;

namespace {

// The pointer is tested at single precision.
bool Pointed(Ctx& c)
{
    const double mx = float(Num(c.G(var::mouseX))), my = float(Num(c.G(var::mouseY)));
    return True(c.Call(fn::position_meeting, {mx, my, c.B(bvar::id)}));
}

// host names a live instance (an instance id, never an object index) whose
// mouseOver is 1.
bool OwnerHovered(Ctx& c)
{
    const double host = Num(c.V(var::host));
    if (host < 100000 || !True(c.Call(fn::instance_exists, {host}))) return false;
    return Eq(ObjGet(int32_t(host), var::mouseOver).v, 1);
}

bool Untitled(const RValue& description) { return IsString(description) && Text(description) == "empty"; }

// A panel with no text of its own ("empty") leaves the tooltip to a panel
// with a text that lies under the pointer too: the kill icon on the crew
// panel steps before the panel and would otherwise never show its name.
bool Covered(Ctx& c)
{
    if (!Untitled(c.V(var::description))) return false;
    const double self = Num(c.B(bvar::id).v);
    bool covered = false;
    for (With w(c, obj_parent_ui); w.Valid() && !covered; w.Next())
        covered = Num(c.B(bvar::id).v) != self && !Untitled(c.V(var::description)) && Pointed(c);
    return covered;
}

} // namespace

GAME_EVENT(obj_parent_ui_Create_0)
{
    c.Inherited();
    c.SetB(bvar::depth, Sub(ObjGetB(obj_lightning, bvar::depth).v, Val(2).v).v);
    c.Set(var::highlight, Val(0).v);
    c.Set(var::description, Val("empty").v);
}

GAME_EVENT(obj_parent_ui_Step_0)
{
    c.Inherited();
    if (Pointed(c) && !Covered(c)) c.SetG(var::tooltip, c.V(var::description));
}

GAME_EVENT(obj_parent_ui_Draw_0)
{
    c.Inherited();
    const bool lit = Pointed(c) && True(c.Call(fn::mouse_check_button, {0})) && OwnerHovered(c);
    c.Set(var::highlight, Val(lit ? 1 : 0).v);
    if (lit) c.Script(scr::scr_draw_rectangle_overlay);
}
