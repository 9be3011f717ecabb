// A memory barrier that one thread runs on every thread of the process: a
// thread that only orders its own accesses against the compiler is then
// ordered against the caller's as by a full fence of its own. Lets a lock
// that one thread takes far more often than the others take it cost that
// thread no fence (the others pay the system call).
#pragma once

// Whether Host_ProcessBarrier works here (asked of the system once, and
// registered for the process then).
bool Host_ProcessBarrierReady();
// Runs a full memory barrier on every running thread of the process and on
// the caller before it returns. Only after Host_ProcessBarrierReady said yes.
void Host_ProcessBarrier();
