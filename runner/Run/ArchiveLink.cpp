/*
 * Forwards the loader's requests to the variable, builtin, constant and global-scope tables. The
 * four name lookups and the string pool scan also hand each name they meet to
 * AppSurface_NoteLinkedName, so that module sees the names the game links as well as those that
 * occur only as text. A null name makes a lookup return -1 without asking its table.
 */
#include "Run/ArchiveLink.h"

#include "Archive/ArchiveReader.h"
#include "Code/Builtin_Table.h"
#include "Code/Code_Variable.h"
#include "Code/Constants.h"
#include "Code/GlobalScriptObject.h"
#include "Code/Variable_BuiltIn.h"
#include "Graphics/AppSurface_Direct.h"
#include "Run/Constants_Game.h"

void Link_InitVariableTables(int32_t globals, int32_t instances, int32_t locals)
{
    Code_Variable_Init(globals, instances, locals);
}

int32_t Link_RegisterVariable(const char* name, int32_t scope, int32_t slot)
{
    // Noted before the lookup, so a name counts as seen even when no variable is found for it.
    AppSurface_NoteLinkedName(name);
    return name ? Code_Variable_SetSlot(name, scope, slot) : -1;
}

int32_t Link_VariableIdOfName(const char* name)
{
    AppSurface_NoteLinkedName(name);
    return name ? Variable_FindOrAddName(name) : -1;
}

int32_t Link_BuiltinVariableId(const char* name)
{
    AppSurface_NoteLinkedName(name);
    return name ? Variable_FindBuiltin(name) : -1;
}

int32_t Link_FunctionIdOfName(const char* name)
{
    AppSurface_NoteLinkedName(name);
    int32_t id = -1;
    // The id arrives through the pointer and is returned only when the search reports success.
    if (!name || !Builtin_FindByName(name, &id)) return -1;
    return id;
}

void Link_ScanStringPool(size_t listOffset, size_t listSize)
{
    const CArchiveReader& a = Archive_Current();
    const CArchiveList list(a, listOffset, listSize);
    for (uint32_t i = 0; i < list.Count(); ++i) {
        uint32_t record = 0;
        // A record is its length, then the text and its terminating zero.
        if (!list.Record(i, &record) || record == 0) continue;
        // Skips the 4-byte length: a record at offset 1000 has its text at 1004.
        AppSurface_NoteLinkedName(a.String(size_t(record) + 4));
    }
}

bool Link_LoadLocals(const uint8_t* archive, size_t archiveSize, size_t offset)
{
    return Code_Variable_LoadLocals(archive, archiveSize, offset);
}

void Link_CreateGlobalScope(int32_t slots)
{
    GlobalScriptObject_Create(slots);
}

bool Link_GlobalScopeExists()
{
    // Tells whether Link_CreateGlobalScope has left an object, by testing the pointer for null.
    return GlobalScriptObject() != nullptr;
}

void Link_RegisterBuiltins()
{
    // A game change loads another archive into the same process: the
    // builtins are registered once.
    Builtin_EnsureRegistered();
}

bool Link_PrepareConstants()
{
    return Code_Constant_Prepare();
}
