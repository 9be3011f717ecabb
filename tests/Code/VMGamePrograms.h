// The VM's benchmark games, each a program in its first room's creation
// code that prints its result and ends the game, written as archives with
// hand-assembled bytecode. Every program comes in the encoding of its
// integer constants that it is written in (typed integer pushes and
// operands) and in a second one generated from it (`Converted`): real
// constants converted to values, with value-to-value operators and
// compares, as compilers emit around calls. Both must run alike.
#pragma once
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Code/VMAssembler.h"
#include "Code/VMBuffer.h"
#include "archive/ArchiveChunks.h"
#include "archive/ArchiveRooms.h"

namespace vmgames {

using namespace archive;

constexpr uint32_t kNoIndex = 0x80000000u;
constexpr uint32_t kScopeInWord = 0x20000000u;
constexpr int16_t kLocal = -7, kGlobal = -5, kArgument = -13;
enum Compare : uint16_t { LT = 1, LE = 2, EQ = 3, NE = 4, GE = 5, GT = 6 };

// One code entry and the names its instructions refer to.
struct CEntry {
    explicit CEntry(std::string entryName, uint16_t argumentCount = 0)
        : name(std::move(entryName)), arguments(argumentCount)
    {
    }
    std::string name;
    uint16_t arguments = 0;
    vmasm::Asm a;
    std::vector<std::pair<size_t, std::string>> variables;  // word of the instruction, variable
    std::vector<std::pair<size_t, std::string>> functions;
    std::vector<std::pair<size_t, std::string>> strings;  // word of the operand, text

    size_t Word() const { return a.words.size(); }
    CEntry& Ref(uint32_t top, uint32_t t1, uint32_t t2, int16_t scope, const std::string& var, uint32_t bits)
    {
        variables.emplace_back(Word(), var);
        a.Word(vmasm::Asm::Make(top, t1, t2, uint16_t(scope))).Word(bits);
        return *this;
    }
    CEntry& Read(int16_t scope, const std::string& var)
    {
        return Ref(0xC0, vmasm::V, 0, scope, var, kNoIndex | kScopeInWord);
    }
    CEntry& Write(int16_t scope, const std::string& var)
    {
        return Ref(0x45, vmasm::V, vmasm::V, scope, var, kNoIndex | kScopeInWord);
    }
    // id.var: the instance id lies on top of the stack (an integer).
    CEntry& ReadOf(const std::string& var) { return Ref(0xC0, vmasm::V, 0, 0, var, kNoIndex); }
    CEntry& WriteOf(const std::string& var) { return Ref(0x45, vmasm::V, vmasm::V, 0, var, kNoIndex); }
    // The array index lies on top of the stack.
    CEntry& ReadAt(int16_t scope, const std::string& var) { return Ref(0xC0, vmasm::V, 0, scope, var, kScopeInWord); }
    CEntry& WriteAt(int16_t scope, const std::string& var)
    {
        return Ref(0x45, vmasm::V, vmasm::V, scope, var, kScopeInWord);
    }
    CEntry& Arg(int32_t n)
    {
        a.Word(vmasm::Asm::Make(0xC0, vmasm::V, 0, uint16_t(kArgument))).Word(kNoIndex | kScopeInWord | uint32_t(n));
        return *this;
    }
    // A real value entry.
    CEntry& Num(int16_t v)
    {
        a.PushI(v).Conv(vmasm::I, vmasm::V);
        return *this;
    }
    // An integer entry: the right side of `x + 1`, `i < n`.
    CEntry& Int(int32_t v)
    {
        if (v >= -32768 && v <= 32767) a.PushI(int16_t(v));
        else a.PushInt(v);
        return *this;
    }
    CEntry& Str(const std::string& text)
    {
        a.Word(vmasm::Asm::Make(0xC0, vmasm::S, 0, 0));
        strings.emplace_back(Word(), text);
        a.Word(0);
        return *this;
    }
    CEntry& Op(uint32_t opcode, uint32_t top, uint32_t below, uint16_t mode = 0)
    {
        a.Word(vmasm::Asm::Make(opcode, top, below, uint16_t(mode << 8)));
        return *this;
    }
    CEntry& Call(const std::string& function, uint16_t argc)
    {
        functions.emplace_back(Word(), function);
        a.Word(vmasm::Asm::Make(0xD9, vmasm::I, 0, argc)).Word(0);
        return *this;
    }
    CEntry& Pop()
    {
        a.Popz(vmasm::V);
        return *this;
    }
    // Prints the value on top, then ends the game.
    CEntry& PrintAndEnd()
    {
        Call("show_debug_message", 1).Pop().Call("game_end", 0).Pop();
        a.Exit();
        return *this;
    }
    // local += 1
    CEntry& Increment(int16_t scope, const std::string& var)
    {
        Read(scope, var).Int(1).Op(0x0C, vmasm::I, vmasm::V);
        return Write(scope, var);
    }
    // while (scope.var < limit) { body }
    template <typename Body>
    CEntry& While(int16_t scope, const std::string& var, uint16_t compare, int32_t limit, Body body)
    {
        const std::string n = std::to_string(Word());
        a.Label("top" + n);
        Read(scope, var).Int(limit).Op(0x15, vmasm::I, vmasm::V, compare);
        a.BrFalse("end" + n);
        body(*this);
        a.Br("top" + n).Label("end" + n);
        return *this;
    }
};

struct VarDecl {
    const char* name;
    int32_t scope;
    int32_t slot;
};
// Locals of the creation code, globals, instance variables and the
// built-in variables the programs use.
constexpr VarDecl kVariables[] = {
    {"s", -7, 0},      {"i", -7, 1},       {"r", -7, 2},    {"t", -7, 3},      {"prev", -7, 4},
    {"line", -7, 5},   {"w", -7, 6},       {"p", -7, 7},    {"m", -7, 8},      {"g_list", -5, 0},
    {"g_total", -5, 1}, {"hp", -1, 0},     {"hspd", -1, 1}, {"vspd", -1, 2},   {"target", -1, 3},
    {"x", -6, -6},     {"y", -6, -6},
};

class CGame {
public:
    CEntry main{"brl_RoomCC_first_Create"};
    std::deque<CEntry> scripts;  // named brl_Script_<name>, called by <name>

