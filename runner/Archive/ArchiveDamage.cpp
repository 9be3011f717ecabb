#include "Archive/ArchiveDamage.h"

namespace {

std::string s_first;

} // namespace

void ArchiveDamage_Note(const std::string& reason)
{
    if (s_first.empty()) s_first = reason;
}

const std::string& ArchiveDamage_First()
{
    return s_first;
}

void ArchiveDamage_Clear()
{
    s_first.clear();
}
