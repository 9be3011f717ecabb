/*
 * Turns variable names into slots and ids and back, keeping its own heap copies of the names. An
 * id is 100000 plus a slot, so one id can stand for a global, an instance variable or a local, and
 * the scope decides which table is read. Global names are searched one by one, instance names
 * through a hash map kept beside their slot array. Code_Variable_Init drops earlier global and
 * instance names and sizes both tables, so it has to come before Code_Variable_SetSlot fills them.
 * Name pointers handed out must not be used after Code_Variable_Free.
 */
#include "Code/Code_Variable.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Code/GlobalScriptObject.h"
#include "Code/ScriptObjectMode.h"
#include "Code/Variable_BuiltIn.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr const char* UNKNOWN_VARIABLE = "<unknown variable>";
constexpr int32_t INSTANCE_MAP_CAPACITY = 128;

// Owns codeName, the names array and each text in it; a text is null where the archive gave offset
// 0.
struct LocalNameList {
    char* codeName;
    int32_t count;
    char** names;
};

// The name tables and their switches, owned here and put back by
// Code_Variable_Reset.
struct CodeVariable_State {
    // Set when the game archive's header version byte is above 14: messages
    // then take names from the slot tables instead of the flat table.
    bool newStyleTables = false;
    // The code entry the debugger is stopped in (null: none).
    const char* debuggedCode = nullptr;
    cARRAY_CLASS globalNames;
    cARRAY_CLASS instanceNames;
    NameMap instanceMap{};
    // Position i has id 100000 + i; no entry is null, since adding a null name is refused.
    char** flatNames = nullptr;
    int32_t flatCount = 0;
    LocalNameList* locals = nullptr;
    int32_t localCount = 0;
};
CodeVariable_State s_vars;

char* CopyText(const char* text)
{
    if (!text) return nullptr;
    size_t length = std::strlen(text);
    auto* copy = static_cast<char*>(MM_Alloc(length + 1, false));
    std::memcpy(copy, text, length + 1);
    return copy;
}

void EnsureInstanceMap()
{
    // The map is built on first use, so names can be added before any Init.
    if (!s_vars.instanceMap.entries) NameMap_Init(&s_vars.instanceMap, INSTANCE_MAP_CAPACITY);
}

void FreeLocals()
{
    // localCount and each list's count cover just what was stored, so this also cleans up a load
    // that stopped halfway.
    for (int32_t i = 0; i < s_vars.localCount; ++i) {
        LocalNameList& list = s_vars.locals[i];
        for (int32_t k = 0; k < list.count; ++k) {
            if (list.names[k]) MemoryManager_Free(list.names[k]);
        }
        if (list.names) MemoryManager_Free(list.names);
        if (list.codeName) MemoryManager_Free(list.codeName);
    }
    if (s_vars.locals) MemoryManager_Free(s_vars.locals);
    s_vars.locals = nullptr;
    s_vars.localCount = 0;
}

void ClearNameTable(cARRAY_CLASS* table)
{
    for (int32_t i = 0; i < table->used && i < table->capacity; ++i) {
        if (table->data[i]) MemoryManager_Free(table->data[i]);
        table->SetAt(i, nullptr);
    }
    table->SetLength(0);
}

void FreeInstanceMap()
{
    if (!s_vars.instanceMap.entries) return;
    for (int32_t i = 0; i < s_vars.instanceMap.capacity; ++i) {
        const NameMapEntry& e = s_vars.instanceMap.entries[i];
        // Only entries with a positive hash have a key to free. Keys go before the map because
        // they are reached through its entries.
        if (e.hash > 0) MemoryManager_Free(const_cast<char*>(e.key));
    }
    NameMap_Free(&s_vars.instanceMap);
}

bool UsesGlobalTable(ZuObjectBase* object)
{
    // A null object fails the test, so its names go to the instance table.
    return object && object == GlobalScriptObject() && !ScriptObjectMode();
}

const LocalNameList* FindLocalList(const char* codeName)
{
    if (!codeName) return nullptr;
    for (int32_t i = 0; i < s_vars.localCount; ++i) {
        if (s_vars.locals[i].codeName && std::strcmp(s_vars.locals[i].codeName, codeName) == 0) return &s_vars.locals[i];
    }
    return nullptr;
}

