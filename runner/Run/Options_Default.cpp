/*
 * Reads the default options section into the run loop's state and the switches. The four
 * orientation flags are stored as well as applied, so that a later unlock can bring them back.
 * Debug and Trace act only when their keys are present, while a missing orientation key counts as
 * not allowed.
 */
#include <cstdlib>
#include <cstring>

#include "IO/IniFile.h"
#include "Option/Switches.h"
#include "Physics/Physics.h"
#include "Run/Options.h"
#include "Run/RunLoop_State.h"
#include "Support/OS.h"

namespace {

// "True" and "False" exactly, anything else its number tested for non-zero.
int ReadFlag(IniFile* options, const char* key)
{
    const char* v = options->FindKey("DEFAULT", key);
    if (!v) return 0;
    if (std::strcmp(v, "True") == 0) return 1;
    if (std::strcmp(v, "False") == 0) return 0;
    // The word matches above are case-sensitive: "true" reaches atoi, which gives 0, while "2"
    // gives 1.
    return std::atoi(v) != 0;
}

} // namespace

void Options_GetOrientations(int& landscape, int& portrait, int& landscapeFlipped, int& portraitFlipped)
{
    // Slots 0 to 3 are landscape, portrait, landscape flipped and portrait flipped; the reader and
    // the lock below use the same order.
    landscape = g_RunLoop.orientations[0];
    portrait = g_RunLoop.orientations[1];
    landscapeFlipped = g_RunLoop.orientations[2];
    portraitFlipped = g_RunLoop.orientations[3];
}

void Options_LockOrientation(int32_t which)
{
    const int* o = g_RunLoop.orientations;
    if (which <= 0)
        OS_SetAllowedOrientations(o[0], o[1], o[2], o[3]);
    else
        OS_SetAllowedOrientations(1, 0, 0, 0);
}

void Options_ReadDefaultSection(IniFile* options)
{
    if (!options) return;
    const int landscape = ReadFlag(options, "OrientLandscape");
    const int landscapeFlipped = ReadFlag(options, "OrientLandscapeFlipped");
    const int portrait = ReadFlag(options, "OrientPortrait");
    const int portraitFlipped = ReadFlag(options, "OrientPortraitFlipped");
    g_RunLoop.orientations[0] = landscape;
    g_RunLoop.orientations[1] = portrait;
    g_RunLoop.orientations[2] = landscapeFlipped;
    g_RunLoop.orientations[3] = portraitFlipped;
    OS_SetAllowedOrientations(landscape, portrait, landscapeFlipped, portraitFlipped);

    if (const char* v = options->FindKey("DEFAULT", "Debug")) {
        // A zero value leaves the overlay as it was, whereas Trace below is set either way.
        if (std::atoi(v) != 0) {
            Switches_SetDebugOverlay(2);
            Physics_InstallAssertHandler();
        }
    }
    if (const char* v = options->FindKey("DEFAULT", "Trace")) {
        Switches_SetTrace(std::atoi(v) != 0);
    }
}
