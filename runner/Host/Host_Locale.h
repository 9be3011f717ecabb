// The user's default locale as one fixed locale object, made on first use:
// case mapping of characters and date texts use it without touching the
// process-wide locale, so other threads never see a switch.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>

// The lower-case partner when the locale calls the character upper case,
// else the character itself; likewise for upper case.
uint32_t Host_Locale_ToLower(uint32_t c);
uint32_t Host_Locale_ToUpper(uint32_t c);
// strftime under the user's locale; the number of bytes written (0 when the
// text does not fit).
size_t Host_Locale_FormatTime(char* out, size_t size, const char* format, const std::tm* tm);
