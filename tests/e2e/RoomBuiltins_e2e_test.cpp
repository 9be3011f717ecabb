// The room and game builtins as a game meets them: a written game asks for
// the rooms before and after each room, sleeps, asks for transitions, saves
// to a buffer that does not exist and goes to a room that does not exist;
// every answer is printed.
#include "e2e/BuiltinCalls.h"

namespace RoomBuiltins_e2e_test {

using namespace archive;

namespace {

struct CRoomCalls : CBuiltinCalls {
    CRoomCalls& Show(const std::string& name, const std::vector<double>& args)
    {
        Nums(args);
        Call(name, uint16_t(args.size()));
        Print();
        return *this;
    }
};

// The calls as the first room's creation code, in a game of three rooms
// whose order is first, third, second.
std::string PrintedInThreeRooms(CRoomCalls& calls)
{
    calls.Text("@mark").Print();
    HeaderDesc h;
    h.majorVersion = 2;
    h.roomOrder = {0, 2, 1};
    CArchiveWriter w = MinimalArchive(h, {});
    const std::vector<CCallCode> code{{"brl_RoomCC_first_Create", &calls}};
    const std::vector<Label> starts = WriteCallCode(w, code);
    WriteRooms(w, {RoomDesc{.name = "first", .creationCode = 0, .format = 2}, RoomDesc{.name = "second", .format = 2},
                   RoomDesc{.name = "third", .format = 2}});
    PatchCallTexts(w, code, starts);
    CGameRun run;
    return BetweenMarks(run.Run(w, 30).output, "@mark");
}

} // namespace

TEST(RoomBuiltinsRun, RoomsAndTheGameAnswerAsBefore)
{
    CRoomCalls k;
    k.Text("@mark").Print();
    k.Call("room_add", 0).Drop();  // not in the order
    for (double r : {0, 1, 2, 3, 9, -1}) k.Show("room_previous", {r}).Show("room_next", {r});
    k.Text("0").Call("room_next", 1).Print();
    k.Show("transition_define", {0, 0}).Show("transition_exists", {0}).Show("sleep", {0});
    k.Show("game_save_buffer", {9}).Show("game_load_buffer", {9});
    k.Show("room_goto", {9});
    EXPECT_EQ(PrintedInThreeRooms(k), "-1\n2\n2\n-1\n0\n1\n-1\n-1\n-1\n-1\n-1\n-1\n2\n-1\n-1\n0\n0\n"
              "WARNING: No buffer available for 9\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "FATAL ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Unexisting room number: 9\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n"
              "\n");
}

} // namespace RoomBuiltins_e2e_test
