// One bytecode code entry for end-to-end games, written instruction by
// instruction, with the variables, functions and texts it refers to, so the
// game's tables can link them once the archive is laid out.
#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Code/VMAssembler.h"

// Top bits of a variable reference's operand.
constexpr uint32_t kNoIndex = 0x80000000u;    // no array index on the stack
constexpr uint32_t kScopeInWord = 0x20000000u;  // the scope is the immediate
constexpr uint32_t kPlusInstanceBase = 0x40000000u;  // 100,000 is added to the scope

// One code entry and the names its instructions refer to.
struct CEntry {
    std::string name;
    uint16_t locals = 0;
    uint16_t arguments = 0;
    std::vector<std::string> localNames;
    vmasm::Asm a;
    std::vector<std::pair<size_t, std::string>> variables;  // word of the instruction, variable
    std::vector<std::pair<size_t, std::string>> functions;
    std::vector<std::pair<size_t, std::string>> strings;  // word of the operand, text

    size_t Word() const { return a.words.size(); }
    // The words with branches resolved.
    std::vector<uint32_t> Words() const
    {
        const std::vector<uint8_t> bytes = a.Build();
        std::vector<uint32_t> w(bytes.size() / 4);
        std::memcpy(w.data(), bytes.data(), bytes.size());
        return w;
    }
    CEntry(std::string entryName, uint16_t localCount, uint16_t argumentCount, std::vector<std::string> names = {})
        : name(std::move(entryName)), locals(localCount), arguments(argumentCount), localNames(std::move(names))
    {
    }

    // An instance id in the word is given relative to 100,000.
    CEntry& Ref(uint32_t top, uint32_t t1, uint32_t t2, int32_t scope, const std::string& var, uint32_t bits)
    {
        variables.emplace_back(Word(), var);
        if (scope >= 100000 && (bits & kScopeInWord)) {
            scope -= 100000;
            bits |= kPlusInstanceBase;
        }
        a.Word(vmasm::Asm::Make(top, t1, t2, uint16_t(scope))).Word(bits);
        return *this;
    }
    // push.v / pop.v.v with the scope in the word and no index.
    CEntry& Read(int32_t scope, const std::string& var)
    {
        return Ref(0xC0, vmasm::V, 0, scope, var, kNoIndex | kScopeInWord);
    }
    CEntry& Write(int32_t scope, const std::string& var)
    {
        return Ref(0x45, vmasm::V, vmasm::V, scope, var, kNoIndex | kScopeInWord);
    }
    // The array index lies on top of the stack.
    CEntry& ReadAt(int32_t scope, const std::string& var) { return Ref(0xC0, vmasm::V, 0, scope, var, kScopeInWord); }
    CEntry& WriteAt(int32_t scope, const std::string& var)
    {
        return Ref(0x45, vmasm::V, vmasm::V, scope, var, kScopeInWord);
    }
    // The scope lies on top of the stack.
    CEntry& ReadOnStack(const std::string& var) { return Ref(0xC0, vmasm::V, 0, 0, var, kNoIndex); }
    CEntry& WriteOnStack(const std::string& var) { return Ref(0x45, vmasm::V, vmasm::V, 0, var, kNoIndex); }
    CEntry& ReadLocal(const std::string& var) { return Ref(0xC1, vmasm::V, 0, 0, var, kNoIndex | kScopeInWord); }
    CEntry& ReadGlobal(const std::string& var) { return Ref(0xC2, vmasm::V, 0, 0, var, kNoIndex | kScopeInWord); }

    // Argument a of the current call (its number in the operand).
    CEntry& Arg(int32_t n)
    {
        a.Word(vmasm::Asm::Make(0xC0, vmasm::V, 0, uint16_t(-13))).Word(kNoIndex | kScopeInWord | uint32_t(n));
        return *this;
    }
    CEntry& SetArg(int32_t n)
    {
        a.Word(vmasm::Asm::Make(0x45, vmasm::V, vmasm::V, uint16_t(-13))).Word(kNoIndex | kScopeInWord | uint32_t(n));
        return *this;
    }
    CEntry& Add()
    {
        a.Op(OP_ADD, vmasm::V, vmasm::V);
        return *this;
    }
    // A real value entry.
    CEntry& Num(int16_t v)
    {
        a.PushI(v).Conv(vmasm::I, vmasm::V);
        return *this;
    }
    // A 4-byte integer entry (scopes, indexes, with targets).
    CEntry& Int(int32_t v)
    {
        if (v >= -32768 && v <= 32767) a.PushI(int16_t(v));
        else a.PushInt(v);
        return *this;
    }
    // with (target) { body }
    CEntry& With(int32_t target, const std::function<void(CEntry&)>& body)
    {
        const std::string n = std::to_string(Word());
        Int(target);
        a.PushEnv("end" + n).Label("body" + n);
        body(*this);
        a.Label("end" + n).PopEnv("body" + n);
        return *this;
    }
    CEntry& Str(const std::string& text)
    {
        a.Word(vmasm::Asm::Make(0xC0, vmasm::S, 0, 0));
        strings.emplace_back(Word(), text);
        a.Word(0);
        return *this;
    }
    CEntry& Call(const std::string& function, uint16_t argc)
    {
        functions.emplace_back(Word(), function);
        a.Word(vmasm::Asm::Make(0xD9, vmasm::I, 0, argc)).Word(0);
        return *this;
    }
    // show_debug_message of the value on top.
    CEntry& Print() { return Call("show_debug_message", 1).Pop(); }
    CEntry& Pop()
    {
        a.Popz(vmasm::V);
        return *this;
    }
};