// Reads a little-endian u32 at offset; false past the end.
bool ReadU32(const uint8_t* base, size_t size, size_t offset, uint32_t* out)
{
    // Subtracting after the first test cannot wrap, where offset + 4 could. Size 10 and offset 7
    // leave 3 bytes, so the read is refused.
    if (offset > size || size - offset < 4) return false;
    *out = (uint32_t)base[offset] | ((uint32_t)base[offset + 1] << 8) |
           ((uint32_t)base[offset + 2] << 16) | ((uint32_t)base[offset + 3] << 24);
    return true;
}

// A text at offset (0: none) that ends inside the archive.
bool ReadName(const uint8_t* base, size_t size, uint32_t offset, const char** out)
{
    if (offset == 0) {
        *out = nullptr;
        return true;
    }
    if (offset >= size) return false;
    // Finding the terminator before the archive's end keeps the later strlen in CopyText inside
    // it.
    const void* end = std::memchr(base + offset, 0, size - offset);
    if (!end) return false;
    *out = reinterpret_cast<const char*>(base + offset);
    return true;
}

} // namespace

void Code_Variable_Init(int32_t globalCount, int32_t instanceCount, int32_t /*localCount*/)
{
    ClearNameTable(&s_vars.globalNames);
    ClearNameTable(&s_vars.instanceNames);
    s_vars.globalNames.SetLength(globalCount);
    s_vars.instanceNames.SetLength(instanceCount);
    FreeInstanceMap();
    NameMap_Init(&s_vars.instanceMap, INSTANCE_MAP_CAPACITY);
}

int32_t Code_Variable_SetSlot(const char* name, int32_t scope, int32_t index)
{
    // A slot whose id would not fit in 32 bits comes from a damaged archive:
    // no variable has it.
    if (scope != -6 && index > INT32_MAX - VARIABLE_SLOT_BASE) return -1;
    switch (scope) {
    case -6: {
        // Globals win over instance names, and both win over built-ins. A global in slot 3 gives
        // 100003, while a built-in gives its bare row.
        int32_t global = Code_Variable_FindGlobalIndex(name);
        if (global >= 0) return VARIABLE_SLOT_BASE + global;
        int32_t instance = Code_Variable_FindInstanceIndex(name);
        if (instance >= 0) return VARIABLE_SLOT_BASE + instance;
        return Variable_FindBuiltin(name);
    }
    case -5:
        // An index outside the capacity stores no text, yet its id is still returned. The old text
        // is freed first, so setting a slot twice keeps one copy.
        if (index >= 0 && index < s_vars.globalNames.capacity) {
            if (s_vars.globalNames.data[index]) MemoryManager_Free(s_vars.globalNames.data[index]);
            s_vars.globalNames.SetAt(index, CopyText(name));
        }
        return VARIABLE_SLOT_BASE + index;
    case -1:
        if (index >= 0 && index < s_vars.instanceNames.capacity) {
            if (s_vars.instanceNames.data[index]) MemoryManager_Free(s_vars.instanceNames.data[index]);
            s_vars.instanceNames.SetAt(index, CopyText(name));
        }
        EnsureInstanceMap();
        // The map gets its own copy, as ClearNameTable and FreeInstanceMap each free theirs. It is
        // filled even when the array had no room for index, and Code_Variable_GetSlotName falls
        // back on it for such slots.
        NameMap_Insert(&s_vars.instanceMap, CopyText(name), index);
        return VARIABLE_SLOT_BASE + index;
    default:
        return VARIABLE_SLOT_BASE + index;
    }
}

bool Code_Variable_LoadLocals(const uint8_t* archive, size_t archiveSize, size_t offset)
{
    FreeLocals();
    uint32_t count = 0;
    if (!archive || !ReadU32(archive, archiveSize, offset, &count)) return false;
    // Every list takes at least 8 bytes: a count beyond that is corrupt.
    if (count > (archiveSize - offset) / 8) return false;
    auto* lists = static_cast<LocalNameList*>(MM_Alloc(sizeof(LocalNameList) * (count ? count : 1), true));
    s_vars.locals = lists;
    size_t at = offset + 4;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t n = 0;
        uint32_t nameOffset = 0;
        const char* codeName = nullptr;
        if (!ReadU32(archive, archiveSize, at, &n) || !ReadU32(archive, archiveSize, at + 4, &nameOffset) ||
            !ReadName(archive, archiveSize, nameOffset, &codeName)) {
            FreeLocals();
            return false;
        }
        at += 8;
        // Both reads above succeeded, so at lies within the archive and the subtraction cannot
        // wrap. With 20 bytes left at most 2 pairs fit, so n = 3 is refused before anything is
        // allocated for it.
        if (n > (archiveSize - at) / 8) {
            FreeLocals();
            return false;
        }
        LocalNameList& list = lists[i];
        // Counted before its texts are copied, so FreeLocals reaches this list if a later name
        // fails.
        s_vars.localCount = (int32_t)i + 1;
        list.codeName = CopyText(codeName);
        list.names = static_cast<char**>(MM_Alloc(sizeof(char*) * (n ? n : 1), true));
        for (uint32_t k = 0; k < n; ++k) {
            uint32_t localOffset = 0;
            const char* localName = nullptr;
            // The first u32 of the pair is passed over: slot k is the k-th pair in archive order.
            if (!ReadU32(archive, archiveSize, at + 4, &localOffset) ||
                !ReadName(archive, archiveSize, localOffset, &localName)) {
                FreeLocals();
                return false;
            }
            at += 8;
            list.names[k] = CopyText(localName);
            list.count = (int32_t)k + 1;
        }
    }
    return true;
}

