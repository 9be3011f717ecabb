#include "Archive/ArchiveDamage.h"

#include "Archive/Archive_State.h"

void ArchiveDamage_Note(const std::string& reason)
{
    if (g_Archive.reading.firstDamage.empty()) g_Archive.reading.firstDamage = reason;
}

const std::string& ArchiveDamage_First()
{
    return g_Archive.reading.firstDamage;
}

void ArchiveDamage_Clear()
{
    g_Archive.reading.firstDamage.clear();
}
