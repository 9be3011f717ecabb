// The system's pads through SDL: devices SDL knows as game controllers fill
// the standard layout, every other joystick is read raw. Nothing is opened
// until a window is up, so a headless run reads no pads.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Host/Host_Pads.h"

namespace {

// A device held open. For a game controller the joystick belongs to the controller and goes with
// it, so only the controller is closed.
struct OpenPad {
    SDL_JoystickID id;
    SDL_GameController* controller; // null for a raw joystick
    SDL_Joystick* joystick;
};

// Devices are opened and closed in List alone; the other calls look an id up among those already
// open. So an id works only after Controllers or Joysticks has run, and either of the two
// refreshes both kinds.
class CSdlPads final : public IHostPads {
public:
    bool Supported() override { return Start(); }

    int32_t Controllers(int32_t* ids, int32_t max) override { return List(true, ids, max); }

    bool ReadController(int32_t id, HostControllerState* state) override
    {
        OpenPad* p = Find(id);
        // A pad pulled out stays in m_open until the next List, hence the attached test. On false
        // the state is left unwritten.
        if (!p || !p->controller || !SDL_GameControllerGetAttached(p->controller)) return false;
        SDL_GameController* c = p->controller;
        // The index is the bit number in the button word. Bits 10 and 11 have no button and stay
        // 0; up (index 0) with A (index 12) gives 0x1001.
        static constexpr SDL_GameControllerButton kOrder[16] = {
            SDL_CONTROLLER_BUTTON_DPAD_UP,      SDL_CONTROLLER_BUTTON_DPAD_DOWN,     SDL_CONTROLLER_BUTTON_DPAD_LEFT,
            SDL_CONTROLLER_BUTTON_DPAD_RIGHT,   SDL_CONTROLLER_BUTTON_START,         SDL_CONTROLLER_BUTTON_BACK,
            SDL_CONTROLLER_BUTTON_LEFTSTICK,    SDL_CONTROLLER_BUTTON_RIGHTSTICK,    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
            SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_INVALID,      SDL_CONTROLLER_BUTTON_INVALID,
            SDL_CONTROLLER_BUTTON_A,            SDL_CONTROLLER_BUTTON_B,             SDL_CONTROLLER_BUTTON_X,
            SDL_CONTROLLER_BUTTON_Y};
        uint16_t word = 0;
        for (int bit = 0; bit < 16; ++bit)
            if (kOrder[bit] != SDL_CONTROLLER_BUTTON_INVALID && SDL_GameControllerGetButton(c, kOrder[bit]))
                word = uint16_t(word | (1u << bit));
        state->buttons = word;
        // Triggers run 0..32767; the table wants a byte.
        auto trigger = [c](SDL_GameControllerAxis a) {
            // Dropping seven bits maps 32767 to 255 and 16384 to 128.
            return uint8_t(std::clamp<int>(SDL_GameControllerGetAxis(c, a), 0, 32767) >> 7);
        };
        state->leftTrigger = trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
        state->rightTrigger = trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
        // SDL's sticks grow downwards; -1 - y turns them up without leaving
        // the 16-bit range.
        state->leftX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
        // -32768 becomes 32767 and 32767 becomes -32768, while a plain minus would turn -32768
        // into 32768, which does not fit. A centred stick reads -1.
        state->leftY = int16_t(-1 - SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
        state->rightX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX);
        state->rightY = int16_t(-1 - SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY));
        return true;
    }

    void Rumble(int32_t id, uint16_t left, uint16_t right) override
    {
        OpenPad* p = Find(id);
        if (p && p->controller) SDL_GameControllerRumble(p->controller, left, right, 1000);
    }

    int32_t Joysticks(int32_t* ids, int32_t max) override { return List(false, ids, max); }

