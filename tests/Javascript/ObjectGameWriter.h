// Bytecode games of the object model, written instruction by instruction
// (the tests run them headless, the benchmarks time them): the first room's creation
// code is the entry "main"; scripts are called by name or made into
// function objects. Property names are the game's instance variables, so
// each is declared once; every entry has the locals a to h.
#pragma once
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "e2e/BytecodeEntry.h"

#include "archive/ArchiveChunks.h"
#include "archive/ArchiveRooms.h"

namespace objgame {

inline const std::vector<std::string> kLocals = {"a", "b", "c", "d", "e", "f", "g", "h"};

// Helpers over one entry, named after what the compiled scripts do.
class Code {
public:
    explicit Code(CEntry& entry) : e(entry) {}
    CEntry& e;

    Code& Num(double d)
    {
        e.a.PushD(d).Conv(vmasm::D, vmasm::V);
        return *this;
    }
    Code& Str(const std::string& text)
    {
        e.Str(text).a.Conv(vmasm::S, vmasm::V);
        return *this;
    }
    Code& Bool(bool b)
    {
        e.a.PushBool(b).Conv(vmasm::B, vmasm::V);
        return *this;
    }
    // Locals a..h.
    Code& Get(const std::string& local)
    {
        e.Read(-7, local);
        return *this;
    }
    Code& Set(const std::string& local)
    {
        e.Write(-7, local);
        return *this;
    }
    // object.name with the object on top.
    Code& Prop(const std::string& name)
    {
        e.Ref(0xC0, vmasm::V, 0, -9, name, kNoIndex | kScopeInWord);
        return *this;
    }
    // object.name = value: the value below, the object on top.
    Code& SetProp(const std::string& name)
    {
        e.Ref(0x45, vmasm::V, vmasm::V, -9, name, kNoIndex | kScopeInWord);
        return *this;
    }
    // object[key]: the key below, the object on top.
    Code& Index()
    {
        e.Ref(0xC0, vmasm::V, 0, -10, "a", kNoIndex | kScopeInWord);
        return *this;
    }
    Code& SetIndex()
    {
        e.Ref(0x45, vmasm::V, vmasm::V, -10, "a", kNoIndex | kScopeInWord);
        return *this;
    }
    // A builtin (or script) by name; its arguments pushed last first.
    Code& Call(const std::string& name, uint16_t argc)
    {
        e.Call(name, argc);
        return *this;
    }
    // callee(args) with this: pushed arguments (last first), then this,
    // then the callee.
    Code& CallValue(uint16_t argc)
    {
        e.a.Word(vmasm::Asm::Make(0xD9, vmasm::V, 0, argc)).Word(0);
        return *this;
    }
    Code& Pop()
    {
        e.Pop();
        return *this;
    }
    // show_debug_message of the value on top.
    Code& Print()
    {
        e.Print();
        return *this;
    }
    // Prints the text of the value on top through the object model (String
    // of it, so objects print their toString).
    Code& PrintText()
    {
        return Call("$PRINT", 1).Pop().Str("\n").Call("$PRINT", 1).Pop();
    }
    // A function object of the script with id (100000 + script index).
    Code& ScriptRef(int32_t id)
    {
        e.Int(id);
        e.a.Conv(vmasm::I, vmasm::V);
        return Call("@@script_ref@@", 1);
    }
    Code& Global()
    {
        return Call("@@GlobalScope@@", 0);
    }
    // global.name
    Code& G(const std::string& name)
    {
        return Global().Prop(name);
    }
    Code& Ret()
    {
        e.a.Ret(vmasm::V);
        return *this;
    }
    // An integer entry (for the try-hook offsets), patched later.
    size_t IntSlot()
    {
        e.a.PushInt(0);
        const size_t operand = e.Word() - 1;
        e.a.Conv(vmasm::I, vmasm::V);
        return operand;
    }
    void Patch(size_t word, int32_t value) { e.a.words[word] = uint32_t(value); }
    int32_t Here() const { return int32_t(e.Word() * 4); }
    // == (12), != (13), === (14), !== (15), < (1) ... on two values.
    Code& Compare(int kind)
    {
        e.a.Set(uint32_t(kind), vmasm::V, vmasm::V).Conv(vmasm::B, vmasm::V);
        return *this;
    }
    // target.method(arguments pushed before): this and callee from a local.
    Code& Method(const std::string& local, const std::string& method, uint16_t argc)
    {
        return Get(local).Get(local).Prop(method).CallValue(argc);
    }
    // global.name.method(arguments pushed before).
    Code& Static(const std::string& name, const std::string& method, uint16_t argc)
    {
        return G(name).G(name).Prop(method).CallValue(argc);
    }

