// The declaration form of a builtin: one row names the builtin, its argument
// count and flag (its row of the builtin table), the module function it
// calls, the guard that must let the call through and, where the script's
// reading differs from the function's parameter types, the argument kinds:
//
//     Bind<Audio_StopSound, IfAudio>("audio_stop_sound", 1, 1);
//     Bind<Audio_PlaySimpleSound, IfAudio, Int, Real, Int>("audio_play_sound", 3, 1);
//
// The handler is made from the row: the guard runs first (a guard that stops
// the call leaves the result as the call gave it, or writes its own answer),
// then the arguments are read in order with the typed readers, whose
// messages name the builtin and the argument, then the function runs and its
// answer becomes the result (bool: 1 or 0; a number: that real; text: a
// string; void, or an empty optional number: the result is left as it came).
//
// Without kinds, each parameter type names its reader: int32_t Int,
// uint32_t UInt, int64_t Int64, double Real, float Float, bool Bool,
// const char* Text. See docs/builtin-declarations.md.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Code/RValue.h"
#include "Debug/Error_Report.h"
#include "Graphics/Draw_State.h"
#include "Room/GameRoom.h"
#include "Room/Layer_Script.h"
#include "Function/Function_ArgText.h"
#include "Function/Function_Builtin.h"

class CInstance;