    CEntry& Script(const std::string& name, uint16_t arguments)
    {
        scripts.emplace_back(name, arguments);
        return scripts.back();
    }

    CArchiveWriter Write() const
    {
        HeaderDesc h;
        h.majorVersion = 2;
        h.roomOrder = {0};
        CArchiveWriter w = MinimalArchive(h);
        std::vector<const CEntry*> entries{&main};
        std::vector<std::optional<ScriptDesc>> records;
        for (const CEntry& e : scripts) {
            records.push_back(ScriptDesc{e.name, uint32_t(entries.size())});
            entries.push_back(&e);
        }
        w.Chunk("SCPT").Data().clear();
        WriteScripts(w, records);
        std::vector<CodeDesc> code;
        for (const CEntry* e : entries) {
            const std::vector<uint8_t> bytes = e->a.Build();
            std::vector<uint32_t> words(bytes.size() / 4);
            std::memcpy(words.data(), bytes.data(), bytes.size());
            const bool isMain = e == &main;
            code.push_back(CodeDesc{isMain ? e->name : "brl_Script_" + e->name, words, uint16_t(isMain ? 3 : 0),
                                    e->arguments});
        }
        const std::vector<Label> starts = WriteCode(w, code, true);
        std::map<std::string, std::vector<Label>> varRefs, funcRefs;
        for (size_t k = 0; k < entries.size(); ++k) {
            for (auto& [word, var] : entries[k]->variables) varRefs[var].push_back(starts[k] + 4 * word);
            for (auto& [word, f] : entries[k]->functions) funcRefs[f].push_back(starts[k] + 4 * word);
        }
        std::vector<VariableDesc> vars;
        for (const VarDecl& d : kVariables) vars.push_back(VariableDesc{d.name, d.scope, d.slot, varRefs[d.name]});
        WriteVariables(w, vars, true, {2, 4, 9});
        std::vector<FunctionDesc> funcs;
        for (auto& [name, refs] : funcRefs) funcs.push_back(FunctionDesc{name, refs});
        WriteFunctions(w, funcs, true, {{main.name, {"s", "i", "r", "t", "prev", "line", "w", "p", "m"}}});

        w.Chunk("OBJT").Data().clear();
        WriteObjects(w, {ObjectDesc{.name = "obj_a"}});
        RoomDesc room{.name = "first", .creationCode = 0, .format = 2};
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

// The same entry with every integer constant that meets an operator, a
// compare or a conversion to a value pushed as a real and converted to a
// value: `push.i c; conv.i.v` becomes `push.d c; conv.d.v`, and `push.i c;
// op.i.X` becomes `push.d c; conv.d.v; op.v.X`. Branch offsets and the
// places of variable, function and string references move with the code.
inline CEntry Converted(const CEntry& in)
{
    const std::vector<uint8_t> bytes = in.a.Build();
    std::vector<uint32_t> words(bytes.size() / 4);
    if (!words.empty()) std::memcpy(words.data(), bytes.data(), bytes.size());
    const auto isIntPush = [&](size_t k, int32_t* value) {
        const uint32_t w = words[k];
        if (VM_TopByte(w) == 0x84 && VM_Type1(w) == VMT_IMM) {
            *value = VM_Immediate(w);
            return true;
        }
        if (VM_Opcode(w) == OP_PUSH && VM_Type1(w) == VMT_INT && VM_HasOperand(w) && k + 1 < words.size()) {
            *value = int32_t(words[k + 1]);
            return true;
        }
        return false;
    };
    const auto isBinary = [](uint32_t op) {
        return (op >= OP_MUL && op <= OP_XOR) || op == OP_SHL || op == OP_SHR || op == OP_SET;
    };
    CEntry out(in.name, in.arguments);
    std::vector<uint32_t> w2;
    std::vector<size_t> moved(words.size() + 1, 0);  // old word -> new word
    for (size_t k = 0; k < words.size();) {
        const size_t len = size_t(VM_InstructionLength(words[k])) / 4;
        const size_t next = k + len;
        int32_t value = 0;
        if (isIntPush(k, &value) && next < words.size()) {
            const uint32_t n = words[next];
            const bool toValue = VM_Opcode(n) == OP_CONV && VM_Type1(n) == VMT_INT && VM_Type2(n) == VMT_VAR;
            const bool operand = isBinary(VM_Opcode(n)) && VM_Type1(n) == VMT_INT;
            if (toValue || operand) {
                for (size_t j = k; j < next; ++j) moved[j] = w2.size();
                uint32_t d[2];
                const double real = value;
                std::memcpy(d, &real, 8);
                w2.push_back(vmasm::Asm::Make(0xC0, VMT_DOUBLE, 0, 0));
                w2.push_back(d[0]);
                w2.push_back(d[1]);
                moved[next] = w2.size();
                w2.push_back(vmasm::Asm::Make(OP_CONV, VMT_DOUBLE, VMT_VAR, 0));
                if (operand) {
                    moved[next] = w2.size();
                    w2.push_back((n & ~0x000F0000u) | (VMT_VAR << 16));
                }
                k = next + 1;
                continue;
            }
        }
        for (size_t j = 0; j < len && k + j < words.size(); ++j) {
            moved[k + j] = w2.size();
            w2.push_back(words[k + j]);
        }
        k = next;
    }
    moved[words.size()] = w2.size();
    // Branches and with-blocks: their targets move with the code.
    for (size_t k = 0; k < words.size(); k += size_t(VM_InstructionLength(words[k])) / 4) {
        const uint32_t top = VM_TopByte(words[k]);
        if (top < 0xB6 || top > 0xBB || top == 0xB9) continue;
        const int64_t target = int64_t(k) + VM_BranchWords(words[k]);
        if (target < 0 || target > int64_t(words.size())) continue;
        const int32_t offset = int32_t(moved[size_t(target)]) - int32_t(moved[k]);
        uint32_t& w = w2[moved[k]];
        w = (w & ~0x7FFFFFu) | (uint32_t(offset) & 0x7FFFFFu);
    }
    out.a.words = w2;
    for (const auto& [word, name] : in.variables) out.variables.emplace_back(moved[word], name);
    for (const auto& [word, name] : in.functions) out.functions.emplace_back(moved[word], name);
    for (const auto& [word, text] : in.strings) out.strings.emplace_back(moved[word - 1] + 1, text);
    return out;
}

inline CGame Converted(const CGame& in)
{
    CGame g;
    g.main = Converted(in.main);
    for (const CEntry& e : in.scripts) g.scripts.push_back(Converted(e));
    return g;
}

using vmasm::B;
using vmasm::I;
using vmasm::S;
using vmasm::V;

// s = 0; i = 1; while (i <= n) { s += i; i += 1 }
inline CGame Loop(int32_t n = 30000000)
{
    CGame g;
    g.main.Num(0).Write(kLocal, "s").Num(1).Write(kLocal, "i");
    g.main.While(kLocal, "i", LE, n, [](CEntry& e) {
        e.Read(kLocal, "s").Read(kLocal, "i").Op(0x0C, V, V).Write(kLocal, "s");
        e.Increment(kLocal, "i");
    });
    g.main.Read(kLocal, "s").PrintAndEnd();
    return g;
}

// fib(n) = n < 2 ? n : fib(n - 1) + fib(n - 2)
inline CGame Fib(int16_t n = 32)
{
    CGame g;
    CEntry& f = g.Script("scr_fib", 1);
    f.Arg(0).Int(2).Op(0x15, I, V, LT);
    f.a.BrFalse("recurse");
    f.Arg(0).a.Ret(V);
    f.a.Label("recurse");
    f.Arg(0).Int(1).Op(0x0D, I, V).Call("scr_fib", 1);
    f.Arg(0).Int(2).Op(0x0D, I, V).Call("scr_fib", 1).Op(0x0C, V, V).a.Ret(V);
    g.main.Num(n).Call("scr_fib", 1).PrintAndEnd();
    return g;
}

// s = ""; i = 0; while (i < n) { s += "ab"; i += 1 }; string_length(s)
inline CGame Concat(int32_t n = 20000)
{
    CGame g;
    g.main.Str("").a.Conv(S, V);
    g.main.Write(kLocal, "s").Num(0).Write(kLocal, "i");
    g.main.While(kLocal, "i", LT, n, [](CEntry& e) {
        e.Read(kLocal, "s").Str("ab").a.Conv(S, V);
        e.Op(0x0C, V, V).Write(kLocal, "s");
        e.Increment(kLocal, "i");
    });
    g.main.Read(kLocal, "s").Call("string_length", 1).PrintAndEnd();
    return g;
}

// i = 0; while (i < n) { g_list[i] = i; i += 1 }
// s = 0; i = 0; while (i < n) { s += g_list[i]; i += 1 }
inline CGame Arrays(int32_t n = 100000)
{
    CGame g;
    g.main.Num(0).Write(kLocal, "i");
    g.main.While(kLocal, "i", LT, n, [](CEntry& e) {
        e.Read(kLocal, "i").Read(kLocal, "i").a.Conv(V, I);
        e.WriteAt(kGlobal, "g_list").Increment(kLocal, "i");
    });
    g.main.Num(0).Write(kLocal, "s").Num(0).Write(kLocal, "i");
    g.main.While(kLocal, "i", LT, n, [](CEntry& e) {
        e.Read(kLocal, "s").Read(kLocal, "i").a.Conv(V, I);
        e.ReadAt(kGlobal, "g_list").Op(0x0C, V, V).Write(kLocal, "s");
        e.Increment(kLocal, "i");
    });
    g.main.Read(kLocal, "s").PrintAndEnd();
    return g;
}

// n instances of obj_a; rounds times: with (all) g_total += 1
inline CGame WithAll(int32_t n = 10000, int32_t rounds = 100)
{
    CGame g;
    g.main.Num(0).Write(kGlobal, "g_total").Num(0).Write(kLocal, "i");
    g.main.While(kLocal, "i", LT, n, [](CEntry& e) {
        e.Num(0).Num(0).Num(0).Num(0).Call("instance_create_depth", 4).Pop();
        e.Increment(kLocal, "i");
    });
    g.main.Num(0).Write(kLocal, "r");
    g.main.While(kLocal, "r", LT, rounds, [](CEntry& e) {
        const std::string at = std::to_string(e.Word());
        e.Int(-3);
        e.a.PushEnv("end" + at).Label("body" + at);
        e.Increment(kGlobal, "g_total");
        e.a.Label("end" + at).PopEnv("body" + at);
        e.Increment(kLocal, "r");
    });
    g.main.Read(kGlobal, "g_total").PrintAndEnd();
    return g;
}

// add(a, b) = a + b; s = 0; i = 0; while (i < n) { s = add(s, i); i += 1 }
inline CGame CallLoop(int32_t n = 1000000)
{
    CGame g;
    g.Script("scr_add", 2).Arg(0).Arg(1).Op(0x0C, V, V).a.Ret(V);
    g.main.Num(0).Write(kLocal, "s").Num(0).Write(kLocal, "i");
    g.main.While(kLocal, "i", LT, n, [](CEntry& e) {
        e.Read(kLocal, "i").Read(kLocal, "s").Call("scr_add", 2).Write(kLocal, "s");
        e.Increment(kLocal, "i");
    });
    g.main.Read(kLocal, "s").PrintAndEnd();
    return g;
}

// add3(a, b, c) { return a + b - c }
// s = 0; i = 0; while (i < n) { s = add3(s, i, 1); i += 1 }
// Three arguments, one of them a constant, and a callee that does more than
// add its two arguments: the call loop in a shape of no fused step.
inline CGame CallLoop3(int32_t n = 1000000)
{
    CGame g;
    g.Script("scr_add3", 3).Arg(0).Arg(1).Op(0x0C, V, V).Arg(2).Op(0x0D, V, V).a.Ret(V);
    g.main.Num(0).Write(kLocal, "s").Num(0).Write(kLocal, "i");
    g.main.While(kLocal, "i", LT, n, [](CEntry& e) {
        e.Num(1).Read(kLocal, "i").Read(kLocal, "s").Call("scr_add3", 3).Write(kLocal, "s");
        e.Increment(kLocal, "i");
    });
    g.main.Read(kLocal, "s").PrintAndEnd();
    return g;
}

// tak(x, y, z) { if (x <= y) return z;
//                return tak(tak(x - 1, y, z), tak(y - 1, z, x), tak(z - 1, x, y)) }
// Recursion with three arguments, each call's arguments pushed in another
// order: 2,493,349 calls for tak(24, 16, 8).
inline CGame Tak(int16_t x = 24, int16_t y = 16, int16_t z = 8)
{
    CGame g;
    CEntry& f = g.Script("scr_tak", 3);
    f.Arg(0).Arg(1).Op(0x15, V, V, LE);
    f.a.BrFalse("recurse");
    f.Arg(2).a.Ret(V);
    f.a.Label("recurse");
    f.Arg(1).Arg(0).Arg(2).Int(1).Op(0x0D, I, V).Call("scr_tak", 3);  // tak(z - 1, x, y)
    f.Arg(0).Arg(2).Arg(1).Int(1).Op(0x0D, I, V).Call("scr_tak", 3);  // tak(y - 1, z, x)
    f.Arg(2).Arg(1).Arg(0).Int(1).Op(0x0D, I, V).Call("scr_tak", 3);  // tak(x - 1, y, z)
    f.Call("scr_tak", 3).a.Ret(V);
    g.main.Num(z).Num(y).Num(x).Call("scr_tak", 3).PrintAndEnd();
    return g;
}

// s = 0; i = 0; while (i < n) { r = "k" + string(i); s += string_length(r); i += 1 }
// A string built from a number and freed again every iteration.
inline CGame StringNumbers(int32_t n = 1000000)
{
    CGame g;
    g.main.Num(0).Write(kLocal, "s").Num(0).Write(kLocal, "i");
    g.main.While(kLocal, "i", LT, n, [](CEntry& e) {
        e.Str("k").a.Conv(S, V);
        e.Read(kLocal, "i").Call("string", 1).Op(0x0C, V, V).Write(kLocal, "r");
        e.Read(kLocal, "s").Read(kLocal, "r").Call("string_length", 1).Op(0x0C, V, V).Write(kLocal, "s");
        e.Increment(kLocal, "i");
    });
    g.main.Read(kLocal, "s").PrintAndEnd();
    return g;
}

// s = 0; r = 0; while (r < rounds) {
//     i = 0; while (i < n) { g_list[i] = i * 2; i += 1 }
//     i = 0; while (i < n) { s += g_list[i]; i += 1 }
//     r += 1 }
inline CGame ArrayFill(int32_t n = 30000, int32_t rounds = 40)
{
    CGame g;
    g.main.Num(0).Write(kLocal, "s").Num(0).Write(kLocal, "r");
    g.main.While(kLocal, "r", LT, rounds, [n](CEntry& o) {
        o.Num(0).Write(kLocal, "i");
        o.While(kLocal, "i", LT, n, [](CEntry& e) {
            e.Read(kLocal, "i").Int(2).Op(0x08, I, V);
            e.Read(kLocal, "i").a.Conv(V, I);
            e.WriteAt(kGlobal, "g_list").Increment(kLocal, "i");
        });
        o.Num(0).Write(kLocal, "i");
        o.While(kLocal, "i", LT, n, [](CEntry& e) {
            e.Read(kLocal, "s").Read(kLocal, "i").a.Conv(V, I);
            e.ReadAt(kGlobal, "g_list").Op(0x0C, V, V).Write(kLocal, "s");
            e.Increment(kLocal, "i");
        });
        o.Increment(kLocal, "r");
    });
    g.main.Read(kLocal, "s").PrintAndEnd();
    return g;
}

// r = ds_map_create(); i = 0; while (i < n) { ds_map_add(r, key(i), i); i += 1 }
// s = 0; i = 0; while (i < n) { s += ds_map_find_value(r, key(i)); i += 1 }
// with key(i) = i * 3, or "k" + string(i) for string keys.
inline CGame Map(bool stringKeys, int32_t n = 200000)
{
    CGame g;
    const auto key = [stringKeys](CEntry& e) {
        if (stringKeys) {
            e.Str("k").a.Conv(S, V);
            e.Read(kLocal, "i").Call("string", 1).Op(0x0C, V, V);
        } else {
            e.Read(kLocal, "i").Int(3).Op(0x08, I, V);
        }
    };
    g.main.Call("ds_map_create", 0).Write(kLocal, "r").Num(0).Write(kLocal, "i");
    g.main.While(kLocal, "i", LT, n, [&](CEntry& e) {
        e.Read(kLocal, "i");
        key(e);
        e.Read(kLocal, "r").Call("ds_map_add", 3).Pop();
        e.Increment(kLocal, "i");
    });
    g.main.Num(0).Write(kLocal, "s").Num(0).Write(kLocal, "i");
    g.main.While(kLocal, "i", LT, n, [&](CEntry& e) {
        e.Read(kLocal, "s");
        key(e);
        e.Read(kLocal, "r").Call("ds_map_find_value", 2).Op(0x0C, V, V).Write(kLocal, "s");
        e.Increment(kLocal, "i");
    });
    g.main.Read(kLocal, "s").PrintAndEnd();
    return g;
}
inline CGame MapNumbers() { return Map(false); }
inline CGame MapStrings() { return Map(true); }

// n instances, each with speeds, hit points and the one made before it as
// its target (the first one targets the last); ticks times:
//   with (obj_a) { x += hspd; y += vspd;
//                  if (x < 0 || x > 640) hspd = -hspd;
//                  if (y < 0 || y > 480) vspd = -vspd }
//   with (obj_a) { hp -= 1; if (target.x > x) g_total += target.y }
// Built-in and instance variables of self, and another instance's through
// an id held in an instance variable, as a compiler writes them.
inline CGame Objects(int32_t n = 2000, int32_t ticks = 500)
{
    CGame g;
    const auto with = [](CEntry& e, auto body) {
        const std::string at = std::to_string(e.Word());
        e.Int(0);  // obj_a
        e.a.PushEnv("end" + at).Label("body" + at);
        body(e);
        e.a.Label("end" + at).PopEnv("body" + at);
    };
    // if (v < 0 || v > limit) speed = -speed
    const auto bounce = [](CEntry& e, const char* v, int32_t limit, const char* speed) {
        const std::string at = std::to_string(e.Word());
        e.Read(-1, v).Int(0).Op(OP_SET, I, V, LT);
        e.a.BrTrue("yes" + at);
        e.Read(-1, v).Int(limit).Op(OP_SET, I, V, GT);
        e.a.Br("test" + at).Label("yes" + at);
        e.a.PushI(1);
        e.a.Label("test" + at).BrFalse("skip" + at);
        e.Read(-1, speed).a.Op(OP_NEG, V, 0);
        e.Write(-1, speed);
        e.a.Label("skip" + at);
    };
    g.main.Num(0).Write(kGlobal, "g_total").Num(-4).Write(kLocal, "prev").Num(0).Write(kLocal, "i");
    g.main.While(kLocal, "i", LT, n, [](CEntry& e) {
        e.Num(0).Num(0);  // obj_a, depth
        e.Read(kLocal, "i").Int(53).Op(OP_MUL, I, V).Int(480).Op(OP_MOD, I, V);
        e.Read(kLocal, "i").Int(37).Op(OP_MUL, I, V).Int(640).Op(OP_MOD, I, V);
        e.Call("instance_create_depth", 4).Write(kLocal, "r");
        e.Read(kLocal, "i").Int(5).Op(OP_MOD, I, V).Int(2).Op(OP_SUB, I, V);
        e.Read(kLocal, "r").a.Conv(V, I);
        e.WriteOf("hspd");
        e.Read(kLocal, "i").Int(3).Op(OP_MOD, I, V).Int(1).Op(OP_SUB, I, V);
        e.Read(kLocal, "r").a.Conv(V, I);
        e.WriteOf("vspd");
        e.Num(1000).Read(kLocal, "r").a.Conv(V, I);
        e.WriteOf("hp");
        e.Read(kLocal, "prev").Read(kLocal, "r").a.Conv(V, I);
        e.WriteOf("target");
        e.Read(kLocal, "r").Write(kLocal, "prev");
        e.Increment(kLocal, "i");
    });
    // with (obj_a) if (target == noone) target = prev
    with(g.main, [](CEntry& e) {
        e.Read(-1, "target").Int(-4).Op(OP_SET, I, V, EQ);
        e.a.BrFalse("first");
        e.Read(kLocal, "prev").Write(-1, "target");
        e.a.Label("first");
    });
    g.main.Num(0).Write(kLocal, "t");
    g.main.While(kLocal, "t", LT, ticks, [&](CEntry& o) {
        with(o, [&](CEntry& e) {
            e.Read(-1, "x").Read(-1, "hspd").Op(OP_ADD, V, V).Write(-1, "x");
            e.Read(-1, "y").Read(-1, "vspd").Op(OP_ADD, V, V).Write(-1, "y");
            bounce(e, "x", 640, "hspd");
            bounce(e, "y", 480, "vspd");
        });
        with(o, [](CEntry& e) {
            e.Read(-1, "hp").Int(1).Op(OP_SUB, I, V).Write(-1, "hp");
            const std::string at = std::to_string(e.Word());
            e.Read(-1, "target").a.Conv(V, I);
            e.ReadOf("x").Read(-1, "x").Op(OP_SET, V, V, GT);
            e.a.BrFalse("behind" + at);
            e.Read(kGlobal, "g_total");
            e.Read(-1, "target").a.Conv(V, I);
            e.ReadOf("y").Op(OP_ADD, V, V).Write(kGlobal, "g_total");
            e.a.Label("behind" + at);
        });
        o.Increment(kLocal, "t");
    });
    g.main.Read(kGlobal, "g_total").PrintAndEnd();
    return g;
}

// Words cut from generated lines and counted in a map with string keys:
//   m = ds_map_create(); s = 0; i = 0
//   while (i < n) {
//       line = "wé" + string((i * 7) mod 101) + " x" + string((i * 13) mod 37) + " wé" + string(i mod 11) + " "
//       p = string_pos(" ", line)
//       while (p > 0) {
//           w = string_copy(line, 1, p - 1)
//           line = string_copy(line, p + 1, string_length(line) - p)
//           if (string_char_at(w, 2) == "é") s += 1
//           if (ds_map_exists(m, w)) ds_map_replace(m, w, ds_map_find_value(m, w) + 1)
//           else ds_map_add(m, w, 1)
//           p = string_pos(" ", line)
//       }
//       i += 1
//   }
//   show_debug_message(string(ds_map_size(m)) + " " + string(s))
inline CGame WordCount(int32_t n = 60000)
{
    CGame g;
    const auto str = [](CEntry& e, const char* text) {
        e.Str(text).a.Conv(S, V);
    };
    // string((i * k) mod d)
    const auto part = [](CEntry& e, int32_t k, int32_t d) {
        e.Read(kLocal, "i");
        if (k != 1) e.Int(k).Op(OP_MUL, I, V);
        e.Int(d).Op(OP_MOD, I, V).Call("string", 1);
    };
    const auto findSpace = [&](CEntry& e) {
        e.Read(kLocal, "line");
        str(e, " ");
        e.Call("string_pos", 2).Write(kLocal, "p");
    };
    g.main.Call("ds_map_create", 0).Write(kLocal, "m").Num(0).Write(kLocal, "s").Num(0).Write(kLocal, "i");
    g.main.While(kLocal, "i", LT, n, [&](CEntry& o) {
        str(o, "wé");
        part(o, 7, 101);
        o.Op(OP_ADD, V, V);
        str(o, " x");
        o.Op(OP_ADD, V, V);
        part(o, 13, 37);
        o.Op(OP_ADD, V, V);
        str(o, " wé");
        o.Op(OP_ADD, V, V);
        part(o, 1, 11);
        o.Op(OP_ADD, V, V);
        str(o, " ");
        o.Op(OP_ADD, V, V).Write(kLocal, "line");
        findSpace(o);
        o.While(kLocal, "p", GT, 0, [&](CEntry& e) {
            const std::string at = std::to_string(e.Word());
            e.Read(kLocal, "p").Int(1).Op(OP_SUB, I, V).Num(1).Read(kLocal, "line").Call("string_copy", 3);
            e.Write(kLocal, "w");
            e.Read(kLocal, "line").Call("string_length", 1).Read(kLocal, "p").Op(OP_SUB, V, V);
            e.Read(kLocal, "p").Int(1).Op(OP_ADD, I, V).Read(kLocal, "line").Call("string_copy", 3);
            e.Write(kLocal, "line");
            e.Num(2).Read(kLocal, "w").Call("string_char_at", 2);
            str(e, "é");
            e.Op(OP_SET, V, V, EQ);
            e.a.BrFalse("plain" + at);
            e.Increment(kLocal, "s");
            e.a.Label("plain" + at);
            e.Read(kLocal, "w").Read(kLocal, "m").Call("ds_map_exists", 2).a.Conv(V, B);
            e.a.BrFalse("new" + at);
            e.Read(kLocal, "w").Read(kLocal, "m").Call("ds_map_find_value", 2).Int(1).Op(OP_ADD, I, V);
            e.Read(kLocal, "w").Read(kLocal, "m").Call("ds_map_replace", 3).Pop();
            e.a.Br("next" + at).Label("new" + at);
            e.Num(1).Read(kLocal, "w").Read(kLocal, "m").Call("ds_map_add", 3).Pop();
            e.a.Label("next" + at);
            findSpace(e);
        });
        o.Increment(kLocal, "i");
    });
    g.main.Read(kLocal, "m").Call("ds_map_size", 1).Call("string", 1);
    str(g.main, " ");
    g.main.Op(OP_ADD, V, V).Read(kLocal, "s").Call("string", 1).Op(OP_ADD, V, V).PrintAndEnd();
    return g;
}

// A map with whole-number keys filled, each entry updated, then summed:
//   m = ds_map_create()
//   i = 0; while (i < n) { ds_map_add(m, i, i); i += 1 }
//   i = 0; while (i < n) { ds_map_replace(m, i, ds_map_find_value(m, i) + 1); i += 1 }
//   s = 0; i = 0; while (i < n) { s += ds_map_find_value(m, i); i += 1 }
inline CGame MapInt(int32_t n = 200000)
{
    CGame g;
    g.main.Call("ds_map_create", 0).Write(kLocal, "m").Num(0).Write(kLocal, "i");
    g.main.While(kLocal, "i", LT, n, [](CEntry& e) {
        e.Read(kLocal, "i").Read(kLocal, "i").Read(kLocal, "m").Call("ds_map_add", 3).Pop();
        e.Increment(kLocal, "i");
    });
    g.main.Num(0).Write(kLocal, "i");
    g.main.While(kLocal, "i", LT, n, [](CEntry& e) {
        e.Read(kLocal, "i").Read(kLocal, "m").Call("ds_map_find_value", 2).Int(1).Op(OP_ADD, I, V);
        e.Read(kLocal, "i").Read(kLocal, "m").Call("ds_map_replace", 3).Pop();
        e.Increment(kLocal, "i");
    });
    g.main.Num(0).Write(kLocal, "s").Num(0).Write(kLocal, "i");
    g.main.While(kLocal, "i", LT, n, [](CEntry& e) {
        e.Read(kLocal, "s").Read(kLocal, "i").Read(kLocal, "m").Call("ds_map_find_value", 2).Op(OP_ADD, V, V);
        e.Write(kLocal, "s");
        e.Increment(kLocal, "i");
    });
    g.main.Read(kLocal, "s").PrintAndEnd();
    return g;
}

inline CGame Empty()
{
    CGame g;
    g.main.Call("game_end", 0).Pop();
    return g;
}

} // namespace vmgames