    // try { body } catch (local) { handler }: the catch block starts with the
    // exception on top of the stack.
    template <class Body, class Handler>
    Code& TryCatch(Body body, const std::string& local, Handler handler)
    {
        const size_t finallyAt = IntSlot();
        const size_t catchAt = IntSlot();
        Call("@@try_hook@@", 2).Pop();
        body(*this);
        Call("@@try_unhook@@", 0).Pop();
        const std::string end = "end" + std::to_string(e.Word());
        e.a.Br(end);
        Patch(catchAt + 0, Here());
        Patch(finallyAt, -1);
        Call("@@try_unhook@@", 0).Pop();
        Set(local);
        handler(*this);
        Call("@@finish_catch@@", 0).Pop();
        e.a.Label(end);
        return *this;
    }
};

class Game {
public:
    bool objectMode = true;
    CEntry main{"brl_RoomCC_first_Create", uint16_t(kLocals.size()), 0, kLocals};
    std::vector<std::pair<std::string, CEntry>> scripts;
    std::vector<std::string> properties;  // names read with Prop / SetProp

    Code Main() { return Code(main); }
    // The Create event of obj_a, whose one instance (100001) the room holds.
    std::optional<CEntry> createOfA;
    Code CreateOfA()
    {
        createOfA.emplace("brl_Object_obj_a_Create_0", uint16_t(kLocals.size()), 0, kLocals);
        return Code(*createOfA);
    }
    // The Step event of obj_a (the room then holds its instance too).
    std::optional<CEntry> stepOfA;
    Code StepOfA()
    {
        stepOfA.emplace("brl_Object_obj_a_Step_0", uint16_t(kLocals.size()), 0, kLocals);
        return Code(*stepOfA);
    }
    // Lets a debugger or the profiler in (the header's debugger switch).
    bool debuggable = false;
    // Whether the room runs main as its creation code (a headless run ends
    // after it; a game without one runs its frames until it ends itself).
    bool roomCode = true;
    // A script of the game; flags: 1 uses "arguments".
    Code Script(const std::string& name, uint16_t arguments, uint16_t flags = 0)
    {
        scripts.emplace_back(name, CEntry{"brl_Script_" + name, uint16_t(kLocals.size()),
                                          uint16_t(arguments | (flags << 13)), kLocals});
        return Code(scripts.back().second);
    }
    // The id "@@script_ref@@" takes for a script.
    int32_t ScriptId(const std::string& name) const
    {
        for (size_t i = 0; i < scripts.size(); ++i)
            if (scripts[i].first == name) return int32_t(100000 + i);
        return -1;
    }

