#include "Code/VM_Properties.h"

#include "Code/Builtin_DirectForm.h"
#include "Code/GlobalScriptObject.h"
#include "Code/ObjectHooks.h"
#include "Code/PropertyMap.h"
#include "Code/VM_Format.h"
#include "Code/VM_Frame.h"
#include "Code/VM_Instances.h"
#include "Code/VM_PropertySite.h"
#include "Code/VM_PropertyUpdate.h"
#include "Code/VM_Stack.h"
#include "Code/ZuObjectBase.h"
#include "Debug/Profiler.h"

namespace vmsite {

RValue* SearchedNode(const ZuObjectBase* object, VMAccessSite* site)
{
    if (RValue* v = CachedNode(object, site)) return v;
    if (!IsPlainObject(object)) return nullptr;
    const int32_t found = SlotMap_FindIndex(object->m_map, site->hash - 1);
    if (found < 0) return nullptr;
    site->entry = found;
    return object->m_map->entries[found].value;
}

} // namespace vmsite

namespace {

bool IsAccessorPair(const RValue* v)
{
    return v->pObj && v->pObj->m_classKind == OBJECT_KIND_ACCESSOR_PAIR;
}

// A property value a read copies as it lies, with nothing to resolve: a
// number, an int64, a bool, or an object other than an accessor pair.
// (Unset and undefined values look further along the prototypes or read
// as undefined; accessors call their getter; strings and arrays take a
// reference.)
[[gnu::always_inline]] inline bool PlainReadable(const RValue* v)
{
    const uint32_t kind = RValue_Kind(v);
    if (kind == VALUE_REAL) [[likely]]
        return true;
    return kind == VALUE_INT64 || kind == VALUE_BOOL || (kind == VALUE_OBJECT && !IsAccessorPair(v));
}

// A store that overwrites a set data property in place: the property is
// writable, holds nothing to release and is not an accessor (whose setter
// runs instead); the value holds no reference.
[[gnu::always_inline]] inline bool PlainStore(const RValue* v, const RValue& value)
{
    const uint32_t kind = RValue_Kind(&value);
    if (!(v->flags & RVALUE_FLAG_WRITABLE)) return false;
    if (RValue_Kind(v) == VALUE_REAL && kind == VALUE_REAL) [[likely]]
        return true;
    return PlainReadable(v) && (kind == VALUE_REAL || kind == VALUE_INT64 || kind == VALUE_BOOL || kind == VALUE_OBJECT);
}

// The store of a writable data property: the value with the property's
// own attributes.
void StorePlain(RValue* node, const RValue& value)
{
    node->v64 = value.v64;
    node->kind = value.kind;
}

RValue ObjectValue(ZuObjectBase* object)
{
    RValue v;
    v.pObj = object;
    v.flags = 0;
    v.kind = VALUE_OBJECT;
    return v;
}

} // namespace

