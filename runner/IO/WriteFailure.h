// The one console line a whole-file writer prints when its file could not
// be written (the old file, if any, is left as it was).
#pragma once
#include <string>

// "<what>: <file> was not written: <reason>", the reason being the last
// failed write's on this thread.
void WriteFailure_Report(const char* what, const std::string& file);
