/*
 * Copies an environment variable into a string, which is left empty on failure.
 */
#include "Host/Host_Environment.h"

#include <cstdlib>

bool Host_LookupEnv(const char* name, std::string& value)
{
    value.clear();
    if (!name) return false;
    const char* v = std::getenv(name);
    if (!v) return false;
    value = v;
    return true;
}
