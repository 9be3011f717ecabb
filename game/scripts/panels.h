// What the interface panels beside crew members and facilities share: the
// pointer test, the owner they act for, closing every panel and unlocking
// an achievement.
#pragma once
#include "kit/Kit.h"

namespace panels {

// The pointer (global.mouseX, global.mouseY) lies in self's mask; the point
// is taken at single precision, as the runner holds positions.
bool Pointed(kit::Ctx& c);
// The release of the select control this step.
bool Released(kit::Ctx& c);
// self's host, the instance id of the owner.
int32_t Host(kit::Ctx& c);
kit::Val HostGet(kit::Ctx& c, int slot);
void HostSet(kit::Ctx& c, int slot, const kit::Val& value);
// global.ui = 0 and every interface panel destroyed without its Destroy
// event, self included.
void CloseAll(kit::Ctx& c);
// Creates an object at (x, y) and gives it self's host; the new id.
int32_t CreateFor(kit::Ctx& c, double x, double y, int object);
// Unlocks achievement k while its flag is a number equal to 0: the flag,
// "achievments.ini" and the upload list.
void Unlock(kit::Ctx& c, int k);
// Plays one of the four pop-up sounds.
void PopupSound(kit::Ctx& c);

} // namespace panels
