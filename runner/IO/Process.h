// Starting programs and asking the desktop to open a document.
#pragma once
#include <cstdint>

// Starts the program with the arguments (split at blanks; double quotes
// group) in the folder (the current one when null or empty). When the wait
// flag's low byte is 1, waits for it to end, whatever its exit code, while
// window messages keep flowing. True when it started (and, waiting, ended).
bool Process_Execute(const char* program, const char* arguments, const char* folder, int32_t wait);
// Asks the desktop to open the document or URL (through xdg-open). The
// arguments cannot be passed on and are ignored. A relative file is looked
// for in the folder. False for a file that does not exist (a URL is not
// checked), else true when the opener started.
bool IO_ShellOpen(const char* file, const char* parameters, const char* folder);
