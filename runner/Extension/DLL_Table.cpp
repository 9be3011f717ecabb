#include "Extension/DLL_Table.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "Code/ArgReaders.h"
#include "Debug/Console.h"
#include "Extension/DLL_Call.h"
#include "Extension/DLL_Callbacks.h"
#include "Extension/DLL_Library.h"
#include "Host/Host_Library.h"
#include "Option/Switches.h"

namespace {

// The table's array grows by this many entries when full.
constexpr size_t kGrowBy = 5;

struct DllTable_State {
    std::vector<DllFunctionRecord*> records;
    // Every library loaded and not released: they stay loaded until the
    // process ends, also once the table is freed (a library's own threads
    // may still run).
    std::vector<HostLibrary*> openLibraries;
    // The handle of the last defined function of each library name (null
    // once released), so a definition finds its library without a walk of
    // the table.
    std::unordered_map<std::string, HostLibrary*> lastHandle;
};

DllTable_State s_dll;

void CloseLibrary(HostLibrary* library)
{
    std::erase(s_dll.openLibraries, library);
    Host_LibraryClose(library);
}

void FreeRecord(DllFunctionRecord* record)
{
    if (!record) return;
    DLL_FreeCall(record->callForm);
    delete record;
}

// The handle of the last defined function of that library, or null.
HostLibrary* LoadedLibrary(const std::string& resolved)
{
    const auto it = s_dll.lastHandle.find(resolved);
    return it == s_dll.lastHandle.end() ? nullptr : it->second;
}

// The entry under the plain name, else under the decorated name
// "_name@bytes" (8 bytes a real argument, 4 a string).
void* FindEntry(HostLibrary* library, const char* function, int32_t argumentCount, const int32_t* kinds,
                bool* decorated)
{
    *decorated = false;
    if (void* entry = Host_LibrarySymbol(library, function)) return entry;
    int32_t bytes = 0;
    for (int32_t i = 0; i < argumentCount; ++i) bytes += kinds[i] == 1 ? 4 : 8;
    std::string name(1, '_');
    name.append(function).append(1, '@').append(std::to_string(bytes));
    void* entry = Host_LibrarySymbol(library, name.c_str());
    *decorated = entry != nullptr;
    return entry;
}

// A real reading for the kinds that have one, else 0.
double RealOf(const RValue* value)
{
    switch (RValue_Kind(value)) {
    case VALUE_REAL: return std::isfinite(value->val) ? value->val : 0.0;
    case VALUE_BOOL:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_STRING:
    case VALUE_OBJECT: return Arg_GetReal(value, 0);
    default: return 0.0;
    }
}

const void* WordOf(const RValue* value)
{
    switch (RValue_Kind(value)) {
    case VALUE_PTR: return value->ptr;
    case VALUE_STRING: return RValue_GetText(value);
    default: return nullptr;
    }
}

} // namespace

int32_t DLL_Define(const char* library, const char* function, int32_t, int32_t argumentCount,
                   const int32_t* kinds, bool resultIsString)
{
    const char* name = function ? function : "";
    if (argumentCount > DLL_MaxArguments) {
        Console_Output()->Output("ERROR :: DLL_Define :: function %s has too many parameters (limit 16) - has %d\n",
                                name, argumentCount);
        return -1;
    }
    if (argumentCount > 4)
        for (int32_t i = 0; i < argumentCount; ++i)
            if (kinds[i] != 0) {
                Console_Output()->Output(
                    "ERROR :: DLL_Define :: function %s has more than 4 parameters and they are not all numbers\n",
                    name);
                return -1;
            }
    if (argumentCount < 0) return -1;

    const std::string resolved = DLL_ResolveLibraryName(library ? library : "");
    HostLibrary* handle = LoadedLibrary(resolved);
    const bool loadedNow = handle == nullptr;
    if (loadedNow) {
        handle = DLL_LoadLibrary(resolved);
        if (!handle) return -1;
        s_dll.openLibraries.push_back(handle);
    }

    bool decorated = false;
    void* entry = FindEntry(handle, name, argumentCount, kinds, &decorated);
    DllCallForm* form = entry ? DLL_PrepareCall(argumentCount, kinds, resultIsString) : nullptr;
    if (!form) {
        // No function holds a library loaded for this definition alone.
        if (loadedNow) CloseLibrary(handle);
        return -1;
    }

    auto* record = new DllFunctionRecord{};
    record->libraryName = resolved;
    record->library = handle;
    record->functionName = name;
    record->entry = entry;
    record->decorated = decorated ? 1 : 0;
    record->argumentCount = argumentCount;
    for (int32_t i = 0; i < argumentCount; ++i) record->argumentKinds[i] = kinds[i] == 1 ? 1 : 0;
    record->resultIsString = resultIsString ? 1 : 0;
    record->callForm = form;
    if (s_dll.records.size() == s_dll.records.capacity()) s_dll.records.reserve(s_dll.records.capacity() + kGrowBy);
    s_dll.records.push_back(record);
    s_dll.lastHandle[resolved] = handle;
    const int32_t id = int32_t(s_dll.records.size() - 1);

    if (std::strstr(name, "RegisterCallbacks")) DLL_HandOverEntryPoints(entry);
    return id;
}

void ExternalCall_Invoke(int32_t id, int32_t count, const RValue* values, RValue* result)
{
    RValue_Release(result);
    RValue_SetReal(result, 0.0);
    const DllFunctionRecord* record = DllFunctionTable_Get(id);
    if (!record || count != record->argumentCount || !record->library) return;
    // Only the first count entries are read: the arrays are left unset past
    // them (clearing them costs more than the call itself).
    double reals[DLL_KindSlots];
    const void* words[DLL_KindSlots];
    for (int32_t i = 0; i < count; ++i) {
        reals[i] = RealOf(&values[i]);
        words[i] = WordOf(&values[i]);
    }
    if (Switches_Get().extensionNoCall) return;
    DLL_Call(record->callForm, record->entry, reals, words, result);
}

void DLL_Free(const char* library)
{
    if (!library) return;
    HostLibrary* released = nullptr;
    for (DllFunctionRecord* r : s_dll.records) {
        if (!r->library || r->libraryName != library) continue;
        if (!released) {
            released = r->library;
            CloseLibrary(released);
        }
        r->library = nullptr;
    }
    if (released) s_dll.lastHandle[library] = nullptr;
}

int32_t DllFunctionTable_Count()
{
    return int32_t(s_dll.records.size());
}

const DllFunctionRecord* DllFunctionTable_Get(int32_t id)
{
    return id >= 0 && size_t(id) < s_dll.records.size() ? s_dll.records[size_t(id)] : nullptr;
}

void DllFunctionTable_SetLength(int32_t length)
{
    if (length != 0) return;
    for (DllFunctionRecord* r : s_dll.records) FreeRecord(r);
    s_dll.records.clear();
    s_dll.records.shrink_to_fit();
    s_dll.lastHandle.clear();
}
