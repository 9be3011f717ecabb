/*
 * Turns a buffer of bytecode into a table of decoded instructions, each with its handler, operand
 * and following position, so that offsets need no decoding again. BuildIndex does this once: it
 * measures the code, picks a handler for each instruction, gives script calls their sites, then
 * lets a row of passes refine the table. Proofs about stack operands may arrive before or after
 * that; they swap checking handlers for ones that skip the check, and can be withdrawn. The
 * destructor frees the tables, and the code itself only when the buffer owns it.
 */
#include "Code/VMBuffer.h"

#include "Code/Builtin_Table.h"
#include "Code/VM_BuiltinSite.h"
#include "Code/VM_PushPairs.h"
#include "Code/VM_CallShapes.h"
#include "Code/VM_ConstantPush.h"
#include "Code/VM_ElementSteps.h"
#include "Code/VM_Format.h"
#include "Code/VM_Frame.h"
#include "Code/VM_Fused.h"
#include "Code/VM_Handlers.h"
#include "Code/VM_MethodCall.h"
#include "Code/VM_Properties.h"
#include "Code/VM_IdOfSelf.h"
#include "Code/VM_SelfUpdate.h"
#include "Platform/MemoryManager.h"

size_t VM_OperandSize(uint32_t typeCode)
{
    // Only the low four bits count, so 0x13 reads as type 3 and takes 8 bytes; codes 8 to 15 have
    // no operand.
    switch (typeCode & 0xF) {
    case 0:
    case 3: return 8;
    case 1:
    case 2:
    case 4:
    case 5:
    case 6:
    case 7: return 4;
    default: return 0;
    }
}

VMBuffer::~VMBuffer()
{
    // Views of scripts' code may hold this buffer.
    VM_CodeFreed();
    // The index and the proven steps come from MM_Alloc and go back to the memory manager; the
    // tables below are arrays released with delete[].
    if (index) MemoryManager_Free(index);
    if (provenSteps) MemoryManager_Free(provenSteps);
    delete[] decoded;
    delete[] fused;
    delete[] sites;
    delete[] builtinSites;
    delete[] builtinLocalsSites;
    delete[] callSites;
    delete[] methodSites;
    if (ownsCode && data) MemoryManager_Free(const_cast<uint8_t*>(data));
}

