/*
 * Applies script changes to the input state and runs the blocking waits. Clears pump first, so
 * events already queued are wiped as well instead of arriving afterwards. The waits zero the last
 * key or button, then pump until one arrives.
 */
#include "IO/Input_Script.h"

#include "Debug/Console.h"
#include "Host/Host_Keyboard.h"
#include "IO/Input_Events.h"
#include "IO/Input_Pump.h"
#include "IO/Input_State.h"
#include "Option/Run_State.h"
#include "Option/Switches.h"
#include "Platform/Thread.h"

namespace {

bool s_doubleClick;

bool WaitEnded()
{
    return RunState_Get().running != 1 && RunState_Get().quitReceived;
}

} // namespace

void Input_SetNumLock(bool on)
{
    if (Host_GetNumLock() != on) Host_SetNumLock(on);
}

void Input_ClearKey(int32_t key)
{
    IO_PumpMessages();
    IO_ClearKey(key);
}

void Input_ClearMouseButton(int32_t button)
{
    IO_PumpMessages();
    if (button == -1) {
        for (int32_t b = 1; b <= 3; ++b) IO_ClearMouseButton(b, 0);
    } else {
        IO_ClearMouseButton(button, 0);
    }
}

void Input_ClearAll()
{
    IO_PumpMessages();
    IO_ResetState();
}

void Input_SetDoubleClick(bool on)
{
    s_doubleClick = on;
}

void Input_WaitForKey()
{
    IO_SetLastKey(0);
    if (Switches_Get().headless) {
        OutputConsoleOutput("keyboard_wait: no keyboard in a headless run\n");
        return;
    }
    for (;;) {
        IO_PumpMessages();
        // The message copy is tested because pumped events land there; the frame copy would not
        // show the key before the next IO_Update, which this loop does not call. WaitEnded stops
        // it on a close request.
        if (IO_Message().lastKey != 0 || WaitEnded()) return;
        Thread_Sleep(50);
    }
}

void Input_WaitForButton()
{
    IO_ClearLastButton();
    if (Switches_Get().headless) {
        OutputConsoleOutput("mouse_wait: no mouse in a headless run\n");
        return;
    }
    for (;;) {
        IO_PumpMessages();
        if (IO_Message().lastButton != 0 || WaitEnded()) return;
        Thread_Sleep(50);
    }
}
