/*
 * Keeps a borrowed pointer to the registered link record and answers queries about the record held
 * by the loaded archive.
 */
#include "Code/CompiledGameLink.h"

#include "Archive/GameArchive.h"

namespace {
const CompiledGameLink* s_source = nullptr;
}

void CompiledGameLink_SetSource(const CompiledGameLink* source)
{
    s_source = source;
}

const CompiledGameLink* CompiledGameLink_GetSource()
{
    return s_source;
}

void CompiledGameLink_Fill(CompiledGameLink* link)
{
    if (!s_source) {
        *link = CompiledGameLink{};
        return;
    }
    *link = *s_source;
}

const CompiledGameLink* CompiledGameLink_Current()
{
    return GameArchive_Get().link;
}

bool CompiledGameLink_IsCompiledGame()
{
    const CompiledGameLink* link = GameArchive_Get().link;
    // A link without a code table still counts as not compiled.
    return link && link->codeTable != nullptr;
}