// The handler of one instruction: its opcode's, or a faster form.
VMHandler VM_PlainHandler(uint32_t word, const uint8_t* operand)
{
    const uint32_t op = VM_Opcode(word);
    const uint32_t t1 = VM_Type1(word), t2 = VM_Type2(word);
    // An element of a local's, a global's or self's array, the index on the
    // stack and the scope in the word.
    const int32_t scope = VM_Immediate(word);
    // The operand's top three bits tell the forms of access apart: 0xA0000005 & 0xE0000000 gives
    // 0xA0000000, which is not an element access. This test must stay ahead of the local store
    // below, which does not look at those bits and would take element stores as well.
    if (t1 == VMT_VAR && operand && (VM_Load<uint32_t>(operand) & 0xE0000000u) == 0x20000000u &&
        (scope == -7 || scope == -5 || scope == -1)) {
        if (op == OP_PUSH) return &VM_IndexedPushFast;
        if (op == OP_POP && t2 == VMT_VAR) return &VM_IndexedStoreFast;
    }
    if (op == OP_POP && t1 == VMT_VAR && t2 == VMT_VAR && VM_Immediate(word) == -7 && operand)
        return &VM_LocalStoreFast;
    if (op == OP_POP && t1 == VMT_VAR && t2 == VMT_VAR && VM_Immediate(word) == -5 && operand &&
        (VM_Load<uint32_t>(operand) & 0xE0000000u) == 0xA0000000u)
        return &VM_GlobalStoreFast;
    // Scope -7 in the word, no array index, no instance base.
    if (op == OP_PUSH && t1 == VMT_VAR && VM_Immediate(word) == -7 && operand &&
        (VM_Load<uint32_t>(operand) & 0xE0000000u) == 0xA0000000u)
        return &VM_LocalPushFast;
    if (op == OP_PUSH && t1 == VMT_VAR && VM_Immediate(word) == -1 && operand &&
        (VM_Load<uint32_t>(operand) & 0xE0000000u) == 0xA0000000u)
        return &VM_SelfPushFast;
    if (op == OP_POP && t1 == VMT_VAR && t2 == VMT_VAR && VM_Immediate(word) == -1 && operand &&
        (VM_Load<uint32_t>(operand) & 0xE0000000u) == 0xA0000000u)
        return &VM_SelfStoreFast;
    // The scope an integer on the stack: no index, no scope in the word.
    if (op == OP_PUSH && t1 == VMT_VAR && operand && (VM_Load<uint32_t>(operand) & 0xE0000000u) == 0x80000000u)
        return &VM_IdPushFast;
    if (op == OP_PUSH && t1 == VMT_VAR && VM_Immediate(word) == -13 && operand &&
        (VM_Load<uint32_t>(operand) & 0xE0000000u) == 0xA0000000u)
        return &VM_ArgumentPushFast;
    if (op == OP_PUSH && t1 == VMT_VAR && VM_Immediate(word) == -5 && operand &&
        (VM_Load<uint32_t>(operand) & 0xE0000000u) == 0xA0000000u)
        return &VM_GlobalPushFast;
    // Modes outside 1 to 6, and first types other than these two, fall through to the opcode's
    // general handler.
    if (op == OP_SET && t2 == VMT_VAR && VM_Mode(word) >= 1 && VM_Mode(word) <= 6) {
        if (t1 == VMT_INT) return &VM_CompareRealWithInt;
        if (t1 == VMT_VAR) return &VM_CompareRealValues;
    }
    if ((op == OP_ADD || op == OP_SUB) && t1 == VMT_VAR && t2 == VMT_VAR && VM_Mode(word) == 0)
        return op == OP_ADD ? &VM_AddRealValues : &VM_SubRealValues;
    if ((op == OP_ADD || op == OP_SUB) && t1 == VMT_INT && t2 == VMT_VAR && VM_Mode(word) == 0)
        return op == OP_ADD ? &VM_AddIntToReal : &VM_SubIntFromReal;
    if (op == OP_MUL && t1 == VMT_INT && t2 == VMT_VAR && VM_Mode(word) == 0) return &VM_MulRealByInt;
    if (op == OP_MOD && t1 == VMT_INT && t2 == VMT_VAR && VM_Mode(word) == 0) return &VM_ModRealByInt;
    if (op == OP_MOD && t1 == VMT_VAR && t2 == VMT_VAR && VM_Mode(word) == 0) return &VM_ModRealValues;
    if (op == OP_MUL && t1 == VMT_VAR && t2 == VMT_VAR && VM_Mode(word) == 0) return &VM_MulRealValues;
    // The fast conversions apply only when bits 8 to 11 of the word are all zero; any other word
    // keeps the general handler.
    if (op == OP_CONV && t1 == VMT_INT && t2 == VMT_VAR && (word & 0xF00u) == 0) return &VM_ConvIntToValue;
    if (op == OP_CONV && t1 == VMT_DOUBLE && t2 == VMT_VAR && (word & 0xF00u) == 0) return &VM_ConvRealToValue;
    if (op == OP_CONV && t1 == VMT_VAR && t2 == VMT_INT && (word & 0xF00u) == 0) return &VM_ConvRealValueToInt;
    if (op == OP_CONV && t1 == VMT_VAR && t2 == VMT_BOOL && (word & 0xF00u) == 0) return &VM_ConvRealValueToBool;
    if (op == OP_CALL && t1 == VMT_INT && operand) {
        const int32_t id = VM_Load<int32_t>(operand);
        // The execute id is tested by itself, so it goes to the builtin handler wherever it lies.
        // Ids in the script range get the handler that GiveCallSites later looks for, and the
        // remaining ones, negative ids included, go to DoCall.
        if ((id >= 0 && id < FUNCTION_ID_SCRIPT_BASE) || id == FUNCTION_ID_SCRIPT_EXECUTE) return &VM_CallBuiltin;
        if (id >= FUNCTION_ID_SCRIPT_BASE && id < FUNCTION_ID_EXTENSION_BASE) return &VM_CallScriptInCode;
        return &DoCall;
    }
    return g_VMOpcodeTable[op];
}

