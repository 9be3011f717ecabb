// A process that ends in the middle of a game (a headless run after its
// first room's creation code, a fatal error, a game that cannot start)
// skips the shutdown list. The tables of some records are torn down by the
// exit itself and would lose the records unfreed: those are freed here,
// the sound output first, so that the mixer no longer reads the sounds.
// Libraries defined by scripts or packages stay loaded (their own threads
// may still run); only our records of them go.
#include "Debug/ErrorState.h"
#include "Extension/DLL_Table.h"
#include "Extension/Extension_Table.h"
#include "Host/Host_Process.h"
#include "Main/Runner.h"
#include "Motion/MotionGrid.h"
#include "Particle/Particle.h"
#include "Path/Path.h"
#include "Run/GameArchive_Load.h"
#include "Sound/Audio.h"

namespace {

bool s_gameUp = false;

void FreeBeforeExit()
{
    if (!s_gameUp) return;
    s_gameUp = false;
    SoundHardware_Stop();
    Grid_FreeAll();
    Particle_Shutdown();
    Path_ModuleReset();
    DllFunctionTable_SetLength(0);
    ExtensionTable_Clear();
}

// Why a run ends with a non-zero code: the last error shown, else the
// archive's damage.
std::string ExitReason()
{
    std::string reason = Error_GetLastText();
    if (reason.empty()) reason = Archive_LoadFailure();
    return reason;
}

} // namespace

void Runner_InstallExitHook()
{
    Host_SetExitHook(&FreeBeforeExit);
    Host_SetExitReason(&ExitReason);
}

void Runner_SetGameUp(bool up)
{
    s_gameUp = up;
}
