// The crew member's Step is long; its sections live in the sources of this
// folder and share the small numeric helpers below. Every comparison goes
// through the runtime's tolerant ones (the math epsilon), as the game's
// scripts compare.
#pragma once
#include <string>

#include "kit/Script.h"

namespace crew {

using namespace kit;

constexpr double noone = -4;

// object.variable: the first instance reads, every instance is written.
inline double O(int32_t target, int slot, int32_t index = ARRAY_INDEX_NONE) { return Num(ObjGet(target, slot, index)); }
inline double OB(int32_t target, int bvar) { return Num(ObjGetB(target, bvar)); }
inline void OSet(int32_t target, int slot, double v, int32_t index = ARRAY_INDEX_NONE) { ObjSet(target, slot, v, index); }
inline void OAdd(int32_t target, int slot, double by) { ObjSet(target, slot, ObjGet(target, slot) + by); }

// Tolerant comparisons of two computed numbers.
inline bool EqN(double a, double b) { return Val(a) == b; }
inline bool LtN(double a, double b) { return Val(a) < b; }
inline bool LeN(double a, double b) { return Val(a) <= b; }
inline bool GtN(double a, double b) { return Val(a) > b; }
inline bool GeN(double a, double b) { return Val(a) >= b; }
inline bool Within(double v, double centre, double range) { return GeN(v, centre - range) && LeN(v, centre + range); }

// The work table: rows are the jobs, columns skill, efficency, collected.
inline double Work(Ctx& c, int row, int column) { return Num(ElementOf(c.V(var::work), Index2(row, column))); }
inline void SetWork(Ctx& c, int row, int column, double v) { SetElement(c.V(var::work), Index2(row, column), v); }

inline bool Anim(Ctx&, const char* name) { return Text(SelfVar(var::animation)) == name; }
inline void SetAnim(Ctx&, const char* name) { SelfVar{var::animation} = name; }

inline bool Meets(Ctx&, double px, double py, double target) { return bool(script::position_meeting(px, py, target)); }
inline double Distance(Ctx&, double x1, double y1, double x2, double y2)
{
    return Num(script::point_distance(x1, y1, x2, y2));
}
inline std::string SkeletonAnimation(Ctx&) { return Text(script::skeleton_animation_get()); }
inline void PlayOn(Ctx&, double sound) { script::audio_play_sound_on(SelfVar(var::sEmitter), sound, false, 0); }

// Walks towards (x, y) at walkSpeed, never beyond the point: a long frame
// would otherwise carry the member past an arrival window narrower than its
// step, and it would pace over its spot for good. Already there, it stands.
void WalkTowards(Ctx& c, double x, double y);

// The queue procedures, run with the member as self.
void LeaveQueue(Ctx& c);
void JoinQueue(Ctx& c, double waypoint, double code);
void WalkToQueuePlace(Ctx& c, double placeX, double spacing);

// The sections of the Step, in their order.
void Needs(Ctx& c);
// Takes down the member's low-needs warning, if one is on show.
void DismissWarning(Ctx& c);
void Timberman(Ctx& c);
void Botanic(Ctx& c);
void Scout(Ctx& c);
void Engineer(Ctx& c);
void Rest(Ctx& c);
void CapsuleRelease(Ctx& c);
void Eat(Ctx& c);
void FinalWalk(Ctx& c);
void Learn(Ctx& c);
void Selection(Ctx& c);
void FirstFrame(Ctx& c);
void Bearing(Ctx& c);
// false when the member's body was buried or eaten and the instance is gone.
bool Death(Ctx& c);
void GlitchStep(Ctx& c);
void GlitchShader(Ctx& c);
void Levels(Ctx& c);
void Unlock(Ctx& c, int n);
void Mastery(Ctx& c);

// The member's sound emitter, freed where the member or its room goes.
void FreeEmitter(Ctx& c);

} // namespace crew