void VMBuffer::BuildIndex()
{
    // The decoded table doubles as the mark that the work is done, so a second call changes
    // nothing.
    if (decoded) return;
    const int32_t bytes = length > 0 && data ? length : 0;
    // Count the instructions; a word or operand that runs past the end is
    // one more (malformed) instruction, and the walk stops there.
    int32_t count = 0;
    int32_t at = 0;
    // Stays at the full length unless the walk meets a cut-off instruction. In 12 bytes holding a
    // 4-byte instruction and then one that needs 12, the second would end at 16, so validLength
    // becomes 4 and count 2.
    validLength = bytes;
    while (at < bytes) {
        ++count;
        if (at + 4 > bytes) {
            validLength = at;
            break;
        }
        const int32_t size = VM_InstructionLength(VM_Load<uint32_t>(data + at));
        if (at + size > bytes) {
            validLength = at;
            break;
        }
        at += size;
    }
    // Every entry starts as a stop (a malformed instruction at its offset).
    decoded = new VMDecoded[size_t(count + 1)];
    // One slot for each 4-byte word, plus one for a partial word at the end: 10 bytes give 3
    // slots, and offset 8 uses slot 2. Slots of words inside an instruction stay 0, which
    // DecodedAt has to tell from a real entry.
    index = static_cast<int32_t*>(MM_Alloc(sizeof(int32_t) * size_t(bytes / 4 + 1), true));
    instructionCount = count;
    int32_t* starts = static_cast<int32_t*>(MM_Alloc(sizeof(int32_t) * size_t(count + 1), true));
    at = 0;
    for (int32_t n = 0; n < count; ++n) {
        index[at / 4] = n;
        starts[n] = at;
        VMDecoded& d = decoded[n];
        d.handler = &VM_Malformed;
        d.pc = d.nextPc = at;
        d.nextCursor = n + 1;
        // The cut-off instruction keeps the stop handler set above, and its bytes are not read.
        if (at >= validLength) break;
        const uint32_t word = VM_Load<uint32_t>(data + at);
        d.word = word;
        d.operand = VM_HasOperandBytes(word) ? data + at + 4 : nullptr;
        d.handler = VM_PlainHandler(word, d.operand);
        at += VM_InstructionLength(word);
        d.nextPc = at;
    }
    // Must come before InstallProofs, whose table knows script calls only by the handler set here.
    GiveCallSites();
    starts[count] = at < validLength ? validLength : at;
    decoded[count].handler = &VM_Malformed;
    decoded[count].pc = decoded[count].nextPc = starts[count];
    // The end entry follows itself, so the cursor cannot move past the table.
    decoded[count].nextCursor = count;
    // From here on the passes work on a complete table, end entry included. The start offsets
    // serve the fusing pass alone and are freed once the passes are through.
    VM_FuseInstructions(this, starts);
    VM_ChooseReturnShapes(this);
    VM_ChooseCallShapes(this);
    VM_ChoosePropertySites(this);
    VM_ChooseMethodCalls(this);
    VM_ChooseElementSteps(this);
    VM_ChooseBuiltinSites(this);
    VM_ChooseBuiltinLocalsCalls(this);
    VM_ChoosePushPairs(this);
    VM_ChooseConstantPushes(this);
    VM_ChooseSelfUpdates(this);
    VM_ChooseIdOfSelfPushes(this);
    VM_ChoosePushesIntoReturns(this);
    VM_ChoosePushesIntoCalls(this);
    MemoryManager_Free(starts);
    // Comes last because it matches exact handlers, which the passes before it may have changed.
    // It also applies proofs that SetProofs stored before the table existed.
    InstallProofs();
}

