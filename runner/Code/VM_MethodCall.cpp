#include "Code/VM_MethodCall.h"

#include "Code/VM_CallShapes.h"
#include "Code/VM_Format.h"
#include "Code/VM_Handlers.h"
#include "Code/VM_Properties.h"

namespace {

// Whether the instructions from d on are such a run: a local's push, the
// same local's push with a property read (a pair: the push and the read's
// site), and call.v, each running into the next.
bool IsMethodCallAt(const VMDecoded* d)
{
    for (int k = 0; k < 2; ++k)
        if (d[k].nextCursor != d[k + 1].nextCursor - 1 || d[k].nextPc != d[k + 1].pc) return false;
    if (d[0].handler != &VM_LocalPushFast || d[1].handler != &VM_LocalPropertyPush) return false;
    if (VM_Load<uint32_t>(d[0].operand) != VM_Load<uint32_t>(d[1].operand)) return false;
    if (d[2].handler != &VM_PropertyPush) return false;
    const VMDecoded& call = d[3];
    return d[2].nextCursor == d[3].nextCursor - 1 && d[2].nextPc == call.pc && call.handler == &VM_CallValue;
}

} // namespace

void VM_ChooseMethodCalls(VMBuffer* buffer)
{
    int32_t calls = 0;
    for (int32_t n = 0; n + 3 < buffer->instructionCount; ++n) {
        const VMDecoded* d = &buffer->decoded[n];
        calls += d[0].nextCursor == n + 1 && IsMethodCallAt(d);
    }
    if (calls == 0) return;
    buffer->methodSites = new VMMethodSite[size_t(calls)];
    VMMethodSite* next = buffer->methodSites;
    for (int32_t n = 0; n + 3 < buffer->instructionCount; ++n) {
        VMDecoded* d = &buffer->decoded[n];
        if (d[0].nextCursor != n + 1 || !IsMethodCallAt(d)) continue;
        d[0].handler = &VM_CallMethodOfLocal;
        // call.v has no operand bytes, and its handler reads none.
        d[3].operand = reinterpret_cast<const uint8_t*>(next++);
    }
}
