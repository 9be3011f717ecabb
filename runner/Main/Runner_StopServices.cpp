// Services stopped right after the main loop ends.
#include "Debug/Profiler.h"
#include "IO/Input.h"
#include "Main/Runner.h"
#include "Sound/Audio.h"

void Runner_StopServices()
{
    InputRecord_Close();
    SoundHardware_Stop();
    if (g_Profiler.running && g_Profiler.hasDumpFile) g_Profiler.Finish();
}
