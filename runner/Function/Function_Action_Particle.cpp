// Particle actions: one shared particle system with 16 type slots and 16
// emitter slots, driven through the particle calls of the particle builtins.
#include "Code/ArgReaders.h"
#include "Debug/Error_Report.h"
#include "Function/Function_Action.h"
#include "Particle/Particle_System.h"
#include "Particle/Particle_Types.h"

namespace {

// Slot numbers run from 0 to 15. The arrays, the fill loop and the range test in Slot() all depend
// on this one count.
constexpr int32_t kSlots = 16;

// In the system id and in both arrays -1 means "none yet". The arrays start out zeroed, and 0
// reads as a stored id, so ClearSlots has to run before a slot is first looked at.
int32_t actionParticleSystem = -1;
int32_t actionParticleTypes[kSlots];
int32_t actionParticleEmitters[kSlots];

void ClearSlots()
{
    for (int32_t i = 0; i < kSlots; ++i) actionParticleTypes[i] = actionParticleEmitters[i] = -1;
}

// The shared system, created on first use.
int32_t System()
{
    // The id is kept, so types, emitters and clearing work on one system until the destroy or
    // reset code puts -1 back.
    if (actionParticleSystem == -1) actionParticleSystem = ParticleSystem_Create(-1, true);
    return actionParticleSystem;
}

// A slot argument; -1 for one outside the 16 slots, which the actions ignore.
int32_t Slot(RValue* args, int i)
{
    // Slot 15 is kept, while 16 and -3 both become -1. Callers must test for that before they
    // index an array with it.
    const int32_t slot = Arg_GetInt32(args, i);
    return slot >= 0 && slot < kSlots ? slot : -1;
}

// The particle type of the slot, created when empty; -1 for a bad slot.
int32_t TypeOf(int32_t slot)
{
    // Comes before the slot test, so even a call with a bad slot leaves the shared system created.
    System();
    if (slot < 0) return -1;
    if (actionParticleTypes[slot] == -1) actionParticleTypes[slot] = ParticleType_Create();
    return actionParticleTypes[slot];
}

int32_t TypeArg(RValue* args, int i)
{
    return TypeOf(Slot(args, i));
}

// The type stored in a slot argument, without creating it.
int32_t StoredType(RValue* args, int i)
{
    const int32_t slot = Slot(args, i);
    // A bad slot and an empty slot both answer -1, and callers hand that on as the type.
    return slot < 0 ? -1 : actionParticleTypes[slot];
}

void Emit(RValue* args, bool burst)
{
    const int32_t system = System();
    const int32_t slot = Slot(args, 0);
    const int32_t emitter = slot < 0 ? -1 : actionParticleEmitters[slot];
    // A bad emitter slot and an empty one end in the same report, before the type and the count
    // are read.
    if (emitter == -1) return Error_ReportRuntime("The particle emitter must first be created.", false);
    const int32_t type = StoredType(args, 1);
    if (burst) ParticleEmitter_Burst(system, emitter, type, Arg_GetInt32(args, 2));
    else ParticleEmitter_SetStream(system, emitter, type, Arg_GetInt32(args, 2));
}

} // namespace

void Action_ResetParticles()
{
    // Only forgets the ids and calls no destroy function; the next action that needs a system
    // creates one.
    actionParticleSystem = -1;
    ClearSlots();
}

FUNCTION_BUILTIN(A_PartsystCreate)
{
    const int32_t system = System();
    // A system that already exists is emptied and reused. With the slots cleared as well, later
    // type and emitter actions create new ones.
    ParticleSystem_ClearParticles(system);
    ParticleSystem_SetDepth(system, Arg_GetFloat(args, 0));
    ClearSlots();
}

FUNCTION_BUILTIN(A_PartsystDestroy)
{
    // Tests the id directly, because going through System() would create a system just to destroy
    // it.
    if (actionParticleSystem != -1) ParticleSystem_Destroy(actionParticleSystem);
    actionParticleSystem = -1;
}

FUNCTION_BUILTIN(A_PartsystClear)
{
    ParticleSystem_ClearParticles(System());
}

