// The script form of the kit: values with the script's operators, variables
// as named lvalues, and (in GameCalls.h) the builtins as plain calls, all
// through the running entry's context:
//
//   const SelfVar alpha{var::alpha}, menuPosition{var::menuPosition};
//   const GlobalVar controler{var::controler};
//
//   GAME_EVENT(obj_mainmenu_Create_0)
//   {
//       alpha = 0;
//       if (controler == 1) menuPosition = 0;
//       audio_play_sound(snd_click1, 1, false);
//   }
//
// Comparisons keep the kit's tolerant ones: a value that is not a number
// fails every test against a number (== and != alike).
#pragma once
#include <string>

#include "kit/Kit.h"

namespace kit {

// Readings of a value (and, through its value, of a variable).
inline double Num(const Val& v) { return Num(v.v); }
inline bool IsNumber(const Val& v) { return IsNumber(v.v); }
inline bool IsString(const Val& v) { return IsString(v.v); }
inline std::string Text(const Val& v) { return Text(v.v); }
inline bool IsArray(const Val& v) { return RValue_Kind(&v.v) == VALUE_ARRAY; }

// The script operators. Strings concatenate under +; % is the script's mod.
inline Val operator+(const Val& a, const Val& b) { return Add(a.v, b.v); }
inline Val operator-(const Val& a, const Val& b) { return Sub(a.v, b.v); }
inline Val operator*(const Val& a, const Val& b) { return Mul(a.v, b.v); }
inline Val operator/(const Val& a, const Val& b) { return Div(a.v, b.v); }
inline Val operator%(const Val& a, const Val& b) { return Mod(a.v, b.v); }
inline Val& operator+=(Val& a, const Val& b) { return a = a + b; }
inline Val& operator-=(Val& a, const Val& b) { return a = a - b; }
inline Val& operator*=(Val& a, const Val& b) { return a = a * b; }
inline Val& operator/=(Val& a, const Val& b) { return a = a / b; }

// Against a number: Eq, Ne, Lt, ... (false for a value that is no number).
inline bool operator==(const Val& a, double b) { return Eq(a.v, b); }
inline bool operator!=(const Val& a, double b) { return Ne(a.v, b); }
inline bool operator<(const Val& a, double b) { return Lt(a.v, b); }
inline bool operator<=(const Val& a, double b) { return Le(a.v, b); }
inline bool operator>(const Val& a, double b) { return Gt(a.v, b); }
inline bool operator>=(const Val& a, double b) { return Ge(a.v, b); }
// Two values (a string against a string, a number against a variable).
inline bool operator==(const Val& a, const Val& b) { return Same(a.v, b.v); }
inline bool operator!=(const Val& a, const Val& b) { return !Same(a.v, b.v); }
inline bool operator<(const Val& a, const Val& b) { return IsNumber(b.v) && Lt(a.v, Num(b.v)); }
inline bool operator<=(const Val& a, const Val& b) { return IsNumber(b.v) && Le(a.v, Num(b.v)); }
inline bool operator>(const Val& a, const Val& b) { return IsNumber(b.v) && Gt(a.v, Num(b.v)); }
inline bool operator>=(const Val& a, const Val& b) { return IsNumber(b.v) && Ge(a.v, Num(b.v)); }

// A variable as a named lvalue: reads give its value, assignment writes it
// the way the script's assignment does.
template <class Place> class VarRef {
public:
    constexpr explicit VarRef(int slot) : m_slot(slot) {}
    // A copy names the same variable; assignment writes the value.
    constexpr VarRef(const VarRef&) = default;
    operator Val() const { return Place::Get(m_slot); }
    Val operator()() const { return Place::Get(m_slot); }
    explicit operator bool() const { return True(Place::Get(m_slot).v); }
    const VarRef& operator=(const Val& value) const
    {
        Place::Set(m_slot, value);
        return *this;
    }
    const VarRef& operator=(const VarRef& other) const { return *this = Val(other); }
    const VarRef& operator+=(const Val& b) const { return *this = Val(*this) + b; }
    const VarRef& operator-=(const Val& b) const { return *this = Val(*this) - b; }
    const VarRef& operator*=(const Val& b) const { return *this = Val(*this) * b; }
    const VarRef& operator/=(const Val& b) const { return *this = Val(*this) / b; }
    int slot() const { return m_slot; }

private:
    int m_slot;
};

namespace place {
struct Self {
    static Val Get(int slot) { return Val(Current().V(slot)); }
    static void Set(int slot, const Val& v) { Current().Set(slot, v.v); }
};
struct Global {
    static Val Get(int slot) { return Val(kit::Global(slot)); }
    static void Set(int slot, const Val& v) { Current().SetG(slot, v.v); }
};
struct Builtin {
    static Val Get(int bvar) { return Current().B(bvar); }
    static void Set(int bvar, const Val& v) { Current().SetB(bvar, v.v); }
};
} // namespace place

// self.<slot>, global.<slot>, and self's built-in variables (x, image_alpha).
using SelfVar = VarRef<place::Self>;
using GlobalVar = VarRef<place::Global>;
using BuiltinVar = VarRef<place::Builtin>;

// Comparisons and arithmetic of a variable go through its value.
template <class P> bool operator==(const VarRef<P>& a, double b) { return Val(a) == b; }
template <class P> bool operator!=(const VarRef<P>& a, double b) { return Val(a) != b; }
template <class P> bool operator<(const VarRef<P>& a, double b) { return Val(a) < b; }
template <class P> bool operator<=(const VarRef<P>& a, double b) { return Val(a) <= b; }
template <class P> bool operator>(const VarRef<P>& a, double b) { return Val(a) > b; }
template <class P> bool operator>=(const VarRef<P>& a, double b) { return Val(a) >= b; }

// Array elements of a value (a[i], a[i, j] by Index2).
inline Val ElementOf(const Val& holder, int32_t index) { return ElementOf(holder.v, index); }
inline void SetElement(RValue& holder, int32_t index, const Val& value) { SetElement(holder, index, value.v); }
inline void SetElement(Val& holder, int32_t index, const Val& value) { SetElement(holder.v, index, value.v); }

// The running script's answer, as its `return value;` gives it.
inline void Return(RValue* result, const Val& value)
{
    RValue_Release(result);
    RValue_Copy(result, &value.v);
}

// object.variable = value, with any value a variable takes.
inline void ObjSet(int32_t target, int slot, const Val& value, int32_t arrayIndex = ARRAY_INDEX_NONE)
{
    ObjSet(target, slot, value.v, arrayIndex);
}
inline void ObjSetB(int32_t target, int bvar, const Val& value, int32_t arrayIndex = ARRAY_INDEX_NONE)
{
    ObjSetB(target, bvar, value.v, arrayIndex);
}

} // namespace kit

#include "generated/GameCalls.h"
