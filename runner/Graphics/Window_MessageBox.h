// The modal message box of the runner.
#pragma once

// Modal message box captioned with the window's caption; returns its result.
int Runner_ShowMessage(const char* text);
