// Calls of functions in loaded libraries by a signature known only at run
// time: up to 16 arguments, each a double or a text address, and a double
// or text-address result. The signature is prepared once and then called
// any number of times.
#pragma once
#include <cstdint>

struct HostCallForm;

constexpr int32_t Host_CallMaxArguments = 16;

// A form for argumentCount arguments (0 to 16): textArgument[i] passes
// argument i as a text address, else as a double. Null when it cannot be
// prepared.
HostCallForm* Host_PrepareCall(int32_t argumentCount, const bool* textArgument, bool textResult);
void Host_FreeCall(HostCallForm* form);

// Calls entry with reals[i] for a double argument and words[i] for a text
// one (only the first argumentCount entries are read). A form of a real
// result answers through Host_CallReal, one of a text result through
// Host_CallText (the library's own text, or null).
double Host_CallReal(const HostCallForm* form, void* entry, const double* reals, const void* const* words);
const char* Host_CallText(const HostCallForm* form, void* entry, const double* reals, const void* const* words);
