// Handlers of headless runs: a crash or a run-time check prints what is known
// and ends the process with exit code 1, never showing a box.
#include <cstdio>

#include "Debug/Error_Report.h"
#include "Host/Host_Process.h"
#include "Main/Shell.h"

void Runner_OnRuntimeCheckError(int type, const char* file, int line, const char* module)
{
    std::printf("Error type %d at %s line %d in %s", type, file ? file : "", line, module ? module : "");
    Host_Exit(1);
}

void Runner_HeadlessExceptionFilter(int signal, void* address)
{
    std::printf("\n");
    std::printf("Exception detected during headless!\n");
    std::printf("BRL stack frame is!\n");
    // The script call stack and the failing function are printed here once
    // the virtual machine keeps them.
    char message[128];
    std::snprintf(message, sizeof message, "Exception happened code=%08x address=%p", unsigned(signal),
                  address);
    Error_ReportRuntime(message, true);
    std::fflush(stdout);
    // The host's crash handler ends the process with exit code 1 on return:
    // running exit handlers from inside a fault could deadlock.
}
