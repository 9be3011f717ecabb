#include <gtest/gtest.h>

#include "Code/GC.h"
#include "Code/GlobalScriptObject.h"
#include "Code/VariableCounts.h"
#include "Code/ZuObjectBase.h"
#include "Run/ArchiveTestUtil.h"
#include "Run/BytecodeChunks.h"

namespace BytecodeChunks_test {

using namespace archive;

TEST(BytecodeChunks, OlderComparisonOpcodeBecomesCompareWithItsKind)
{
    // Opcode 19 (old comparison), type 2, then opcode 5 with an int operand.
    uint32_t code[] = {0x13020000u, 0x45020000u, 1234u, 0x1E000000u};
    CODE_TranslateOldOpcodes(reinterpret_cast<uint8_t*>(code), sizeof code);
    EXPECT_EQ(code[0], 0x15020300u);
    EXPECT_EQ(code[1], 0x49020000u);
    EXPECT_EQ(code[2], 1234u);  // the operand is skipped, not translated
    EXPECT_EQ(code[3], 0x1D000000u);
    EXPECT_EQ(CODE_WalkInstructions(reinterpret_cast<uint8_t*>(code), sizeof code), sizeof code);
}

// A chain of three references: every operand ends with the id in its low 28
// bits and its top 4 bits unchanged; the code entries are found by id.
TEST(BytecodeChunks, VariableChainIsPatchedWithTheId)
{
    for (bool newer : {true, false}) {
        HeaderDesc h;
        h.version = newer ? 16 : 14;
        CArchiveWriter w = MinimalArchive(h);
        const uint32_t push = 0xC0050000u;  // pushes a variable: operand follows
        std::vector<CodeDesc> entries = {{"brl_a", {push, 0, 0x16000000u, push, 0, push, 0}, 2, 0x2003}};
        std::vector<Label> starts = WriteCode(w, entries, newer);
        VariableDesc v{"speedx", -1, 0, {starts[0], starts[0] + 12, starts[0] + 20}, 0xA};
        WriteVariables(w, {v}, newer, {1, 0, 0});
        std::vector<uint8_t> bytes = w.Build();
        CLoadedArchive a(std::move(bytes));
        EXPECT_TRUE(a.result);
        if (newer) {
            EXPECT_EQ(VARI_Counts().instances, 2);
        }
        CodeEntryInfo e;
        ASSERT_TRUE(CODE_GetEntry(0, &e));
        EXPECT_STREQ(e.name, "brl_a");
        EXPECT_EQ(e.length, 28u);
        if (newer) {
            EXPECT_EQ(e.locals, 2);
            EXPECT_EQ(e.arguments, 3);
            EXPECT_EQ(e.argumentFlags, 1);
        }
        const auto* words = reinterpret_cast<const uint32_t*>(e.bytecode);
        const uint32_t id = words[1] & 0x0FFFFFFFu;
        for (int k : {1, 4, 6}) {
            EXPECT_EQ(words[k] >> 28, 0xAu) << k;
            EXPECT_EQ(words[k] & 0x0FFFFFFFu, id) << k;
        }
        EXPECT_FALSE(CODE_GetEntry(1, &e));
    }
}

// A bytecode archive's global object holds every global and instance slot
// its variable chunk counts, with no link record to size it.
TEST(BytecodeChunks, GlobalObjectIsSizedFromTheVariableChunk)
{
    ZuObjectBase* saved = GlobalScriptObject();
    for (auto [globals, instances] : {std::pair{7u, 2u}, std::pair{1u, 5u}}) {
        GlobalScriptObject_Set(nullptr);
        CArchiveWriter w = MinimalArchive();
        std::vector<VariableDesc> vars;
        for (uint32_t k = 0; k < globals + instances; ++k) {
            const bool global = k < globals;
            const int32_t slot = int32_t(global ? k : k - globals);
            const std::string name = std::string(global ? "g" : "v").append(std::to_string(slot));
            vars.push_back(VariableDesc{name, global ? -5 : -1, slot, {}});
        }
        WriteVariables(w, vars, true, {globals, instances, 0});
        {
            CLoadedArchive a(w.Build());
            ASSERT_NE(GlobalScriptObject(), nullptr);
            EXPECT_EQ(GlobalScriptObject()->m_slotCount, int32_t(std::max(globals, instances))) << globals;
        }
        if (GlobalScriptObject()) ZuObjectBase_Dispose(GlobalScriptObject());
    }
    GlobalScriptObject_Set(saved);
}

}  // namespace BytecodeChunks_test
