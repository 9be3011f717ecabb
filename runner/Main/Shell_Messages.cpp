// The message pump.
#include "Graphics/Window_Frame.h"
#include "Host/Host_Events.h"
#include "Option/GameOptions.h"
#include "Main/Shell.h"
#include "Option/Runner_State.h"
#include "Run/Run_State.h"

namespace {

class CRunnerEventSink final : public IHostEventSink {
public:
    void OnQuit() override
    {
        RunState_ReceiveQuit();
    }
    void OnFocus(bool gained) override { Window_SetFocus(gained); }
    void OnResize(int width, int height) override { Window_OnUserResize(width, height); }
    void OnToggleFullscreen() override
    {
        if (g_GameOptions.Flag(Option_SwitchKey)) Window_SetFullscreen(!Window_GetFullscreen());
    }
};

CRunnerEventSink s_sink;

} // namespace

void Runner_ProcessMessages()
{
    if (!Runner_OnMainThread()) return;
    Host_PumpEvents(&s_sink);
}

void Runner_PostQuit()
{
    Host_PostQuit();
}
