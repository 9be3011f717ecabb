// The legacy action builtins: the run-time form of drag-and-drop actions,
// each acting on the calling instance. Shared state and helpers of the
// action sources.
#pragma once
#include <cstdint>
#include <string>

#include "Function/Bind.h"
#include "Function/Function_Builtin.h"
#include "Object/Action_Relative.h"

// The action text of an argument: its value as text with the older format's
// '#' line breaks applied.
std::string Action_Text(const RValue* value);

// One row of the action table: a builtin's name, handler, argument count
// and flag.
struct ActionRow {
    const char* name;
    BuiltinHandler handler;
    int32_t argc;
    uint8_t flag;
};

namespace action {

// The row of a declaration, as Bind (Function/Bind.h) would register it,
// for the action table to register at its place.
template <auto Fn, class Guard = binding::Always, class... Kinds>
constexpr ActionRow Bind(const char* name, int32_t argumentCount, uint8_t flag)
{
    using Sig = binding::Signature<decltype(Fn)>;
    if constexpr (sizeof...(Kinds) == 0 && Sig::kCount > 0) {
        return {name, binding::Deduced<Fn, Guard, typename Sig::Parameters>::kHandler, argumentCount, flag};
    } else {
        static_assert(sizeof...(Kinds) == Sig::kCount, "one kind for each parameter of the module function");
        return {name, binding::Handler<Fn, Guard, Kinds...>, argumentCount, flag};
    }
}

} // namespace action
