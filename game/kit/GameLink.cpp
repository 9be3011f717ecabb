/*
 * Holds the tables through which the runner and the game's native code find each other: entry
 * functions by code id, the variable and builtin names, and the ids found for them. Entries fill
 * their rows before main. Link_Record then gives the runner a record pointing at the tables, and
 * the runner writes the builtin ids back into them, so Link_BuiltinId has real answers only after
 * a load.
 */
#include "kit/GameLink.h"

#include <vector>

#include "Code/Variable_BuiltIn.h"
#include "Debug/Console.h"
#include "generated/VarnholtIds.h"

namespace kit {

namespace {

using namespace varnholt;

constexpr int kVariableCount = kVariableSlots + bvar::kCount;
// Differs from -1, the answer for a missing variable, so that a failed lookup is remembered too
// and not repeated on each use.
constexpr int32_t kUnlooked = -2;

CodeTableRow* Rows()
{
    // Made on first use, so a registration from another file's static initialiser finds the table
    // whatever order those run in.
    static CodeTableRow rows[kCodeEntries] = {};
    return rows;
}

struct Tables {
    LinkNameEntry variables[kVariableCount];
    LinkNameEntry* variablePtrs[kVariableCount + 1];
    LinkNameEntry builtins[fn::kCount + 1];
    LinkNameEntry* builtinPtrs[fn::kCount + 1];
    bool reported[fn::kCount + 1];
    int32_t builtinRows[bvar::kCount];
    CompiledGameLink record;
};

Tables& TheTables()
{
    static Tables t = [] {
        Tables s{};
        for (int i = 0; i < kVariableCount; ++i) {
            // Game variables carry their position as id; the built-in ones that follow get -1.
            // With 500 slots, entry 499 gets 499 and entry 500 gets -1.
            s.variables[i] = {kVariableNames[i], i < kVariableSlots ? i : -1};
            s.variablePtrs[i] = &s.variables[i];
        }
        s.variablePtrs[kVariableCount] = nullptr;
        for (int i = 0; i < fn::kCount; ++i) {
            s.builtins[i] = {kBuiltinNames[i], -1};
            s.builtinPtrs[i] = &s.builtins[i];
        }
        s.builtinPtrs[fn::kCount] = nullptr;
        for (int i = 0; i < bvar::kCount; ++i) s.builtinRows[i] = kUnlooked;
        return s;
    }();
    return t;
}

} // namespace

void Link_RegisterEvent(int codeId, CodeEntryFunction function)
{
    if (codeId < 0 || codeId >= kCodeEntries) return;
    Rows()[codeId].function = function;
}

void Link_RegisterScript(int codeId, ScriptEntryFunction function)
{
    if (codeId < 0 || codeId >= kCodeEntries) return;
    Rows()[codeId].script = function;
}

const CompiledGameLink& Link_Record(uint8_t* archive, size_t length)
{
    Tables& t = TheTables();
    // Only the trace names are rewritten in the rows; the functions registered before main stay,
    // since nothing would register them again for a second load.
    CodeTableRow* rows = Rows();
    // Unwritten ids keep an empty row: the runner runs nothing for them.
    for (int i = 0; i < kCodeEntries; ++i) rows[i].traceName = kTraceNames[i] ? kTraceNames[i] : "";
    // A new load resolves the builtins afresh and reports them afresh.
    for (int i = 0; i < fn::kCount; ++i) {
        t.builtins[i].id = -1;
        t.reported[i] = false;
    }
    for (int i = 0; i < bvar::kCount; ++i) t.builtinRows[i] = kUnlooked;
    t.record = CompiledGameLink{};
    t.record.archive = archive;
    t.record.archiveLength = length;
    t.record.globalSlotCount = kVariableSlots;
    t.record.instanceSlotCount = kVariableSlots;
    t.record.codeEntryCount = kCodeEntries;
    t.record.variableTable = t.variablePtrs;
    t.record.builtinTable = t.builtinPtrs;
    t.record.codeTable = rows;
    t.record.traceHead = nullptr;
    return t.record;
}

const CodeTableRow* Link_CodeRow(int codeId)
{
    if (codeId < 0 || codeId >= kCodeEntries) return nullptr;
    return &Rows()[codeId];
}

int32_t Link_BuiltinId(int f)
{
    if (f < 0 || f >= fn::kCount) return -1;
    Tables& t = TheTables();
    const int32_t id = t.builtins[f].id;
    if (id < 0 && !t.reported[f]) {
        t.reported[f] = true;
        Console_Output()->Output("Varnholt: the runner has no function %s; its calls give undefined\n",
                                kBuiltinNames[f]);
    }
    return id;
}

int32_t Link_BuiltinVariableId(int b)
{
    if (b < 0 || b >= bvar::kCount) return -1;
    // The row of the built-in table by name, looked up once per load.
    Tables& t = TheTables();
    // Built-in names sit after the game's own, so position b is name kVariableSlots + b.
    if (t.builtinRows[b] == kUnlooked) t.builtinRows[b] = Variable_FindBuiltin(kVariableNames[kVariableSlots + b]);
    return t.builtinRows[b];
}

const char* Link_BuiltinName(int f)
{
    return f >= 0 && f < fn::kCount ? kBuiltinNames[f] : "";
}

} // namespace kit