// Calls of a script by id take a site of their own, which their decoded
// operand points to (the plain handler, as a debugger's loop runs it, reads
// the operand in the code).
void VMBuffer::GiveCallSites()
{
    int32_t calls = 0;
    for (int32_t n = 0; n < instructionCount; ++n) calls += decoded[n].handler == &VM_CallScriptInCode;
    if (calls == 0) return;
    // Counted first and allocated once, since the decoded operands point into this array and it
    // must not move.
    callSites = new VMCallSite[size_t(calls)];
    VMCallSite* next = callSites;
    for (int32_t n = 0; n < instructionCount; ++n) {
        VMDecoded& d = decoded[n];
        if (d.handler != &VM_CallScriptInCode) continue;
        // The id is copied from the code before the operand is redirected to the site; afterwards
        // this entry no longer leads to the code bytes.
        next->operand = VM_Load<uint32_t>(d.operand);
        d.operand = reinterpret_cast<const uint8_t*>(next++);
        d.handler = &VM_CallScriptById;
    }
}

// The decoded instruction at a proven offset, or null.
VMDecoded* VMBuffer::DecodedAt(int32_t offset)
{
    if (!decoded || offset < 0 || offset >= validLength || (offset & 3)) return nullptr;
    const int32_t n = index[offset / 4];
    // A slot of 0 may mean the first instruction or a word that starts none, and comparing the
    // offset settles it. If the first instruction is 8 bytes long, offset 4 finds slot value 0,
    // but that entry's offset is 0, so the answer is null.
    if (n < 0 || n >= instructionCount || decoded[n].pc != offset) return nullptr;
    return &decoded[n];
}

namespace {

// Each handler that checks its stack operands beside the one that takes
// them as proved.
struct ProvenForm {
    VMHandler checked;
    VMHandler proven;
};
// InstallProofs reads the rows from checked to proven and DropProofs the other way, so a handler
// may stand in one row only, or the swap could not be undone.
constexpr ProvenForm kProvenForms[] = {
    {&VM_CallScriptById, &VM_CallScriptByIdProven},
    {&VM_AddRealValues, &VM_AddProvenValues},
    {&VM_SubRealValues, &VM_SubProvenValues},
    {&VM_ReturnSum, &VM_ReturnProvenSum},
    {&VM_ReturnDifference, &VM_ReturnProvenDifference},
    {&VM_Return, &VM_ReturnProven},
};

} // namespace

void VMBuffer::InstallProofs()
{
    for (int32_t i = 0; i < provenCount; ++i) {
        VMDecoded* d = DecodedAt(provenSteps[i]);
        // Without a decoded table every lookup gives null and nothing is swapped; the steps stay
        // stored for BuildIndex.
        if (!d) continue;
        for (const ProvenForm& f : kProvenForms) {
            if (d->handler != f.checked) continue;
            d->handler = f.proven;
            break;
        }
    }
}

void VMBuffer::SetProofs(int32_t start, const VMVerifyProofs& proofs)
{
    // Proofs hold for one start offset. With steps stored for start 0, a call with start 24 drops
    // them all, and since the dropped mark is not cleared here, later calls are turned away too.
    // An empty result stores no steps, so another start may still follow it.
    if (proofsDropped || (provenCount > 0 && start != provenFrom)) {
        DropProofs();
        return;
    }
    if (provenSteps) MemoryManager_Free(provenSteps);
    provenSteps = nullptr;
    provenCount = 0;
    provenFrom = start;
    const size_t count = proofs.valueArgumentCalls.size() + proofs.valueOperandSteps.size();
    if (count == 0) return;
    provenSteps = static_cast<int32_t*>(MM_Alloc(sizeof(int32_t) * count, false));
    for (const int32_t o : proofs.valueArgumentCalls) provenSteps[provenCount++] = o;
    for (const int32_t o : proofs.valueOperandSteps) provenSteps[provenCount++] = o;
    // Takes effect at once when the table is already built.
    InstallProofs();
}

void VMBuffer::DropProofs()
{
    proofsDropped = true;
    // The stored steps are the only record of where proven handlers went, so the handlers are put
    // back before the list is freed.
    for (int32_t i = 0; i < provenCount; ++i) {
        VMDecoded* d = DecodedAt(provenSteps[i]);
        if (!d) continue;
        for (const ProvenForm& f : kProvenForms) {
            if (d->handler != f.proven) continue;
            d->handler = f.checked;
            break;
        }
    }
    if (provenSteps) MemoryManager_Free(provenSteps);
    provenSteps = nullptr;
    provenCount = 0;
    provenFrom = -1;
}
