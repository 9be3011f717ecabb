// Room creation code made of builtin calls, for end-to-end games: values are
// pushed last to first, each call site is recorded so that the function
// table links it, and texts become string operands patched in once the
// archive's string pool is built.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Code/VMAssembler.h"
#include "archive/ArchiveChunks.h"
#include "archive/ArchiveRooms.h"
#include "e2e/GameRun.h"

struct CBuiltinCalls {
    vmasm::Asm a;
    std::vector<std::string> names;
    std::map<std::string, std::vector<int32_t>> sites;
    std::vector<std::pair<int32_t, std::string>> strings;  // operand's byte offset, text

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
    CBuiltinCalls& Drop()
    {
        a.Popz(vmasm::V);
        return *this;
    }
    // Prints the value on the stack with show_debug_message.
    CBuiltinCalls& Print() { return Call("show_debug_message", 1).Drop(); }

    // A one-room game whose room runs the calls as its creation code; the
    // room's format follows the game's.
    // addChunks writes further chunks (sprites, pages) before the texts
    // are given their string indices.
    archive::CArchiveWriter Game(archive::HeaderDesc h,
                                 const std::function<void(archive::CArchiveWriter&)>& addChunks = {}) const
    {
        h.roomOrder = {0};
        archive::CArchiveWriter w = archive::MinimalArchive(h);
        const std::vector<archive::Label> starts = archive::WriteCode(
            w, {archive::CodeDesc{.name = "brl_RoomCC_first_Create", .bytecode = a.words}}, true);
        std::vector<archive::FunctionDesc> functions;
        for (const std::string& name : names) {
            archive::FunctionDesc f{name, {}};
            for (int32_t at : sites.at(name)) f.references.push_back(starts[0] + at);
            functions.push_back(f);
        }
        archive::WriteFunctions(w, functions, true);
        archive::WriteRooms(
            w, {archive::RoomDesc{.name = "first", .creationCode = 0, .format = int16_t(h.majorVersion >= 2 ? 2 : 1)}});
        if (addChunks) addChunks(w);
        if (strings.empty()) return w;
        for (const auto& [at, text] : strings) w.AddString(text);
        w.Build();
        for (const auto& [at, text] : strings) {
            const archive::Label l = starts[0] + at;
            const_cast<archive::CChunk*>(l.chunk)->PatchU32(l.position + l.offset, uint32_t(w.StringIndex(text)));
        }
        return w;
    }
    // Runs that game headless for at most 30 seconds.
    CGameRun::Result Run(const archive::HeaderDesc& h) const
    {
        CGameRun run;
        return run.Run(Game(h), 30);
    }
};
