/*
 * Applies the Windows options section, leaving each setting alone when its key is absent.
 */
#include <cstdlib>

#include "Graphics/PlatformTexture.h"
#include "IO/IniFile.h"
#include "Option/Switches.h"
#include "Platform/Timer.h"
#include "Run/Options.h"

void Options_ReadWindowsSection(IniFile* options)
{
    if (!options) return;
    const CommandLineSwitches& s = Switches_Get();
    if (const char* v = options->FindKey("Windows", "CreateTexturesOnDemand")) {
        D3DTexture_SetOnDemand(std::atoi(v) != 0);
    }
    // A vertex buffer method already given as a switch wins over the file; the sync method and
    // sleep margin are guarded likewise.
    if (!s.vertexBufferGiven) {
        if (const char* v = options->FindKey("Windows", "VertexBufferMethod")) {
            Switches_SetVertexBufferMethod(std::atoi(v));
        }
    }
    if (!s.manualVsync) {
        if (const char* v = options->FindKey("Windows", "AlternateSyncMethod")) {
            Switches_SetManualVsync(std::atoi(v) != 0);
        }
    }
    if (!s.sleepMarginGiven) {
        if (const char* v = options->FindKey("Windows", "SleepMargin")) {
            int margin = std::atoi(v);
            // A negative margin is raised to 0, so "-5" sets 0.
            Timer_SetSleepMargin(margin < 0 ? 0 : margin);
        }
    }
}
