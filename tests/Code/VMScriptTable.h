// Bytecode scripts for the VM's tests: a script table whose rows hold each
// script's assembled code (the table owns the code entries and is freed with
// the object), and the load-time check run over a code entry.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Code/CCode.h"
#include "Code/VMAssembler.h"
#include "Code/VMBuffer.h"
#include "Code/VM_Verify.h"
#include "Script/Script_Table.h"

namespace vmtest {

struct Scripts {
    explicit Scripts(const std::vector<std::pair<std::string, vmasm::Asm>>& scripts, uint16_t locals = 2)
    {
        std::vector<std::string> names;
        for (const auto& s : scripts) names.push_back(s.first);
        Script_SetNames(names);
        for (size_t i = 0; i < scripts.size(); ++i) {
            bytes.push_back(scripts[i].second.Build());
            auto* code = new CCode(-1, false);
            code->m_bytecode = new VMBuffer(bytes.back().data(), int32_t(bytes.back().size()));
            code->m_name = Script_GetName(int32_t(i));
            code->m_locals = locals;
            Script_Get(int32_t(i))->m_code = code;
        }
    }
    ~Scripts() { Script_FreeTable(); }
    std::vector<std::vector<uint8_t>> bytes;
};

// Checks a code entry from its start as the loader does and keeps what the
// check proved; the number of calls whose arguments it proved.
inline int32_t Prove(CCode* code)
{
    VMBuffer* b = code->m_bytecode;
    VMVerifyFault fault;
    VMVerifyProofs proofs;
    EXPECT_TRUE(VM_Verify(b->data, b->length, code->m_bytecodeOffset, VMVerifyTables{}, &fault, &proofs))
        << fault.reason << " at " << fault.offset;
    b->SetProofs(code->m_bytecodeOffset, proofs);
    return int32_t(proofs.valueArgumentCalls.size());
}

} // namespace vmtest