    archive::CArchiveWriter Write() const
    {
        using namespace archive;
        HeaderDesc h;
        h.majorVersion = 2;
        h.roomOrder = {0};
        if (objectMode) h.infoFlags |= 0x8000;
        if (debuggable) h.debuggerDisabled = 0;
        CArchiveWriter w = MinimalArchive(h);
        std::vector<const CEntry*> entries{&main};
        std::vector<std::optional<ScriptDesc>> records;
        for (auto& [name, e] : scripts) {
            records.push_back(ScriptDesc{name, uint32_t(entries.size())});
            entries.push_back(&e);
        }
        const int32_t createCode = createOfA ? int32_t(entries.size()) : -1;
        if (createOfA) entries.push_back(&*createOfA);
        const int32_t stepCode = stepOfA ? int32_t(entries.size()) : -1;
        if (stepOfA) entries.push_back(&*stepOfA);
        w.Chunk("SCPT").Data().clear();
        WriteScripts(w, records);
        std::vector<CodeDesc> code;
        for (const CEntry* e : entries) code.push_back(CodeDesc{e->name, e->Words(), e->locals, e->arguments});
        const std::vector<Label> starts = WriteCode(w, code, true);

        std::map<std::string, std::vector<Label>> varRefs, funcRefs;
        for (size_t k = 0; k < entries.size(); ++k) {
            for (auto& [word, var] : entries[k]->variables) varRefs[var].push_back(starts[k] + 4 * word);
            for (auto& [word, f] : entries[k]->functions) funcRefs[f].push_back(starts[k] + 4 * word);
        }
        std::vector<VariableDesc> vars;
        std::set<std::string> declared;
        // Property names first (instance variables), then the locals.
        std::vector<std::string> names = properties;
        for (auto& [var, refs] : varRefs)
            if (std::find(kLocals.begin(), kLocals.end(), var) == kLocals.end() &&
                std::find(names.begin(), names.end(), var) == names.end())
                names.push_back(var);
        int32_t slot = 0;
        // A name that is also a local keeps its references on the local's
        // entry: one chain written under two entries would be linked twice.
        const auto isLocal = [](const std::string& n) {
            return std::find(kLocals.begin(), kLocals.end(), n) != kLocals.end();
        };
        for (const std::string& n : names)
            vars.push_back(VariableDesc{n, -1, slot++, isLocal(n) ? std::vector<Label>{} : varRefs[n]});
        for (size_t i = 0; i < kLocals.size(); ++i)
            vars.push_back(VariableDesc{kLocals[i], -7, int32_t(i), varRefs[kLocals[i]]});
        WriteVariables(w, vars, true, {0, uint32_t(names.size()), uint32_t(kLocals.size())});
        std::vector<FunctionDesc> funcs;
        for (auto& [name, refs] : funcRefs) funcs.push_back(FunctionDesc{name, refs});
        std::vector<LocalNamesDesc> localNames;
        for (const CEntry* e : entries) localNames.push_back(LocalNamesDesc{e->name, e->localNames});
        WriteFunctions(w, funcs, true, localNames);

        w.Chunk("OBJT").Data().clear();
        ObjectDesc a{.name = "obj_a"};
        RoomDesc room{.name = "first", .creationCode = roomCode ? 0 : -1, .format = 2};
        if (createCode >= 0) a.events.push_back(ObjectEventDesc{0, 0, createCode});
        if (stepCode >= 0) a.events.push_back(ObjectEventDesc{3, 0, stepCode});
        if (createCode >= 0 || stepCode >= 0)
            room.instances = std::vector<RoomInstanceDesc>{{.object = 0, .id = 100001}};
        WriteObjects(w, {a});
        w.Chunk("ROOM").Data().clear();
        WriteRooms(w, {room});
        for (const CEntry* e : entries)
            for (auto& [word, text] : e->strings) w.AddString(text);
        w.Build();
        for (size_t k = 0; k < entries.size(); ++k)
            for (auto& [word, text] : entries[k]->strings) {
                const Label at = starts[k] + 4 * word;
                const_cast<CChunk*>(at.chunk)->PatchU32(at.position + at.offset, uint32_t(w.StringIndex(text)));
            }
        return w;
    }
};

// The lines the game printed: the output log after the runner's start-up
// lines (the last of which is "Run_Start").
inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    const size_t start = text.find("Run_Start\n");
    for (char c : text.substr(start == std::string::npos ? 0 : start + 10)) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

} // namespace objgame
