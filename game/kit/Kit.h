// The small façade the game's code is written against, so that each event
// and script reads like the script it was compiled from:
//
//   GAME_EVENT(obj_fader_Create_0)
//   {
//       c.Set(var::fader, 0);
//       c.SetB(bvar::image_alpha, 1);
//       if (Eq(c.G(var::loadGame), 1)) c.SetB(bvar::image_alpha, 2);
//   }
//
// Values are RValues owned by Val; comparisons are the runtime's tolerant
// ones (a value that is not a number fails every test); builtins are called
// through the link's builtin table by their fn:: position. kit/Script.h
// adds the script form on top (operators, named variables, plain calls).
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

#include "Code/RValue.h"
#include "Code/ValueArray.h"
#include "Debug/Trace.h"
#include "generated/VarnholtIds.h"
#include "kit/GameLink.h"

class CInstance;

namespace kit {

using namespace varnholt;

// An owned value.
class Val {
public:
    Val() { RValue_SetUndefined(&v); }
    Val(double d) { RValue_SetReal(&v, d); }
    Val(int d) { RValue_SetReal(&v, d); }
    Val(bool b) { RValue_SetReal(&v, b ? 1.0 : 0.0); }
    Val(const char* s);
    Val(const std::string& s) : Val(s.c_str()) {}
    // Numbers, most of the values the game passes about, copy and go
    // without a call.
    Val(const RValue& r)
    {
        if (!RValue_CopyNumber(&v, &r)) RValue_Copy(&v, &r);
    }
    Val(const Val& o) : Val(o.v) {}
    Val& operator=(const Val& o);
    ~Val()
    {
        if (RValue_HoldsReference(&v)) RValue_Release(&v);
    }
    static Val Undefined() { return Val(); }
    // A test of the value: a number above 0.5.
    explicit operator bool() const;

    RValue v;
};

// Kind tests and readings.
bool IsNumber(const RValue& v);
bool IsString(const RValue& v);
// The number of a numeric value; 0 for anything else.
double Num(const RValue& v);
// The text of a string value; "" for anything else.
std::string Text(const RValue& v);
// A number used as a condition: true above 0.5.
bool True(const RValue& v);

// Tolerant comparisons with the math epsilon; false for a non-number.
bool Eq(const RValue& a, double b);
bool Ne(const RValue& a, double b);  // a number not equal to b (non-numbers: false)
bool Lt(const RValue& a, double b);
bool Le(const RValue& a, double b);
bool Gt(const RValue& a, double b);
bool Ge(const RValue& a, double b);
// Equality of two values by the runtime's three-way comparison.
bool Same(const RValue& a, const RValue& b);

// The script operators + - * / mod on values (strings concatenate).
Val Add(const RValue& a, const RValue& b);
Val Sub(const RValue& a, const RValue& b);
Val Mul(const RValue& a, const RValue& b);
Val Div(const RValue& a, const RValue& b);
Val Mod(const RValue& a, const RValue& b);

// Arrays: [i] and [i, j] (combined index i * 32000 + j). Reading reports the
// runtime's index errors and gives undefined; writing grows the array.
int32_t Index2(int32_t row, int32_t column);
Val ElementOf(const RValue& holder, int32_t index);
void SetElement(RValue& holder, int32_t index, const RValue& value);

// The global object's slot of a variable.
RValue& Global(int slot);

// object.variable and instance.variable: the first live instance reads,
// every live instance (descendants included) is written.
Val ObjGet(int32_t target, int slot, int32_t arrayIndex = ARRAY_INDEX_NONE);
void ObjSet(int32_t target, int slot, const RValue& value, int32_t arrayIndex = ARRAY_INDEX_NONE);
Val ObjGetB(int32_t target, int bvar, int32_t arrayIndex = ARRAY_INDEX_NONE);
void ObjSetB(int32_t target, int bvar, const RValue& value, int32_t arrayIndex = ARRAY_INDEX_NONE);

// The context of one running entry: self, other, the entry's trace frame
// and its static result value.
class Ctx {
public:
    Ctx(CInstance* self, CInstance* other, int codeId, RValue* result);
    ~Ctx();
    Ctx(const Ctx&) = delete;
    Ctx& operator=(const Ctx&) = delete;

    CInstance* self;
    CInstance* other;