void Code_Variable_Free()
{
    // Names belong to the game that registered them: a game change starts
    // the next game with none of them.
    ClearNameTable(&s_vars.globalNames);
    ClearNameTable(&s_vars.instanceNames);
    FreeInstanceMap();
    for (int32_t i = 0; i < s_vars.flatCount; ++i) MemoryManager_Free(s_vars.flatNames[i]);
    if (s_vars.flatNames) MemoryManager_Free(s_vars.flatNames);
    s_vars.flatNames = nullptr;
    s_vars.flatCount = 0;
    FreeLocals();
}

void Code_Variable_Reset()
{
    Code_Variable_Free();
    s_vars.newStyleTables = false;
    s_vars.debuggedCode = nullptr;
}

int32_t Code_Variable_FindGlobalIndex(const char* name)
{
    if (!name) return -1;
    // Slots sized by Init but not yet named can be null and are skipped.
    for (int32_t i = 0; i < s_vars.globalNames.used && i < s_vars.globalNames.capacity; ++i) {
        const char* entry = static_cast<const char*>(s_vars.globalNames.data[i]);
        if (entry && std::strcmp(entry, name) == 0) return i;
    }
    return -1;
}

int32_t Code_Variable_FindInstanceIndex(const char* name)
{
    if (!name) return -1;
    return NameMap_FindText(&s_vars.instanceMap, name);
}

int32_t Code_Variable_Find(ZuObjectBase* object, const char* name)
{
    if (UsesGlobalTable(object)) return Code_Variable_FindGlobalIndex(name);
    return Code_Variable_FindInstanceIndex(name);
}

int32_t Code_Variable_FindOrAdd(ZuObjectBase* object, const char* name)
{
    if (!name) return -1;
    if (UsesGlobalTable(object)) {
        int32_t index = Code_Variable_FindGlobalIndex(name);
        if (index >= 0) return index;
        return s_vars.globalNames.Add(CopyText(name));
    }
    int32_t index = Code_Variable_FindInstanceIndex(name);
    if (index >= 0) return index;
    index = s_vars.instanceNames.Add(CopyText(name));
    EnsureInstanceMap();
    // Array and map must agree on index, or the name would be found under a slot that names
    // another variable.
    NameMap_Insert(&s_vars.instanceMap, CopyText(name), index);
    return index;
}

void Code_Variable_ReserveInstanceNames(int32_t more)
{
    if (more <= 0) return;
    EnsureInstanceMap();
    // The request is a total, not an increase: 40 names and 10 more ask for 50.
    NameMap_Reserve(&s_vars.instanceMap, s_vars.instanceMap.count + more);
}

int32_t Code_Variable_FindOrAddFlat(const char* name)
{
    if (!name) return -1;
    for (int32_t i = 0; i < s_vars.flatCount; ++i) {
        if (std::strcmp(s_vars.flatNames[i], name) == 0) return VARIABLE_SLOT_BASE + i;
    }
    // Growing may move the pointer array but not the texts, so names handed out earlier stay
    // valid.
    s_vars.flatNames = static_cast<char**>(
        MM_Realloc(s_vars.flatNames, sizeof(char*) * (size_t)(s_vars.flatCount + 1)));
    s_vars.flatNames[s_vars.flatCount] = CopyText(name);
    // The new name takes the old count as its position: a third name gets 100002 and the count
    // becomes 3.
    return VARIABLE_SLOT_BASE + s_vars.flatCount++;
}

int32_t Variable_FindOrAddName(const char* name)
{
    int32_t row = Variable_FindBuiltin(name);
    if (row >= 0) return row;
    return Code_Variable_FindOrAddFlat(name);
}

