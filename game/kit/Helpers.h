// The small helpers the game's code shares: a variable read as a number,
// its tests against a number, counting up, and the common runner questions.
// (Code written in the script form, kit/Script.h, needs none of these.)
#pragma once
#include <cstdint>

#include "kit/Kit.h"

namespace kit {

// self.<slot> as a number (0 for anything else), and written.
inline double V(Ctx& c, int slot) { return Num(c.V(slot)); }
inline void SetV(Ctx& c, int slot, const Val& v) { c.Set(slot, v.v); }
// self.<slot> == v, global.<slot> == v (a non-number is never equal).
inline bool Is(Ctx& c, int slot, double v) { return Eq(c.V(slot), v); }
inline bool GIs(Ctx& c, int slot, double v) { return Eq(c.G(slot), v); }
// self.<slot> += by, global.<slot> += by.
inline void Inc(Ctx& c, int slot, double by) { c.Set(slot, Add(c.V(slot), Val(by).v).v); }
inline void GInc(Ctx& c, int slot, double by) { c.SetG(slot, Add(c.G(slot), Val(by).v).v); }
// self.<slot> = (self.<slot> + 1) mod 2, and the same of global.<slot>.
inline void Flip(Ctx& c, int slot) { c.Set(slot, Mod(Add(c.V(slot), Val(1).v).v, Val(2).v).v); }
inline void Toggle(Ctx& c, int global) { c.SetG(global, Mod(Add(c.G(global), Val(1).v).v, Val(2).v).v); }

// instance_exists, audio_is_playing and string.
inline bool Exists(Ctx& c, double target) { return True(c.Call(fn::instance_exists, {target})); }
inline bool Playing(Ctx& c, int sound) { return True(c.Call(fn::audio_is_playing, {sound})); }
inline Val Str(Ctx& c, const Val& v) { return Val(c.Call(fn::string, {v})); }

} // namespace kit
