// Room creation code made of builtin calls, for end-to-end games: values are
// pushed last to first, each call site is recorded so that the function
// table links it, and texts become string operands patched in once the
// archive's string pool is built.
#pragma once
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Code/VMAssembler.h"
#include "archive/ArchiveChunks.h"
#include "archive/ArchiveRooms.h"
#include "e2e/GameRun.h"

struct CBuiltinCalls;

// A code entry made of builtin calls.
struct CCallCode {
    std::string name;
    const CBuiltinCalls* calls;
};
std::vector<archive::Label> WriteCallCode(archive::CArchiveWriter& w, const std::vector<CCallCode>& entries);
void PatchCallTexts(archive::CArchiveWriter& w, const std::vector<CCallCode>& entries,
                    const std::vector<archive::Label>& starts);

struct CBuiltinCalls {
    vmasm::Asm a;
    std::vector<std::string> names;
    std::map<std::string, std::vector<int32_t>> sites;
    std::vector<std::pair<int32_t, std::string>> strings;  // operand's byte offset, text
    std::vector<std::string> variables;                    // built-in variables used, in first-use order
    std::map<std::string, std::vector<int32_t>> variableSites;

    CBuiltinCalls& Num(double d)
    {
        a.PushD(d).Conv(vmasm::D, vmasm::V);
        return *this;
    }
    CBuiltinCalls& Nums(const std::vector<double>& values)
    {
        for (auto it = values.rbegin(); it != values.rend(); ++it) Num(*it);
        return *this;
    }
    CBuiltinCalls& Text(const std::string& s)
    {
        a.Word(vmasm::Asm::Make(0xC0, vmasm::S, 0, 0));
        strings.emplace_back(a.Here(), s);
        a.Word(0).Conv(vmasm::S, vmasm::V);
        return *this;
    }
    // Calls a builtin with argc values already on the stack.
    CBuiltinCalls& Call(const std::string& name, uint16_t argc)
    {
        if (!sites.count(name)) names.push_back(name);
        sites[name].push_back(a.Here());
        int32_t id = 0;
        while (names[size_t(id)] != name) ++id;
        a.Call(id, argc);
        return *this;
    }
    // Pushes a built-in variable as compiled code reads it (push.v of the
    // running instance, no index); the variable table links it by name.
    CBuiltinCalls& Builtin(const std::string& name)
    {
        if (!variableSites.count(name)) variables.push_back(name);
        variableSites[name].push_back(a.Here());
        a.Word(vmasm::Asm::Make(0xC0, vmasm::V, 0, uint16_t(-1))).Word(0x80000000u | 0x20000000u);
        return *this;
    }
    // Pops the value on the stack into a built-in variable of the running
    // instance (pop.v.v, no index).
    CBuiltinCalls& SetBuiltin(const std::string& name)
    {
        if (!variableSites.count(name)) variables.push_back(name);
        variableSites[name].push_back(a.Here());
        a.Word(vmasm::Asm::Make(0x45, vmasm::V, vmasm::V, uint16_t(-1))).Word(0x80000000u | 0x20000000u);
        return *this;
    }
    CBuiltinCalls& Drop()
    {
        a.Popz(vmasm::V);
        return *this;
    }
    // Prints the value on the stack with show_debug_message.
    CBuiltinCalls& Print() { return Call("show_debug_message", 1).Drop(); }
    // Prints the answer of name(args) as it is, then as
    // string_format(answer, 0, decimals).
    CBuiltinCalls& ShowWithDecimals(const std::string& name, const std::vector<double>& args, int decimals)
    {
        Nums({0, double(decimals)});
        Nums(args);
        Call(name, uint16_t(args.size()));
        a.Dup(vmasm::V, 0);
        Print();
        return Call("string_format", 3).Print();
    }

    // The code with its branches resolved.
    std::vector<uint32_t> Words() const
    {
        const std::vector<uint8_t> bytes = a.Build();
        std::vector<uint32_t> words(bytes.size() / 4);
        if (!words.empty()) std::memcpy(words.data(), bytes.data(), words.size() * 4);
        return words;
    }

