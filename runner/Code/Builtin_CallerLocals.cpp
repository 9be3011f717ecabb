#include "Code/Builtin_CallerLocals.h"

#include "Code/Builtin_DirectForm.h"

namespace {

// A handful of builtins at most are declared.
constexpr int kMaxDeclared = 8;
BuiltinHandler s_declared[kMaxDeclared];
int s_declaredCount = 0;

} // namespace

void Builtin_SetReadsCallerLocals(BuiltinHandler handler, bool reads)
{
    if (!handler) return;
    ++g_Code.builtinTableVersion;
    for (int i = 0; i < s_declaredCount; ++i) {
        if (s_declared[i] != handler) continue;
        if (!reads) s_declared[i] = s_declared[--s_declaredCount];
        return;
    }
    if (reads && s_declaredCount < kMaxDeclared) s_declared[s_declaredCount++] = handler;
}

bool Builtin_ReadsCallerLocals(int32_t id)
{
    if (id == FUNCTION_ID_SCRIPT_EXECUTE) return true;
    if (id < 0 || id >= FUNCTION_ID_SCRIPT_BASE) return false;
    const BuiltinEntry* entry = Builtin_GetEntry(id);
    if (!entry || !entry->handler) return false;
    for (int i = 0; i < s_declaredCount; ++i)
        if (s_declared[i] == entry->handler) return true;
    return false;
}
