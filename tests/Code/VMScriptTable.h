// A script table of bytecode scripts for the VM's tests: each script's code
// is assembled and bound to its row; the table owns the code entries and is
// freed with the object.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Code/CCode.h"
#include "Code/VMAssembler.h"
#include "Code/VMBuffer.h"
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

} // namespace vmtest
