// Feeds arbitrary bytes to the VM as the bytecode of a script and runs it
// from a small program that calls it, with errors suppressed (a malformed
// program stops its run) and a branch budget (so endless loops end).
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
    g_ErrorSuppressed = true;
    g_VMStringRepeatLimit = 1 << 16;
    if (!GlobalScriptObject) GlobalScriptObject_Create(16);
    Builtin_Register("fuzz_sum", &Sum, -1, 0);
    VM_SetGameStrings({"a", "bc", ""});
    Script_SetNames({"scr_fuzz", "scr_fixed"});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = false;
    if (!ready) {
        Setup();
        ready = true;
    }
    if (size > 1 << 16) return 0;
    // An exact-size heap copy, so any read past the end is caught.
    auto* bytes = static_cast<uint8_t*>(MM_Alloc(size ? size : 1, false));
    if (size) std::memcpy(bytes, data, size);

    auto* fuzzed = new CCode(-1, false);
    fuzzed->m_bytecode = new VMBuffer(bytes, int32_t(size));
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

    g_VMBranchBudget = 200;
    RValue result;
    RValue_SetUndefined(&result);
    RValue argument;
    RValue_SetReal(&argument, 3);
    VM_RunCode(fuzzed, nullptr, nullptr, &result, nullptr, 1, &argument, nullptr);
    RValue_Release(&result);
    RValue_SetUndefined(&result);
    g_VMBranchBudget = 200;
    VM_RunCode(&caller, nullptr, nullptr, &result, nullptr, 0, nullptr, nullptr);
    RValue_Release(&result);
    g_VMBranchBudget = 0;

    Script_Get(0)->m_code = nullptr;
    delete fuzzed;
    return 0;
}
