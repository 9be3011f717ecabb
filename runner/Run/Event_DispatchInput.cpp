/*
 * Turns key, button and wheel flags into events. Fire reaches every eligible instance that handles
 * an event, FireUnderMouse just those the pointer collides with, and both stop early when no
 * object lists it. Mouse_DispatchEvents lets the gestures run first and ends with enter, leave and
 * the wheel. Enter and leave depend on m_mouseOver, which carries each instance's pointer state
 * from one step to the next.
 */
#include "Run/Event_DispatchInput.h"

#include "Archive/GameHeader.h"
#include "Debug/Profiler.h"
#include "Graphics/Window_DeviceMouse.h"
#include "IO/Gesture.h"
#include "IO/Input_State.h"
#include "Object/Event_Perform.h"
#include "Object/Instance_Table.h"
#include "Run/Event_DispatchPass.h"

namespace {

constexpr int32_t kKeyboard = 5, kMouse = 6, kKeyPress = 9, kKeyRelease = 10;
// The other mouse subtypes are computed from a button b of 1 to 3: under the pointer, 0 to 2 held,
// 4 to 6 pressed and 7 to 9 released; anywhere, 50 to 52, 53 to 55 and 56 to 58.
constexpr int32_t kNoButton = 3, kMouseEnter = 10, kMouseLeave = 11, kGlobalPress = 12, kGlobalRelease = 13;
constexpr int32_t kWheelUp = 60, kWheelDown = 61;

// Every firing is a pass of its own: instances made by its events wait for
// the next one.
void Fire(int32_t type, int32_t subtype)
{
    if (ObjectLists_Count(type, subtype) == 0) return;
    const uint64_t stamp = Run_BeginDispatchPass();
    Event_ForEachEligible(type, subtype, stamp, [&](CInstance* inst) { Event_PerformSelf(inst, inst, type, subtype); });
}

void FireUnderMouse(int32_t subtype, float x, float y)
{
    if (ObjectLists_Count(kMouse, subtype) == 0) return;
    const uint64_t stamp = Run_BeginDispatchPass();
    Event_ForEachEligible(kMouse, subtype, stamp, [&](CInstance* inst) {
        if (inst->CollidePoint(x, y, true)) Event_PerformSelf(inst, inst, kMouse, subtype);
    });
}

void HeldButtons(float x, float y)
{
    bool any = false;
    for (int32_t b = 1; b <= 3; ++b) {
        // A button pressed this frame counts as held even if it is already up again.
        if (!IO_MouseButtonHeld(b, 0) && !IO_MouseButtonPressed(b, 0)) continue;
        any = true;
        FireUnderMouse(b - 1, x, y);
        Fire(kMouse, b + 49);
    }
    if (!any) FireUnderMouse(kNoButton, x, y);
}

bool ListHas(int32_t type, int32_t subtype, int32_t objectIndex)
{
    const int32_t count = ObjectLists_Count(type, subtype);
    const int32_t* items = ObjectLists_Items(type, subtype);
    for (int32_t k = 0; k < count; ++k)
        if (items[k] == objectIndex) return true;
    return false;
}

void EnterLeave(float x, float y)
{
    if (ObjectLists_Count(kMouse, kMouseEnter) == 0 && ObjectLists_Count(kMouse, kMouseLeave) == 0) return;
    const uint64_t stamp = Run_BeginDispatchPass();
    auto evaluate = [&](CInstance* inst) {
        const uint8_t now = inst->CollidePoint(x, y, true) ? 1 : 2;
        const uint8_t old = inst->m_mouseOver & 3;
        // The low bits hold the state, 1 over and 2 off; the next two mark which of them changed.
        // Moving on turns 2 into 13, which matches mask 5 and fires enter; moving off turns 1 into
        // 14, which matches mask 10 and fires leave. With no change the upper bits are 0 and
        // neither fires.
        inst->m_mouseOver = uint8_t(((now ^ old) << 2) | now);
    };
    Event_ForEachEligible(kMouse, kMouseEnter, stamp, evaluate);
    // An object with both events had its instances evaluated above.
    const int32_t count = ObjectLists_Count(kMouse, kMouseLeave);
    const int32_t* items = ObjectLists_Items(kMouse, kMouseLeave);
    for (int32_t k = 0; k < count; ++k) {
        // Evaluating an instance twice would compare the new state with itself and wipe the change
        // bits, losing the event.
        if (ListHas(kMouse, kMouseEnter, items[k])) continue;
        CObjectType* object = ObjectType_Find(items[k]);
        if (!object) continue;
        for (auto* n = object->m_instances.first; n; n = n->next)
            if (n->value->IsEligible(stamp)) evaluate(n->value);
    }
    const uint64_t enter = Run_BeginDispatchPass();
    Event_ForEachEligible(kMouse, kMouseEnter, enter, [&](CInstance* inst) {
        if ((inst->m_mouseOver & 5) == 5) Event_PerformSelf(inst, inst, kMouse, kMouseEnter);
    });
    const uint64_t leave = Run_BeginDispatchPass();
    Event_ForEachEligible(kMouse, kMouseLeave, leave, [&](CInstance* inst) {
        if ((inst->m_mouseOver & 10) == 10) Event_PerformSelf(inst, inst, kMouse, kMouseLeave);
    });
}

} // namespace

void Keyboard_DispatchEvents()
{
    bool anyHeld = false, anyPressed = false, anyReleased = false;
    for (int32_t k = 8; k < IO_KeyCount; ++k) {
        const bool held = IO_KeyHeld(k) != 0, pressed = IO_KeyPressed(k) != 0, released = IO_KeyReleased(k) != 0;
        if (held || pressed) {
            anyHeld = true;
            Fire(kKeyboard, k);
        }
        if (pressed) {
            anyPressed = true;
            Fire(kKeyPress, k);
        }
        if (released) {
            anyReleased = true;
            Fire(kKeyRelease, k);
        }
    }
    // Subtypes 1 and 0 stand for some key and no key, which is free to use because the loop starts
    // at 8. Each fires once per step, however many keys are down.
    Fire(kKeyboard, anyHeld ? 1 : 0);
    Fire(kKeyPress, anyPressed ? 1 : 0);
    Fire(kKeyRelease, anyReleased ? 1 : 0);
}

void Mouse_DispatchEvents()
{
    Gesture_ProcessFrame();
    const float x = float(Window_GetDeviceMouseX(0)), y = float(Window_GetDeviceMouseY(0));
    // The archive format decides the order: a fresh left press fires 0 and 50 before 4, 12 and 53
    // in older archives, and after them in newer ones.
    if (!Archive_NewerFormat()) HeldButtons(x, y);
    for (int32_t b = 1; b <= 3; ++b) {
        if (!IO_MouseButtonPressed(b, 0)) continue;
        FireUnderMouse(b + 3, x, y);
        Fire(kMouse, kGlobalPress);
        Fire(kMouse, b + 52);
    }
    if (Archive_NewerFormat()) HeldButtons(x, y);
    for (int32_t b = 1; b <= 3; ++b) {
        if (!IO_MouseButtonReleased(b, 0)) continue;
        FireUnderMouse(b + 6, x, y);
        Fire(kMouse, kGlobalRelease);
        Fire(kMouse, b + 55);
    }
    EnterLeave(x, y);
    if (IO_WheelUp(0)) Fire(kMouse, kWheelUp);
    if (IO_WheelDown(0)) Fire(kMouse, kWheelDown);
}

void Mouse_FireSubtype(int32_t subtype)
{
    Fire(kMouse, subtype);
}
