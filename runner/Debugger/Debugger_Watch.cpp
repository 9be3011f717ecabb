#include "Debugger/Debugger_Watch.h"

#include <cstring>
#include <unordered_set>

#include "Archive/GameHeader.h"
#include "Code/Builtin_Table.h"
#include "Code/CCode.h"
#include "Code/Code_Variable.h"
#include "Code/RValue.h"
#include "Code/VM.h"
#include "Code/VMBuffer.h"
#include "Code/VM_Debug.h"
#include "Code/VM_Format.h"
#include "Code/VM_Frame.h"
#include "Code/VM_Stack.h"
#include "Code/VM_Strings.h"
#include "Code/VM_Verify.h"
#include "Code/VariableCounts.h"
#include "Code/ZuObjectBase.h"
#include "Debug/ErrorState.h"
#include "Object/Instance.h"

namespace {

// Link writes this word just before each string operand, turning the instruction into a push from
// the blob's own strings; the operand is left as sent.
constexpr uint32_t kPushDebugString = 0xC0070000u;

// Watch and condition evaluation: the instance that stands for self when
// no instance is running (made on first need), the evaluations under way
// and the instructions the innermost one may still run.
struct DebugWatch_State {
    CInstance* watchInstance = nullptr;
    int32_t evaluating = 0;
    int64_t budget = 0;
};
DebugWatch_State s_watch;

// Copies the bytes because a byte vector promises no alignment for a word. Neither this nor
// StoreWord checks bounds, so callers test the offset first.
uint32_t LoadWord(const std::vector<uint8_t>& code, uint32_t at)
{
    uint32_t v;
    std::memcpy(&v, code.data() + at, 4);
    return v;
}

void StoreWord(std::vector<uint8_t>& code, uint32_t at, uint32_t v)
{
    std::memcpy(code.data() + at, &v, 4);
}

// The word at an offset, when the whole word lies inside the code and is
// aligned as instructions are.
bool WordInside(const std::vector<uint8_t>& code, uint64_t at)
{
    // The offset is 64 bits wide so that adding 4 cannot wrap: 0xFFFFFFFC plus 4 would be 0 in 32
    // bits and pass as inside.
    return at % 4 == 0 && at + 4 <= code.size();
}

// Every call the code makes is one the blob named: a call whose id came
// with the bytes would reach whatever builtin that number is.
bool CallsAreNamed(const DebugCodeBlob& blob, const std::vector<uint8_t>& code)
{
    std::unordered_set<uint32_t> named;
    for (const auto& [name, offsets] : blob.functions) named.insert(offsets.begin(), offsets.end());
    for (uint32_t at = 0; at + 4 <= code.size();) {
        const uint32_t word = LoadWord(code, at);
        if (VM_Opcode(word) == OP_CALL && !named.count(at)) return false;
        // Steps by whole instructions, so an operand that happens to look like a call is not taken
        // for one.
        at += uint32_t(VM_InstructionLength(word));
    }
    return true;
}

// The blob's bytecode with its references resolved; false when a name is
// unknown or a reference lies outside the code.
bool Link(const DebugCodeBlob& blob, const char* codeName, std::vector<uint8_t>* out)
{
    std::vector<uint8_t>& code = *out;
    code = blob.code;
    // Variable lookup depends on this global name, so it is set for the loop only. A failure
    // breaks out instead of returning, which lets the old name be restored below.
    const char* savedCode = Code_Variable_DebuggedCode();
    Code_Variable_SetDebuggedCode(codeName);
    bool ok = true;
    for (const auto& [name, refs] : blob.variables) {
        for (const auto& [scope, offset] : refs) {
            // Scopes 0 to 3 pass through and anything higher becomes 3, so 7 is looked up as 3.
            const int32_t selector = scope <= 3 ? int32_t(scope) : 3;
            const int32_t id = Code_Variable_FindForDebugger(name.c_str(), selector);
            if (id < 0 || !WordInside(code, uint64_t(offset) + 4)) {
                ok = false;
                break;
            }
            const uint32_t word = LoadWord(code, offset + 4);
            // The top four bits of the operand are kept and the low 28 take the id: 0xA0000005
            // with id 0x12 becomes 0xA0000012.
            StoreWord(code, offset + 4, (word & 0xF0000000u) | (uint32_t(id) & 0x0FFFFFFFu));
        }
    }
    Code_Variable_SetDebuggedCode(savedCode);
    for (const auto& [name, offsets] : blob.functions) {
        int32_t id = -1;
        if (!ok || !Builtin_FindByName(name.c_str(), &id)) return false;
        for (uint32_t offset : offsets) {
            if (!WordInside(code, uint64_t(offset) + 4)) return false;
            StoreWord(code, offset + 4, uint32_t(id));
        }
    }
    for (uint32_t offset : blob.stringPushes) {
        // The offset is that of the operand, so the instruction lies 4 bytes earlier. Both words
        // must be inside, and an offset below 4 would wrap in the subtraction.
        if (offset < 4 || !WordInside(code, uint64_t(offset) - 4) || !WordInside(code, offset)) return false;
        StoreWord(code, offset - 4, kPushDebugString);
    }
    // The calls are checked after all patches, on the words that will really run.
    return ok && !code.empty() && CallsAreNamed(blob, code);
}

// Kinds without a number read as 0, so a condition that yields a string, even "1", does not stop
// the game.
double NumberOf(const RValue* v)
{
    switch (RValue_Kind(v)) {
    case VALUE_REAL:
    case VALUE_BOOL: return v->val;
    case VALUE_INT32: return double(v->v32);
    case VALUE_INT64: return double(v->v64);
    default: return 0.0;
    }
}

} // namespace

