// The two legacy joysticks over the host's pads: a game controller or a
// plain joystick read at the moment of the call, in the older 0..65535 axis
// form with no state kept between calls.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Host/Host_Pads.h"
#include "IO/Input_Events.h"

namespace {

// The centred hat value lies outside the 0 to 31500 that PovOf gives for directions, so it cannot
// be taken for an angle.
constexpr uint32_t kCentre = 32767, kPovCentred = 65535;

struct Device {
    bool controller = false;
    int32_t id = -1;
};

// Controllers are numbered first and plain joysticks after them: with one controller attached,
// index 0 is that controller and index 1 the first joystick. The lists are fetched anew on each
// call, so an index can come to mean another device once pads are plugged in or removed.
bool Find(int index, Device& out)
{
    IHostPads* pads = Host_Pads();
    if (index < 0 || !pads || !pads->Supported()) return false;
    int32_t ids[16];
    // Clamping the count keeps the index within ids even when the host reports more than 16
    // devices or a negative number.
    const int32_t controllers = std::clamp(pads->Controllers(ids, 16), 0, 16);
    if (index < controllers) {
        out = {true, ids[index]};
        return true;
    }
    index -= controllers;
    const int32_t joysticks = std::clamp(pads->Joysticks(ids, 16), 0, 16);
    if (index >= joysticks) return false;
    out = {false, ids[index]};
    return true;
}

uint32_t Clamp16(int32_t v)
{
    return uint32_t(std::clamp(v, 0, 65535));
}

// Hat direction bits (1 up, 2 right, 4 down, 8 left) as hundredths of a degree.
uint32_t PovOf(uint8_t bits)
{
    switch (bits & 15) {
    case 1: return 0;
    case 3: return 4500;
    case 2: return 9000;
    case 6: return 13500;
    case 4: return 18000;
    case 12: return 22500;
    case 8: return 27000;
    case 9: return 31500;
    // No direction, or opposite ones held together such as up and down (5), counts as centred.
    default: return kPovCentred;
    }
}

bool ReadController(IHostPads* pads, int32_t id, JoystickReading* r)
{
    HostControllerState s{};
    if (!pads->ReadController(id, &s)) return false;
    // Horizontal axes are shifted, so -32768 becomes 0 and a resting 0 becomes 32768. Vertical
    // axes are subtracted from 32767 instead, which flips them: 32767 becomes 0 and -32768 becomes
    // 65535.
    r->x = Clamp16(int32_t(s.leftX) + 32768);
    r->y = Clamp16(32767 - int32_t(s.leftY));
    // Both triggers share one axis: equal pulls cancel out to 32767, while the left alone at 100
    // gives 32767 + 12800 = 45567.
    r->z = Clamp16(int32_t(kCentre) + (int32_t(s.leftTrigger) - int32_t(s.rightTrigger)) * 128);
    r->r = Clamp16(32767 - int32_t(s.rightY));
    r->u = Clamp16(int32_t(s.rightX) + 32768);
    r->v = kCentre;
    // A, B, X, Y, the shoulders, back, start and the stick clicks.
    static constexpr int kOrder[] = {12, 13, 14, 15, 8, 9, 5, 4, 6, 7};
    r->buttons = 0;
    for (int b = 0; b < 10; ++b)
        if (s.buttons & (1u << kOrder[b])) r->buttons |= 1u << b;
    // The host's four lowest button bits are ordered differently from the hat bits: host bits 0
    // and 3 together make hat 3, which PovOf turns into 4500.
    uint8_t hat = 0;
    if (s.buttons & 1) hat |= 1;
    if (s.buttons & 8) hat |= 2;
    if (s.buttons & 2) hat |= 4;
    if (s.buttons & 4) hat |= 8;
    r->pov = PovOf(hat);
    return true;
}

bool ReadJoystick(IHostPads* pads, int32_t id, JoystickReading* r)
{
    HostJoystickInfo info{};
    HostJoystickState s{};
    if (!pads->DescribeJoystick(id, &info) || !pads->ReadJoystick(id, &s)) return false;
    // Axes the device lacks stay centred; a 0 would read as pushed fully to one end.
    uint32_t axes[6] = {kCentre, kCentre, kCentre, kCentre, kCentre, kCentre};
    const int32_t axisCount = std::clamp(info.axisCount, 0, std::min(6, HostPad_MaxAxes));
    // Maps -1000 to 0, 0 to 32767 (32767.5 cut) and 1000 to 65535.
    for (int32_t k = 0; k < axisCount; ++k) axes[k] = Clamp16((int32_t(s.axes[k]) + 1000) * 65535 / 2000);
    r->x = axes[0];
    r->y = axes[1];
    r->z = axes[2];
    r->r = axes[3];
    r->u = axes[4];
    r->v = axes[5];
    r->buttons = 0;
    const int32_t buttonCount = std::clamp(info.buttonCount, 0, 32);
    for (int32_t b = 0; b < buttonCount; ++b)
        if (s.buttons[b]) r->buttons |= 1u << b;
    r->pov = info.hatCount > 0 ? PovOf(s.hats[0]) : kPovCentred;
    return true;
}

} // namespace

uint32_t Joystick_Detect()
{
    // Bit k stands for index k, so a result of 2 means only the second stick could be read.
    uint32_t answering = 0;
    JoystickReading r{};
    for (int k = 0; k < 2; ++k)
        if (Joystick_Read(k, &r)) answering |= 1u << k;
    return answering;
}

bool Joystick_Read(int index, JoystickReading* reading)
{
    Device d;
    if (!Find(index, d)) return false;
    // Filled locally first, so the caller's reading stays untouched when the device fails.
    JoystickReading r{};
    IHostPads* pads = Host_Pads();
    if (!(d.controller ? ReadController(pads, d.id, &r) : ReadJoystick(pads, d.id, &r))) return false;
    *reading = r;
    return true;
}

bool Joystick_Describe(int index, JoystickCaps* caps)
{
    Device d;
    if (!Find(index, d)) return false;
    JoystickCaps c{};
    IHostPads* pads = Host_Pads();
    if (d.controller) {
        std::snprintf(c.name, sizeof c.name, "%s", "Game controller");
        c.axes = 5;
        c.buttons = 10;
        c.hasPov = true;
    } else {
        HostJoystickInfo info{};
        if (!pads->DescribeJoystick(d.id, &info)) return false;
        // Ends the name inside its array before "%s" reads it.
        info.name[sizeof info.name - 1] = 0;
        std::snprintf(c.name, sizeof c.name, "%s", info.name);
        c.axes = std::clamp(info.axisCount, 0, HostPad_MaxAxes);
        c.buttons = std::clamp(info.buttonCount, 0, HostPad_MaxButtons);
        c.hasPov = info.hatCount > 0;
    }
    *caps = c;
    return true;
}
