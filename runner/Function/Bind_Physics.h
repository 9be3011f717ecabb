// The kinds and guards the physics rows share: the current room's scene and
// the guards that report a missing one.
#pragma once
#include <cstdio>

#include "Code/RValue.h"
#include "Debug/Error_Report.h"
#include "Function/Bind.h"
#include "Room/GameRoom.h"

class CInstance;

namespace physics_bind {

inline constexpr const char* kNoPhysicsWorld = "The current room does not have a physics world representation";

// The current room's scene, or null.
inline CPhysicsScene* CurrentScene()
{
    return Room_Current() ? Room_Current()->physicsScene : nullptr;
}

// The current room's scene, a value the script does not pass (the rows'
// guards make sure there is one).
struct World {
    static constexpr bool kTakesArgument = false;
    static CPhysicsScene* Read(const RValue*, int, int32_t) { return CurrentScene(); }
};

// Guards that must all let the call through, checked in order.
template <class... Guards>
struct All {
    static bool Runs(RValue* result, int32_t argc, const RValue* args, CInstance* self)
    {
        return (Guards::Runs(result, argc, args, self) && ...);
    }
};

// Answers the value before the call (the call's own answer replaces it).
template <int Value>
struct Answering {
    static bool Runs(RValue* result, int32_t, const RValue*, CInstance*)
    {
        RValue_SetReal(result, double(Value));
        return true;
    }
};

// A scene, or "<prefix> The current room ..." reported.
template <const char* Prefix>
struct InWorldFor {
    static bool Runs(RValue*, int32_t, const RValue*, CInstance*)
    {
        if (CurrentScene()) return true;
        char message[256];
        std::snprintf(message, sizeof message, "%s %s", Prefix, kNoPhysicsWorld);
        Error_ReportRuntime(message, false);
        return false;
    }
};

// A scene, or the message reported.
struct InWorld {
    static bool Runs(RValue*, int32_t, const RValue*, CInstance*)
    {
        if (CurrentScene()) return true;
        Error_ReportRuntime(kNoPhysicsWorld, false);
        return false;
    }
};

} // namespace physics_bind
