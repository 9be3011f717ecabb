#include "Code/VM_PropertyUpdate.h"

#include "Code/VM_CallShapes.h"
#include "Code/VM_Handlers.h"
#include "Code/VM_Instances.h"
#include "Code/VM_PropertySite.h"

namespace {

// Where the object comes from, and the operand.
enum class UpdateSource { Local, Self };
enum class UpdateOperand { Local, Argument };

// The argument a push.v -13 without an index names, or null when the
// current call has no such argument.
const RValue* ArgumentSlot(const VMFrame* frame, const uint8_t* operand)
{
    const int32_t selector = int32_t(VM_Load<uint32_t>(operand) & 0x0FFFFFFFu);
    if (selector >= 256 || !frame->arguments || selector >= frame->argumentCount) return nullptr;
    return &frame->arguments[selector];
}

// The object's push with the property read, as a pair runs them; taken
// from the decoded instruction again, so that the one-step form keeps no
// registers for them.
template <UpdateSource kSource>
[[gnu::noinline]] uint8_t* RunFirstAlone(uint8_t* sp, VMFrame* frame)
{
    const VMDecoded& first = frame->decoded[frame->cursor - 1];
    return kSource == UpdateSource::Local ? VM_LocalPropertyPush(first.word, sp, first.operand, frame)
                                          : VM_SelfPropertyPush(first.word, sp, first.operand, frame);
}

// Runs at the object's push; the loop has moved on to the property read,
// which begins the five steps that follow it: the read, the operand's push,
// the operator, the object's push again and the store. With kAtEnd the store
// ends the code (a method's last statement): the call's return comes next.
template <UpdateSource kSource, UpdateOperand kOperand, bool kAdd, bool kAtEnd>
uint8_t* PropertyUpdate(uint32_t, uint8_t* sp, const uint8_t* operand, VMFrame* frame)
{
    const VMDecoded* steps = &frame->decoded[frame->cursor];
    // The operand first: the site's update on a miss below could otherwise
    // make the locals' fields be read again.
    const RValue* by = kOperand == UpdateOperand::Local ? vmsite::LocalSlot(frame, steps[1].operand)
                                                        : ArgumentSlot(frame, steps[1].operand);
    if (!by || by->kind != VALUE_REAL) return RunFirstAlone<kSource>(sp, frame);
    const ZuObjectBase* object = nullptr;
    if constexpr (kSource == UpdateSource::Local) {
        object = vmsite::LocalObject(frame, operand);
    } else if (vmsite::FormOf(vmsite::SiteOf(operand)) == BuiltinDirectForm::SelfObject) {
        object = VM_ObjectOf(frame->self);
    }
    RValue* node = vmsite::NodeOf<false>(object, vmsite::SiteOf(steps[0].operand));
    // What the steps would do one by one when the property too is a number,
    // and a writable data property: its number changes in place and its
    // attributes stay.
    if (node && node->kind == VALUE_REAL && (node->flags & RVALUE_FLAG_WRITABLE)) [[likely]] {
        node->val = kAdd ? node->val + by->val : node->val - by->val;
        vmsite::PassTo(frame, steps[4]);
        if constexpr (kAtEnd) return VM_ReturnAtEnd(sp, frame);
        return sp;
    }
    return RunFirstAlone<kSource>(sp, frame);
}

template <UpdateSource kSource, UpdateOperand kOperand>
VMHandler UpdateForm(bool add, bool atEnd)
{
    if (atEnd)
        return add ? &PropertyUpdate<kSource, kOperand, true, true> : &PropertyUpdate<kSource, kOperand, false, true>;
    return add ? &PropertyUpdate<kSource, kOperand, true, false> : &PropertyUpdate<kSource, kOperand, false, false>;
}

bool IsRealValuesOperator(VMHandler h, bool* add)
{
    *add = h == &VM_AddRealValues || h == &VM_AddProvenValues;
    return *add || h == &VM_SubRealValues || h == &VM_SubProvenValues;
}

// The operand word of a decoded instruction's site (property access or
// direct call).
uint32_t SiteOperand(const VMDecoded& d)
{
    return vmsite::SiteOf(d.operand)->operand;
}

// The one-step form for the six instructions from n on, or null when they
// are not such a run; atEnd when the last of them ends the code.
VMHandler UpdateFormAt(const VMDecoded* d, bool atEnd)
{
    for (int k = 0; k < 5; ++k)
        if (d[k].nextCursor != d[k + 1].nextCursor - 1 || d[k].nextPc != d[k + 1].pc) return nullptr;
    const bool local = d[0].handler == &VM_LocalPropertyPush;
    if (!local && d[0].handler != &VM_SelfPropertyPush) return nullptr;
    if (d[1].handler != &VM_PropertyPush || d[5].handler != &VM_PropertyStore) return nullptr;
    if (SiteOperand(d[1]) != SiteOperand(d[5])) return nullptr;
    // The object pushed again is the same: the same local, or self again.
    if (local) {
        if (d[4].handler != &VM_LocalPropertyStore || VM_Load<uint32_t>(d[0].operand) != VM_Load<uint32_t>(d[4].operand))
            return nullptr;
    } else if (d[4].handler != &VM_SelfPropertyStore || SiteOperand(d[0]) != SiteOperand(d[4])) {
        return nullptr;
    }
    bool add = false;
    if (!IsRealValuesOperator(d[3].handler, &add)) return nullptr;
    if (d[2].handler == &VM_LocalPushFast) {
        return local ? UpdateForm<UpdateSource::Local, UpdateOperand::Local>(add, atEnd)
                     : UpdateForm<UpdateSource::Self, UpdateOperand::Local>(add, atEnd);
    }
    if (d[2].handler == &VM_ArgumentPushFast) {
        return local ? UpdateForm<UpdateSource::Local, UpdateOperand::Argument>(add, atEnd)
                     : UpdateForm<UpdateSource::Self, UpdateOperand::Argument>(add, atEnd);
    }
    return nullptr;
}

} // namespace

void VM_ChoosePropertyUpdates(VMBuffer* buffer)
{
    for (int32_t n = 0; n + 5 < buffer->instructionCount; ++n) {
        VMDecoded* d = &buffer->decoded[n];
        if (d[0].nextCursor != n + 1) continue;
        const bool atEnd = d[5].nextPc >= buffer->validLength;
        if (const VMHandler form = UpdateFormAt(d, atEnd)) d[0].handler = form;
    }
}
