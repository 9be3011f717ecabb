#pragma once
struct VMFrame;

// Fatal runtime error raised inside the bytecode VM (printf-style). While
// errors are suppressed it only ends the frame; with an exit game set it ends
// the game; otherwise the process exits with code -1.
void VM_Error(VMFrame* frame, const char* format, ...) __attribute__((format(printf, 2, 3)));
