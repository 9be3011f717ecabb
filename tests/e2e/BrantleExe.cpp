/*
 * Gives the executable's path, which the environment can override.
 */
#include "e2e/BrantleExe.h"

#include "TestPaths.h"

std::string BrantleExe()
{
    const char* other = std::getenv("BRANTLE_E2E_EXE");
    // An empty variable counts as unset.
    return other && *other ? std::string(other) : std::string(BRANTLE_EXE);
}
