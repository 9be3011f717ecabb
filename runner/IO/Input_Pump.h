// The window-message pump as the input builtins reach it: it sits in the
// process entry, above every module, so it is installed at start-up; until
// then pumping does nothing.
#pragma once

using IO_MessagePump = void (*)();

// Null restores the default.
void IO_SetMessagePump(IO_MessagePump pump);
void IO_PumpMessages();