namespace binding {

// Argument kinds. Each reads the argument at its position; a kind whose
// kTakesArgument is false supplies a value without using a position.
struct Int {
    static constexpr bool kTakesArgument = true;
    static int32_t Read(const RValue* args, int index, int32_t) { return Arg_GetInt32(args, index); }
};
struct UInt {
    static constexpr bool kTakesArgument = true;
    static uint32_t Read(const RValue* args, int index, int32_t) { return Arg_GetUInt32(args, index); }
};
struct Int64 {
    static constexpr bool kTakesArgument = true;
    static int64_t Read(const RValue* args, int index, int32_t) { return Arg_GetInt64(args, index); }
};
// A number read at double precision, narrowed to the parameter where that
// is a float.
struct Real {
    static constexpr bool kTakesArgument = true;
    static double Read(const RValue* args, int index, int32_t) { return Arg_GetReal(args, index); }
};
// A number read at single precision (numbers only; beyond its range, infinity).
struct Float {
    static constexpr bool kTakesArgument = true;
    static float Read(const RValue* args, int index, int32_t) { return Arg_GetFloat(args, index); }
};
struct Bool {
    static constexpr bool kTakesArgument = true;
    static bool Read(const RValue* args, int index, int32_t) { return Arg_GetBool(args, index); }
};
// Text, or null after a wrong kind was reported.
struct Text {
    static constexpr bool kTakesArgument = true;
    static const char* Read(const RValue* args, int index, int32_t) { return Arg_GetString(args, index); }
};
// A pointer, or a number as a whole 32-bit number (a texture handle).
struct PointerOrInt {
    static constexpr bool kTakesArgument = true;
    static intptr_t Read(const RValue* args, int index, int32_t) { return Arg_GetPtrOrInt(args, index); }
};
// An argument the call may leave out: read when given, else the default.
template <int32_t Default>
struct OptionalInt {
    static constexpr bool kTakesArgument = true;
    static int32_t Read(const RValue* args, int index, int32_t argc)
    {
        return index < argc ? Arg_GetInt32(args, index) : Default;
    }
};
// A fixed value for a parameter the script does not pass.
template <auto Value>
struct Fixed {
    static constexpr bool kTakesArgument = false;
    static decltype(Value) Read(const RValue*, int, int32_t) { return Value; }
};

// Text never null, guards on a resource index, and room sizes: the readers
// and guards the sprite, background and font rows share.
// Text, or "" after a wrong kind was reported.
struct TextOrEmpty {
    static constexpr bool kTakesArgument = true;
    static const char* Read(const RValue* args, int index, int32_t)
    {
        const char* text = Arg_GetString(args, index);
        return text ? text : "";
    }
};
// A guard on argument Index naming a resource that Exists: when it does
// not, the result is Answer and Message is reported as a runtime error. The guard reads the argument itself, before the row's kinds do.
template <int Index, bool (*Exists)(int32_t), const char* Message, int Answer>
struct IfExists {
    static bool Runs(RValue* result, int32_t, const RValue* args)
    {
        if (Exists(Arg_GetInt32(args, Index))) return true;
        RValue_SetReal(result, double(Answer));
        Error_ReportRuntime(Message, false);
        return false;
    }
};
// An on/off flag written as a number: on above 0.
struct Flag {
    static constexpr bool kTakesArgument = true;
    static bool Read(const RValue* args, int index, int32_t) { return Arg_GetInt32(args, index) > 0; }
};
// A colour: read as a signed whole number, its bits kept.
struct Colour {
    static constexpr bool kTakesArgument = true;
    static uint32_t Read(const RValue* args, int index, int32_t) { return uint32_t(Arg_GetInt32(args, index)); }
};
// A true/false argument the call may leave out: Default when absent.
template <bool Default>
struct OptionalBool {
    static constexpr bool kTakesArgument = true;
    static bool Read(const RValue* args, int index, int32_t argc)
    {
        return index < argc ? Arg_GetBool(args, index) : Default;
    }
};
// The current draw alpha and the current room's size (0 with no room), for
// parameters the script does not pass.
struct DrawAlpha {
    static constexpr bool kTakesArgument = false;
    static float Read(const RValue*, int, int32_t) { return Draw_GetAlpha(); }
};
struct RoomWidth {
    static constexpr bool kTakesArgument = false;
    static float Read(const RValue*, int, int32_t) { return Room_Current() ? float(Room_Current()->width) : 0.0f; }
};
struct RoomHeight {
    static constexpr bool kTakesArgument = false;
    static float Read(const RValue*, int, int32_t) { return Room_Current() ? float(Room_Current()->height) : 0.0f; }
};
// A guard on argument Index naming a resource that Exists, with no report:
// when it does not, the result is Answer.
template <int Index, bool (*Exists)(int32_t), int Answer>
struct IfFound {
    static bool Runs(RValue* result, int32_t, const RValue* args)
    {
        if (Exists(Arg_GetInt32(args, Index))) return true;
        RValue_SetReal(result, double(Answer));
        return false;
    }
};
// The same with a report and the result left as the call gave it.
template <int Index, bool (*Exists)(int32_t), const char* Message>
struct IfPresent {
    static bool Runs(RValue*, int32_t, const RValue* args)
    {
        if (Exists(Arg_GetInt32(args, Index))) return true;
        Error_ReportRuntime(Message, false);
        return false;
    }
};
// The function of a builtin that has no effect and answers 0.
inline int32_t Zero()
{
    return 0;
}

// A layer named by name or id in the room the layer builtins act on: its
// id, -1 when that room lacks it.
struct Layer {
    static constexpr bool kTakesArgument = true;
    static int32_t Read(const RValue* args, int index, int32_t) { return LayerScript_ArgumentId(args, index); }
};

// Text as the string builtins read it: a number or bool as its text, a wrong
// kind (reported) as the empty text, never null; held for the call.
struct ArgText {
    static constexpr bool kTakesArgument = true;
    static CArgText Read(const RValue* args, int index, int32_t) { return CArgText(args, index); }
};

// A guard for builtins that answer 0 whatever their function does (it runs
// first, so the function's own answer, if any, would replace it).
struct AnswersZero {
    static bool Runs(RValue* result)
    {
        RValue_SetReal(result, 0.0);
        return true;
    }
};

// Kinds that pass a script value as it is (a key, a stored value).
struct Value {
    static constexpr bool kTakesArgument = true;
    static const RValue* Read(const RValue* args, int index, int32_t) { return &args[index]; }
};

// A guard for builtins whose script sees undefined whatever their function
// does (math_set_epsilon, set_program_priority, set_application_title).
struct AnswersUndefined {
    static bool Runs(RValue* result)
    {
        Result_SetUndefined(result);
        return true;
    }
};

// The calling instance and the other instance of the call (null outside
// an instance), for parameters the script does not pass.
struct Self {
    static constexpr bool kTakesArgument = false;
    static CInstance* Read(const RValue*, int, int32_t, CInstance* self) { return self; }
};
struct Other {
    static constexpr bool kTakesArgument = false;
    static CInstance* Read(const RValue*, int, int32_t, CInstance*, CInstance* other) { return other; }
};
// An argument read at a fixed position, out of the row's order (a builtin
// that reads a later argument first).
template <int Position, class Kind>
struct At {
    static constexpr bool kTakesArgument = false;
    static auto Read(const RValue* args, int, int32_t argc) { return Kind::Read(args, Position, argc); }
};

// Guards. Runs(result) says whether the call goes on; a guard that must see
// the arguments has Runs(result, argc, args), one that must see the calling
// instance Runs(result, argc, args, self).
struct Always {
    static bool Runs(RValue*) { return true; }
};

// The function of a builtin that has no effect.
inline void NoEffect() {}

// The kind a parameter type reads with when the row names none.
template <class P>
struct KindOf;
template <> struct KindOf<int32_t> { using type = Int; };
template <> struct KindOf<uint32_t> { using type = UInt; };
template <> struct KindOf<int64_t> { using type = Int64; };
template <> struct KindOf<double> { using type = Real; };
template <> struct KindOf<float> { using type = Float; };
template <> struct KindOf<bool> { using type = Bool; };
template <> struct KindOf<const char*> { using type = Text; };

template <class F>
struct Signature;
template <class R, class... P>
struct Signature<R (*)(P...)> {
    using Result = R;
    using Parameters = std::tuple<P...>;
    static constexpr std::size_t kCount = sizeof...(P);
};
template <class R, class... P>
struct Signature<R (*)(P...) noexcept> : Signature<R (*)(P...)> {};

// The argument position of each kind: the kinds before it that take one.
template <class... Kinds>
constexpr auto Positions()
{
    struct Table {
        int at[sizeof...(Kinds) + 1];
    } table{};
    [[maybe_unused]] int next = 0, i = 0;
    ((table.at[i++] = next, next += Kinds::kTakesArgument ? 1 : 0), ...);
    return table;
}

template <class R>
void Answer(RValue* result, R value)
{
    if constexpr (std::is_same_v<R, std::optional<double>>) {
        if (value) RValue_SetReal(result, *value);  // empty: the result stays as the call gave it
    } else if constexpr (std::is_same_v<R, bool>) {
        RValue_SetReal(result, value ? 1.0 : 0.0);
    } else if constexpr (std::is_arithmetic_v<R>) {
        RValue_SetReal(result, double(value));
    } else if constexpr (std::is_same_v<R, const char*>) {
        RValue_SetString(result, value);
    } else if constexpr (std::is_same_v<R, std::string>) {
        RValue_SetString(result, value.c_str());
    } else {
        static_assert(!sizeof(R), "a builtin's module function answers a bool, a number or text");
    }
}

// A true/false answer of the script's bool kind (not a number).
struct Truth {
    bool value;
};
template <>
inline void Answer<Truth>(RValue* result, Truth truth)
{
    RValue_Release(result);
    result->val = truth.value ? 1.0 : 0.0;
    result->flags = 0;
    result->kind = VALUE_BOOL;
}

// A pointer answered as the script's pointer kind, owning nothing (a
// window, a buffer's block, a texture handle).
struct Pointer {
    void* value;
};
template <>
inline void Answer<Pointer>(RValue* result, Pointer pointer)
{
    RValue_Release(result);
    result->ptr = pointer.value;
    result->flags = 0;
    result->kind = VALUE_PTR;
}

// A 64-bit whole number answered as the script's int64 kind.
struct Whole64 {
    int64_t value;
};
template <>
inline void Answer<Whole64>(RValue* result, Whole64 whole)
{
    RValue_Release(result);
    result->v64 = whole.value;
    result->flags = 0;
    result->kind = VALUE_INT64;
}

// The module function Fn with its answer taken as A (As<Truth, Fn>::Call).
template <class A, auto Fn, class Parameters = typename Signature<decltype(Fn)>::Parameters>
struct As;
template <class A, auto Fn, class... P>
struct As<A, Fn, std::tuple<P...>> {
    static A Call(P... p) { return A{Fn(p...)}; }
};

// A kind that needs the calling instance has Read(args, index, argc, self),
// one that needs the other instance too Read(args, index, argc, self, other).
template <class K>
auto ReadKind(const RValue* args, int index, int32_t argc, [[maybe_unused]] CInstance* self,
              [[maybe_unused]] CInstance* other)
{
    if constexpr (requires { K::Read(args, index, argc, self, other); }) return K::Read(args, index, argc, self, other);
    else if constexpr (requires { K::Read(args, index, argc, self); }) return K::Read(args, index, argc, self);
    else return K::Read(args, index, argc);
}

template <auto Fn, class Guard, class... Kinds>
void Handler(RValue* result, [[maybe_unused]] CInstance* self, [[maybe_unused]] CInstance* other,
             [[maybe_unused]] int32_t argc, [[maybe_unused]] RValue* args)
{
    if constexpr (requires { Guard::Runs(result, argc, args, self); }) {
        if (!Guard::Runs(result, argc, args, self)) return;
    } else if constexpr (requires { Guard::Runs(result, argc, args); }) {
        if (!Guard::Runs(result, argc, args)) return;
    } else if (!Guard::Runs(result)) {
        return;
    }
    constexpr auto positions = Positions<Kinds...>();
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        // A braced list reads the arguments left to right.
        std::tuple<decltype(ReadKind<Kinds>(args, 0, argc, self, other))...> values{
            ReadKind<Kinds>(args, positions.at[I], argc, self, other)...};
        using R = typename Signature<decltype(Fn)>::Result;
        if constexpr (std::is_void_v<R>) {
            Fn(std::get<I>(values)...);
        } else {
            Answer<R>(result, Fn(std::get<I>(values)...));
        }
    }(std::index_sequence_for<Kinds...>{});
}

template <auto Fn, class Guard, class Parameters>
struct Deduced;
template <auto Fn, class Guard, class... P>
struct Deduced<Fn, Guard, std::tuple<P...>> {
    static constexpr BuiltinHandler kHandler = Handler<Fn, Guard, typename KindOf<std::remove_cv_t<P>>::type...>;
};

} // namespace binding

// Registers the builtin of one declaration row (see the top of this file).
template <auto Fn, class Guard = binding::Always, class... Kinds>
void Bind(const char* name, int32_t argumentCount, uint8_t flag)
{
    using Sig = binding::Signature<decltype(Fn)>;
    if constexpr (sizeof...(Kinds) == 0 && Sig::kCount > 0) {
        Builtin_Register(name, binding::Deduced<Fn, Guard, typename Sig::Parameters>::kHandler, argumentCount, flag);
    } else {
        static_assert(sizeof...(Kinds) == Sig::kCount, "one kind for each parameter of the module function");
        Builtin_Register(name, binding::Handler<Fn, Guard, Kinds...>, argumentCount, flag);
    }
}
