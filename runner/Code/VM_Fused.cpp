#include "Code/VM_Fused.h"
#include "Code/VM_FuseMatch.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "Code/GlobalScriptObject.h"
#include "Code/RValue.h"
#include "Code/VM_BranchCount.h"
#include "Code/VM_CallShapes.h"
#include "Code/VM_CompareDecide.h"
#include "Code/VM_Format.h"
#include "Code/VM_Frame.h"
#include "Code/VM_Handlers.h"
#include "Code/VM_Instances.h"
#include "Code/VM_Stack.h"
#include "Code/ValueArray.h"
#include "Code/ZuObjectBase.h"

namespace {

// The runner's cases: a shape with its operation, then the sources of its
// two operands (the left one is never a constant).
enum : uint8_t {
    kCompareFirst = 0,  // comparison kinds 1-6
    kStoreAdd = 6,
    kStoreSub = 7,
    kPushAdd = 8,
    kPushSub = 9,
    kBranch = 10,
    kStoreAddBranch = 11,
    kStoreSubBranch = 12,
    // The stores to a global slot.
    kGlobalStoreAdd = 13,
    kGlobalStoreSub = 14,
    kGlobalStoreAddBranch = 15,
    kGlobalStoreSubBranch = 16,
    // A store into an array element (the right operand is the element).
    kElementStore = 17,
    // The products.
    kStoreMul = 18,
    kPushMul = 19,
    kStoreMulBranch = 20,
    kGlobalStoreMul = 21,
    kGlobalStoreMulBranch = 22,
    // A sum, difference or product stored into an array element.
    kElementStoreAdd = 23,
    kElementStoreSub = 24,
    kElementStoreMul = 25,
    kVariants = 26,
};
// The left operand is never a constant: its fourth case is the element.
constexpr uint8_t kLefts = 4, kRights = 5, kSources = kLefts * kRights;
constexpr uint16_t kDispatchCount = 1 + kVariants * kSources;
constexpr uint8_t LeftCase(uint8_t from) { return from == VM_FUSED_ELEMENT ? uint8_t(3) : from; }
constexpr uint8_t LeftFrom(uint8_t c) { return c == 3 ? uint8_t(VM_FUSED_ELEMENT) : c; }

constexpr uint16_t Dispatch(uint8_t variant, uint8_t a, uint8_t b)
{
    return uint16_t(1 + variant * kSources + LeftCase(a) * kRights + b);
}
constexpr uint8_t VariantOf(uint16_t d) { return uint8_t((d - 1) / kSources); }
constexpr uint8_t LeftOf(uint16_t d) { return LeftFrom(uint8_t((d - 1) % kSources / kRights)); }
constexpr uint8_t RightOf(uint16_t d) { return uint8_t((d - 1) % kRights); }

constexpr bool IsCompare(uint8_t v) { return v < 6; }
constexpr bool IsGlobalStore(uint8_t v)
{
    return v == kGlobalStoreAdd || v == kGlobalStoreSub || v == kGlobalStoreAddBranch || v == kGlobalStoreSubBranch ||
           v == kGlobalStoreMul || v == kGlobalStoreMulBranch;
}
constexpr bool IsLocalStore(uint8_t v)
{
    return v == kStoreAdd || v == kStoreSub || v == kStoreAddBranch || v == kStoreSubBranch || v == kStoreMul ||
           v == kStoreMulBranch;
}
constexpr bool IsPush(uint8_t v) { return v == kPushAdd || v == kPushSub || v == kPushMul; }
constexpr bool IsElementArithmetic(uint8_t v)
{
    return v == kElementStoreAdd || v == kElementStoreSub || v == kElementStoreMul;
}
constexpr bool IsAdd(uint8_t v)
{
    return v == kStoreAdd || v == kPushAdd || v == kStoreAddBranch || v == kGlobalStoreAdd ||
           v == kGlobalStoreAddBranch || v == kElementStoreAdd;
}
constexpr bool IsMul(uint8_t v)
{
    return v == kStoreMul || v == kPushMul || v == kStoreMulBranch || v == kGlobalStoreMul ||
           v == kGlobalStoreMulBranch || v == kElementStoreMul;
}
// The run's operation on two reals, as the plain operators give it.
template <uint8_t V>
[[gnu::always_inline]] inline double Apply(double a, double b)
{
    if constexpr (IsAdd(V)) return a + b;
    else if constexpr (IsMul(V)) return a * b;
    else return a - b;
}
// Whether the run ends in a branch, which counts.
constexpr bool Counts(uint8_t v)
{
    return IsCompare(v) || v == kBranch || v == kStoreAddBranch || v == kStoreSubBranch ||
           v == kGlobalStoreAddBranch || v == kGlobalStoreSubBranch || v == kStoreMulBranch ||
           v == kGlobalStoreMulBranch;
}
constexpr bool ReadsOperands(uint8_t v) { return v != kBranch; }
// Whether a case can occur: an element store's right operand is always the
// element and its left one never is (the rest compile to the plain way).
constexpr bool Possible(uint16_t d)
{
    return VariantOf(d) != kElementStore || (RightOf(d) == VM_FUSED_ELEMENT && LeftOf(d) != VM_FUSED_ELEMENT);
}
// Whether the case reads or writes locals, or reads arguments (an
// element's array and index, and an element store target's, may be
// either: both are loaded).
constexpr bool NeedsLocals(uint16_t d)
{
    return ReadsOperands(VariantOf(d)) &&
           (LeftOf(d) == VM_FUSED_LOCAL || RightOf(d) == VM_FUSED_LOCAL || LeftOf(d) == VM_FUSED_ELEMENT ||
            RightOf(d) == VM_FUSED_ELEMENT || IsLocalStore(VariantOf(d)) || IsElementArithmetic(VariantOf(d)));
}
constexpr bool NeedsArguments(uint16_t d)
{
    return ReadsOperands(VariantOf(d)) &&
           (LeftOf(d) == VM_FUSED_ARGUMENT || RightOf(d) == VM_FUSED_ARGUMENT || LeftOf(d) == VM_FUSED_ELEMENT ||
            RightOf(d) == VM_FUSED_ELEMENT || IsElementArithmetic(VariantOf(d)));
}

uint8_t VariantFor(const VMFusedOp& op)
{
    // The variant of the run's operation among its add, sub and mul forms.
    const auto by = [&op](uint8_t add, uint8_t sub, uint8_t mul) {
        return op.operation == OP_ADD ? add : op.operation == OP_SUB ? sub : mul;
    };
    switch (op.shape) {
    case VM_FUSED_COMPARE_BRANCH: return uint8_t(kCompareFirst + op.operation - 1);
    case VM_FUSED_ARITHMETIC_STORE:
        if (op.storeGlobal) return by(kGlobalStoreAdd, kGlobalStoreSub, kGlobalStoreMul);
        return by(kStoreAdd, kStoreSub, kStoreMul);
    case VM_FUSED_ARITHMETIC_PUSH: return by(kPushAdd, kPushSub, kPushMul);
    case VM_FUSED_ARITHMETIC_STORE_BRANCH:
        if (op.storeGlobal) return by(kGlobalStoreAddBranch, kGlobalStoreSubBranch, kGlobalStoreMulBranch);
        return by(kStoreAddBranch, kStoreSubBranch, kStoreMulBranch);
    case VM_FUSED_ELEMENT_STORE: return kElementStore;
    case VM_FUSED_ARITHMETIC_ELEMENT_STORE: return by(kElementStoreAdd, kElementStoreSub, kElementStoreMul);
    default: return kBranch;
    }
}

// What the runs read their operands from: the locals' slot array, only
// while the slots are a plain array (a locals object kept in a map goes the
// plain way), and the call's arguments.
struct CSources {
    uint8_t* slots = nullptr;
    uint32_t slotCount = 0;
    const uint8_t* arguments = nullptr;
    // The arguments' bytes (16 each): a read compares its byte offset with
    // them as it lies.
    uint64_t argumentBytes = 0;
};

template <bool Locals, bool Arguments>
[[gnu::always_inline]] inline CSources LoadSources(const VMFrame* frame)
{
    CSources s;
    if constexpr (Locals) {
        const ZuObjectBase* locals = frame->locals;
        if (locals && locals->m_slots && locals->m_slotCount > 0) {
            s.slots = reinterpret_cast<uint8_t*>(locals->m_slots);
            s.slotCount = uint32_t(locals->m_slotCount);
        }
    }
    if constexpr (Arguments && !Locals) {
        // A running frame's argument count is never negative, and its
        // arguments lie in its stack whenever there are any; a read checks
        // its argument against the count alone.
        s.arguments = reinterpret_cast<const uint8_t*>(frame->arguments);
        s.argumentBytes = uint64_t(uint32_t(frame->argumentCount)) * 16;
    } else if constexpr (Arguments) {
        // (The chain of runs, which keeps both sources across its runs,
        // lays out its registers better with the count left at 0 when
        // there are none.)
        if (frame->arguments && frame->argumentCount > 0) {
            s.arguments = reinterpret_cast<const uint8_t*>(frame->arguments);
            s.argumentBytes = uint64_t(uint32_t(frame->argumentCount)) * 16;
        }
    }
    return s;
}

// A global slot, while the global object keeps its slots in an array (not
// a map), or null. Looked up on each read: the runs keep no copy of it.
// The field is read as it lies, not through GlobalScriptObject(): with the
// accessor call gcc lays out the array element runs with two more
// instructions an element.
[[gnu::always_inline]] inline RValue* GlobalSlot(uint32_t offset)
{
    ZuObjectBase* g = g_Code.globalObject;
    if (!g || !g->m_slots || offset / 16 >= uint32_t(g->m_slotCount)) return nullptr;
    return reinterpret_cast<RValue*>(reinterpret_cast<uint8_t*>(g->m_slots) + offset);
}

// The value of a local, argument or global at a byte offset when it is a
// real, as it lies (flags included); From is where it comes from, fixed per
// run at load. Local slots were checked against the code's slotsNeeded
// before.
template <uint8_t From>
[[gnu::always_inline]] inline bool ReadValue(uint32_t offset, const CSources& s, RValue* out)
{
    if constexpr (From == VM_FUSED_LOCAL) {
        const RValue* v = reinterpret_cast<const RValue*>(s.slots + offset);
        if (v->kind != VALUE_REAL) return false;
        *out = *v;
        return true;
    } else if constexpr (From == VM_FUSED_GLOBAL) {
        const RValue* v = GlobalSlot(offset);
        if (!v || v->kind != VALUE_REAL) return false;
        *out = *v;
        return true;
    } else {
        static_assert(From == VM_FUSED_ARGUMENT);
        if (offset >= s.argumentBytes) return false;
        *out = VM_LoadValue(s.arguments + offset);
        return out->kind == VALUE_REAL;
    }
}

// The variable holding an element operand's array: its value in a slot
// array, or null when it lives elsewhere (a property map, no object), as
// the indexed fast handlers find it.
[[gnu::always_inline]] inline RValue* ArrayHolder(const VMFusedOperand& o, const CSources& s, const VMFrame* frame)
{
    if (o.holder == VM_FUSED_HOLDER_LOCAL) return reinterpret_cast<RValue*>(s.slots + o.offset);
    if (o.holder == VM_FUSED_HOLDER_GLOBAL) return GlobalSlot(o.offset);
    ZuObjectBase* self = VM_ObjectOf(frame->self);
    if (!self || !self->m_slots || o.offset / 16 >= uint32_t(self->m_slotCount)) return nullptr;
    return reinterpret_cast<RValue*>(reinterpret_cast<uint8_t*>(self->m_slots) + o.offset);
}

// An element operand's index: a real in the range conv.v.i truncates
// without its general rule.
[[gnu::always_inline]] inline bool ElementIndex(const VMFusedOperand& o, const CSources& s, int32_t* index)
{
    RValue v;
    bool real;
    if (o.indexFrom == VM_FUSED_LOCAL) real = ReadValue<VM_FUSED_LOCAL>(o.indexOffset, s, &v);
    else if (o.indexFrom == VM_FUSED_GLOBAL) real = ReadValue<VM_FUSED_GLOBAL>(o.indexOffset, s, &v);
    else real = ReadValue<VM_FUSED_ARGUMENT>(o.indexOffset, s, &v);
    if (!real || !(v.val > -2147483649.0 && v.val < 2147483648.0)) return false;
    *index = int32_t(v.val);
    return true;
}

// The element at a combined index of an array value; null outside it.
[[gnu::always_inline]] inline RValue* ElementAt(const ValueArray* array, int32_t index)
{
    if (index < 0) return nullptr;
    const int32_t row = index / ARRAY_ROW_STRIDE, column = index % ARRAY_ROW_STRIDE;
    if (row >= array->rowCount || column >= array->rows[row].length) return nullptr;
    return &array->rows[row].items[column];
}

// The value of a fused operand when it is a real (or a constant).
template <uint8_t From>
[[gnu::always_inline]] inline bool Read(const VMFusedOperand& o, const CSources& s, const VMFrame* frame, double* out)
{
    if constexpr (From == VM_FUSED_CONSTANT) {
        (void)frame;
        *out = o.constant;
        return true;
    } else if constexpr (From == VM_FUSED_ELEMENT) {
        // A real element of an array, read as its push reads it: a read
        // makes an array without an owner its holder's.
        RValue* holder = ArrayHolder(o, s, frame);
        if (!holder || RValue_Kind(holder) != VALUE_ARRAY || !holder->pArr) return false;
        int32_t index = 0;
        if (!ElementIndex(o, s, &index)) return false;
        ValueArray* array = holder->pArr;
        const RValue* element = ElementAt(array, index);
        if (!element || element->kind != VALUE_REAL) return false;
        if (!array->owner) array->owner = holder;
        g_Code.arrayIndexError.failed = false;
        *out = element->val;
        return true;
    } else {
        (void)frame;
        RValue v;
        if (!ReadValue<From>(o.offset, s, &v)) return false;
        *out = v.val;
        return true;
    }
}

// A real stored into an array element as its pop stores it: into the
// holder's own array, over a real or one past the end of a row within the
// row's room (an append); false for anything else, with nothing changed.
[[gnu::always_inline]] inline bool StoreElement(const VMFusedOperand& o, const CSources& s, const VMFrame* frame,
                                                const RValue& value)
{
    RValue* holder = ArrayHolder(o, s, frame);
    if (!holder || RValue_Kind(holder) != VALUE_ARRAY || !holder->pArr || holder->pArr->owner != holder) return false;
    int32_t index = 0;
    if (!ElementIndex(o, s, &index)) return false;
    ValueArray* array = holder->pArr;
    RValue* element = ElementAt(array, index);
    if (element && element->kind != VALUE_REAL) return false;
    if (!element) {
        if (index < 0 || index / ARRAY_ROW_STRIDE >= array->rowCount) return false;
        ValueArrayRow& row = array->rows[index / ARRAY_ROW_STRIDE];
        const int32_t column = index % ARRAY_ROW_STRIDE;
        if (!row.items || column != row.length || column >= row.capacity) return false;
        element = &row.items[column];
        ++row.length;
    }
    *element = value;
    g_Code.arrayIndexError.failed = false;
    return true;
}

inline RValue MakeReal(double d)
{
    RValue out;
    RValue_SetReal(&out, d);
    return out;
}

// The tolerant comparison of kind K (1-6: <, <=, ==, !=, >=, >) of a
// difference, as the compare handler decides it; a NaN difference
// satisfies none of them, which the ordered comparisons give as they are.
template <int K>
[[gnu::always_inline]] inline bool Decide(double d)
{
    const double e = g_Code.mathEpsilon;
    if constexpr (K == 1) return d < -e;
    else if constexpr (K == 2) return d <= e;
    else if constexpr (K == 3) return d >= -e && d <= e;
    else if constexpr (K == 4) return d < -e || d > e;
    else if constexpr (K == 5) return d >= -e;
    else return d > e;
}

// One run: false when its operands are not of the fast kind (nothing has
// changed then), else true with where it goes on.
template <uint8_t V, uint8_t A, uint8_t B>
[[gnu::always_inline]] inline bool Step(const VMFusedOp* op, const CSources& s, uint8_t*& sp, VMFrame* frame,
                                        const VMFusedPlace*& next)
{
    if constexpr (!ReadsOperands(V)) {
        (void)s;
        (void)sp;
        (void)frame;
        next = op->yes;
        return true;
    } else if constexpr (!Possible(Dispatch(V, A, B))) {
        (void)op;
        (void)s;
        (void)sp;
        (void)frame;
        (void)next;
        return false;
    } else if constexpr (V == kElementStore) {
        (void)sp;
        RValue value;
        if (!ReadValue<A>(op->a.offset, s, &value) || !StoreElement(op->b, s, frame, value)) return false;
        next = op->yes;
        return true;
    } else if constexpr (IsElementArithmetic(V)) {
        (void)sp;
        double a = 0, b = 0;
        if (!Read<A>(op->a, s, frame, &a) || !Read<B>(op->b, s, frame, &b)) return false;
        VMFusedOperand target;
        target.from = VM_FUSED_ELEMENT;
        target.holder = op->storeHolder;
        target.offset = op->storeOffset;
        target.indexFrom = op->storeIndexFrom;
        target.indexOffset = op->storeIndexOffset;
        if (!StoreElement(target, s, frame, MakeReal(Apply<V>(a, b)))) return false;
        next = op->yes;
        return true;
    } else {
        if constexpr (IsGlobalStore(V) && A == VM_FUSED_GLOBAL) {
            // g = g + b: the slot is looked up once.
            if (op->a.offset == op->storeOffset) {
                RValue* target = GlobalSlot(op->storeOffset);
                double b = 0;
                if (!target || target->kind != VALUE_REAL || !Read<B>(op->b, s, frame, &b)) return false;
                target->val = Apply<V>(target->val, b);
                next = op->yes;
                return true;
            }
        }
        double a = 0, b = 0;
        if (!Read<A>(op->a, s, frame, &a) || !Read<B>(op->b, s, frame, &b)) return false;
        if constexpr (IsCompare(V)) {
            (void)sp;
            (void)frame;
            next = Decide<V - kCompareFirst + 1>(a - b) ? op->yes : op->no;
        } else if constexpr (IsGlobalStore(V)) {
            // A real replacing a real holds no references: the number is
            // copied and the slot keeps its flags, as the plain store leaves
            // them.
            (void)sp;
            (void)frame;
            RValue* target = GlobalSlot(op->storeOffset);
            if (!target || target->kind != VALUE_REAL) return false;
            target->val = Apply<V>(a, b);
            next = op->yes;
        } else if constexpr (IsLocalStore(V)) {
            // A real replacing a real owns nothing, so the store is a copy.
            (void)sp;
            (void)frame;
            RValue* target = reinterpret_cast<RValue*>(s.slots + op->storeOffset);
            // (An unset slot, met at most once, goes the plain way: one test
            // on the path a loop takes.)
            if (target->kind != VALUE_REAL) return false;
            *target = MakeReal(Apply<V>(a, b));
            next = op->yes;
        } else {
            static_assert(IsPush(V));
            sp = VM_PushValue(frame, sp, MakeReal(Apply<V>(a, b)));
            next = op->yes;
        }
        return true;
    }
}

// The run goes the plain way: its first instruction through its own
// handler, as the loop would have run it. Out of line, so that the runs'
// own way saves no registers for it.
[[gnu::noinline]] uint8_t* Plain(const VMFusedOp* op, uint8_t* sp, VMFrame* frame)
{
    const uint32_t word = VM_Load<uint32_t>(frame->code + op->pc);
    frame->instructionOffset = op->pc;
    frame->pc = op->pc + VM_InstructionLength(word);
    frame->cursor = op->cursor + 1;
    return op->plain(word, sp, VM_HasOperandBytes(word) ? frame->code + op->pc + 4 : nullptr, frame);
}

// The frame's offsets as the plain loop leaves them after the instruction
// at lastPc, going on at `to`.
[[gnu::always_inline]] inline void StorePlace(VMFrame* frame, int32_t lastPc, const VMFusedPlace* to)
{
    frame->instructionOffset = lastPc;
    static_assert(offsetof(VMFusedPlace, cursor) == offsetof(VMFusedPlace, pc) + 4, "pc and cursor side by side");
    __builtin_memcpy(&frame->pc, &to->pc, 8);
}

// Branches that may be counted before one reaches the message pump or the
// end of the budget.
[[gnu::always_inline]] inline uint32_t BranchesBeforeCheck()
{
    uint32_t left = 4095u - (g_VMRun.branchCount & 4095u);
    const int64_t budget = g_VMRun.branchBudget;
    if (budget > 0 && uint64_t(budget - 1) < left) left = uint32_t(budget - 1);
    return left;
}

[[gnu::always_inline]] inline void AddBranches(uint32_t taken)
{
    g_VMRun.branchCount += taken;
    if (g_VMRun.branchBudget > 0) g_VMRun.branchBudget -= taken;
}

uint8_t* Chain(const VMFusedPlace* op, uint8_t* sp, VMFrame* frame);

[[gnu::always_inline]] inline VMFusedSlots LoadSlots(const VMFrame* frame)
{
    const CSources s = LoadSources<true, false>(frame);
    return VMFusedSlots{s.slots, s.slotCount};
}

// The plain instruction after a run, run here as the loop would run it:
// the frame's offsets as the loop sets them, then its handler.
[[gnu::always_inline]] inline uint8_t* RunNextPlain(const VMFusedPlace* next, uint8_t* sp, VMFrame* frame)
{
    const VMDecoded& d = frame->decoded[next->cursor];
    VM_StepTo(frame, d);
    return d.handler(d.word, sp, d.operand, frame);
}

// The branch of `done` (going on at `to`) when a branch budget is set or
// the message pump's turn comes.
[[gnu::noinline, gnu::cold]] uint8_t* CountSlow(const VMFusedOp* done, const VMFusedPlace* to, uint8_t* sp,
                                                VMFrame* frame)
{
    const int64_t budget = g_VMRun.branchBudget;
    // The budget ends here: the plain handlers run up to the branch and
    // report it.
    if (budget == 1) return Plain(done->budgetOp, sp, frame);
    const uint32_t count = g_VMRun.branchCount + 1;
    if ((count & 4095u) == 0) {
        // The pump may run other code: the slots are looked up again.
        StorePlace(frame, done->lastPc, to);
        VM_CountBranch(frame);
        if (frame->stopped) return sp;
        return to->run(to, sp, frame, LoadSlots(frame));
    }
    g_VMRun.branchCount = count;
    if (budget > 0) g_VMRun.branchBudget = budget - 1;
    return to->run(to, sp, frame, LoadSlots(frame));
}

// After a run that ends at `next`: its plain instruction, as the loop would
// run it (saving the loop's turn), the loop at a place that is not a run,
// or the next run with the slots passed on.
[[gnu::always_inline]] inline uint8_t* GoOnAtEnd(const VMFusedPlace* next, uint8_t* sp, VMFrame* frame,
                                                 VMFusedSlots slots)
{
    if (VM_RunsPlainNext(next)) [[likely]]
        return RunNextPlain(next, sp, frame);
    if (next->dispatch == 0) {
        StorePlace(frame, next->lastPc, next);
        return sp;
    }
    return next->run(next, sp, frame, slots);
}

// One run on its own, counting its branch straight into the globals: cheap
// to enter and to leave, for runs entered from the loop and for short
// chains of runs that do not loop (each goes on to the next by a tail
// call, passing the slots on).
template <uint16_t D>
uint8_t* Single(const VMFusedPlace* at, uint8_t* sp, VMFrame* frame, VMFusedSlots slots)
{
    const VMFusedOp* op = static_cast<const VMFusedOp*>(at);
    constexpr uint8_t V = VariantOf(D), A = LeftOf(D), B = RightOf(D);
    constexpr bool kLocals = NeedsLocals(D), kArguments = NeedsArguments(D);
    CSources s = LoadSources<false, kArguments>(frame);
    if constexpr (kLocals) {
        if (op->slotsNeeded > slots.count) [[unlikely]] {
            slots = LoadSlots(frame);
            if (op->slotsNeeded > slots.count) return Plain(op, sp, frame);
        }
        s.slots = slots.slots;
        s.slotCount = uint32_t(slots.count);
    }
    const VMFusedPlace* next = nullptr;
    if (!Step<V, A, B>(op, s, sp, frame, next)) return Plain(op, sp, frame);
    if constexpr (Counts(V)) {
        const int64_t budget = g_VMRun.branchBudget;
        const uint32_t count = g_VMRun.branchCount + 1;
        if (budget != 0 || (count & 4095u) == 0) [[unlikely]]
            return CountSlow(op, next, sp, frame);
        g_VMRun.branchCount = count;
    }
    if constexpr (IsPush(V)) {
        // The loop keeps room for one push per step: its plain instruction
        // next only when the loop would find the room for it as it is (or
        // a stopped frame), else back to the loop.
        if (VM_RunsPlainNext(next) && reinterpret_cast<uintptr_t>(sp) >= frame->roomFloor) {
            return RunNextPlain(next, sp, frame);
        }
        StorePlace(frame, next->lastPc, next);
        return sp;
    } else {
        // At an end: its plain instruction next, as the loop would run it
        // (saving the loop's turn), or back to the loop without a call.
        return GoOnAtEnd(next, sp, frame, slots);
    }
}

// The end of a chain of runs: the frame's offsets as the plain loop leaves
// them, and back to the loop.
uint8_t* Leave(const VMFusedPlace* op, uint8_t* sp, VMFrame* frame, VMFusedSlots)
{
    StorePlace(frame, op->lastPc, op);
    return sp;
}

uint8_t* ChainRun(const VMFusedPlace* op, uint8_t* sp, VMFrame* frame, VMFusedSlots)
{
    return Chain(op, sp, frame);
}

// A run entered from the loop.
template <uint16_t D>
VM_HANDLER(Enter)
{
    (void)word;
    return Single<D>(reinterpret_cast<const VMFusedOp*>(operand), sp, frame,
                     NeedsLocals(D) ? LoadSlots(frame) : VMFusedSlots{});
}

template <size_t... D>
constexpr std::array<VMFusedRunner, sizeof...(D) + 1> SingleTable(std::index_sequence<D...>)
{
    return {{&Leave, &Single<uint16_t(D + 1)>...}};
}
template <size_t... D>
constexpr std::array<VMHandler, sizeof...(D) + 1> EnterTable(std::index_sequence<D...>)
{
    return {{nullptr, &Enter<uint16_t(D + 1)>...}};
}
constexpr std::array<VMFusedRunner, kDispatchCount> kSingle =
    SingleTable(std::make_index_sequence<kDispatchCount - 1>());
constexpr std::array<VMHandler, kDispatchCount> kEnter = EnterTable(std::make_index_sequence<kDispatchCount - 1>());

// A loop's step and its head as one: `i = i + c` (or `i - c`) and the
// branch back to `i K bound` with its bt or bf, i a local real, c an integer
// constant, the bound a constant or another local, as the step's run when
// the run before it goes on to it and as its entry from the loop (the body's
// last plain instruction runs into it). While i and the bound are reals, no
// branch budget is set and neither of the two branches is the message
// pump's, it stores i, counts both branches and goes on where the head's
// branch leads; anything else runs the step's own run, nothing changed,
// which goes on to the head's as before. K is the head's comparison kind
// (1-6).
// (Checked: the slots may be fewer than the code needs.)
template <int K, bool BoundLocal, bool Checked>
[[gnu::always_inline]] inline uint8_t* StepAndCompareOf(const VMFusedOp* op, uint8_t* sp, VMFrame* frame,
                                                        VMFusedSlots slots)
{
    if (!Checked || op->slotsNeeded <= slots.count) [[likely]] {
        const VMFusedOp* head = static_cast<const VMFusedOp*>(op->yes);
        RValue* i = reinterpret_cast<RValue*>(slots.slots + op->storeOffset);
        const RValue* boundSlot = reinterpret_cast<const RValue*>(slots.slots + head->b.offset);
        const uint32_t count = g_VMRun.branchCount;
        // (The two branches pass the pump's turn when the count's low bits
        // are 4094 or 4095.)
        if (i->kind == VALUE_REAL && (!BoundLocal || boundSlot->kind == VALUE_REAL) && g_VMRun.branchBudget == 0 &&
            (count & 4095u) < 4094u) [[likely]] {
            double x = i->val;
            if (op->operation == OP_ADD) [[likely]]
                x += op->b.constant;
            else
                x -= op->b.constant;
            const double bound = BoundLocal ? boundSlot->val : head->b.constant;
            *i = MakeReal(x);
            g_VMRun.branchCount = count + 2;
            // x - bound < -e as bound - x > e, its exact negation (and so
            // >= -e as <= e).
            bool holds;
            if constexpr (K == 1) holds = bound - x > g_Code.mathEpsilon;
            else if constexpr (K == 5) holds = bound - x <= g_Code.mathEpsilon;
            else holds = Decide<K>(x - bound);
            const VMFusedPlace* next = __builtin_expect(holds, 1) ? head->yes : head->no;
            return GoOnAtEnd(next, sp, frame, slots);
        }
    }
    return kSingle[op->dispatch](op, sp, frame, slots);
}

template <int K, bool BoundLocal>
uint8_t* StepAndCompare(const VMFusedPlace* at, uint8_t* sp, VMFrame* frame, VMFusedSlots slots)
{
    return StepAndCompareOf<K, BoundLocal, true>(static_cast<const VMFusedOp*>(at), sp, frame, slots);
}

template <int K, bool BoundLocal>
VM_HANDLER(EnterStepAndCompare)
{
    (void)word;
    const VMFusedOp* op = reinterpret_cast<const VMFusedOp*>(operand);
    const ZuObjectBase* locals = frame->locals;
    // (A count of slots at or below 0 is below what any run needs.)
    if (locals && int64_t(locals->m_slotCount) >= int64_t(op->slotsNeeded) && locals->m_slots) [[likely]] {
        const VMFusedSlots slots{reinterpret_cast<uint8_t*>(locals->m_slots), uint64_t(uint32_t(locals->m_slotCount))};
        return StepAndCompareOf<K, BoundLocal, false>(op, sp, frame, slots);
    }
    return kSingle[op->dispatch](op, sp, frame, VMFusedSlots{});
}

// Whether a run is such a step, whose head it branches to (the choice at
// load: the head reads the local the step stores, and a bound of another
// local).
bool StepsIntoCompare(const VMFusedOp& op)
{
    if (op.shape != VM_FUSED_ARITHMETIC_STORE_BRANCH || op.storeGlobal ||
        (op.operation != OP_ADD && op.operation != OP_SUB) || op.a.from != VM_FUSED_LOCAL ||
        op.a.offset != op.storeOffset || op.b.from != VM_FUSED_CONSTANT || !op.yes || op.yes->dispatch == 0)
        return false;
    const VMFusedOp& head = *static_cast<const VMFusedOp*>(op.yes);
    return head.shape == VM_FUSED_COMPARE_BRANCH && head.operation >= 1 && head.operation <= 6 &&
           head.a.from == VM_FUSED_LOCAL && head.a.offset == op.storeOffset &&
           (head.b.from == VM_FUSED_CONSTANT || (head.b.from == VM_FUSED_LOCAL && head.b.offset != op.storeOffset));
}

// By the head's comparison kind, with a constant bound and with a local one.
constexpr VMHandler kStepAndCompare[2][7] = {
    {nullptr, &EnterStepAndCompare<1, false>, &EnterStepAndCompare<2, false>, &EnterStepAndCompare<3, false>,
     &EnterStepAndCompare<4, false>, &EnterStepAndCompare<5, false>, &EnterStepAndCompare<6, false>},
    {nullptr, &EnterStepAndCompare<1, true>, &EnterStepAndCompare<2, true>, &EnterStepAndCompare<3, true>,
     &EnterStepAndCompare<4, true>, &EnterStepAndCompare<5, true>, &EnterStepAndCompare<6, true>}};
constexpr VMFusedRunner kStepAndCompareRuns[2][7] = {
    {nullptr, &StepAndCompare<1, false>, &StepAndCompare<2, false>, &StepAndCompare<3, false>,
     &StepAndCompare<4, false>, &StepAndCompare<5, false>, &StepAndCompare<6, false>},
    {nullptr, &StepAndCompare<1, true>, &StepAndCompare<2, true>, &StepAndCompare<3, true>,
     &StepAndCompare<4, true>, &StepAndCompare<5, true>, &StepAndCompare<6, true>}};

// Whether a handler is one of the entries above.
bool IsStepAndCompare(VMHandler handler)
{
    for (const auto& byBound : kStepAndCompare)
        for (const VMHandler h : byBound)
            if (h && h == handler) return true;
    return false;
}

#define VM_FUSED_RIGHTS(X, V, A) X(V, A, 0) X(V, A, 1) X(V, A, 2) X(V, A, 3) X(V, A, 4)
#define VM_FUSED_SOURCES(X, V) \
    VM_FUSED_RIGHTS(X, V, 0) VM_FUSED_RIGHTS(X, V, 1) VM_FUSED_RIGHTS(X, V, 2) VM_FUSED_RIGHTS(X, V, 3)
#define VM_FUSED_ALL(X)                                                                                         \
    VM_FUSED_SOURCES(X, 0)                                                                                      \
    VM_FUSED_SOURCES(X, 1) VM_FUSED_SOURCES(X, 2) VM_FUSED_SOURCES(X, 3) VM_FUSED_SOURCES(X, 4)                 \
        VM_FUSED_SOURCES(X, 5) VM_FUSED_SOURCES(X, 6) VM_FUSED_SOURCES(X, 7) VM_FUSED_SOURCES(X, 8)             \
            VM_FUSED_SOURCES(X, 9) VM_FUSED_SOURCES(X, 10) VM_FUSED_SOURCES(X, 11) VM_FUSED_SOURCES(X, 12)     \
                VM_FUSED_SOURCES(X, 13) VM_FUSED_SOURCES(X, 14) VM_FUSED_SOURCES(X, 15) VM_FUSED_SOURCES(X, 16) \
                    VM_FUSED_SOURCES(X, 17) VM_FUSED_SOURCES(X, 18) VM_FUSED_SOURCES(X, 19) VM_FUSED_SOURCES(X, 20) \
                        VM_FUSED_SOURCES(X, 21) VM_FUSED_SOURCES(X, 22) VM_FUSED_SOURCES(X, 23)                 \
                            VM_FUSED_SOURCES(X, 24) VM_FUSED_SOURCES(X, 25)
static_assert(kVariants == 26 && Dispatch(25, VM_FUSED_ELEMENT, 4) == kDispatchCount - 1, "the cases follow the variant numbers");
static_assert(VM_FUSED_LOCAL < 3 && VM_FUSED_ARGUMENT < 3 && VM_FUSED_GLOBAL < 3 &&
                  VM_FUSED_CONSTANT < kRights && VM_FUSED_ELEMENT < kRights,
              "the sources fit the cases");

// Runs fused runs one after another while the next one is fused too, each
// case ending in its own jump to the next run's case (a table of label
// addresses; the jumps are kept apart, since one shared jump is predicted
// far worse in loops that cycle through several shapes). The sources and
// the branch count stay in registers; the count reaches the globals, and
// the frame its offsets, only where something can look: at the message
// pump, before a plain handler, and when the runner leaves.
#if defined(__GNUC__) && !defined(__clang__)
[[gnu::noinline, gnu::optimize("no-crossjumping")]]
#else
[[gnu::noinline]]
#endif
uint8_t* Chain(const VMFusedPlace* op, uint8_t* sp, VMFrame* frame)
{
#define VM_FUSED_LABEL(V, A, B) &&run_##V##_##A##_##B,
    static void* const kRuns[] = {&&leave, VM_FUSED_ALL(VM_FUSED_LABEL)};
#undef VM_FUSED_LABEL
    static_assert(sizeof kRuns / sizeof kRuns[0] == kDispatchCount);
    // The table's address is kept in a register across the runs rather
    // than formed again at each jump.
    void* const* runs = kRuns;
    asm("" : "+r"(runs));
    CSources s = LoadSources<true, true>(frame);
    // Branches that may still be counted here, and the number there were.
    uint32_t left = BranchesBeforeCheck(), start = left;
    const VMFusedOp* done = nullptr;  // the run before op
    // Every run's slots are checked once, here and after the pump.
    if (static_cast<const VMFusedOp*>(op)->slotsNeeded > s.slotCount) goto plain;
    goto* runs[op->dispatch];
#define VM_FUSED_CASE(V, A, B)                                                  \
    run_##V##_##A##_##B : {                                                     \
        const VMFusedPlace* next = nullptr;                                     \
        const VMFusedOp* run = static_cast<const VMFusedOp*>(op);               \
        if (!Step<V, LeftFrom(A), B>(run, s, sp, frame, next)) goto plain;      \
        done = run;                                                             \
        op = next;                                                              \
        if constexpr (IsPush(V)) goto leave;                                    \
        if constexpr (Counts(V)) {                                              \
            if (left == 0) [[unlikely]]                                         \
                goto check;                                                     \
            --left;                                                             \
        }                                                                       \
        goto* runs[op->dispatch];                                               \
    }
    VM_FUSED_ALL(VM_FUSED_CASE)
#undef VM_FUSED_CASE
check:
    // done's branch reaches the message pump or the end of the budget. The
    // pump may run other code: the sources are looked up again after it.
    AddBranches(start);
    if (g_VMRun.branchBudget == 1) return Plain(done->budgetOp, sp, frame);
    StorePlace(frame, done->lastPc, op);
    VM_CountBranch(frame);
    if (frame->stopped) return sp;
    s = LoadSources<true, true>(frame);
    left = start = BranchesBeforeCheck();
    if (op->dispatch != 0 && static_cast<const VMFusedOp*>(op)->slotsNeeded > s.slotCount) goto plain;
    goto* runs[op->dispatch];
plain:
    // This run goes the plain way, after the runs before it.
    AddBranches(start - left);
    return Plain(static_cast<const VMFusedOp*>(op), sp, frame);
leave:
    AddBranches(start - left);
    StorePlace(frame, op->lastPc, op);
    return sp;
}

