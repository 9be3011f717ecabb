/*
 * Carries out the operations the game's code is written in: comparing and computing values,
 * reaching variables, calling runner functions and scripts, and walking instances in a with block.
 * An entry builds a Ctx on the stack, which becomes the thread's current one, and its body works
 * through that. A call copies its arguments into CallArguments, and a runner function's result
 * lands in the entry's static value. Reads of missing variables and calls of unresolved builtins
 * give undefined.
 */
#include "kit/Kit.h"

#include <cmath>
#include <vector>

#include "Code/Builtin_Table.h"
#include "Code/GlobalScriptObject.h"
#include "Code/MathEpsilon.h"
#include "Code/Value_BinaryOps.h"
#include "Code/Value_Compare.h"
#include "Code/Value_IndexArray.h"
#include "Code/Variable_Access.h"
#include "Code/VM_Instances.h"
#include "Code/WithStatement.h"
#include "Code/ZuObjectBase.h"
#include "kit/CallArguments.h"
#include "Variable/Variable_Target.h"

namespace kit {

namespace {

void Reset(RValue* v)
{
    RValue_Release(v);
    RValue_SetUndefined(v);
}

// A slot for writes to the global object when it has none (before a game is
// loaded): keeps a stray write from touching memory it does not own.
RValue s_spare;

int Compare(const RValue& a, double b)
{
    // A real or bool against a number, the game's most common test, as the
    // runtime's comparison takes it (the difference within the tolerance; a
    // NaN gives 1) without building a value for it.
    const uint32_t kind = RValue_Kind(&a);
    if (kind == VALUE_REAL || kind == VALUE_BOOL) {
        // The tolerance is tested before the sign, so a gap within epsilon counts as equal: with
        // an epsilon of 0.001, 4.9995 against 5 gives 0, making Lt false and Ge true.
        const double d = a.val - b;
        if (std::fabs(d) <= Math_GetEpsilon()) return 0;
        return d < 0 ? -1 : 1;
    }
    RValue r;
    RValue_SetReal(&r, b);
    return Value_Compare(&a, &r, Math_GetEpsilon());
}

} // namespace

Val::Val(const char* s)
{
    RValue_SetUndefined(&v);
    RValue_SetString(&v, s ? s : "");
}

Val& Val::operator=(const Val& o)
{
    if (this != &o) {
        RValue copy;
        RValue_Copy(&copy, &o.v);
        Reset(&v);
        v = copy;
    }
    return *this;
}

bool IsNumber(const RValue& v)
{
    const uint32_t k = RValue_Kind(&v);
    return k == VALUE_REAL || k == VALUE_INT32 || k == VALUE_INT64 || k == VALUE_BOOL;
}

bool IsString(const RValue& v)
{
    return RValue_Kind(&v) == VALUE_STRING;
}

double Num(const RValue& v)
{
    switch (RValue_Kind(&v)) {
    case VALUE_REAL: return v.val;
    case VALUE_INT32: return v.v32;
    case VALUE_INT64: return double(v.v64);
    case VALUE_BOOL: return v.v64 != 0 ? 1.0 : 0.0;
    default: return 0.0;
    }
}

std::string Text(const RValue& v)
{
    const char* t = RValue_GetText(&v);
    return t ? t : "";
}

bool True(const RValue& v)
{
    return IsNumber(v) && Num(v) > 0.5;
}

Val::operator bool() const
{
    return True(v);
}

// The kind test comes first, so a string fails all six, Ne included; !Eq(a, b) is therefore not
// the same as Ne(a, b).
bool Eq(const RValue& a, double b) { return IsNumber(a) && Compare(a, b) == 0; }
bool Ne(const RValue& a, double b) { return IsNumber(a) && Compare(a, b) != 0; }
bool Lt(const RValue& a, double b) { return IsNumber(a) && Compare(a, b) < 0; }
bool Le(const RValue& a, double b) { return IsNumber(a) && Compare(a, b) <= 0; }
bool Gt(const RValue& a, double b) { return IsNumber(a) && Compare(a, b) > 0; }
bool Ge(const RValue& a, double b) { return IsNumber(a) && Compare(a, b) >= 0; }

bool Same(const RValue& a, const RValue& b)
{
    return Value_Compare(&a, &b, Math_GetEpsilon()) == 0;
}

// The operator works on copies, so the caller's values stay as they were. Its result moves into
// out, which owns and releases it from there.
#define KIT_BINARY(NAME, OP)                                                                                 \
    Val NAME(const RValue& a, const RValue& b)                                                               \
    {                                                                                                        \
        Val left(a), right(b), out;                                                                          \
        RValue r;                                                                                            \
        OP(&r, &left.v, &right.v);                                                                           \
        out.v = r;                                                                                           \
        return out;                                                                                          \
    }
KIT_BINARY(Add, RValue_Add)
KIT_BINARY(Sub, RValue_Sub)
KIT_BINARY(Mul, RValue_Mul)
KIT_BINARY(Div, RValue_Div)
#undef KIT_BINARY

Val Mod(const RValue& a, const RValue& b)
{
    // fmod keeps the dividend's sign, so -7 mod 3 is -1, and a zero divisor gives NaN. A
    // non-number counts as 0.
    return Val(std::fmod(Num(a), Num(b)));
}

int32_t Index2(int32_t row, int32_t column)
{
    // Row 2, column 5 becomes 64005. Columns must stay below 32000, or (0, 32000) would name the
    // same element as (1, 0); rows from 67109 up overflow int32_t.
    return row * 32000 + column;
}

Val ElementOf(const RValue& holder, int32_t index)
{
    RValue* element = RValue_IndexArray(const_cast<RValue*>(&holder), index);
    // Getting the holder itself back also counts as no element; otherwise the whole value would be
    // returned as if it were one of its items.
    if (!element || element == &holder) return Val();
    return Val(*element);
}

void SetElement(RValue& holder, int32_t index, const RValue& value)
{
    RValue_SetIndexed(&holder, &value, index);
}

RValue& Global(int slot)
{
    if (GlobalScriptObject())
        if (RValue* r = GlobalScriptObject()->GetSlot(slot)) return *r;
    // Cleared on each miss so that an earlier stray write is not read back; a reference kept from
    // a previous miss is cleared with it.
    Reset(&s_spare);
    return s_spare;
}

Val ObjGet(int32_t target, int slot, int32_t arrayIndex)
{
    Val out;
    if (!Variable_GetOnTarget(target, slot, arrayIndex, &out.v)) Reset(&out.v);
    return out;
}

void ObjSet(int32_t target, int slot, const RValue& value, int32_t arrayIndex)
{
    Variable_SetOnTarget(target, slot, arrayIndex, &value);
}

Val ObjGetB(int32_t target, int b, int32_t arrayIndex)
{
    Val out;
    const int32_t id = Link_BuiltinVariableId(b);
    if (id < 0 || !Variable_GetBuiltinOnTarget(target, id, arrayIndex, &out.v)) Reset(&out.v);
    return out;
}

void ObjSetB(int32_t target, int b, const RValue& value, int32_t arrayIndex)
{
    const int32_t id = Link_BuiltinVariableId(b);
    if (id >= 0) Variable_SetBuiltinOnTarget(target, id, arrayIndex, &value);
}

Ctx::Ctx(CInstance* s, CInstance* o, int codeId, RValue* result)
    : self(s), other(o), m_result(result), m_outer(t_current)
{
    // m_outer has already taken the caller's context by now; setting this first would lose it, and
    // the destructor could not give it back.
    t_current = this;
    const CodeTableRow* row = Link_CodeRow(codeId);
    Trace_PushFrame(&m_frame, row ? row->traceName : "", 0);
}

Ctx::~Ctx()
{
    t_current = m_outer;
    Trace_PopFrame(&m_frame);
}

RValue& Ctx::V(int slot)
{
    if (self)
        if (RValue* r = VM_ObjectOf(self)->GetSlot(slot)) return *r;
    Reset(&s_spare);
    return s_spare;
}

void Ctx::Set(int slot, const RValue& value)
{
    Variable_Set(VM_ObjectOf(self), 100000 + slot, ARRAY_INDEX_NONE, &value);
}

void Ctx::SetG(int slot, const RValue& value)
{
    Variable_SetGlobal(100000 + slot, ARRAY_INDEX_NONE, &value);
}

Val Ctx::B(int b, int32_t arrayIndex)
{
    Val out;
    const int32_t id = Link_BuiltinVariableId(b);
    if (id < 0 || !self || !Variable_Get(VM_ObjectOf(self), id, arrayIndex, &out.v)) Reset(&out.v);
    return out;
}

void Ctx::SetB(int b, const RValue& value, int32_t arrayIndex)
{
    const int32_t id = Link_BuiltinVariableId(b);
    if (id >= 0 && self) Variable_Set(VM_ObjectOf(self), id, arrayIndex, &value);
}

// The result is one static per entry function, so a nested run of the same event or script
// overwrites it as well. Copy it into a Val to keep it across such a run.
RValue& Ctx::Call(int f, std::initializer_list<Val> args)
{
    // The arguments are copied first: an argument may be this same result.
    CallArguments values(args);
    const int32_t id = Link_BuiltinId(f);
    if (id < 0) {
        Reset(m_result);
        return *m_result;
    }
    Builtin_CallById(self, other, m_result, values.Count(), id, values.Pointers());
    return *m_result;
}

Val Ctx::Script(int codeId, std::initializer_list<Val> args)
{
    // Starts as 0, the answer for a code id with no script. A script entry releases its result
    // before setting it, so it must be handed a valid value.
    Val out(0.0);
    const CodeTableRow* row = Link_CodeRow(codeId);
    if (!row || !row->script) return out;
    // The called script owns its arguments, as a script call hands them over.
    CallArguments values(args);
    row->script(self, other, &out.v, values.Count(), values.Pointers());
    return out;
}

void Ctx::Inherited()
{
    Call(fn::event_inherited);
}

With::With(Ctx& c, int32_t target) : m_ctx(c), m_iterator(new WithIterator{}), m_valid(false)
{
    // The iterator gets the addresses of the context's own self and other, so c.V, c.Set and
    // c.Call in the body act on the target. With no target, Valid() is false from the start.
    m_valid = With_Begin(static_cast<WithIterator*>(m_iterator), &c.self, &c.other, target) > 0;
}

With::~With()
{
    // Runs also when the body leaves early or no target was found, so self and other are put back;
    // the iterator must outlive With_End.
    auto* it = static_cast<WithIterator*>(m_iterator);
    With_End(it, &m_ctx.self, &m_ctx.other);
    delete it;
}

void With::Next()
{
    m_valid = With_Next(static_cast<WithIterator*>(m_iterator), &m_ctx.self);
}

namespace {
std::vector<RValue*>& Results()
{
    static std::vector<RValue*> results;
    return results;
}
} // namespace

RValue* Result_Register(RValue* value)
{
    RValue_SetUndefined(value);
    Results().push_back(value);
    return value;
}

void Result_ReleaseAll()
{
    // Only the contents are released. Each entry keeps its pointer in a static that is set once,
    // on its first run, so the values must stay allocated and listed for later runs.
    for (RValue* r : Results()) Reset(r);
}

} // namespace kit
