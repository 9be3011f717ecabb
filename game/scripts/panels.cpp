// The interface panels' shared helpers.
#include "scripts/panels.h"

#include <string>

using namespace kit;

namespace panels {

bool Pointed(Ctx& c)
{
    const double mx = float(Num(c.G(var::mouseX))), my = float(Num(c.G(var::mouseY)));
    return True(c.Call(fn::position_meeting, {mx, my, c.B(bvar::id)}));
}

bool Released(Ctx& c) { return int(Num(c.G(var::enterReleased))) > 0; }

int32_t Host(Ctx& c) { return int32_t(Num(c.V(var::host))); }

Val HostGet(Ctx& c, int slot) { return ObjGet(Host(c), slot); }

void HostSet(Ctx& c, int slot, const Val& value) { ObjSet(Host(c), slot, value.v); }

void CloseAll(Ctx& c)
{
    c.SetG(var::ui, Val(0).v);
    for (With w(c, obj_parent_ui); w.Valid(); w.Next()) c.Call(fn::instance_destroy, {c.B(bvar::id), false});
}

int32_t CreateFor(Ctx& c, double x, double y, int object)
{
    const int32_t id = int32_t(Num(c.Call(fn::instance_create, {x, y, object})));
    c.Set(var::target, Val(id).v);
    ObjSet(id, var::host, c.V(var::host));
    return id;
}

void Unlock(Ctx& c, int k)
{
    const Val flag = ElementOf(c.G(var::achievment), k);
    if (!IsNumber(flag.v) || !Eq(flag.v, 0)) return;
    SetElement(c.G(var::achievment), k, Val(1).v);
    c.Call(fn::ini_open, {"achievments.ini"});
    c.Call(fn::ini_write_real, {"achievments", std::to_string(k), 1});
    c.Call(fn::ini_close);
    c.Call(fn::ds_list_add, {Val(c.G(var::achievementToUpload)), ElementOf(c.G(var::achievmentName), k)});
}

void PopupSound(Ctx& c)
{
    const Val sound(c.Call(fn::choose, {snd_popup1, snd_popup2, snd_popup3, snd_popup4}));
    c.Call(fn::audio_play_sound, {sound, 10, false});
}

} // namespace panels
