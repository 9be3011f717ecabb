/*
 * Turns the host's joysticks into gamepad slots drawn from a fixed pool. DInput_AssignSlots builds
 * the pool, records the joysticks already attached and places the pool in the gamepad table;
 * DInput_Rescan then matches the records to what is attached now, and DInput_Poll reads the
 * recorded joysticks into their slots. Records, free list and table hold bare pointers into the
 * pool, so they have to be emptied or replaced whenever the pool is.
 */
#include "IO/Gamepad_Joystick.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "Host/Host_Pads.h"
#include "IO/Gamepad.h"
#include "IO/Gamepad_Mapping.h"

namespace {

constexpr int32_t kPoolSize = 8;
constexpr int32_t kMaxJoysticks = 64;
// Roles 0 to 15 and role 20 of a mapping; roles 16 to 19 are the four axes.
constexpr int32_t kMappedButtons = 17;
constexpr int32_t kMappedAxes = 4;

struct JoystickRecord {
    int32_t id;
    HostJoystickInfo info;
    // Null when no pool slot was given; the joystick is then recorded but shown nowhere.
    GamepadDevice* slot;
    const GamepadMapping* mapping; // kept for the device's life
};

// The joystick devices made once, the free ones, and the records of the open ones.
struct JoystickPool {
    std::unique_ptr<GamepadDevice> pool[kPoolSize];
    std::vector<GamepadDevice*> free; // top is the back
    std::vector<JoystickRecord> records;
};

JoystickPool s_joysticks;

GamepadDevice* TakeSlot()
{
    if (s_joysticks.free.empty()) return nullptr;
    GamepadDevice* s = s_joysticks.free.back();
    s_joysticks.free.pop_back();
    return s;
}

bool MakeRecord(int32_t id, JoystickRecord* r)
{
    r->id = id;
    r->slot = nullptr;
    if (!Host_Pads()->DescribeJoystick(id, &r->info)) return false;
    r->info.guid[32] = '\0';
    r->info.name[sizeof r->info.name - 1] = '\0';
    // The counts become loop bounds over fixed arrays in PollRecord and ApplyMapping, so they must
    // stay within these ranges.
    r->info.buttonCount = std::clamp(r->info.buttonCount, 0, HostPad_MaxButtons);
    r->info.hatCount = std::clamp(r->info.hatCount, 0, HostPad_MaxHats);
    r->info.axisCount = std::clamp(r->info.axisCount, 0, HostPad_MaxAxes);
    // Looked up once per record: a mapping added later reaches just the joysticks recorded after
    // it.
    r->mapping = GamepadMapping_FindByGuid(r->info.guid);
    return true;
}

const char* RecordName(const JoystickRecord& r)
{
    return r.mapping ? r.mapping->name.c_str() : r.info.name;
}

int32_t ListJoysticks(int32_t* ids)
{
    // Held to the array's size, since callers index ids by this count.
    return std::min(Host_Pads()->Joysticks(ids, kMaxJoysticks), kMaxJoysticks);
}

// One role's value; marks a device button or axis that the role uses.
float RoleValue(const GamepadRole& role, const float* buttons, int32_t buttonCount, const float* axes,
                int32_t axisCount, const uint8_t* hats, int32_t hatCount, bool* buttonUsed, bool* axisUsed,
                bool asAxis)
{
    const int32_t n = role.index;
    switch (role.kind) {
    case GamepadRole_Axis:
        if (n < 0 || n >= axisCount) return 0.0f;
        if (asAxis) {
            axisUsed[n] = true;
            return axes[n];
        }
        // Moves an axis from -1..1 to a button's 0..1, so an axis at 0 reads 0.5. It is not marked
        // as used, so it also shows among the extra axes unless an axis role takes it.
        return (axes[n] + 1.0f) * 0.5f;
    case GamepadRole_Button:
        if (n < 0 || n >= buttonCount) return 0.0f;
        if (!asAxis) buttonUsed[n] = true;
        return buttons[n];
    case GamepadRole_Hat:
        if (n < 0 || n >= hatCount) return 0.0f;
        return (hats[n] & role.hatMask) != 0 ? 1.0f : 0.0f;
    default: return 0.0f;
    }
}

void ApplyMapping(const JoystickRecord& r, const float* buttons, const float* axes, const uint8_t* hats)
{
    const int32_t nb = r.info.buttonCount, na = r.info.axisCount;
    bool buttonUsed[HostPad_MaxButtons] = {};
    bool axisUsed[HostPad_MaxAxes] = {};
    float outButtons[kMappedButtons + HostPad_MaxButtons] = {};
    float outAxes[kMappedAxes + HostPad_MaxAxes] = {};
    for (int32_t k = 0; k < kMappedButtons; ++k) {
        const GamepadRole& role = r.mapping->roles[k < 16 ? k : 20];
        outButtons[k] = RoleValue(role, buttons, nb, axes, na, hats, r.info.hatCount,
                                  buttonUsed, axisUsed, false);
    }
    for (int32_t k = 0; k < kMappedAxes; ++k)
        outAxes[k] = RoleValue(r.mapping->roles[16 + k], buttons, nb, axes, na, hats, r.info.hatCount, buttonUsed,
                               axisUsed, true);
    int32_t b = kMappedButtons, a = kMappedAxes;
    // Controls that no role marked follow the standard ones. With 12 device buttons of which 10
    // are marked, the two left over become buttons 17 and 18 and the slot is resized to 19.
    for (int32_t i = 0; i < nb; ++i)
        if (!buttonUsed[i]) outButtons[b++] = buttons[i];
    for (int32_t i = 0; i < na; ++i)
        if (!axisUsed[i]) outAxes[a++] = axes[i];
    r.slot->Resize(b, a);
    r.slot->SetValues(outButtons, outAxes);
}

void PollRecord(JoystickRecord& r)
{
    HostJoystickState s{};
    if (!Host_Pads()->ReadJoystick(r.id, &s)) {
        // The record keeps its slot after a failed read, so a joystick that answers again
        // reconnects at the same index.
        if (r.slot) r.slot->SetConnected(false);
        return;
    }
    if (!r.slot) return;
    float buttons[HostPad_MaxButtons + 4 * HostPad_MaxHats] = {};
    float axes[HostPad_MaxAxes] = {};
    const int32_t nb = r.info.buttonCount, nh = r.info.hatCount, na = r.info.axisCount;
    for (int32_t i = 0; i < nb; ++i) buttons[i] = s.buttons[i] ? 1.0f : 0.0f;
    for (int32_t i = 0; i < na; ++i) axes[i] = float(s.axes[i]) / 1000.0f;
    if (r.mapping) {
        ApplyMapping(r, buttons, axes, s.hats);
    } else {
        // Each hat adds four buttons: up, right, down, left.
        for (int32_t h = 0; h < nh; ++h)
            for (int32_t d = 0; d < 4; ++d) buttons[nb + 4 * h + d] = (s.hats[h] >> d) & 1 ? 1.0f : 0.0f;
        // With 10 device buttons, hat 1 pushed right sets button 10 + 4 + 1 = 15.
        r.slot->Resize(nb + 4 * nh, na);
        r.slot->SetValues(buttons, axes);
    }
    r.slot->SetConnected(true);
}

} // namespace

