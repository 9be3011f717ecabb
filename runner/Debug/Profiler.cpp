#include "Debug/Profiler.h"

CProfiler g_Profiler;

void CProfiler::Start(const char* dumpFile, int)
{
    running = true;
    hasDumpFile = dumpFile && *dumpFile;
}
void CProfiler::FrameStart() {}
void CProfiler::FrameEnd() {}
void CProfiler::BeginStep() {}
void CProfiler::EndStep() {}
void CProfiler::Begin(int, int) {}
void CProfiler::End() {}
void CProfiler::Finish() {}
void CProfiler::Free()
{
    running = false;
    hasDumpFile = false;
}