// Reads in the order the request is laid out: name, code, variable groups, function groups,
// strings, string operands. The lists are appended to, so pass a fresh blob, and drop it on false,
// as it may be half filled.
bool Debug_ReadCodeBlob(CDebugReader& r, DebugCodeBlob* blob)
{
    blob->name = r.String();
    const uint32_t bytes = r.U32();
    if (const uint8_t* p = r.Bytes(bytes)) blob->code.assign(p, p + bytes);
    // Each group is at least its name's length word and its count.
    const uint32_t groups = r.Count(8);
    for (uint32_t g = 0; g < groups && r.Ok(); ++g) {
        std::string name = r.String();
        // A variable reference takes two words, hence 8 bytes each; a function reference below is
        // one word, hence 4.
        const uint32_t refs = r.Count(8);
        std::vector<std::pair<uint32_t, uint32_t>> list;
        for (uint32_t k = 0; k < refs && r.Ok(); ++k) {
            const uint32_t scope = r.U32();
            const uint32_t offset = r.U32();
            list.emplace_back(scope, offset);
        }
        blob->variables.emplace_back(std::move(name), std::move(list));
    }
    const uint32_t functions = r.Count(8);
    for (uint32_t f = 0; f < functions && r.Ok(); ++f) {
        std::string name = r.String();
        const uint32_t refs = r.Count(4);
        std::vector<uint32_t> list;
        for (uint32_t k = 0; k < refs && r.Ok(); ++k) list.push_back(r.U32());
        blob->functions.emplace_back(std::move(name), std::move(list));
    }
    const uint32_t strings = r.Count(4);
    for (uint32_t s = 0; s < strings && r.Ok(); ++s) blob->strings.push_back(r.String());
    const uint32_t patches = r.Count(4);
    for (uint32_t p = 0; p < patches && r.Ok(); ++p) blob->stringPushes.push_back(r.U32());
    return r.Ok();
}

