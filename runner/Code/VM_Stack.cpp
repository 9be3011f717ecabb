#include "Code/VM_Stack.h"

#include <cstring>

#include "Code/GC.h"
#include "Code/VM_Format.h"
#include "Code/VM_Report.h"
#include "Code/ZuObjectBase.h"
#include "Platform/Bucket.h"
#include "Platform/MemoryManager.h"
#include "Platform/SharedString.h"

namespace {

CBucket<32768, 1048576, false> s_stackPool;

} // namespace

uint8_t* VM_StackAlloc()
{
    return static_cast<uint8_t*>(s_stackPool.Alloc(true));
}

void VM_StackFree(uint8_t* block, bool fromPool)
{
    if (!block) return;
    if (fromPool && s_stackPool.FreeElement(block)) return;
    MemoryManager_Free(block);
}

void VM_StackPoolReset()
{
    s_stackPool.Reset();
}

void VM_Fault(VMFrame* frame, const char* what)
{
    VM_Report(frame, "%s", what);
    VM_StopFrame(frame);
}

uint8_t* VM_ReserveSlow(uint8_t* sp, VMFrame* frame, int64_t bytes)
{
    if (sp - frame->block >= bytes) return sp;
    // Steps of 16 KB, or the block's size once it is larger: a deep stack
    // then grows in few copies instead of one copy per 16 KB.
    const int64_t step = frame->stackSize > VM_STACK_GROWTH ? frame->stackSize : VM_STACK_GROWTH;
    int64_t growth = step;
    while ((sp - frame->block) + growth < bytes) growth += step;
    const int64_t newSize = int64_t(frame->stackSize) + growth;
    if (newSize > VM_STACK_LIMIT) {
        VM_Fault(frame, "VM stack overflow");
        return nullptr;
    }
    uint8_t* grown = static_cast<uint8_t*>(MM_Alloc(size_t(newSize), true));
    std::memcpy(grown + growth, frame->block, size_t(frame->stackSize));
    auto* tags = static_cast<uint8_t*>(MM_Alloc(size_t(newSize / 4) + VM_TAG_SLACK, true));
    std::memcpy(tags + growth / 4, frame->tags, size_t(frame->stackSize / 4));
    MemoryManager_Free(frame->tags);
    frame->tags = tags;
    const ptrdiff_t delta = (grown + growth) - frame->block;
    uint8_t* oldStart = frame->block;
    uint8_t* oldEnd = frame->block + frame->stackSize;
    auto inOld = [&](const void* p) {
        auto* b = static_cast<const uint8_t*>(p);
        return b >= oldStart && b <= oldEnd;
    };
    if (frame->arguments && inOld(frame->arguments))
        frame->arguments = reinterpret_cast<RValue*>(reinterpret_cast<uint8_t*>(frame->arguments) + delta);
    if (g_VMArguments && inOld(g_VMArguments))
        g_VMArguments = reinterpret_cast<RValue*>(reinterpret_cast<uint8_t*>(g_VMArguments) + delta);
    frame->ceiling += delta;
    // The open calls' positions move too (the outermost record holds none).
    for (int32_t i = 1; i < frame->callCount; ++i) {
        VMCallRecord& r = frame->calls[i];
        if (r.arguments && inOld(r.arguments))
            r.arguments = reinterpret_cast<RValue*>(reinterpret_cast<uint8_t*>(r.arguments) + delta);
        r.ceiling += delta;
        r.calleeArgs += delta;
        r.returnTo += delta;
    }
    VM_StackFree(frame->block, frame->blockFromPool);
    frame->block = grown;
    frame->blockFromPool = false;
    frame->stackSize = int32_t(newSize);
    VM_SetRoomFloor(frame);
    return sp + delta;
}

uint8_t* VM_GrowStack(uint8_t* sp, VMFrame* frame)
{
    if (sp - frame->block >= VM_STACK_RESERVE) return sp;
    return VM_Reserve(sp, frame, (sp - frame->block) + VM_STACK_GROWTH);
}

const uint8_t* VM_EntryToValue(RValue* out, uint32_t typeCode, const uint8_t* p)
{
    RValue_SetUndefined(out);
    switch (typeCode) {
    case VMT_DOUBLE:
        RValue_SetReal(out, VM_Load<double>(p));
        return p + 8;
    case VMT_FLOAT:
        RValue_SetReal(out, VM_Load<float>(p));
        return p + 4;
    case VMT_INT:
        RValue_SetReal(out, VM_Load<int32_t>(p));
        return p + 4;
    case VMT_LONG:
        RValue_SetReal(out, double(VM_Load<int64_t>(p)));
        return p + 8;
    case VMT_BOOL:
        out->val = VM_Load<int32_t>(p);
        out->kind = VALUE_BOOL;
        return p + 4;
    case VMT_VAR:
        *out = VM_LoadValue(p);
        return p + 16;
    case VMT_STRING:
        out->pStr = VM_Load<SharedString*>(p);
        out->kind = VALUE_STRING;
        return p + 8;
    default:
        return p;
    }
}

ZuObjectBase* VM_CreateLocals(int32_t slotCount)
{
    if (slotCount < 0) slotCount = 0;
    ZuObjectBase* locals = ZuObjectBase_Alloc(slotCount, VALUE_UNSET, slotCount > 0);
    locals->m_className = "Locals";
    locals->m_scopeParent = nullptr;
    return locals;
}

void VM_DisposeLocals(ZuObjectBase* locals)
{
    if (locals) ZuObjectBase_Dispose(locals);
}

char* VM_CopyString(const char* text)
{
    if (!text) return nullptr;
    const size_t n = std::strlen(text);
    char* copy = static_cast<char*>(MemoryManager_Alloc(n + 1, "string copy", 0, true));
    std::memcpy(copy, text, n);
    return copy;
}

void VM_Free(void* block)
{
    if (block) MemoryManager_Free(block);
}

bool VM_EntriesFault(VMFrame* frame, bool underflow)
{
    VM_Fault(frame, underflow ? "VM stack underflow" : "VM stack entry does not match its instruction's type");
    return false;
}
