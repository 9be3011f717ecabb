// The runner the end-to-end tests start: the one built beside the tests, or
// the one BRANTLE_E2E_EXE names (the sanitizer suite runs its own build of
// the runner under the ordinary test binary this way).
#pragma once
#include <cstdlib>
#include <string>

inline std::string BrantleExe()
{
    const char* other = std::getenv("BRANTLE_E2E_EXE");
    return other && *other ? std::string(other) : std::string(BRANTLE_EXE);
}
