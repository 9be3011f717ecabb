#include <gtest/gtest.h>

#include <string>

#include "Code/CCode.h"
#include "Code/VMAssembler.h"
#include "Code/VMTestUtil.h"
#include "Code/ValueTestUtil.h"
#include "Run/ArchiveTestUtil.h"
#include "Run/BytecodeChunks.h"

namespace VM_Archive_test {

using namespace archive;
using namespace vmasm;

namespace {

class VMArchive : public vmtest::VMTest {};

} // namespace

// A code entry written into an archive, its call linked by name through
// FUNC, run through CCode_Run: the message
// reaches the output console.
TEST_F(VMArchive, LinkedBytecodeCallsShowDebugMessage)
{
    for (bool newer : {true, false}) {
        HeaderDesc h;
        h.version = newer ? 16 : 14;
        CArchiveWriter w = MinimalArchive(h);
        Asm a;
        a.PushD(41.5).Conv(D, V).Call(0, 1).Popz(V);  // show_debug_message(41.5)
        std::vector<uint32_t> words = a.words;
        if (!newer) {
            // The older layout numbers the opcodes differently: conv 3,
            // call 26, popz 31 (pushes keep opcode 0).
            for (size_t i : {size_t(3), size_t(4), size_t(6)}) {
                const uint32_t op = (words[i] >> 24) & 0x1F;
                const uint32_t old = op == OP_CONV ? 3 : op == OP_CALL ? 26 : 31;
                words[i] = (words[i] & ~0x1F000000u) | (old << 24);
            }
        }
        std::vector<Label> starts = WriteCode(w, {{"brl_RoomCC_room0_Create", words, 0, 0}}, newer);
        WriteFunctions(w, {{"show_debug_message", {starts[0] + 16}}}, newer);
        CLoadedArchive loaded(w.Build());
        ASSERT_TRUE(loaded.result);
        vmtest::CTextConsole output;
        tagIConsole* saved = Console_Output();
        Console_SetOutput(&output);
        {
            CCode code(0, false);
            ASSERT_NE(nullptr, code.m_bytecode);
            vt::Held result;
            EXPECT_TRUE(CCode_Run(nullptr, nullptr, &code, &result.v, 0));
        }
        Console_SetOutput(saved);
        EXPECT_EQ("41.50\n", output.Text()) << LastError();
        EXPECT_EQ(0, ErrorCount()) << LastError();
    }
}

}  // namespace VM_Archive_test
