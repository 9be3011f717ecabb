#pragma once
// Reports a fatal runtime error (printf-style). Returns only when errors are
// suppressed or when an exit game is set.
void Error_Runtime(const char* format, ...) __attribute__((format(printf, 1, 2)));
