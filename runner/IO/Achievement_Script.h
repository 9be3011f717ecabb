// The achievement and cloud builtins' behaviour. No achievement or cloud
// service exists on this platform: postings are checked and ignored, and
// cloud saves hand out request ids whose results never arrive.
#pragma once
#include <cstdint>

#include "Code/RValue.h"

// A posting takes a name and a number; anything else is a runtime error
// (false).
bool Achievement_PostingIsWellFormed(int32_t argc, const RValue* args);
// Reports the event on the console; answers 0.
int32_t Achievement_Event();
// A cloud save takes two arguments, one of them a text; anything else is a
// runtime error (false).
bool Cloud_ArgumentsAreWellFormed(int32_t argc, const RValue* args);
// Opens the named save (or bundled) file as the service would send it:
// the request id, or 0 after a console line when it cannot be opened.
int32_t Cloud_FileSave(const char* name);