bool Debug_EvaluateBlob(const DebugCodeBlob& blob, VMFrame* frame, RValue* result)
{
    // Set first so that each early return leaves the result undefined.
    RValue_SetUndefined(result);
    // Evaluations do not nest: code a watch runs is not stopped by another.
    if (s_watch.evaluating > 0) return false;
    std::vector<uint8_t> bytes;
    if (!Link(blob, frame ? VM_FrameCodeName(frame) : nullptr, &bytes)) return false;

    ZuObjectBase* locals = frame ? frame->locals : nullptr;
    const VariableCounts counts = VARI_Counts();
    // The verifier's limit on local slots is the stopped frame's real slot count when it has
    // locals, else the game's declared count.
    const int32_t localSlots = locals ? locals->m_slotCount : counts.locals;
    const VMVerifyTables tables{localSlots > 0 ? localSlots : 0, counts.globals, 0};
    VMVerifyFault fault;
    if (!VM_Verify(bytes.data(), int32_t(bytes.size()), 0, tables, &fault)) return false;

    CInstance* self = frame ? frame->self : nullptr;
    CInstance* other = frame ? frame->other : nullptr;
    if (!frame) {
        // Kept for later evaluations without a frame, so variables one watch sets on it are still
        // there for the next.
        if (!s_watch.watchInstance) s_watch.watchInstance = new CInstance(0, 0, 0, -1, false);
        self = other = s_watch.watchInstance;
    }

    CCode code(-1, false);
    code.m_unlisted = 1;
    code.m_name = "watch";
    code.m_bytecode = new VMBuffer{bytes.data(), int32_t(bytes.size())};

    VM_SetDebugStrings(blob.strings);
    // The game is halted in the middle of its own run, so these four are restored afterwards;
    // otherwise a failing watch would leave its error flag or spent budget to the game.
    const bool wasSuppressed = Error_GetState().suppressed;
    const bool hadError = Error_GetState().runError;
    const bool wasDebugging = VM_Debugging();
    const int64_t savedBranches = VM_BranchBudget();
    Error_GetState().suppressed = true;
    // Bounded twice over: loops by the branches they take, and, under the
    // checking loop, every instruction.
    VM_SetDebugging(VM_DebugHook() != nullptr);
    VM_SetBranchBudget(kDebugEvaluationBudget);
    ++s_watch.evaluating;
    s_watch.budget = kDebugEvaluationBudget;
    bool ok = VM_RunCode(&code, self, other, result, locals, 0, nullptr, nullptr);
    // A spent budget counts as failure even when the run reports success. The 2000000th counted
    // instruction brings the budget to 0, so a run of exactly that length fails too.
    if (s_watch.budget <= 0 || VM_BranchBudget() == 0) ok = false;
    --s_watch.evaluating;
    VM_SetBranchBudget(savedBranches);
    VM_SetDebugging(wasDebugging);
    Error_GetState().suppressed = wasSuppressed;
    Error_GetState().runError = hadError;
    VM_SetDebugStrings({});
    if (!ok) {
        RValue_Release(result);
        RValue_SetUndefined(result);
    }
    return ok;
}

// In doubt the breakpoint stops: an empty or unreadable condition, the older format and a failed
// evaluation all give true. A result of 1 stops, 0.5 does not.
bool Debug_ConditionHolds(const std::vector<uint8_t>& condition, VMFrame* frame)
{
    if (condition.empty() || !Archive_NewerFormat()) return true;
    CDebugReader r(condition.data(), int(condition.size()));
    DebugCodeBlob blob;
    if (!Debug_ReadCodeBlob(r, &blob)) return true;
    RValue value;
    const bool ok = Debug_EvaluateBlob(blob, frame, &value);
    const double v = NumberOf(&value);
    RValue_Release(&value);
    return !ok || v > 0.5;
}

void Debug_CountEvaluationInstruction(VMFrame* frame)
{
    // The fault is raised once, at exactly 0. Instructions counted after that, such as those of a
    // calling frame, only have their frame stopped.
    if (--s_watch.budget == 0) VM_Fault(frame, "Debugger evaluation ran too long");
    else if (s_watch.budget < 0) VM_StopFrame(frame);
}

bool Debug_Evaluating()
{
    return s_watch.evaluating > 0;
}

void Debug_FreeWatchInstance()
{
    delete s_watch.watchInstance;
    // Cleared so that the next evaluation without a frame makes a new instance.
    s_watch.watchInstance = nullptr;
}
