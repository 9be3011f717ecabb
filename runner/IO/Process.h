// Starting programs and asking the desktop to open a document.
#pragma once

// Starts the program with the arguments (split at blanks; double quotes
// group) in the current folder. With wait set, waits for it to end while
// window messages keep flowing. True when it started.
bool Process_Execute(const char* program, const char* arguments, const char* folder, bool wait);
// Asks the desktop to open the document or URL (through xdg-open). The
// arguments cannot be passed on and are ignored. True when the opener started.
bool IO_ShellOpen(const char* file, const char* parameters, const char* folder);
