#include <cstdlib>
#include <cstring>

#include "IO/IniFile.h"
#include "Option/Switches.h"
#include "Physics/Physics.h"
#include "Run/Options.h"
#include "Support/OS.h"

namespace {

// "True" and "False" exactly, anything else its number tested for non-zero.
int ReadFlag(IniFile* options, const char* key)
{
    const char* v = options->FindKey("DEFAULT", key);
    if (!v) return 0;
    if (std::strcmp(v, "True") == 0) return 1;
    if (std::strcmp(v, "False") == 0) return 0;
    return std::atoi(v) != 0;
}

int s_orientations[4] = {};

} // namespace

void Options_GetOrientations(int& landscape, int& portrait, int& landscapeFlipped, int& portraitFlipped)
{
    landscape = s_orientations[0];
    portrait = s_orientations[1];
    landscapeFlipped = s_orientations[2];
    portraitFlipped = s_orientations[3];
}

void Options_LockOrientation(int32_t which)
{
    if (which <= 0)
        OS_SetAllowedOrientations(s_orientations[0], s_orientations[1], s_orientations[2], s_orientations[3]);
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
    s_orientations[0] = landscape;
    s_orientations[1] = portrait;
    s_orientations[2] = landscapeFlipped;
    s_orientations[3] = portraitFlipped;
    OS_SetAllowedOrientations(landscape, portrait, landscapeFlipped, portraitFlipped);

    if (const char* v = options->FindKey("DEFAULT", "Debug")) {
        if (std::atoi(v) != 0) {
            Switches_SetDebugOverlay(2);
            Physics_InstallAssertHandler();
        }
    }
    if (const char* v = options->FindKey("DEFAULT", "Trace")) {
        Switches_SetTrace(std::atoi(v) != 0);
    }
}
