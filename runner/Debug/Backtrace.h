// The current call stack as text, for diagnostics (for example where a script
// object was created when VM tracing is on).
#pragma once

// One line per frame, "depth: name - 0xADDRESS\r\n", depth 0 the outermost.
// The caller owns the text and frees it with free(); null when nothing was
// captured.
char* Debug_CaptureBacktrace();
