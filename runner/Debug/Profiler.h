// The profiler: frame and step markers and the dump file. It records nothing
// until the profiler module is built; the frame calls its markers already.
#pragma once
#include <cstdint>

class CProfiler {
public:
    void Start(const char* dumpFile, int frames);
    void FrameStart();
    void FrameEnd();
    void BeginStep();
    void EndStep();
    void Begin(int category, int id);
    void End();
    void Finish();
    void Free();
    bool Suspend() const { return false; }

    bool running = false;          // started with a dump file or without
    bool hasDumpFile = false;
    bool profilingFrame = false;   // the current frame is profiled
    int64_t ownTime = 0;           // the profiler's own time at frame start
};

extern CProfiler g_Profiler;