void Code_Variable_SetNewStyleTables(bool on)
{
    s_vars.newStyleTables = on;
}

bool Code_Variable_NewStyleTables()
{
    return s_vars.newStyleTables;
}

const char* Code_Variable_DebuggedCode()
{
    return s_vars.debuggedCode;
}

void Code_Variable_SetDebuggedCode(const char* codeName)
{
    // The pointer is kept, not copied, so the caller's text must live until it is replaced or
    // reset.
    s_vars.debuggedCode = codeName;
}

const char* Code_Variable_GetName(const char* codeName, int32_t scope, int32_t id)
{
    // Ids below 100000 are built-in rows: 57 goes to the built-in table, while 100057 is slot 57.
    if (id < VARIABLE_SLOT_BASE) return Variable_GetBuiltinName(id);
    return Code_Variable_GetSlotName(codeName, scope, id);
}

const char* Code_Variable_GetSlotName(const char* codeName, int32_t scope, int32_t id)
{
    int32_t slot = id - VARIABLE_SLOT_BASE;
    if (!s_vars.newStyleTables) {
        if (slot >= 0 && slot < s_vars.flatCount) return s_vars.flatNames[slot];
        return UNKNOWN_VARIABLE;
    }
    if (slot < 0) return UNKNOWN_VARIABLE;
    const char* name = nullptr;
    if (scope == -5) {
        if (slot < s_vars.globalNames.used) name = static_cast<const char*>(s_vars.globalNames.GetAt(slot));
    } else if (scope == -7 || scope == -12) {
        // Slots of locals count from 0 in each code entry, so codeName is needed to pick the list.
        const LocalNameList* list = FindLocalList(codeName);
        if (list && slot < list->count) name = list->names[slot];
    } else if (scope == -1 || scope == -9 || scope == -11 || scope > 100000) {
        if (slot < s_vars.instanceNames.used) {
            name = static_cast<const char*>(s_vars.instanceNames.GetAt(slot));
        } else {
            // A slot past the array may still be in the map, which SetSlot fills whatever the
            // capacity. The map is keyed by name, so the slot has to be sought by value.
            for (int32_t i = s_vars.instanceMap.count - 1; i >= 0; --i) {
                const char* key = nullptr;
                const NameMapEntry* e = NameMap_EntryAt(&s_vars.instanceMap, i, &key);
                if (e && e->value == slot) {
                    name = key;
                    break;
                }
            }
        }
    }
    // Unhandled scopes, unset slots and code without a list all end as the placeholder, so callers
    // never get null.
    return name ? name : UNKNOWN_VARIABLE;
}

int32_t Code_Variable_FindForDebugger(const char* name, int32_t selector)
{
    if (!name) return -1;
    int32_t row = Variable_FindBuiltin(name);
    if (row >= 0) return row;
    // Selector 3 tries instance, global, then local names, and the first match wins. The id does
    // not say which table matched: a global and a local in slot 2 both give 100002.
    if (selector == 1 || selector == 3) {
        int32_t index = Code_Variable_FindInstanceIndex(name);
        if (index >= 0) return VARIABLE_SLOT_BASE + index;
    }
    if (selector == 0 || selector == 3) {
        int32_t index = Code_Variable_FindGlobalIndex(name);
        if (index >= 0) return VARIABLE_SLOT_BASE + index;
    }
    if ((selector == 2 || selector == 3) && s_vars.debuggedCode) {
        const LocalNameList* list = FindLocalList(s_vars.debuggedCode);
        for (int32_t k = 0; list && k < list->count; ++k) {
            if (list->names[k] && std::strcmp(list->names[k], name) == 0) return VARIABLE_SLOT_BASE + k;
        }
    }
    return -1;
}

// Older games number every name once, in the flat table, and any of those
// ids may be used as a global or an instance variable: objects need a slot
// for each.
int32_t Code_Variable_GlobalCount()
{
    // With 4 globals and 10 flat names the older naming gives 10, the newer one 4.
    return s_vars.newStyleTables ? s_vars.globalNames.used : std::max(s_vars.globalNames.used, s_vars.flatCount);
}

int32_t Code_Variable_InstanceCount()
{
    return s_vars.newStyleTables ? s_vars.instanceNames.used : std::max(s_vars.instanceNames.used, s_vars.flatCount);
}

int32_t Code_Variable_FlatCount()
{
    return s_vars.flatCount;
}
