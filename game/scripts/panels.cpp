// The interface panels' shared helpers.
#include "scripts/panels.h"

#include <string>

#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace panels {

namespace {
const SelfVar host{var::host}, target{var::target};
const GlobalVar mouseX{var::mouseX}, mouseY{var::mouseY}, enterReleased{var::enterReleased}, ui{var::ui},
    achievementToUpload{var::achievementToUpload};
} // namespace

bool Pointed(Ctx&)
{
    const double mx = float(Num(mouseX)), my = float(Num(mouseY));
    return bool(position_meeting(mx, my, id));
}

// The value is cut to a whole number first, so 0.5 does not count as a release.
bool Released(Ctx&) { return int(Num(enterReleased)) > 0; }

int32_t Host(Ctx&) { return int32_t(Num(host)); }

Val HostGet(Ctx& c, int slot) { return ObjGet(Host(c), slot); }

void HostSet(Ctx& c, int slot, const Val& value) { ObjSet(Host(c), slot, value); }

void CloseAll(Ctx& c)
{
    ui = 0;
    for (With w(c, obj_parent_ui); w.Valid(); w.Next()) instance_destroy(id, false);
}

int32_t CreateFor(Ctx&, double px, double py, int object)
{
    const int32_t made = int32_t(Num(instance_create(px, py, object)));
    // Self's target is left pointing at the newest object made here.
    target = made;
    // Set once instance_create has returned, so the new object's Create event runs before this and
    // cannot rely on host.
    ObjSet(made, var::host, host);
    return made;
}

void Unlock(Ctx& c, int k)
{
    const Val flag = ElementOf(c.G(var::achievment), k);
    // A flag already 1 stops here, so a repeat call neither writes the file nor queues the name
    // again.
    if (!IsNumber(flag) || !(flag == 0)) return;
    SetElement(c.G(var::achievment), k, 1);
    ini_open("achievments.ini");
    // The key is the index as text: k = 7 is stored under "7".
    ini_write_real("achievments", std::to_string(k), 1);
    ini_close();
    ds_list_add(achievementToUpload, ElementOf(c.G(var::achievmentName), k));
}

void PopupSound(Ctx&) { audio_play_sound(choose(snd_popup1, snd_popup2, snd_popup3, snd_popup4), 10, false); }

} // namespace panels
