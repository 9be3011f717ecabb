// Modal message boxes. Headless runs never block: the text goes to stderr and
// the default answer is returned.
#pragma once
#include <string>

// The code-error kinds show Abort, (Ignore,) Copy and Clear; Copy and Clear
// close the box too, and the caller shows it again.
enum class HostBoxButtons { Ok, OkCancel, YesNo, AbortRetryIgnore, CodeError, CodeErrorNoIgnore };
enum class HostBoxResult { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7, Copy = 8, Clear = 9 };

void Host_SetDialogsHeadless(bool headless);
bool Host_DialogsAreHeadless();
HostBoxResult Host_ShowMessageBox(const std::string& caption, const std::string& text,
                                  HostBoxButtons buttons = HostBoxButtons::Ok);
// A line on stderr, whether or not a box is also shown: a person who started
// the program from a terminal reads it there.
void Host_PrintError(const std::string& text);
