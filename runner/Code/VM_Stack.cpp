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

// The pools of the frames' stack and tag blocks, owned by the VM and reset
// by VM_StackPoolReset.
struct FrameBlockPools {
    CBucket<32768, 1048576, false> stacks;
    // Tag blocks hold VM_STACK_BYTES / 4 + VM_TAG_SLACK bytes: the next
    // power of two up.
    CBucket<16384, 1048576, false> tags;
};
static_assert(VM_STACK_BYTES / 4 + VM_TAG_SLACK <= 16384);
FrameBlockPools s_blockPools;

} // namespace

uint8_t* VM_StackAlloc()
{
    return static_cast<uint8_t*>(s_blockPools.stacks.Alloc(false));
}

void VM_StackFree(uint8_t* block, bool fromPool)
{
    if (!block) return;
    if (fromPool && s_blockPools.stacks.FreeElement(block)) return;
    MemoryManager_Free(block);
}

uint8_t* VM_TagsAlloc()
{
    return static_cast<uint8_t*>(s_blockPools.tags.Alloc(false));
}

void VM_TagsFree(uint8_t* tags)
{
    if (!tags) return;
    if (s_blockPools.tags.FreeElement(tags)) return;
    MemoryManager_Free(tags);
}

void VM_StackPoolReset()
{
    s_blockPools.stacks.Reset();
    s_blockPools.tags.Reset();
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
    VM_TagsFree(frame->tags);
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
    if (g_VMRun.arguments && inOld(g_VMRun.arguments))
        g_VMRun.arguments = reinterpret_cast<RValue*>(reinterpret_cast<uint8_t*>(g_VMRun.arguments) + delta);
    // The open calls' positions move too (the outermost record holds none).
    for (int32_t i = 1; i < VM_CallCount(frame); ++i) {
        VMCallRecord& r = frame->calls[i];
        if (r.arguments && inOld(r.arguments))
            r.arguments = reinterpret_cast<RValue*>(reinterpret_cast<uint8_t*>(r.arguments) + delta);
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

namespace {

const char kLocalsClass[] = "Locals";

// Locals objects of returned calls, kept with their slot arrays for the
// next call instead of being disposed of and made again (which costs far
// more than the call). They are out of the object table while kept, so a
// collection or a disposal of every object never sees them. The VM owns
// the pool; VM_LocalsPoolReset empties it.
constexpr int32_t kLocalsPoolSize = 64;
struct LocalsPool {
    ZuObjectBase* kept[kLocalsPoolSize] = {};
    int32_t count = 0;
};
constinit LocalsPool s_keptLocals;

// Whether a locals object is as VM_CreateLocals made it, with only its
// slots' values and its scope parent changed (nothing else would be undone
// by reuse). A function object's call links its locals to the scope the
// function was made in; locals a function keeps are never disposed of.
bool IsPlainLocals(const ZuObjectBase* o)
{
    return o->m_className == kLocalsClass && o->m_slots && o->m_slotCount > 0 && o->m_capacity >= o->m_slotCount &&
           !o->m_map && o->m_mapState == 0 && !o->m_pattern && !o->m_patternStudy && !o->m_prototype &&
           !o->m_createBacktrace && !o->m_createCallStack &&
           o->m_flags == OBJECT_FLAG_EXTENSIBLE && o->m_classKind == OBJECT_KIND_ORDINARY && !o->m_getOwnProperty &&
           !o->m_delete && !o->m_defineOwnProperty && o->m_defaultKind == VALUE_UNSET;
}

// Takes the object out of the object table; false when it is not there.
bool LeaveObjectTable(ZuObjectBase* o)
{
    ObjectTable& t = g_ObjectTable;
    const int32_t index = o->m_collectorIndex;
    if (index < 0 || index >= t.capacity || t.entries[index] != o) return false;
    t.entries[index] = nullptr;
    if (index < t.hint) t.hint = index;
    --t.liveCount;
    o->m_collectorIndex = -1;
    return true;
}

} // namespace

ZuObjectBase* VM_CreateLocals(int32_t slotCount)
{
    if (slotCount < 0) slotCount = 0;
    LocalsPool& pool = s_keptLocals;
    if (slotCount > 0 && pool.count > 0 && pool.kept[pool.count - 1]->m_capacity >= slotCount) {
        // Set up as ZuObjectBase_Alloc sets up a recycled object; the slots
        // were emptied when it was kept.
        ZuObjectBase* locals = pool.kept[--pool.count];
        locals->m_slotCount = slotCount;
        locals->m_textVisit = 0;
        locals->m_collectorIndex = ObjectTable_Add(locals);
        locals->m_generation = 0;
        locals->m_createdAt = g_GC.collectionNumber;
        locals->m_lastVisited = g_GC.collectionNumber;
        return locals;
    }
    ZuObjectBase* locals = ZuObjectBase_Alloc(slotCount, VALUE_UNSET, slotCount > 0);
    locals->m_className = kLocalsClass;
    locals->m_scopeParent = nullptr;
    return locals;
}

void VM_DisposeLocals(ZuObjectBase* locals)
{
    if (!locals) return;
    if (s_keptLocals.count < kLocalsPoolSize && IsPlainLocals(locals) && LeaveObjectTable(locals)) {
        for (int32_t i = 0; i < locals->m_slotCount; ++i) {
            RValue* slot = &locals->m_slots[i];
            // Most slots hold nothing to release; the rest are emptied below.
            if (RValue_HoldsReference(slot)) RValue_Release(slot);
            slot->v64 = 0;
            slot->flags = 0;
            slot->kind = VALUE_UNSET;
        }
        locals->m_scopeParent = nullptr;
        s_keptLocals.kept[s_keptLocals.count++] = locals;
        return;
    }
    ZuObjectBase_Dispose(locals);
}

void VM_LocalsPoolReset()
{
    // Out of the table, they are disposed of as objects that left it.
    while (s_keptLocals.count > 0) ZuObjectBase_Dispose(s_keptLocals.kept[--s_keptLocals.count]);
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

void VM_ReleaseEntries(VMFrame* frame, uint8_t* from, uint8_t* to)
{
    for (uint8_t* p = from; p + 4 <= to; p += 4) {
        if (p + 16 <= to && VM_IsValueEntry(frame, p)) {
            RValue v = VM_LoadValue(p);
            RValue_Release(&v);
            VM_ClearTags(frame, p, 16);
        } else if (p + 8 <= to && VM_IsStringEntry(frame, p)) {
            SharedString_Release(VM_Load<SharedString*>(p));
            VM_ClearTags(frame, p, 8);
        }
    }
}

bool VM_EntriesFault(VMFrame* frame, bool underflow)
{
    VM_Fault(frame, underflow ? "VM stack underflow" : "VM stack entry does not match its instruction's type");
    return false;
}
