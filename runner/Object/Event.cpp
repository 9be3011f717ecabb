/*
 * Binds an event to its code from the archive and runs it. Load must have bound the code before
 * Execute has something to run.
 */
#include "Object/Event.h"

#include "Archive/ArchiveReader.h"
#include "Archive/GameArchive.h"
#include "Code/CCode.h"
#include "Code/CompiledGameLink.h"
#include "Code/RValue.h"
#include "Object/Action_Relative.h"
#include "Object/Event_Current.h"

#include <utility>

CEvent::~CEvent()
{
    delete m_code;
}

bool CEvent::Load(size_t bodyOffset)
{
    const CArchiveReader& a = Archive_Current();
    uint32_t actions = 0;
    if (!a.U32(bodyOffset, &actions)) return false;
    if (!GameArchive_Get().hasCodeChunk && !CompiledGameLink_IsCompiledGame()) return true;
    uint32_t action = 0;
    int32_t codeId = -1;
    // A body without actions binds nothing.
    if (actions == 0) return true;
    if (!a.U32(bodyOffset + 4, &action) || !a.I32(size_t(action) + 32, &codeId)) return false;
    // Reached only once both reads succeed, so a failed load keeps the earlier code. The non-null
    // owner is what makes Present() true.
    m_owner = "";
    delete m_code;
    m_code = new CCode(codeId, false);
    return true;
}

bool CEvent::Execute(CInstance* self, CInstance* other)
{
    Event_State& state = Event_GetState();
    // The caller's switch value is put back after the run, so a nested event can't change it for
    // the handler that triggered it.
    const bool savedRelative = std::exchange(state.actionRelative, false);
    RValue scratch{};
    RValue_SetUndefined(&scratch);
    const bool ok = CCode_RunReporting(self, other, m_code, &scratch, 0);
    RValue_Release(&scratch);
    state.actionRelative = savedRelative;
    return ok;
}
