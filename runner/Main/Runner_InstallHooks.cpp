// Lower layers reach the modules above them only through hooks; the process
// installs every one of them here, once, before anything runs. Tests and
// benchmarks call it too, so they run the same wiring as the game.
#include "Main/Runner.h"
#include "Main/Runner_Hooks_Builtins.h"
#include "Main/Runner_Hooks_Errors.h"
#include "Main/Runner_Hooks_VM.h"

void Runner_InstallHooks()
{
    Runner_InstallErrorHooks();
    Runner_InstallVMHooks();
    Runner_InstallBuiltinHooks();
    Runner_InstallAudioHooks();
    Runner_InstallSpriteHooks();
    Runner_InstallCameraHooks();
    Runner_InstallGestureHooks();
    Runner_InstallParticleHooks();
    Runner_InstallSurfaceHooks();
    Runner_InstallSkeletonHooks();
    Runner_InstallTilingHooks();
    Runner_InstallPhysicsHooks();
    Runner_InstallExitHook();
    Runner_InstallDebuggerHooks();
}
