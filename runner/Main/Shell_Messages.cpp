// The message pump.
#include "Host/Host_Events.h"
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
