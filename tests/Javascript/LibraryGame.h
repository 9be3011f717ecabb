// Shorthands for games that exercise the standard library objects: values
// pushed by small builders, method calls on locals with their arguments, and
// a try/catch that prints what was thrown.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Javascript/ObjectGame.h"

namespace libgame {

using namespace objgame;

// Pushes one value.
using Push = std::function<void(Code&)>;

inline Push N(double d)
{
    return [d](Code& c) { c.Num(d); };
}
inline Push S(const std::string& s)
{
    return [s](Code& c) { c.Str(s); };
}
inline Push L(const std::string& local)
{
    return [local](Code& c) { c.Get(local); };
}
inline Push Undef()
{
    return [](Code& c) { c.G("undefined"); };
}
inline Push Null()
{
    return [](Code& c) { c.Call("@@Null@@", 0); };
}
// global.name (a constructor, NaN, Infinity, ...)
inline Push G(const std::string& name)
{
    return [name](Code& c) { c.G(name); };
}
// A function object of a script of the game.
inline Push Fn(const Game& g, const std::string& script)
{
    const int32_t id = g.ScriptId(script);
    return [id](Code& c) { c.ScriptRef(id); };
}

// Pushes the arguments of a call, last first.
inline void PushArgs(Code& c, const std::vector<Push>& args)
{
    for (auto it = args.rbegin(); it != args.rend(); ++it) (*it)(c);
}

// An array literal of the items.
inline Code& NewArray(Code& c, const std::vector<Push>& items)
{
    PushArgs(c, items);
    return c.Call("@@NewArray@@", uint16_t(items.size()));
}

// local.method(args), its result on the stack.
inline Code& On(Code& c, const std::string& local, const std::string& method, const std::vector<Push>& args)
{
    PushArgs(c, args);
    return c.Method(local, method, uint16_t(args.size()));
}

// global.name.method(args), its result on the stack.
inline Code& Static(Code& c, const std::string& name, const std::string& method, const std::vector<Push>& args)
{
    PushArgs(c, args);
    return c.Static(name, method, uint16_t(args.size()));
}

// new global.name(args), its result on the stack.
inline Code& New(Code& c, const std::string& name, const std::vector<Push>& args)
{
    PushArgs(c, args);
    c.G(name);
    return c.Call("@@new@@", uint16_t(args.size() + 1));
}

// Prints the value on top as the object model's text of it (through
// global String when the game has it, else through an array's join).
inline Code& PrintJoined(Code& c, const std::string& local, const std::string& separator = ",")
{
    c.Str(separator);
    return c.Method(local, "join", 1).PrintText();
}

// Runs body; a throw prints "name: message" of the thrown error instead.
inline Code& Catching(Code& c, const std::function<void(Code&)>& body)
{
    return c.TryCatch(body, "h", [](Code& k) {
        k.Get("h").Prop("name").Call("$PRINT", 1).Pop().Str(": ").Call("$PRINT", 1).Pop();
        k.Get("h").Prop("message").PrintText();
    });
}

// The properties every library game reads by name.
inline std::vector<std::string> CommonProperties()
{
    return {"name", "message", "length", "index", "input", "lastIndex", "source", "global", "ignoreCase",
            "multiline", "prototype"};
}

inline std::string All(const CGameRun::Result& r)
{
    return r.output + r.debugOutput + r.stderrText;
}

} // namespace libgame
