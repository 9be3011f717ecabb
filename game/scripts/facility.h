// Helpers shared by the base's facilities: an object's variable read as a
// number, the lasting notifications they post and dismiss, and the
// release of their sound emitters when the game room is left.
#pragma once
#include "kit/Script.h"

namespace facility {

using namespace kit;

inline double Of(int32_t target, int slot) { return Num(ObjGet(target, slot)); }
// Entry `index` of obj_texts' table `table` (description, notifications).
Val Text(int table, int index);

// Posts a lasting notification (no time limit) from the notification
// panel, as the facility's own: keeps its id in `notification`.
void PostNotification(Ctx& c, double icon, int textIndex);
// Dismisses the notification kept in `notification` and clears it.
void DismissNotification(Ctx& c);

// Frees this facility's sound emitters, before it destroys itself.
void FreeOwnEmitters(Ctx& c);
// Frees the sound emitters of every facility (sEmitter, xEmitter): called
// where the game room is left, since facilities have no event of their own
// for it. Safe to call more than once.
void FreeFacilityEmitters(Ctx& c);

} // namespace facility
