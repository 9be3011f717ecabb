// Marks the runner's main thread. The runner sets the marker on its main
// thread at start-up; every thread the runner starts clears it on itself, so
// code that may only run on the main thread (the message pump) can tell.
#pragma once

void Thread_SetMainThreadMarker(bool isMain);
bool Thread_IsMainThread();