#undef VM_FUSED_ALL
#undef VM_FUSED_SOURCES
#undef VM_FUSED_RIGHTS

} // namespace

// Installed only where a run starts; the loop runs each run's own entry.
VM_HANDLER(VM_FusedRun)
{
    (void)word;
    const VMFusedPlace* op = reinterpret_cast<const VMFusedOp*>(operand);
    return kSingle[op->dispatch](op, sp, frame, VMFusedSlots{});
}

const VMFusedOp* VM_FusedRunAt(const VMBuffer* buffer, int32_t n)
{
    if (!buffer->fused || n < 0 || n >= buffer->instructionCount) return nullptr;
    const VMDecoded& d = buffer->decoded[n];
    // A run that returns or calls as well still starts there.
    if (d.handler != &VM_ReturnArgumentSum && d.handler != &VM_StepAndCall &&
        std::find(kEnter.begin() + 1, kEnter.end(), d.handler) == kEnter.end() && !IsStepAndCompare(d.handler))
        return nullptr;
    return reinterpret_cast<const VMFusedOp*>(d.operand);
}

bool VM_FusedStepsIntoHead(const VMBuffer* buffer, int32_t n)
{
    return VM_FusedRunAt(buffer, n) && IsStepAndCompare(buffer->decoded[n].handler);
}

