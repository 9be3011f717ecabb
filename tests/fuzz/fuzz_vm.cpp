// Feeds arbitrary bytes to the VM as the bytecode of a script and runs it
// from a small program that calls it, with errors suppressed (a malformed
// program stops its run) and a branch budget (so endless loops end). An
// input whose first byte is odd instead mutates a sound program (its other
// bytes are laid over it), so the checks see code that is nearly right.
// The load-time check looks at every input first; code it refuses still
// runs, as the VM must stay sound on any code handed to it directly.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Code/Builtin_Table.h"
#include "Code/CCode.h"
#include "Code/GlobalScriptObject.h"
#include "Code/VM.h"
#include "Code/VMBuffer.h"
#include "Code/VM_Frame.h"
#include "Code/VM_Strings.h"
#include "Code/VM_Verify.h"
#include "Debug/ErrorState.h"
#include "Main/Runner.h"
#include "Platform/MemoryManager.h"
#include "Script/Script_Table.h"

namespace {

void Sum(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    double s = 0;
    for (int32_t i = 0; i < argc; ++i)
        if ((args[i].kind & 0xFFFFFF) == VALUE_REAL) s += args[i].val;
    RValue_SetReal(result, s);
}

void Setup()
{
    // A suppressed error stops the VM frame through the process's hooks.
    Runner_InstallHooks();
    Error_GetState().suppressed = true;
    VM_SetStringRepeatLimit(1 << 16);
    if (!GlobalScriptObject()) GlobalScriptObject_Create(16);
    Builtin_Register("fuzz_sum", &Sum, -1, 0);
    VM_SetGameStrings({"a", "bc", ""});
    Script_SetNames({"scr_fuzz", "scr_fixed"});
}

// A loop with a with-block, a compare and branch and stores:
//   i = 0; while (i < 3) { with (self) {} ; i = i + 1 }; return i
const uint32_t kSound[] = {
    0x840F0000u,                  // push.i 0
    0x07520000u,                  // conv.i.v
    0x45550000u | 0xFFF9u, 0xA00186A0u,  // pop.v.v local 0
    0xC0050000u | 0xFFF9u, 0xA00186A0u,  // push.v local 0
    0x840F0003u,                  // push.i 3
    0x15520100u,                  // set.i.v <
    0xB800000Bu,                  // bf +11 words
    0x840FFFFFu,                  // push.i -1 (self)
    0xBA000001u,                  // pushenv +1
    0xBB000000u,                  // popenv +0
    0xC0050000u | 0xFFF9u, 0xA00186A0u,  // push.v local 0
    0x840F0001u,                  // push.i 1
    0x0C520000u,                  // add.i.v
    0x45550000u | 0xFFF9u, 0xA00186A0u,  // pop.v.v local 0
    0xB67FFFF2u,                  // b -14 words
    0xC0050000u | 0xFFF9u, 0xA00186A0u,  // push.v local 0
    0x9C050000u,                  // ret.v
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = false;
    if (!ready) {
        Setup();
        ready = true;
    }
    if (size > 1 << 16) return 0;
    std::vector<uint8_t> input(data, data + size);
    if (size > 1 && (data[0] & 1)) {
        input.assign(reinterpret_cast<const uint8_t*>(kSound), reinterpret_cast<const uint8_t*>(kSound) + sizeof kSound);
        // Pairs of (place, byte) laid over the program; a place past its end
        // cuts it there.
        for (size_t k = 1; k + 1 < size; k += 2) {
            const size_t at = data[k];
            if (at >= input.size()) input.resize(at % (input.size() + 1));
            else input[at] ^= data[k + 1];
            if (input.empty()) break;
        }
        size = input.size();
    }
    // An exact-size heap copy, so any read past the end is caught.
    auto* bytes = static_cast<uint8_t*>(MM_Alloc(size ? size : 1, false));
    if (size) std::memcpy(bytes, input.data(), size);
    VMVerifyFault fault;
    VMVerifyProofs proofs;
    const bool sound = VM_Verify(bytes, int32_t(size), 0, VMVerifyTables{4, 16, 3}, &fault, &proofs);

    auto* fuzzed = new CCode(-1, false);
    fuzzed->m_bytecode = new VMBuffer(bytes, int32_t(size));
    // Code that passes runs with what the check proved, as a loaded game's does.
    if (sound)
        fuzzed->m_bytecode->SetProofs(0, proofs);
    fuzzed->m_bytecode->ownsCode = true;
    fuzzed->m_name = "scr_fuzz";
    fuzzed->m_locals = 4;
    Script_Get(0)->m_code = fuzzed;

    // scr_fixed: calls the fuzzed script with two arguments and returns
    // what it gave.
    static const uint32_t kCaller[] = {
        0xC0000000u, 0, 0x3FF00000u,  // push.d 1
        0x07500000u,                  // conv.d.v
        0xC0060000u, 1,               // push.s "bc"
        0x07560000u,                  // conv.s.v
        0xD9020002u, 100000,          // call scr_fuzz, 2 arguments
        0x9C050000u,                  // ret.v
    };
    CCode caller(-1, false);
    caller.m_bytecode = new VMBuffer(reinterpret_cast<const uint8_t*>(kCaller), int32_t(sizeof kCaller));
    caller.m_name = "scr_fixed";
    if (VM_Verify(caller.m_bytecode->data, caller.m_bytecode->length, 0, VMVerifyTables{}, &fault, &proofs))
        caller.m_bytecode->SetProofs(0, proofs);

    VM_SetBranchBudget(200);
    RValue result;
    RValue_SetUndefined(&result);
    RValue argument;
    RValue_SetReal(&argument, 3);
    VM_RunCode(fuzzed, nullptr, nullptr, &result, nullptr, 1, &argument, nullptr);
    RValue_Release(&result);
    RValue_SetUndefined(&result);
    VM_SetBranchBudget(200);
    VM_RunCode(&caller, nullptr, nullptr, &result, nullptr, 0, nullptr, nullptr);
    RValue_Release(&result);
    VM_SetBranchBudget(0);

    Script_Get(0)->m_code = nullptr;
    delete fuzzed;
    return 0;
}
