#include "Code/VM_StringAppend.h"

#include "Code/GlobalScriptObject.h"
#include "Code/VMBuffer.h"
#include "Code/VM_Debug.h"
#include "Code/VM_Format.h"
#include "Code/VM_Frame.h"
#include "Code/ZuObjectBase.h"
#include "Platform/SharedString.h"

namespace {

// The slot a pop.v.v at `at` stores into, when it is a plain store (no
// array index, no instance on the stack) of a local or a global held in a
// slot array; null for any other instruction.
const RValue* PlainStoreTarget(const VMFrame* frame, int32_t at)
{
    if (at < 0 || int64_t(at) + 8 > int64_t(frame->validLength)) return nullptr;
    const uint32_t word = VM_Load<uint32_t>(frame->code + at);
    if (VM_Opcode(word) != OP_POP || VM_Type1(word) != VMT_VAR || VM_Type2(word) != VMT_VAR ||
        !VM_HasOperand(word))
        return nullptr;
    const uint32_t w = VM_Load<uint32_t>(frame->code + at + 4);
    if ((w & 0xE0000000u) != 0xA0000000u) return nullptr;
    const int32_t scope = VM_Immediate(word);
    const ZuObjectBase* holder = scope == -7 ? frame->locals : scope == -5 ? GlobalScriptObject() : nullptr;
    const int32_t slot = int32_t(w & 0x0FFFFFFFu) - 100000;
    if (!holder || !holder->m_slots || slot < 0 || slot >= holder->m_slotCount) return nullptr;
    return &holder->m_slots[slot];
}

} // namespace

bool VM_AppendToStoredString(VMFrame* frame, uint32_t word, SharedString* left, const SharedString* right)
{
    // Two holders: the variable and the add's left entry (a right entry of
    // the same record would make three).
    if (!left || left->RefCount() != 2 || left == right || g_VMDebug.debugging || !left->Text()) return false;
    // The add is the instruction the frame runs, and the store comes next.
    const int32_t at = frame->instructionOffset;
    if (!frame->code || at < 0 || int64_t(at) + 4 > int64_t(frame->validLength) || frame->pc != at + 4 ||
        VM_Load<uint32_t>(frame->code + at) != word)
        return false;
    const RValue* target = PlainStoreTarget(frame, frame->pc);
    if (!target || RValue_Kind(target) != VALUE_STRING || target->pStr != left) return false;
    const char* text = right && right->Text() ? right->Text() : "";
    return left->Append(text, size_t(right ? right->Length() : 0));
}
