// The runner the end-to-end tests start: the one built beside the tests, or
// the one BRANTLE_E2E_EXE names (the sanitizer suite runs its own build of
// the runner under the ordinary test binary this way); and how long a run
// may take, stretched by BRANTLE_E2E_TIME_SCALE for a slower build.
#pragma once
#include <cstdlib>
#include <string>

std::string BrantleExe();

inline int BrantleSeconds(int seconds)
{
    const char* scale = std::getenv("BRANTLE_E2E_TIME_SCALE");
    const int k = scale ? std::atoi(scale) : 1;
    return k > 1 ? seconds * k : seconds;
}
