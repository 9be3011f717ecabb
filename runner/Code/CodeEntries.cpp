/*
 * Forwards entry lookups to one installed reader, which is never null, so Get needs no test.
 */
#include "Code/CodeEntries.h"

namespace {

bool NoEntry(int32_t, CodeEntryInfo*)
{
    return false;
}

constinit CodeEntries_Reader s_reader = &NoEntry;

} // namespace

void CodeEntries_SetReader(CodeEntries_Reader reader)
{
    s_reader = reader ? reader : &NoEntry;
}

bool CodeEntries_Get(int32_t id, CodeEntryInfo* info)
{
    return s_reader(id, info);
}