void DInput_AssignSlots(int32_t tablePosition, int32_t count)
{
    s_joysticks.records.clear();
    s_joysticks.free.clear();
    // Pushed from last to first so that TakeSlot, which pops the back, hands out pool[0] first; at
    // table position 4 the first joystick then shows up at index 4.
    for (int32_t i = kPoolSize - 1; i >= 0; --i) {
        s_joysticks.pool[i] = std::make_unique<GamepadDevice>(128, 40);
        s_joysticks.free.push_back(s_joysticks.pool[i].get());
    }
    int32_t ids[kMaxJoysticks];
    const int32_t n = ListJoysticks(ids);
    for (int32_t k = 0; k < n; ++k) {
        JoystickRecord r;
        if (!MakeRecord(ids[k], &r)) continue;
        // Joysticks past the count are recorded without a slot. Those that get one are not
        // connected yet: the first successful poll does that, once the slot has its place in the
        // table.
        if (int32_t(s_joysticks.records.size()) < count) r.slot = TakeSlot();
        if (r.slot) r.slot->SetDescription(RecordName(r));
        s_joysticks.records.push_back(r);
    }
    // Gamepad_BuildTable sized the table; the pool fills it in its fixed order.
    for (int32_t i = 0; i < kPoolSize && tablePosition + i < Gamepad_GetCount(); ++i)
        Gamepad_PlaceSlot(tablePosition + i, s_joysticks.pool[i].get());
}

void DInput_Rescan()
{
    // Before DInput_AssignSlots or after DInput_Shutdown there is no pool to draw from.
    if (!s_joysticks.pool[0]) return;
    int32_t ids[kMaxJoysticks];
    const int32_t n = ListJoysticks(ids);
    std::vector<JoystickRecord> active;
    std::vector<JoystickRecord> old = std::move(s_joysticks.records);
    for (int32_t k = 0; k < n; ++k) {
        auto same = std::find_if(old.begin(), old.end(), [&](const JoystickRecord& r) { return r.id == ids[k]; });
        if (same != old.end()) {
            active.push_back(*same);
            // Joysticks still attached leave old here, so what remains after the loop is those
            // that went away.
            old.erase(same);
            continue;
        }
        JoystickRecord r;
        if (!MakeRecord(ids[k], &r)) continue;
        r.slot = TakeSlot();
        if (r.slot) {
            r.slot->SetDescription(RecordName(r));
            r.slot->SetConnected(true);
        }
        active.push_back(r);
    }
    for (JoystickRecord& gone : old) {
        if (!gone.slot) continue;
        gone.slot->SetConnected(false);
        gone.slot->SetDescription("");
        // Slots come back after the arrivals were served, so an arrival takes a slot that was
        // already free before this scan.
        s_joysticks.free.push_back(gone.slot);
    }
    s_joysticks.records = std::move(active);
}

void DInput_Poll()
{
    for (JoystickRecord& r : s_joysticks.records) PollRecord(r);
}

void DInput_Shutdown()
{
    s_joysticks.records.clear();
    s_joysticks.free.clear();
    for (auto& p : s_joysticks.pool) p.reset();
}

int32_t DInput_FreeSlotCount()
{
    return int32_t(s_joysticks.free.size());
}
