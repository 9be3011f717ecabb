/*
 * Keeps the damage notes in the shared archive reading state, so they last from one
 * ArchiveDamage_Clear to the next.
 */
#include "Archive/ArchiveDamage.h"

#include "Archive/Archive_State.h"

void ArchiveDamage_Note(const std::string& reason)
{
    // Later reasons are dropped, since they often follow from the first. An empty reason does not
    // count as noted.
    if (g_Archive.reading.firstDamage.empty()) g_Archive.reading.firstDamage = reason;
}

const std::string& ArchiveDamage_First()
{
    return g_Archive.reading.firstDamage;
}

void ArchiveDamage_LeaveOut(const std::string& what)
{
    g_Archive.reading.leftOut.push_back(what);
}

const std::vector<std::string>& ArchiveDamage_LeftOut()
{
    return g_Archive.reading.leftOut;
}

void ArchiveDamage_Clear()
{
    g_Archive.reading.firstDamage.clear();
    g_Archive.reading.leftOut.clear();
}