    bool DescribeJoystick(int32_t id, HostJoystickInfo* info) override
    {
        OpenPad* p = Find(id);
        // Controllers are refused here, so each device is reported as one kind only.
        if (!p || p->controller) return false;
        std::memset(info, 0, sizeof *info);
        SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(p->joystick), info->guid, sizeof info->guid);
        const char* name = SDL_JoystickName(p->joystick);
        std::snprintf(info->name, sizeof info->name, "%s", name ? name : "");
        // SDL reports a failed count as a negative number, which the clamp turns into 0.
        info->buttonCount = std::clamp(SDL_JoystickNumButtons(p->joystick), 0, HostPad_MaxButtons);
        info->hatCount = std::clamp(SDL_JoystickNumHats(p->joystick), 0, HostPad_MaxHats);
        info->axisCount = std::clamp(SDL_JoystickNumAxes(p->joystick), 0, HostPad_MaxAxes);
        return true;
    }

    bool ReadJoystick(int32_t id, HostJoystickState* state) override
    {
        OpenPad* p = Find(id);
        if (!p || p->controller || !SDL_JoystickGetAttached(p->joystick)) return false;
        // Buttons, hats and axes the device lacks read as 0. A negative count from SDL just skips
        // its loop.
        std::memset(state, 0, sizeof *state);
        SDL_Joystick* j = p->joystick;
        const int buttons = std::min(SDL_JoystickNumButtons(j), HostPad_MaxButtons);
        for (int i = 0; i < buttons; ++i) state->buttons[i] = SDL_JoystickGetButton(j, i) ? 1 : 0;
        const int hats = std::min(SDL_JoystickNumHats(j), HostPad_MaxHats);
        // SDL's hat bits already have the host's order, so up with right is 1 + 2 = 3.
        for (int i = 0; i < hats; ++i) state->hats[i] = uint8_t(SDL_JoystickGetHat(j, i) & 15);
        const int axes = std::min(SDL_JoystickNumAxes(j), HostPad_MaxAxes);
        // Scales to thousandths, rounding towards zero: 16384 gives 500 and -32768 gives -1000.
        for (int i = 0; i < axes; ++i)
            state->axes[i] = int16_t(std::clamp(SDL_JoystickGetAxis(j, i) * 1000 / 32767, -1000, 1000));
        return true;
    }

    bool TakeDeviceChange() override;

private:
    // The video test comes first so that no pad subsystem starts without a window. A failure is
    // not remembered, so each later call tries again until one succeeds.
    bool Start()
    {
        if (m_started) return true;
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
        m_started = true;
        return true;
    }

    // Opens what came, closes what went, then lists one kind in order.
    int32_t List(bool controllers, int32_t* ids, int32_t max)
    {
        if (!Start()) return 0;
        SDL_JoystickUpdate();
        std::vector<SDL_JoystickID> present;
        const int n = SDL_NumJoysticks();
        for (int i = 0; i < n; ++i) {
            // The index i shifts as devices come and go; the instance id does not, so that is what
            // is kept and handed out.
            const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
            if (id < 0) continue;
            present.push_back(id);
            // SDL counts opens of one device, so opening it again would need a second close.
            if (Find(id)) continue;
            OpenPad p{id, nullptr, nullptr};
            if (SDL_IsGameController(i)) {
                p.controller = SDL_GameControllerOpen(i);
                if (p.controller) p.joystick = SDL_GameControllerGetJoystick(p.controller);
            } else {
                p.joystick = SDL_JoystickOpen(i);
            }
            // A device that failed to open is not kept, and the next List tries it again.
            if (p.joystick) m_open.push_back(p);
        }
        for (size_t i = 0; i < m_open.size();) {
            if (std::find(present.begin(), present.end(), m_open[i].id) == present.end()) {
                if (m_open[i].controller)
                    SDL_GameControllerClose(m_open[i].controller);
                else
                    SDL_JoystickClose(m_open[i].joystick);
                // The next entry moves into slot i, so i must not advance here. Erasing keeps the
                // order of attachment.
                m_open.erase(m_open.begin() + long(i));
            } else {
                ++i;
            }
        }
        int32_t count = 0;
        for (const OpenPad& p : m_open)
            if ((p.controller != nullptr) == controllers) {
                // Counting goes on past max, so the result may exceed the number of ids written.
                if (count < max) ids[count] = p.id;
                ++count;
            }
        return count;
    }

    // The pointer goes into m_open and is good only until List next adds or removes an entry.
    OpenPad* Find(int32_t id)
    {
        for (OpenPad& p : m_open)
            if (p.id == id) return &p;
        return nullptr;
    }

    bool m_started = false;
    std::vector<OpenPad> m_open;
};

// The SDL pads, the host installed in their place, if any, and whether a
// device came or went since the pads were last asked.
struct PadHosts {
    CSdlPads sdl;
    IHostPads* installed = nullptr;
    bool deviceChanged = false;
};

PadHosts s_padHosts;

// Reading clears the flag, so several changes between two calls come out as one true.
bool CSdlPads::TakeDeviceChange()
{
    const bool changed = s_padHosts.deviceChanged;
    s_padHosts.deviceChanged = false;
    return changed;
}

} // namespace

IHostPads* Host_Pads()
{
    return s_padHosts.installed ? s_padHosts.installed : &s_padHosts.sdl;
}

// The pads are not owned: the caller keeps them alive until others, or null, are set.
void Host_SetPads(IHostPads* pads)
{
    s_padHosts.installed = pads;
}

// The flag is set even while other pads are installed, and then waits until the SDL pads are
// asked.
void Host_Pads_NoteDeviceChange()
{
    s_padHosts.deviceChanged = true;
}
