/*
 * Keeps an unordered list of handlers that read their caller's locals, and looks up an id's
 * present handler at each query, so a replaced handler changes the answer.
 */
#include "Code/Builtin_CallerLocals.h"

#include "Code/Builtin_DirectForm.h"

namespace {

// A handful of builtins at most are declared.
constexpr int kMaxDeclared = 8;
// The handlers declared to read their caller's locals.
struct CallerLocals_Declared {
    BuiltinHandler handlers[kMaxDeclared] = {};
    int count = 0;
};
CallerLocals_Declared s_callerLocals;

} // namespace

void Builtin_SetReadsCallerLocals(BuiltinHandler handler, bool reads)
{
    if (!handler) return;
    ++g_Code.builtinTableVersion;
    for (int i = 0; i < s_callerLocals.count; ++i) {
        if (s_callerLocals.handlers[i] != handler) continue;
        // The last entry fills the gap: removing A from A, B, C leaves C, B.
        if (!reads) s_callerLocals.handlers[i] = s_callerLocals.handlers[--s_callerLocals.count];
        return;
    }
    if (reads && s_callerLocals.count < kMaxDeclared) s_callerLocals.handlers[s_callerLocals.count++] = handler;
}

bool Builtin_ReadsCallerLocals(int32_t id)
{
    // Must come first: this id lies above FUNCTION_ID_SCRIPT_BASE, so the range test below would
    // turn it away.
    if (id == FUNCTION_ID_SCRIPT_EXECUTE) return true;
    if (id < 0 || id >= FUNCTION_ID_SCRIPT_BASE) return false;
    const BuiltinEntry* entry = Builtin_GetEntry(id);
    if (!entry || !entry->handler) return false;
    for (int i = 0; i < s_callerLocals.count; ++i)
        if (s_callerLocals.handlers[i] == entry->handler) return true;
    return false;
}
