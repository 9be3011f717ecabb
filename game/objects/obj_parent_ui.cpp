// obj_parent_ui: every panel beside a crew member or a facility. It stands
// in front of the lightning layer, publishes its tooltip while pointed at
// and draws the white hover highlight while its owner is hovered and no
// mouse button is held.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

const SelfVar host{var::host}, highlight{var::highlight}, description{var::description};
const GlobalVar mouseX{var::mouseX}, mouseY{var::mouseY}, tooltip{var::tooltip};

// The pointer is tested at single precision.
bool Pointed()
{
    const double mx = float(Num(mouseX)), my = float(Num(mouseY));
    return bool(position_meeting(mx, my, id));
}

// host names a live instance (an instance id, never an object index) whose
// mouseOver is 1.
bool OwnerHovered()
{
    const double owner = Num(host);
    if (owner < 100000 || !instance_exists(owner)) return false;
    return ObjGet(int32_t(owner), var::mouseOver) == 1;
}

bool Untitled(const Val& text) { return IsString(text) && Text(text) == "empty"; }

// A panel with no text of its own ("empty") leaves the tooltip to a panel
// with a text that lies under the pointer too: the kill icon on the crew
// panel steps before the panel and would otherwise never show its name.
bool Covered(Ctx& c)
{
    if (!Untitled(description)) return false;
    const double me = Num(id);
    bool covered = false;
    for (With w(c, obj_parent_ui); w.Valid() && !covered; w.Next())
        covered = Num(id) != me && !Untitled(description) && Pointed();
    return covered;
}

} // namespace

GAME_EVENT(obj_parent_ui_Create_0)
{
    event_inherited();
    depth = ObjGetB(obj_lightning, bvar::depth) - 2;
    highlight = 0;
    description = "empty";
}

GAME_EVENT(obj_parent_ui_Step_0)
{
    event_inherited();
    if (Pointed() && !Covered(c)) tooltip = description;
}

GAME_EVENT(obj_parent_ui_Draw_0)
{
    event_inherited();
    const bool lit = Pointed() && mouse_check_button(0) && OwnerHovered();
    highlight = lit ? 1 : 0;
    if (lit) c.Script(scr::scr_draw_rectangle_overlay);
}
