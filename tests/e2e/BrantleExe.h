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

// What a windowed run puts before the runner's path: libraries named by
// BRANTLE_E2E_WINDOWED_PRELOAD loaded up front (the sanitizer suite keeps
// the GL driver that a window brings in mapped until the leak check, which
// otherwise sees the driver's blocks from an unloaded, unnamed module).
inline std::string BrantleWindowedPrefix()
{
    const char* preload = std::getenv("BRANTLE_E2E_WINDOWED_PRELOAD");
    if (!preload || !*preload) return "";
    for (const char* c = preload; *c; ++c)
        if (*c == '\'') return "";
    return std::string("env LD_PRELOAD='") + preload + "' ";
}