namespace {

// Each access in two forms: the first reads the entry its site last found
// the property in and, when that entry holds another key, hands over to the
// second (kept out of line, so the first saves no registers), which
// searches the map.
template <auto kHandler>
[[gnu::noinline]] uint8_t* OutOfLine(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame)
{
    return kHandler(word, sp, operand, frame);
}

template <bool kSearch>
[[gnu::always_inline]] inline uint8_t* PropertyPush(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame)
{
    if (VM_CanPop(frame, sp, 16) && VM_IsValueEntry(frame, sp)) {
        const RValue target = VM_LoadValue(sp);
        const RValue* v = vmsite::NodeOf<kSearch>(vmsite::ObjectIn(target), vmsite::SiteOf(operand));
        if (v && PlainReadable(v)) {
            // The object's entry becomes the value's.
            __builtin_memcpy(sp, v, 16);
            return sp;
        }
        if (!kSearch && !v) return OutOfLine<&PropertyPush<true>>(word, sp, operand, frame);
    }
    return Push(word, sp, operand, frame);
}

template <bool kSearch>
[[gnu::always_inline]] inline uint8_t* PropertyStore(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame)
{
    if (VM_CanPop(frame, sp, 32) && VM_IsValueEntry(frame, sp) && VM_IsValueEntry(frame, sp + 16)) {
        const RValue target = VM_LoadValue(sp);
        const RValue value = VM_LoadValue(sp + 16);
        RValue* v = vmsite::NodeOf<kSearch>(vmsite::ObjectIn(target), vmsite::SiteOf(operand));
        if (v && PlainStore(v, value)) {
            StorePlain(v, value);
            return sp + 32;
        }
        if (!kSearch && !v) return OutOfLine<&PropertyStore<true>>(word, sp, operand, frame);
    }
    return Pop(word, sp, operand, frame);
}

// The object a pair's first instruction would push: a local's, or self.
enum class PairSource { Local, Self };

template <PairSource kSource>
[[gnu::always_inline]] inline ZuObjectBase* SourceObject(const VMFrame* frame, const uint8_t* operand)
{
    return kSource == PairSource::Local ? vmsite::LocalObject(frame, operand) : VM_ObjectOf(frame->self);
}

// The first instruction alone, as the loop would run it.
template <PairSource kSource>
uint8_t* FirstOnly(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame)
{
    if (kSource == PairSource::Local) return VM_LocalPushFast(word, sp, operand, frame);
    return VM_DirectBuiltinPush(word, sp, operand, frame);
}

template <PairSource kSource, bool kSearch>
[[gnu::always_inline]] inline uint8_t* PairPush(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame)
{
    if (kSource == PairSource::Self && vmsite::FormOf(vmsite::SiteOf(operand)) != BuiltinDirectForm::SelfObject)
        return FirstOnly<kSource>(word, sp, operand, frame);
    const VMDecoded& second = frame->decoded[frame->cursor];  // the property access
    const RValue* v = vmsite::NodeOf<kSearch>(SourceObject<kSource>(frame, operand), vmsite::SiteOf(second.operand));
    if (v && PlainReadable(v)) {
        vmsite::PassTo(frame, second);
        return VM_PushValue(frame, sp, *v);
    }
    if (!kSearch && !v) return OutOfLine<&PairPush<kSource, true>>(word, sp, operand, frame);
    return FirstOnly<kSource>(word, sp, operand, frame);
}

template <PairSource kSource, bool kSearch>
[[gnu::always_inline]] inline uint8_t* PairStore(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame)
{
    if (kSource == PairSource::Self && vmsite::FormOf(vmsite::SiteOf(operand)) != BuiltinDirectForm::SelfObject)
        return FirstOnly<kSource>(word, sp, operand, frame);
    if (VM_CanPop(frame, sp, 16) && VM_IsValueEntry(frame, sp)) {
        const VMDecoded& second = frame->decoded[frame->cursor];  // the property access
        const RValue value = VM_LoadValue(sp);
        RValue* v = vmsite::NodeOf<kSearch>(SourceObject<kSource>(frame, operand), vmsite::SiteOf(second.operand));
        if (v && PlainStore(v, value)) {
            StorePlain(v, value);
            vmsite::PassTo(frame, second);
            return sp + 16;
        }
        if (!kSearch && !v) return OutOfLine<&PairStore<kSource, true>>(word, sp, operand, frame);
    }
    return FirstOnly<kSource>(word, sp, operand, frame);
}

} // namespace

VM_HANDLER(VM_PropertyPush)
{
    return PropertyPush<false>(word, sp, operand, frame);
}

VM_HANDLER(VM_PropertyStore)
{
    return PropertyStore<false>(word, sp, operand, frame);
}

VM_HANDLER(VM_DirectBuiltinPush)
{
    switch (vmsite::FormOf(vmsite::SiteOf(operand))) {
    case BuiltinDirectForm::SelfObject: return VM_PushValue(frame, sp, ObjectValue(VM_ObjectOf(frame->self)));
    case BuiltinDirectForm::OtherObject: return VM_PushValue(frame, sp, ObjectValue(VM_ObjectOf(frame->other)));
    case BuiltinDirectForm::GlobalObject: return VM_PushValue(frame, sp, ObjectValue(GlobalScriptObject()));
    default: return VM_CallBuiltin(word, sp, operand, frame);
    }
}

VM_HANDLER(VM_LocalPropertyPush)
{
    return PairPush<PairSource::Local, false>(word, sp, operand, frame);
}