FUNCTION_BUILTIN(A_ParttypeCreateOld)
{
    const int32_t type = TypeArg(args, 0);
    if (type < 0) return;
    ParticleType_SetShape(type, Arg_GetInt32(args, 1));
    ParticleType_SetSize(type, Arg_GetFloat(args, 2), Arg_GetFloat(args, 3), 0, 0);
    ParticleType_SetColourMix(type, Arg_GetInt32(args, 4), Arg_GetInt32(args, 5));
}

FUNCTION_BUILTIN(A_ParttypeCreate)
{
    const int32_t type = TypeArg(args, 0);
    if (type < 0) return;
    ParticleType_SetShape(type, Arg_GetInt32(args, 1));
    ParticleType_SetSprite(type, Arg_GetInt32(args, 2), true, false, false);
    ParticleType_SetSize(type, Arg_GetFloat(args, 3), Arg_GetFloat(args, 4), Arg_GetFloat(args, 5), 0);
}

FUNCTION_BUILTIN(A_ParttypeColour)
{
    const int32_t type = TypeArg(args, 0);
    if (type < 0) return;
    // Arguments 2 and 3 are the two colours either way; argument 1 only picks which call receives
    // them.
    if (Arg_GetBool(args, 1)) ParticleType_SetColourMix(type, Arg_GetInt32(args, 2), Arg_GetInt32(args, 3));
    else ParticleType_SetColour2(type, Arg_GetInt32(args, 2), Arg_GetInt32(args, 3));
    ParticleType_SetAlpha2(type, Arg_GetFloat(args, 4), Arg_GetFloat(args, 5));
}

FUNCTION_BUILTIN(A_ParttypeLife)
{
    const int32_t type = TypeArg(args, 0);
    if (type >= 0) ParticleType_SetLife(type, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2));
}

FUNCTION_BUILTIN(A_ParttypeSpeed)
{
    const int32_t type = TypeArg(args, 0);
    if (type < 0) return;
    // Argument 5 changes sign on the way: 0.5 is handed over as -0.5. Arguments 3 and 4 belong to
    // the direction call below.
    ParticleType_SetSpeed(type, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), -Arg_GetFloat(args, 5), 0);
    ParticleType_SetDirection(type, Arg_GetFloat(args, 3), Arg_GetFloat(args, 4), 0, 0);
}

FUNCTION_BUILTIN(A_ParttypeGravity)
{
    const int32_t type = TypeArg(args, 0);
    if (type >= 0) ParticleType_SetGravity(type, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2));
}

FUNCTION_BUILTIN(A_ParttypeSecondary)
{
    const int32_t type = TypeArg(args, 0);
    if (type < 0) return;
    // TypeArg has already filled slot 0's type, so a type that names itself, say slot 2 in both
    // arguments, finds a stored id here.
    ParticleType_SetStep(type, Arg_GetInt32(args, 2), StoredType(args, 1));
    ParticleType_SetDeath(type, Arg_GetInt32(args, 4), StoredType(args, 3));
}

FUNCTION_BUILTIN(A_PartemitCreate)
{
    const int32_t system = System();
    const int32_t slot = Slot(args, 0);
    if (slot < 0) return;
    // Repeating the action on a filled slot keeps its emitter and only sets the region again.
    if (actionParticleEmitters[slot] == -1) actionParticleEmitters[slot] = ParticleEmitter_Create(system);
    ParticleEmitter_SetRegion(system, actionParticleEmitters[slot], Arg_GetFloat(args, 2), Arg_GetFloat(args, 3),
                              Arg_GetFloat(args, 4), Arg_GetFloat(args, 5), Arg_GetInt32(args, 1), 0);
}

FUNCTION_BUILTIN(A_PartemitDestroy)
{
    const int32_t system = System();
    const int32_t slot = Slot(args, 0);
    if (slot < 0 || actionParticleEmitters[slot] == -1) return;
    ParticleEmitter_Destroy(system, actionParticleEmitters[slot]);
    // Emptying the slot makes a second destroy return early and a later burst or stream report the
    // missing emitter.
    actionParticleEmitters[slot] = -1;
}

FUNCTION_BUILTIN(A_PartemitBurst)
{
    Emit(args, true);
}

FUNCTION_BUILTIN(A_PartemitStream)
{
    Emit(args, false);
}