    // self's variable slot.
    RValue& V(int slot);
    void Set(int slot, const RValue& value);
    void Set(int slot, const Val& value) { Set(slot, value.v); }
    // global.<slot>
    RValue& G(int slot) { return Global(slot); }
    void SetG(int slot, const RValue& value);
    void SetG(int slot, const Val& value) { SetG(slot, value.v); }
    // self's built-in variable (x, image_alpha, ...).
    Val B(int bvar, int32_t arrayIndex = ARRAY_INDEX_NONE);
    void SetB(int bvar, const RValue& value, int32_t arrayIndex = ARRAY_INDEX_NONE);
    void SetB(int bvar, const Val& value, int32_t arrayIndex = ARRAY_INDEX_NONE) { SetB(bvar, value.v, arrayIndex); }

    // A runner function: the result lives in the entry's static result until
    // the entry's next call.
    RValue& Call(int fn, std::initializer_list<Val> args = {});
    // A script of the game, with self and other passed on.
    Val Script(int codeId, std::initializer_list<Val> args = {});
    // Runs the parent object's handler of the current event.
    void Inherited();
    // The source line shown by the call trace.
    void Line(int line) { m_frame.line = line; }

private:
    TraceFrame m_frame;
    RValue* m_result;
    Ctx* m_outer;
};

// The context of the entry that is running (the innermost one); each entry
// sets it for its run and gives its caller's back.
inline constinit thread_local Ctx* t_current = nullptr;
inline Ctx& Current()
{
    return *t_current;
}

// with (target) { ... }: self becomes each live target in turn and is
// restored afterwards.
class With {
public:
    With(Ctx& c, int32_t target);
    ~With();
    With(const With&) = delete;
    With& operator=(const With&) = delete;
    bool Valid() const { return m_valid; }
    void Next();

private:
    Ctx& m_ctx;
    void* m_iterator;
    bool m_valid;
};

// The static result values of the entries, released when the game ends.
RValue* Result_Register(RValue* value);
void Result_ReleaseAll();

} // namespace kit

// The entries. Each defines the native function of its code id, registers
// it in the code table before main and gives the body a Ctx named c (and,
// for scripts, argc and args).
#define KIT_ENTRY_NAME(NAME) NAME##_entry

#define GAME_EVENT_IN(SPACE, NAME)                                                                   \
    static void NAME##_body(kit::Ctx& c);                                                            \
    static void NAME##_entry(CInstance* self, CInstance* other)                                      \
    {                                                                                                \
        static RValue* result = kit::Result_Register(new RValue{});                                  \
        kit::Ctx c(self, other, ::varnholt::SPACE::NAME, result);                                    \
        NAME##_body(c);                                                                              \
    }                                                                                                \
    [[maybe_unused]] static const bool NAME##_registered =                                           \
        (kit::Link_RegisterEvent(::varnholt::SPACE::NAME, &NAME##_entry), true);                     \
    static void NAME##_body([[maybe_unused]] kit::Ctx& c)

#define GAME_EVENT(NAME) GAME_EVENT_IN(ev, NAME)
#define GAME_ROOMCC(NAME) GAME_EVENT_IN(cc, NAME)

#define GAME_SCRIPT(NAME)                                                                            \
    static void NAME##_body(kit::Ctx& c, RValue* result, int32_t argc, RValue** args);               \
    static RValue* NAME##_entry(CInstance* self, CInstance* other, RValue* result, int32_t argc,     \
                                RValue** args)                                                       \
    {                                                                                                \
        static RValue* calls = kit::Result_Register(new RValue{});                                   \
        kit::Ctx c(self, other, ::varnholt::scr::NAME, calls);                                       \
        RValue_Release(result);                                                                      \
        RValue_SetReal(result, 0);                                                                   \
        NAME##_body(c, result, argc, args);                                                          \
        return result;                                                                               \
    }                                                                                                \
    [[maybe_unused]] static const bool NAME##_registered =                                           \
        (kit::Link_RegisterScript(::varnholt::scr::NAME, &NAME##_entry), true);                      \
    static void NAME##_body([[maybe_unused]] kit::Ctx& c, [[maybe_unused]] RValue* result,           \
                            [[maybe_unused]] int32_t argc, [[maybe_unused]] RValue** args)

// The argument k of a script, undefined when not given.
#define ARG(k) ((k) < argc && args[k] ? kit::Val(*args[k]) : kit::Val())
