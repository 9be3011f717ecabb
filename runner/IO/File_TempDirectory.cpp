/*
 * Picks the temporary folder on the first call, passing over variables set but empty, and keeps
 * that answer.
 */
#include "IO/File_TempDirectory.h"

#include "Host/Host_Environment.h"

const std::string& File_GetTempDirectory()
{
    static const std::string folder = [] {
        std::string value;
        for (const char* name : {"TEMP", "TMP", "TMPDIR"}) {
            if (Host_LookupEnv(name, value) && !value.empty()) return value;
        }
        return std::string("/tmp");
    }();
    return folder;
}
