// A game whose only code is bytecode runs in the runner's VM.
#include "e2e/GameRun.h"

#include "Code/VMAssembler.h"
#include "archive/ArchiveChunks.h"
#include "archive/ArchiveRooms.h"

namespace Bytecode_e2e_test {

using namespace archive;

// Writes a minimal archive whose one room runs a hand-assembled code entry as its creation code,
// starts the runner on it, and expects exit code 0 and the printed value.
TEST(BytecodeGameRun, FirstRoomCreationCodeCallsShowDebugMessageThenTheRunEnds)
{
    for (uint32_t major : {1u, 2u}) {
        HeaderDesc h;
        h.majorVersion = major;
        h.roomOrder = {0};
        CArchiveWriter w = MinimalArchive(h);
        vmasm::Asm a;
        a.PushD(41.5).Conv(vmasm::D, vmasm::V).Call(0, 1).Popz(vmasm::V); // show_debug_message(41.5)
        std::vector<Label> starts = WriteCode(w, {CodeDesc{.name = "brl_RoomCC_first_Create", .bytecode = a.words}}, true);
        // The call sits 16 bytes into the code, after a 4-byte push word, its 8-byte double and a
        // 4-byte conversion, so code added before the call moves this offset.
        WriteFunctions(w, {{"show_debug_message", {starts[0] + 16}}}, true);
        WriteRooms(w, {RoomDesc{.name = "first", .creationCode = 0, .format = int16_t(major >= 2 ? 2 : 1)}});

        CGameRun run;
        const CGameRun::Result r = run.Run(w, 30);
        EXPECT_EQ(r.exitCode, 0) << major << "\n" << r.output << r.debugOutput << r.stderrText;
        EXPECT_NE(r.output.find("41.50\n"), std::string::npos) << major << "\n" << r.output << r.debugOutput;
    }
}

}  // namespace Bytecode_e2e_test