VM_HANDLER(VM_LocalPropertyStore)
{
    return PairStore<PairSource::Local, false>(word, sp, operand, frame);
}

VM_HANDLER(VM_SelfPropertyPush)
{
    return PairPush<PairSource::Self, false>(word, sp, operand, frame);
}

VM_HANDLER(VM_SelfPropertyStore)
{
    return PairStore<PairSource::Self, false>(word, sp, operand, frame);
}

namespace {

enum class SiteKind { None, PropertyPush, PropertyStore, DirectCall };

SiteKind KindOfSite(const VMDecoded& d)
{
    if (!d.operand) return SiteKind::None;
    const uint32_t op = VM_Opcode(d.word), t1 = VM_Type1(d.word), t2 = VM_Type2(d.word);
    const uint32_t bits = VM_Load<uint32_t>(d.operand);
    // Scope -9 in the word, no array index, no instance base, a script
    // variable's id (the object model's property names).
    const bool property = t1 == VMT_VAR && VM_Immediate(d.word) == -9 && (bits & 0xE0000000u) == 0xA0000000u &&
                          (bits & 0x0FFFFFFFu) >= 100000u;
    if (property && op == OP_PUSH && d.handler == &Push) return SiteKind::PropertyPush;
    if (property && op == OP_POP && t2 == VMT_VAR && d.handler == &Pop) return SiteKind::PropertyStore;
    if (op == OP_CALL && t1 == VMT_INT && (d.word & 0xFFFF) == 0 && d.handler == &VM_CallBuiltin &&
        Builtin_DirectFormOfId(VM_Load<int32_t>(d.operand)) != BuiltinDirectForm::None)
        return SiteKind::DirectCall;
    return SiteKind::None;
}

} // namespace

void VM_ChoosePropertySites(VMBuffer* buffer)
{
    const int32_t count = buffer->instructionCount;
    int32_t sites = 0;
    for (int32_t n = 0; n < count; ++n)
        if (KindOfSite(buffer->decoded[n]) != SiteKind::None) ++sites;
    if (sites == 0) return;
    buffer->sites = new VMAccessSite[size_t(sites)];
    VMAccessSite* next = buffer->sites;
    for (int32_t n = 0; n < count; ++n) {
        VMDecoded& d = buffer->decoded[n];
        const SiteKind kind = KindOfSite(d);
        if (kind == SiteKind::None) continue;
        VMAccessSite& site = *next++;
        site.operand = VM_Load<uint32_t>(d.operand);
        site.version = g_Code.builtinTableVersion;
        site.hash = PropertyMap_Hash(int32_t(site.operand & 0x0FFFFFFFu) - 100000);
        site.entry = 0;
        site.object = &site;
        site.node = nullptr;
        site.releases = 0;
        if (kind == SiteKind::DirectCall) {
            site.hash = 0;
            site.entry = int32_t(Builtin_DirectFormOfId(int32_t(site.operand)));
        }
        d.operand = reinterpret_cast<const uint8_t*>(&site);
        d.handler = kind == SiteKind::PropertyPush    ? &VM_PropertyPush
                    : kind == SiteKind::PropertyStore ? &VM_PropertyStore
                                                      : &VM_DirectBuiltinPush;
    }
    // Pairs: the push of a local or of self, then a property access of the
    // object it pushed.
    for (int32_t n = 0; n + 1 < count; ++n) {
        VMDecoded& d = buffer->decoded[n];
        const VMDecoded& e = buffer->decoded[n + 1];
        if (d.nextCursor != n + 1 || d.nextPc != e.pc) continue;
        const bool read = e.handler == &VM_PropertyPush, write = e.handler == &VM_PropertyStore;
        if (!read && !write) continue;
        if (d.handler == &VM_LocalPushFast) {
            d.handler = read ? &VM_LocalPropertyPush : &VM_LocalPropertyStore;
        } else if (d.handler == &VM_DirectBuiltinPush &&
                   BuiltinDirectForm(vmsite::SiteOf(d.operand)->entry) == BuiltinDirectForm::SelfObject) {
            d.handler = read ? &VM_SelfPropertyPush : &VM_SelfPropertyStore;
        }
    }
    VM_ChoosePropertyUpdates(buffer);
}
