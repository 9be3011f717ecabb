// Runtime errors raised by the VM: formatted once, shown to the observer
// (the debugger link's log, tests), then raised through VM_Error.
#pragma once

struct VMFrame;

void VM_Report(VMFrame* frame, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Receives every message before it is raised; null removes it.
using VMReportObserver = void (*)(const char* message);
void VM_SetReportObserver(VMReportObserver observer);
