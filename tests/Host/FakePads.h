// A pad host that tests drive: controllers and joysticks are plugged in,
// moved and unplugged by hand; rumble requests are remembered.
#pragma once
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "Host/Host_Pads.h"

// Each pad lives twice, as state in a map keyed by id and as an entry in an order vector that
// fixes the listing order, because a map alone would list by id. Plugging and unplugging keep the
// two in step and raise the change flag; a test that edits a map's state directly raises nothing.
class CFakePads final : public IHostPads {
public:
    struct Joystick {
        HostJoystickInfo info{};
        HostJoystickState state{};
    };

    bool supported = true;
    std::map<int32_t, HostControllerState> controllers;
    std::vector<int32_t> controllerOrder;
    std::map<int32_t, Joystick> joysticks;
    std::vector<int32_t> joystickOrder;
    // Holds the last request for each id, plugged in or not. Unplugging leaves the entry, so a
    // test can still read it afterwards.
    std::map<int32_t, std::pair<uint16_t, uint16_t>> rumble;
    bool changed = false;

    void PlugController(int32_t id)
    {
        controllers[id] = HostControllerState{};
        // The id is appended without a look for duplicates, so it has to be unplugged before it is
        // plugged again, or it would be listed twice.
        controllerOrder.push_back(id);
        changed = true;
    }
    void PlugJoystick(int32_t id, const char* guid, int32_t buttons, int32_t hats, int32_t axes)
    {
        Joystick j;
        // Bounded by the field's size: a longer guid is cut and still ends in a zero.
        std::snprintf(j.info.guid, sizeof j.info.guid, "%s", guid);
        std::snprintf(j.info.name, sizeof j.info.name, "Joystick %d", id);
        j.info.buttonCount = buttons;
        j.info.hatCount = hats;
        j.info.axisCount = axes;
        joysticks[id] = j;
        joystickOrder.push_back(id);
        changed = true;
    }
    void Unplug(int32_t id)
    {
        // The id goes from both kinds at once, so a controller and a joystick sharing a number
        // leave together. Erasing an id that is absent does nothing, but the change is still
        // flagged.
        controllers.erase(id);
        joysticks.erase(id);
        std::erase(controllerOrder, id);
        std::erase(joystickOrder, id);
        changed = true;
    }

    bool Supported() override { return supported; }
    int32_t Controllers(int32_t* ids, int32_t max) override { return List(controllerOrder, ids, max); }
    bool ReadController(int32_t id, HostControllerState* state) override
    {
        auto it = controllers.find(id);
        if (it == controllers.end()) return false;
        *state = it->second;
        return true;
    }
    void Rumble(int32_t id, uint16_t left, uint16_t right) override { rumble[id] = {left, right}; }
    int32_t Joysticks(int32_t* ids, int32_t max) override { return List(joystickOrder, ids, max); }
    bool DescribeJoystick(int32_t id, HostJoystickInfo* info) override
    {
        auto it = joysticks.find(id);
        if (it == joysticks.end()) return false;
        *info = it->second.info;
        return true;
    }
    bool ReadJoystick(int32_t id, HostJoystickState* state) override
    {
        auto it = joysticks.find(id);
        if (it == joysticks.end()) return false;
        *state = it->second.state;
        return true;
    }
    // Reading clears the flag, so several plugs between two calls are reported as one change.
    bool TakeDeviceChange() override { return std::exchange(changed, false); }

private:
    // Returns the full count even when fewer ids fit: with three pads and max 2 it writes two ids
    // and returns 3. With max 0 nothing is written.
    static int32_t List(const std::vector<int32_t>& order, int32_t* ids, int32_t max)
    {
        const int32_t n = int32_t(order.size());
        for (int32_t i = 0; i < std::min(n, max); ++i) ids[i] = order[size_t(i)];
        return n;
    }
};
