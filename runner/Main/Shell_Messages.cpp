// The message pump.
#include "Graphics/Window_Frame.h"
#include "Host/Host_Events.h"
#include "IO/Input_State.h"
#include "Option/GameOptions.h"
#include "Main/Shell.h"
#include "Option/Runner_State.h"
#include "Platform/Timer.h"
#include "Run/Platform_Step.h"
#include "Run/Run_State.h"

namespace {

// Passes each host event on to the input layer, the window or the run state. It keeps no data of
// its own, so one static object serves every pump.
class CRunnerEventSink final : public IHostEventSink {
public:
    void OnQuit() override
    {
        // Only the run state is told; the pump goes on and nothing is torn down from inside the
        // callback.
        RunState_ReceiveQuit();
    }
    // Keys held while the window lost focus never see their release.
    void OnFocus(bool gained) override
    {
        // Input is reset on gaining focus as well as on losing it, but the pause event is
        // registered only on a loss.
        Window_SetFocus(gained);
        IO_ResetState();
        if (!gained) Platform_RegisterPauseEvent();
    }
    // The resize is stamped with the current time in microseconds.
    void OnResize(int width, int height) override { Window_OnUserResize(width, height, Timer_GetMicroseconds()); }
    void OnToggleFullscreen() override
    {
        // The key has an effect only in games whose options allow switching.
        if (Options_Get().Flag(Option_SwitchKey)) Window_SetFullscreen(!Window_GetFullscreen());
    }
    void OnKeyDown(int32_t code, bool repeat) override { IO_OnKeyDown(code, repeat); }
    void OnKeyUp(int32_t code) override { IO_OnKeyUp(code); }
    void OnChar(uint16_t unit) override { IO_OnChar(unit); }
    void OnMouseDown(int32_t button, int32_t x, int32_t y) override { IO_OnMouseDown(button, x, y); }
    void OnMouseUp(int32_t button, int32_t x, int32_t y) override { IO_OnMouseUp(button, x, y); }
    void OnMouseMove(int32_t x, int32_t y) override { IO_OnMouseMove(x, y); }
    void OnTouchDown(int32_t device, int32_t x, int32_t y) override { IO_OnTouchDown(device, x, y); }
    void OnTouchUp(int32_t device, int32_t x, int32_t y) override { IO_OnTouchUp(device, x, y); }
    void OnTouchMove(int32_t device, int32_t x, int32_t y) override { IO_OnTouchMove(device, x, y); }
    // Only the sign counts: a direction of 3 gives one wheel-up, and zero is taken as wheel-down.
    void OnWheel(int direction) override
    {
        if (direction > 0)
            IO_OnWheelUp();
        else
            IO_OnWheelDown();
    }
};

CRunnerEventSink s_sink;

} // namespace

void Runner_ProcessMessages()
{
    // A call from another thread, such as one made while loading, returns with the waiting events
    // untouched, so the input and window handlers run on the main thread alone.
    if (!Runner_OnMainThread()) return;
    Host_PumpEvents(&s_sink);
}

void Runner_PostQuit()
{
    Host_PostQuit();
}