// A run with its ends fills three cache lines.
static_assert(sizeof(VMFusedOp) == 192);

void VM_FuseInstructions(VMBuffer* buffer, const int32_t* starts)
{
    const int32_t count = buffer->instructionCount;
    std::vector<VMFusedOp> found;
    uint32_t slotsNeeded = 0;
    const auto needs = [&](uint32_t offset) { slotsNeeded = std::max(slotsNeeded, offset / 16 + 1); };
    for (int32_t n = 0; n < count; ++n) {
        if (n >= buffer->instructionCount || starts[n] >= buffer->validLength) break;
        VMFusedOp op;
        if (!VM_FuseMatch(buffer, starts, n, &op)) continue;
        op.plain = buffer->decoded[n].handler;
        op.dispatch = Dispatch(VariantFor(op), op.a.from, op.b.from);
        if (op.shape != VM_FUSED_BRANCH) {
            if (op.a.from == VM_FUSED_LOCAL) needs(op.a.offset);
            if (op.b.from == VM_FUSED_LOCAL) needs(op.b.offset);
            for (const VMFusedOperand* o : {&op.a, &op.b}) {
                if (o->from != VM_FUSED_ELEMENT) continue;
                if (o->holder == VM_FUSED_HOLDER_LOCAL) needs(o->offset);
                if (o->indexFrom == VM_FUSED_LOCAL) needs(o->indexOffset);
            }
            if ((op.shape == VM_FUSED_ARITHMETIC_STORE || op.shape == VM_FUSED_ARITHMETIC_STORE_BRANCH) &&
                !op.storeGlobal)
                needs(op.storeOffset);
            if (op.shape == VM_FUSED_ARITHMETIC_ELEMENT_STORE) {
                if (op.storeHolder == VM_FUSED_HOLDER_LOCAL) needs(op.storeOffset);
                if (op.storeIndexFrom == VM_FUSED_LOCAL) needs(op.storeIndexOffset);
            }
        }
        found.push_back(op);
    }
    if (found.empty()) return;
    // One entry per run, with the ends of its two ways on: the table grows
    // with the runs, not with the code. A run's first
    // instruction finds it through its decoded operand (its plain handler,
    // when it goes the plain way, reads the operand from the code).
    const size_t runs = found.size();
    buffer->fused = new VMFusedOp[runs];
    VMFusedOp* fused = buffer->fused;
    // The run starting at each instruction, while the table is built.
    std::vector<int32_t> position(size_t(count), -1);
    for (size_t k = 0; k < runs; ++k) {
        VMFusedOp& op = fused[k];
        op = found[k];
        op.slotsNeeded = slotsNeeded;
        position[size_t(op.cursor)] = int32_t(k);
        buffer->decoded[op.cursor].handler = kEnter[op.dispatch];
        buffer->decoded[op.cursor].operand = reinterpret_cast<const uint8_t*>(&op);
    }
    std::vector<uint8_t> endsUsed(runs, 0);
    const auto end = [&](VMFusedOp& from, int32_t cursor, int32_t pc) -> const VMFusedPlace* {
        VMFusedPlace* e = &from.ends[endsUsed[size_t(&from - fused)]++];
        e->run = &Leave;
        e->lastPc = from.lastPc;
        e->pc = pc;
        e->cursor = cursor;
        // Not the start of a run: runs never go on into one another's
        // entry, so no chain of calls can grow.
        e->direct = cursor >= 0 && cursor < count && pc == starts[cursor] && pc < buffer->validLength &&
                    position[size_t(cursor)] < 0;
        return e;
    };
    const auto runAt = [&](int32_t cursor) -> VMFusedOp* {
        const int32_t k = cursor >= 0 && cursor < count ? position[size_t(cursor)] : -1;
        return k >= 0 ? &fused[k] : nullptr;
    };
    const auto wayOn = [&](VMFusedOp& from, int32_t cursor, int32_t pc) -> const VMFusedPlace* {
        const VMFusedOp* to = runAt(cursor);
        if (to && to->pc == pc) return to;
        return end(from, cursor, pc);
    };
    for (size_t k = 0; k < runs; ++k) {
        VMFusedOp& op = fused[k];
        op.budgetOp = &op;
        switch (op.shape) {
        case VM_FUSED_COMPARE_BRANCH: {
            const VMFusedPlace* taken = wayOn(op, op.targetCursor, op.targetPc);
            const VMFusedPlace* past = wayOn(op, op.nextCursor, op.nextPc);
            op.yes = op.branchOnTrue ? taken : past;
            op.no = op.branchOnTrue ? past : taken;
            break;
        }
        case VM_FUSED_BRANCH: op.yes = op.no = wayOn(op, op.targetCursor, op.targetPc); break;
        case VM_FUSED_ARITHMETIC_STORE_BRANCH:
            op.yes = op.no = wayOn(op, op.targetCursor, op.targetPc);
            // The trailing b is a run of its own (it matched on its own),
            // whose plain handler reports the budget's end.
            op.budgetOp = runAt(op.nextCursor - 1);
            break;
        case VM_FUSED_ARITHMETIC_PUSH: op.yes = op.no = end(op, op.nextCursor, op.nextPc); break;
        default: op.yes = op.no = wayOn(op, op.nextCursor, op.nextPc); break;
        }
    }
    // The runs from which a cycle of runs can be reached: all but those
    // whose ways on all lead, run by run, to an end (peeled off from the
    // ends backwards, each way once).
    const auto ways = [&](const VMFusedOp& op, int32_t out[2]) {
        int32_t n = 0;
        for (const VMFusedPlace* to : {op.yes, op.no}) {
            if (to->dispatch == 0) continue;
            const int32_t k = int32_t(static_cast<const VMFusedOp*>(to) - fused);
            if (n == 1 && out[0] == k) continue;
            out[n++] = k;
        }
        return n;
    };
    std::vector<int32_t> open(found.size()), firstFrom(found.size() + 1, 0), from, peel;
    for (size_t k = 0; k < found.size(); ++k) {
        int32_t out[2];
        open[k] = ways(fused[k], out);
        for (int32_t w = 0; w < open[k]; ++w) ++firstFrom[size_t(out[w]) + 1];
        if (open[k] == 0) peel.push_back(int32_t(k));
    }
    for (size_t k = 0; k < found.size(); ++k) firstFrom[k + 1] += firstFrom[k];
    from.resize(size_t(firstFrom[found.size()]));
    std::vector<int32_t> filled(firstFrom.begin(), firstFrom.end() - 1);
    for (size_t k = 0; k < found.size(); ++k) {
        int32_t out[2];
        const int32_t n = ways(fused[k], out);
        for (int32_t w = 0; w < n; ++w) from[size_t(filled[size_t(out[w])]++)] = int32_t(k);
    }
    for (size_t at = 0; at < peel.size(); ++at) {
        const int32_t k = peel[at];
        for (int32_t p = firstFrom[size_t(k)]; p < firstFrom[size_t(k) + 1]; ++p)
            if (--open[size_t(from[size_t(p)])] == 0) peel.push_back(from[size_t(p)]);
    }
    for (size_t k = 0; k < found.size(); ++k) {
        VMFusedOp& op = fused[k];
        op.loops = open[k] > 0;
        op.run = op.loops ? &ChainRun : kSingle[op.dispatch];
    }
    // A loop's step goes on into its head in the same step, entered from its
    // body's last plain instruction or from the run before it (a step in a
    // cycle of runs keeps the chain).
    for (size_t k = 0; k < runs; ++k) {
        VMFusedOp& op = fused[k];
        if (!StepsIntoCompare(op)) continue;
        const VMFusedOp& head = *static_cast<const VMFusedOp*>(op.yes);
        const bool boundLocal = head.b.from == VM_FUSED_LOCAL;
        buffer->decoded[op.cursor].handler = kStepAndCompare[boundLocal][head.operation];
        if (!op.loops) op.run = kStepAndCompareRuns[boundLocal][head.operation];
    }
}