    // A one-room game whose room runs the calls as its creation code; the
    // room's format follows the game's.
    // More chunks (sounds, for example) are written by more, before the
    // string pool is built.
    archive::CArchiveWriter Game(archive::HeaderDesc h, const archive::OptionsDesc& o = {},
                                 const std::function<void(archive::CArchiveWriter&)>& more = nullptr) const
    {
        h.roomOrder = {0};
        archive::CArchiveWriter w = archive::MinimalArchive(h, o);
        if (more) more(w);
        const std::vector<CCallCode> code{{"brl_RoomCC_first_Create", this}};
        const std::vector<archive::Label> starts = WriteCallCode(w, code);
        archive::WriteRooms(
            w, {archive::RoomDesc{.name = "first", .creationCode = 0, .format = int16_t(h.majorVersion >= 2 ? 2 : 1)}});
        PatchCallTexts(w, code, starts);
        return w;
    }
    // Runs that game headless for at most 30 seconds.
    CGameRun::Result Run(const archive::HeaderDesc& h) const
    {
        CGameRun run;
        return run.Run(Game(h), 30);
    }
};

// What a run printed between the first line that is mark and the last; to
// the end where a fatal error ended the run before the last mark.
inline std::string BetweenMarks(const std::string& output, const std::string& mark)
{
    const std::string line = mark + "\n";
    const size_t from = output.find(line);
    if (from == std::string::npos) return "(no mark)\n" + output;
    size_t to = output.rfind(line);
    if (to == from) to = output.size();
    return output.substr(from + line.size(), to - from - line.size());
}

// Ends calls that began by printing "@mark" with the same print, runs them
// in a game of the newer format and answers what they printed between.
inline std::string PrintedBetweenMarks(CBuiltinCalls& calls)
{
    archive::HeaderDesc h;
    h.majorVersion = 2;
    calls.Text("@mark").Print();
    return BetweenMarks(calls.Run(h).output, "@mark");
}

// Writes the entries as code and the function table that links every call
// site in them (each name once, in first-use order); answers where each
// entry starts.
inline std::vector<archive::Label> WriteCallCode(archive::CArchiveWriter& w, const std::vector<CCallCode>& entries)
{
    std::vector<archive::CodeDesc> code;
    for (const CCallCode& e : entries) code.push_back({.name = e.name, .bytecode = e.calls->Words()});
    const std::vector<archive::Label> starts = archive::WriteCode(w, code, true);
    std::map<std::string, std::vector<archive::Label>> refs;
    std::vector<std::string> order;
    for (size_t k = 0; k < entries.size(); ++k)
        for (const std::string& name : entries[k].calls->names) {
            if (!refs.count(name)) order.push_back(name);
            for (int32_t at : entries[k].calls->sites.at(name)) refs[name].push_back(starts[k] + at);
        }
    std::vector<archive::FunctionDesc> functions;
    for (const std::string& name : order) functions.push_back({name, refs[name]});
    archive::WriteFunctions(w, functions, true);
    std::map<std::string, std::vector<archive::Label>> varRefs;
    std::vector<std::string> varOrder;
    for (size_t k = 0; k < entries.size(); ++k)
        for (const std::string& name : entries[k].calls->variables) {
            if (!varRefs.count(name)) varOrder.push_back(name);
            for (int32_t at : entries[k].calls->variableSites.at(name)) varRefs[name].push_back(starts[k] + at);
        }
    if (!varOrder.empty()) {
        std::vector<archive::VariableDesc> vars;
        for (const std::string& name : varOrder) vars.push_back({name, -6, -6, varRefs[name]});
        archive::WriteVariables(w, vars, true);
    }
    return starts;
}

// Puts the entries' texts in the string pool, builds the archive and points
// each text operand at its string: the last step of writing a game, as the
// pool is laid out only once every chunk is there.
inline void PatchCallTexts(archive::CArchiveWriter& w, const std::vector<CCallCode>& entries,
                           const std::vector<archive::Label>& starts)
{
    bool anyText = false;
    for (const CCallCode& e : entries) anyText = anyText || !e.calls->strings.empty();
    if (!anyText) return;
    for (const CCallCode& e : entries)
        for (const auto& [at, text] : e.calls->strings) w.AddString(text);
    w.Build();
    for (size_t k = 0; k < entries.size(); ++k)
        for (const auto& [at, text] : entries[k].calls->strings) {
            const archive::Label l = starts[k] + at;
            const_cast<archive::CChunk*>(l.chunk)->PatchU32(l.position + l.offset, uint32_t(w.StringIndex(text)));
        }
}
