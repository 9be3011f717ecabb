/*
 * Prints one console line for a failed file write, taking an empty host error to mean a refused
 * name.
 */
#include "IO/WriteFailure.h"

#include "Debug/Console.h"
#include "Host/Host_FileSystem.h"

void WriteFailure_Report(const char* what, const std::string& file)
{
    const std::string& reason = Host_LastWriteError();
    Console_Output()->Output("%s: %s was not written: %s\n", what, file.c_str(),
                            reason.empty() ? "its name is not allowed" : reason.c_str());
}
