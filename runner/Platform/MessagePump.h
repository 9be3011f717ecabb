// The message pump as the lower layers see it: long waits, long-running
// scripts and child processes take the waiting host events so that the
// window stays responsive and a quit request is noticed. The runner
// installs its pump at start-up; until then pumping does nothing.
#pragma once

using MessagePump_Function = void (*)();

// Null restores the default (no pumping).
void MessagePump_Install(MessagePump_Function pump);
void MessagePump_Process();
