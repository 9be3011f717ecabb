// The native call of a defined function: its signature prepared once when
// the function is defined, then called with the arguments of each call.
#pragma once
#include <cstdint>

#include "Code/RValue.h"

struct DllCallForm;

// A call form for argumentCount arguments (0 to 16) of the given kinds (1 a
// string, passed as a text address; anything else a real, passed as a
// double) and a real or string result; null when it cannot be prepared.
DllCallForm* DLL_PrepareCall(int32_t argumentCount, const int32_t* kinds, bool resultIsString);
void DLL_FreeCall(DllCallForm* form);

// Calls entry through the form. reals and words hold one entry per argument
// (the double of a real argument, the text address of a string one). The
// result becomes a real, or a string copied from the returned text (a null
// text gives a string without text).
void DLL_Call(const DllCallForm* form, void* entry, const double* reals, const void* const* words,
              RValue* result);
