// set: the VM's comparison of two stack entries by a comparison kind,
// pushing a bool.
#include <cmath>
#include <cstring>

#include "Code/JS_Equality.h"
#include "Code/JS_Number.h"
#include "Code/MathEpsilon.h"
#include "Code/VM_CompareDecide.h"
#include "Code/VM_Format.h"
#include "Code/VM_Handlers.h"
#include "Code/VM_ObjectModel.h"
#include "Code/VM_Operand.h"
#include "Code/VM_Report.h"
#include "Code/VM_Stack.h"
#include "Code/ZuObjectBase.h"
#include "Platform/SharedString.h"

namespace {

constexpr uint32_t kUndef = 0x20;  // an undefined value taking part
// Marks a side that no typed rule accepts. TypedCompare then falls to its last branch, which is
// true only for kind 4.
constexpr uint32_t kNoCompare = 0x21;

// One operand reduced to a plain type; only the field that matches type is meaningful. A string
// taken from a .v entry belongs to held, while one from a string entry is owned through
// ownsString, so each Side must go through ReleaseSide exactly once.
struct Side {
    uint32_t type;
    double d;
    int32_t i;
    int64_t l;
    SharedString* s;
    bool ownsString;
    RValue held;  // a .v entry's value, released after the comparison
    bool holdsValue;
};

// Turns a .v entry into the plain type its content stands for, so TypedCompare needs no rule for
// VMT_VAR. n only selects the message: 1 is the top entry, the right operand, and 2 is the left.
Side ReadSide(VMFrame* frame, int n, uint32_t typeCode, const uint8_t* p)
{
    Side s{typeCode, 0, 0, 0, nullptr, false, {}, false};
    switch (typeCode) {
    case VMT_DOUBLE: s.d = VM_Load<double>(p); return s;
    case VMT_FLOAT: s.type = kNoCompare; return s;
    case VMT_INT:
    case VMT_BOOL: s.i = VM_Load<int32_t>(p); return s;
    case VMT_LONG: s.l = VM_Load<int64_t>(p); return s;
    case VMT_STRING:
        s.s = VM_Load<SharedString*>(p);
        s.ownsString = true;
        return s;
    case VMT_VAR: break;
    default: s.type = kNoCompare; return s;
    }
    s.held = VM_LoadValue(p);
    s.holdsValue = true;
    switch (RValue_Kind(&s.held)) {
    // A bool held in a value takes part as a double, so it follows the number rules and not those
    // for VMT_BOOL.
    case VALUE_REAL:
    case VALUE_BOOL: s.type = VMT_DOUBLE; s.d = s.held.val; break;
    case VALUE_STRING: s.type = VMT_STRING; s.s = s.held.pStr; break;
    // Arrays, pointers and objects take part as an int32 made of the low 32 bits of their payload.
    case VALUE_ARRAY:
    case VALUE_PTR:
    case VALUE_OBJECT:
    case VALUE_INT32: s.type = VMT_INT; s.i = int32_t(uint32_t(s.held.v64)); break;
    case VALUE_INT64: s.type = VMT_LONG; s.l = s.held.v64; break;
    case VALUE_UNDEFINED: s.type = kUndef; s.i = int32_t(uint32_t(s.held.v64)); break;
    default:
        VM_Report(frame, n == 1 ? "DoSet :1: Malformed variable" : "DoSet :2: Malformed variable");
        s.type = kNoCompare;
        break;
    }
    return s;
}

// A string inside a held value is dropped with that value. Calling DecRef on it as well would drop
// the same reference twice.
void ReleaseSide(Side* s)
{
    if (s->holdsValue) RValue_Release(&s->held);
    else if (s->ownsString && s->s) s->s->DecRef();
}

const char* TextOrNull(const SharedString* s)
{
    return s ? s->Text() : nullptr;
}

// Null text equals null or empty text. Against any other text the answer is 1 whichever side is
// null, so null has no place in the ordering.
int TextCompare(const SharedString* a, const SharedString* b)
{
    const char* x = TextOrNull(a);
    const char* y = TextOrNull(b);
    if (!x || !y) {
        const char* other = x ? x : y;
        return (!x && !y) || (other && !*other) ? 0 : 1;
    }
    const int c = std::strcmp(x, y);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Most pairs are reduced to a difference, left minus right, which VM_CompareDecide judges by kind.
// The double test comes before the long test, so a double against a long is compared as doubles.
bool TypedCompare(int kind, const Side& l, const Side& r)
{
    const uint32_t lt = l.type, rt = r.type;
    auto isNum = [](uint32_t t) { return t == VMT_DOUBLE || t == VMT_INT || t == VMT_LONG; };
    auto real = [](const Side& s) { return s.type == VMT_DOUBLE ? s.d : s.type == VMT_INT ? double(s.i) : double(s.l); };
    double d = 0;
    bool exact = false;
    if (isNum(lt) && isNum(rt) && (lt == VMT_DOUBLE || rt == VMT_DOUBLE)) {
        d = real(l) - real(r);
    } else if (isNum(lt) && isNum(rt) && (lt == VMT_LONG || rt == VMT_LONG)) {
        const int64_t a = lt == VMT_LONG ? l.l : l.i, b = rt == VMT_LONG ? r.l : r.i;
        // The subtraction is unsigned because signed overflow is undefined in C++. For 2 against 5
        // it still gives -3.
        d = double(int64_t(uint64_t(a) - uint64_t(b)));
    } else if ((lt == VMT_INT || lt == VMT_BOOL) && (rt == VMT_INT || rt == VMT_BOOL)) {
        d = double(int32_t(uint32_t(l.i) - uint32_t(r.i)));
    } else if ((lt == VMT_DOUBLE && rt == VMT_BOOL) || (lt == VMT_BOOL && rt == VMT_DOUBLE)) {
        const double a = lt == VMT_BOOL ? l.i : l.d, b = rt == VMT_BOOL ? r.i : r.d;
        // The difference is cut to an integer, so 1.5 against true gives 0.5 and then 0.
        d = double(VMOp_Trunc32(a - b));
    } else if (lt == VMT_BOOL && rt == VMT_STRING) {
        // Only whether the string pointer is null counts here, not its text: a string object
        // holding "0" still counts as 1.
        d = double(l.i - (r.s ? 1 : 0));
    } else if (lt == VMT_STRING && rt == VMT_BOOL) {
        d = double((l.s ? 1 : 0) - r.i);
    } else if (lt == kUndef && rt == kUndef) {
        d = double(int32_t(uint32_t(l.i) - uint32_t(r.i)));
    } else if (lt == VMT_STRING && rt == VMT_STRING) {
        // The text compare already yields -1, 0 or 1, and exact tells VM_CompareDecide that this
        // is such a result and not a numeric difference.
        d = TextCompare(l.s, r.s);
        exact = true;
    } else {
        return kind == 4;  // not comparable
    }
    return VM_CompareDecide(kind, d, exact);
}

// ---- object-model kinds ----

bool StrictEquals(const RValue* x, const RValue* y)
{
    return JS_StrictEquals(x, y);
}

bool IsNumberLike(uint32_t k)
{
    return k == VALUE_REAL;
}

// Abstract equality over primitives and objects (objects only by identity).
int AbstractEquals(VMFrame* frame, const RValue* x, const RValue* y, bool* result)
{
    // Returns 0 with *result set. A nonzero status means a conversion did not complete, and
    // *result is then left untouched.
    const uint32_t kx = RValue_Kind(x), ky = RValue_Kind(y);
    if (kx == ky) {
        // Comparing the doubles directly keeps NaN unequal to itself.
        if (kx == VALUE_REAL) *result = x->val == y->val;
        else if (kx == VALUE_UNDEFINED || kx == VALUE_NULL) *result = true;
        else if (kx == VALUE_STRING || kx == VALUE_OBJECT || kx == VALUE_BOOL) *result = StrictEquals(x, y);
        else *result = false;
        return 0;
    }
    // Clears the output before converting. Only status 1 throws a TypeError here; other nonzero
    // statuses are just handed back to the caller.
    auto toNumber = [&](const RValue* v, RValue* out, const char* failure) {
        out->v64 = 0;
        out->flags = 0;
        out->kind = VALUE_UNSET;
        const int status = JS_ToNumber(out, v);
        if (status == 1) VM_ThrowTypeError(frame, failure);
        return status;
    };
    RValue t;
    // Each pass swaps one bool or string for its number and starts again. For "1" == true, the
    // right side becomes 1, then the left side becomes 1, and the two reals are equal.
    if ((IsNumberLike(kx) && ky == VALUE_STRING) || ky == VALUE_BOOL) {
        const int status = toNumber(y, &t, "Failed to convert right-hand-side of == to a number.");
        if (status) return status;
        return AbstractEquals(frame, x, &t, result);
    }
    if ((kx == VALUE_STRING && IsNumberLike(ky)) || kx == VALUE_BOOL) {
        const int status = toNumber(x, &t, "Failed to convert left-hand-side of == to a number.");
        if (status) return status;
        return AbstractEquals(frame, &t, y, result);
    }
    // Undefined and null equal each other in either order but not a number, so null == 0 is false.
    if ((kx == VALUE_UNDEFINED && ky == VALUE_NULL) || (kx == VALUE_NULL && ky == VALUE_UNDEFINED)) {
        *result = true;
        return 0;
    }
    *result = false;
    return 0;
}

// Relational comparison x < y: 0 done (*result: 1 true, 0 false, -1
// undefined), other statuses as the conversions give them.
int RelationalCompare(VMFrame* frame, const RValue* x, const RValue* y, int* result)
{
    // Both start as undefined so that the releases at the end are valid even if the first
    // conversion fails and py is never written.
    RValue px, py;
    RValue_SetUndefined(&px);
    RValue_SetUndefined(&py);
    int status = VM_ToPrimitive(&px, x);
    if (status == 0) status = VM_ToPrimitive(&py, y);
    if (status == 1) VM_ThrowTypeError(frame, "Comparison failed to convert left argument to primitive value.");
    if (status == 0) {
        // Text order applies only when both sides are strings: "10" < "9" is true, while "10" < 9
        // compares numbers and is false.
        if (RValue_Kind(&px) == VALUE_STRING && RValue_Kind(&py) == VALUE_STRING) {
            const char* a = px.pStr && px.pStr->Text() ? px.pStr->Text() : "";
            const char* b = py.pStr && py.pStr->Text() ? py.pStr->Text() : "";
            // UTF-8 byte order is code point order.
            *result = std::strcmp(a, b) < 0 ? 1 : 0;
        } else {
            RValue nx, ny;
            nx.kind = ny.kind = VALUE_UNSET;
            nx.flags = ny.flags = 0;
            nx.v64 = ny.v64 = 0;
            // The returned statuses are not read. A conversion that leaves its output unset is
            // caught below by its kind and gives -1, just as NaN does.
            JS_ToNumber(&nx, &px);
            JS_ToNumber(&ny, &py);
            const double a = nx.val, b = ny.val;
            if (nx.kind == VALUE_UNSET || ny.kind == VALUE_UNSET || std::isnan(a) || std::isnan(b)) *result = -1;
            else *result = a < b ? 1 : 0;
        }
    }
    RValue_Release(&px);
    RValue_Release(&py);
    return status;
}

bool HasPropertyInChain(ZuObjectBase* object, const char* name)
{
    // The depth limit ends the walk even if the prototype links form a loop. A property that is
    // found but unset does not count, and the search goes on up the chain.
    for (int depth = 0; object && depth < 1000; ++depth, object = object->m_prototype) {
        RValue* v = object->FindProperty(name);
        if (v && RValue_Kind(v) != VALUE_UNSET) return true;
    }
    return false;
}

// Pushes the bool; returns the new stack pointer.
uint8_t* PushBool(VMFrame* frame, uint8_t* sp, bool b)
{
    return VM_PushData<int32_t>(frame, sp, b ? 1 : 0);
}

// sp arrives with both operands already popped, and the caller still owns and releases left and
// right. When an error is thrown, sp is returned without a bool pushed.
uint8_t* ObjectModelSet(int kind, RValue* left, RValue* right, uint8_t* sp, VMFrame* frame)
{
    const bool lu = left->kind == VALUE_UNSET, ru = right->kind == VALUE_UNSET;
    if (kind <= 10) {
        if (lu || ru) {
            VM_ThrowReferenceError(frame, "could not find lhs variable on assignment");
            return sp;
        }
        // All four orderings come from one less-than test: 7 is left < right, 8 swaps the sides
        // for >, 9 negates the swapped test for <=, and 10 negates the plain one for >=. For 3 <=
        // 5, kind 9 asks whether 5 < 3, gets 0 and pushes true.
        int r = 0;
        const int status = kind == 7 || kind == 10 ? RelationalCompare(frame, left, right, &r)
                                                   : RelationalCompare(frame, right, left, &r);
        if (status != 0) return sp;
        // An undefined outcome, as with NaN, must be caught before the negation; it is false for
        // all four kinds.
        if (r < 0) return PushBool(frame, sp, false);
        return PushBool(frame, sp, kind <= 8 ? r == 1 : r == 0);
    }
    if (kind == 11) {
        if (lu || ru) {
            VM_ThrowReferenceError(frame, lu ? "could not find variable before 'in'" : "could not find variable after 'in'");
            return sp;
        }
        if (RValue_Kind(right) != VALUE_OBJECT || !right->pObj) {
            VM_ThrowTypeError(frame, "right-hand side of in operator must be an object");
            return sp;
        }
        RValue name;
        VM_ToStringValue(&name, left);
        const bool found = HasPropertyInChain(right->pObj, name.pStr && name.pStr->Text() ? name.pStr->Text() : "");
        // The temporary name is released only after the lookup, which reads its text.
        RValue_Release(&name);
        return PushBool(frame, sp, found);
    }
    if (kind == 12 || kind == 13) {
        if (lu || ru) {
            VM_ThrowReferenceError(frame, lu ? "could not find variable before comparison"
                                             : "could not find variable after comparison");
            return sp;
        }
        bool r = false;
        if (AbstractEquals(frame, left, right, &r) != 0) return sp;
        return PushBool(frame, sp, kind == 12 ? r : !r);
    }
    if (lu || ru) {
        VM_ThrowReferenceError(frame, lu ? "could not find variable before '==='/'!=='"
                                         : "could not find variable after '==='/'!=='");
        return sp;
    }
    // Kind 14 is strict equality; every later kind gives its negation.
    const bool r = StrictEquals(left, right);
    return PushBool(frame, sp, kind == 14 ? r : !r);
}

} // namespace

// The top entry is the right operand, the one below it the left. Kinds 1 to 6 may take the short
// path, kinds from 7 up go to the object model, and the rest use the typed rules.
VM_HANDLER(DoSet)
{
    (void)operand;
    const uint32_t t1 = VM_Type1(word), t2 = VM_Type2(word);
    const int32_t s1 = VM_EntrySize(t1), s2 = VM_EntrySize(t2);
    if (!VM_CheckEntries(frame, sp, t1, t2)) return sp;
    const int kind = int(VM_Mode(word));
    // A real value against a real value or an integer (`i < n`): the
    // typed rule's difference, without the general side reads.
    // (The entries were checked above.)
    if (kind >= 1 && kind <= 6 && t2 == VMT_VAR && (t1 == VMT_VAR || t1 == VMT_INT)) {
        const RValue l = VM_LoadValue(sp + s1);
        double r = 0;
        bool real = l.kind == VALUE_REAL;
        if (t1 == VMT_VAR) {
            const RValue v = VM_LoadValue(sp);
            real = real && v.kind == VALUE_REAL;
            r = v.val;
        } else {
            r = VM_Load<int32_t>(sp);
        }
        if (real) return PushBool(frame, sp + s1 + s2, VM_CompareDecide(kind, l.val - r, false));
    }
    if (kind >= 7) {
        RValue left, right;
        VM_EntryToValue(&left, t2, VM_EntryToValue(&right, t1, sp));
        sp += s1 + s2;
        sp = ObjectModelSet(kind, &left, &right, sp, frame);
        RValue_Release(&left);
        RValue_Release(&right);
        return sp;
    }
    Side r = ReadSide(frame, 1, t1, sp);
    Side l = ReadSide(frame, 2, t2, sp + s1);
    // The comparison must come before the releases, since each Side may point at a string that its
    // release could free.
    const bool result = TypedCompare(kind, l, r);
    ReleaseSide(&r);
    ReleaseSide(&l);
    return PushBool(frame, sp + s1 + s2, result);
}

// set.i.v and set.v.v of kinds 1-6 (chosen at load): a real value against
// an integer constant (`x < 0`, `target == noone`) or against a real value,
// decided as DoSet's typed rule decides it; any other entry, and a stack
// fault, takes DoSet.
VM_HANDLER(VM_CompareRealWithInt)
{
    // The 20 bytes are a 4-byte integer on top, the right operand, and a 16-byte value under it.
    // The checks run before any load, and on failure DoSet starts over from the same sp.
    if (VM_CanPop(frame, sp, 20) && VM_IsPlainData(frame, sp, 4) && VM_IsValueEntry(frame, sp + 4)) {
        const RValue l = VM_LoadValue(sp + 4);
        if (l.kind == VALUE_REAL)
            return PushBool(frame, sp + 20, VM_CompareDecide(int(VM_Mode(word)), l.val - VM_Load<int32_t>(sp), false));
    }
    return DoSet(word, sp, operand, frame);
}

VM_HANDLER(VM_CompareRealValues)
{
    // The 32 bytes are two 16-byte values, the right one on top.
    if (VM_CanPop(frame, sp, 32) && VM_AreTwoValueEntries(frame, sp)) {
        const RValue l = VM_LoadValue(sp + 16), r = VM_LoadValue(sp);
        if (l.kind == VALUE_REAL && r.kind == VALUE_REAL)
            return PushBool(frame, sp + 32, VM_CompareDecide(int(VM_Mode(word)), l.val - r.val, false));
        // Two strings (`string_char_at(w, 2) == "é"`): the typed rule's text
        // compare, the two references dropped inline.
        if (l.kind == VALUE_STRING && r.kind == VALUE_STRING) {
            // The result is taken before the two references are dropped, because dropping the last
            // one could free the text being compared.
            const bool result = VM_CompareDecide(int(VM_Mode(word)), TextCompare(l.pStr, r.pStr), true);
            SharedString_Release(l.pStr);
            SharedString_Release(r.pStr);
            return PushBool(frame, sp + 32, result);
        }
    }
    return DoSet(word, sp, operand, frame);
}
