// The room template builtins as a game meets them: a written game adds and
// duplicates rooms, names them, changes their sizes, texts, backgrounds,
// views and cameras, places instances and tiles, and calls every builtin on
// a room, view or background that does not exist and with arguments of the
// wrong kind; every answer is printed.
#include <cmath>

#include "archive/BackgroundChunk.h"
#include "e2e/BuiltinCalls.h"

namespace RoomResourceBuiltins_e2e_test {

using namespace archive;

namespace {

// Each helper here pushes the arguments of one builtin, calls it and prints its answer, so a test
// body becomes a script whose printed lines follow the order of its calls. Both return CRoomCalls,
// which lets several calls stand in one chain. A test that needs mixed kinds or an unusual
// argument count pushes by hand with Text, Num and Nums and then uses Call and Print.
struct CRoomCalls : CBuiltinCalls {
    CRoomCalls& Show(const std::string& name, const std::vector<double>& args)
    {
        // The list is written in the builtin's own argument order, and its size becomes the
        // argument count, so a missing or extra value changes the call itself.
        Nums(args);
        Call(name, uint16_t(args.size()));
        Print();
        return *this;
    }
    // name(room, text): the text goes last.
    CRoomCalls& ShowText(const std::string& name, double room, const std::string& text)
    {
        // Arguments are pushed last one first, so the room, pushed second, arrives as argument 1
        // and the text as argument 2.
        Text(text).Num(room);
        Call(name, 2);
        Print();
        return *this;
    }
};

// A background named bg, so that tiles can use it.
void OneBackground(CArchiveWriter& w)
{
    // This is the game's single background, number 0. The tile calls below use 0 for a background
    // that exists and 9 for one that does not.
    BackgroundDesc b;
    b.name = "bg";
    WriteBackgrounds(w, {b}, true);
}

} // namespace

// The whole run is compared as one text, and state carries over from call to call: room numbers,
// instance ids and tile ids all count upwards. Adding, removing or moving a call therefore shifts
// later answers as well as its own line in the expected text.
TEST(RoomResourceBuiltinsRun, RoomTemplatesAnswerAsBefore)
{
    CRoomCalls k;
    k.Text("@mark").Print();
    // Only room 0, named "first", exists at this point. Rooms 1 and -1 answer 0 to room_exists and
    // <undefined> to both name calls.
    for (double r : {0, 1, -1}) k.Show("room_exists", {r}).Show("room_get_name", {r}).Show("room_name", {r});
    // The new room takes the next number, 1, and the name __newroom1. Most of the later calls work
    // on this room.
    k.Show("room_add", {}).Show("room_get_name", {1}).Show("room_exists", {1});
    // Copying room 0 answers 2, and the copy is named __newroom2 rather than after its source.
    // Copying room 9 answers -1 without a report.
    k.Show("room_duplicate", {0}).Show("room_duplicate", {9}).Show("room_get_name", {2});
    // Assigning from room 0 to room 1 answers 0. With either the target or the source missing, an
    // error is reported, yet the call still answers 0 and the run goes on.
    k.Show("room_assign", {1, 0}).Show("room_assign", {9, 0}).Show("room_assign", {1, 9});

    // Setters on a room that exists, then on one that does not.
    for (double r : {1, 9}) {
        // The setters answer 0 for room 1 and room 9 alike, so what this loop pins down is that a
        // missing room causes no report.
        k.Show("room_set_width", {r, 640}).Show("room_set_height", {r, 480});
        k.ShowText("room_set_caption", r, "Hall").ShowText("room_set_code", r, "x = 1");
        k.Show("room_set_persistent", {r, 1}).Show("room_set_view_enabled", {r, 1});
        k.Show("room_set_background_color", {r, 255, 1}).Show("room_set_background_colour", {r, 65280, 0});
        k.Show("room_set_background", {r, 0, 1, 0, 0, 10, 20, 1, 1, 0.5, 0.25, 0.75});
        // Background slot 8 gets the same quiet 0 as slot 0 in the line above.
        k.Show("room_set_background", {r, 8, 1, 0, 0, 10, 20, 1, 1, 0.5, 0.25, 0.75});
        k.Show("room_instance_clear", {r}).Show("room_tile_clear", {r});
    }

    // Views: a port, a camera, a view number outside 0..7.
    for (double v : {0, 7, 8, -1}) {
        // Views 0 and 7 give back the port just set, { 1,4,8,320,240 }. For views 8 and -1 the
        // setter still answers 0, but the getter gives five zeros.
        k.Show("room_set_viewport", {1, v, 1, 4, 8, 320, 240}).Show("room_get_viewport", {1, v});
        // The camera reads back as 3 for views 0 and 7, and as -1 for views 8 and -1.
        k.Show("room_set_camera", {1, v, 3}).Show("room_get_camera", {1, v});
    }
    // A missing room reads like a view out of range: a port of zeros and a camera of -1.
    k.Show("room_set_viewport", {9, 0, 1, 4, 8, 320, 240}).Show("room_get_viewport", {9, 0});
    k.Show("room_set_camera", {9, 0, 3}).Show("room_get_camera", {9, 0});
    // A second set replaces the whole port of view 0, its first value included, so it reads back
    // as { 0,1,2,3,4 }.
    k.Show("room_set_viewport", {1, 0, 0, 1, 2, 3, 4}).Show("room_get_viewport", {1, 0});

    // Instance and tile entries, in a room and in one that does not exist.
    k.Show("room_instance_add", {1, 10, 20, 0}).Show("room_instance_add", {1, 30, 40, 0});
    // The two adds before this answered 100001 and 100002. This one answers -1 and uses up no id,
    // as the next successful add gets 100003.
    k.Show("room_instance_add", {9, 10, 20, 0});
    k.Show("room_tile_add", {1, 0, 0, 0, 16, 16, 32, 48, 100});
    // A missing background is reported and answers -1, while a missing room, in the next line,
    // answers -1 with no report. Neither uses up a tile id: the first tile was 10000001 and the
    // next one added is 10000002.
    k.Show("room_tile_add", {1, 9, 0, 0, 16, 16, 32, 48, 100});
    k.Show("room_tile_add", {9, 0, 0, 0, 16, 16, 32, 48, 100});
    // Alphas outside 0 to 1, and even NaN, are accepted without a report: the four tiles get ids
    // 10000002 to 10000005.
    for (double alpha : {0.5, -1.0, 2.0, std::nan("")})
        k.Show("room_tile_add_ext", {1, 0, 0, 0, 16, 16, 32, 48, 100, 2, 3, alpha});
    k.Show("room_tile_add_ext", {1, 9, 0, 0, 16, 16, 32, 48, 100, 2, 3, 1});
    k.Show("room_tile_add_ext", {9, 0, 0, 0, 16, 16, 32, 48, 100, 2, 3, 1});
    k.Show("room_instance_clear", {1}).Show("room_tile_clear", {1});
    // Clearing the room does not restart the counters, so these entries get 100003 and 10000006.
    k.Show("room_instance_add", {1, 1, 2, 0}).Show("room_tile_add", {1, 0, 0, 0, 16, 16, 0, 0, 0});

    // Arguments of the wrong kind are read only once the room (and its view
    // or background) is found; the last one read ends the run.
    k.ShowText("room_set_width", 1, "wide").ShowText("room_set_width", 9, "wide");
    k.ShowText("room_set_persistent", 9, "yes").ShowText("room_set_caption", 9, "x");
    // The pushes give room_set_background(1, 8, "yes"). The slot is out of range, so the call
    // answers 0 although the text and the short argument count are both wrong.
    k.Text("yes").Nums({1, 8}).Call("room_set_background", 3).Print();
    k.Text("yes").Nums({9, 0}).Call("room_set_viewport", 3).Print();
    k.Text("yes").Nums({1, 8}).Call("room_set_viewport", 3).Print();
    // The text stands where the view number belongs, and the call still answers 3, the camera
    // stored above, without a report.
    k.Text("v").Nums({1}).Call("room_get_camera", 2).Print();
    k.Nums({5}).Text("v").Nums({1}).Call("room_set_camera", 3).Print();
    k.Text("x").Nums({9}).Call("room_instance_add", 2).Print();
    k.Text("x").Nums({9, 0}).Call("room_set_background_colour", 3).Print();
    k.Text("a").Nums({9, 0, 0, 0, 16, 16, 0, 0, 0, 1, 1}).Call("room_tile_add_ext", 12).Print();
    // Room and background both exist here, and the text given as alpha does not stop the tile from
    // being added as 10000007. The same text with room 9 gives a quiet -1, and with background 9
    // the missing background report and -1.
    k.Text("a").Nums({1, 0, 0, 0, 16, 16, 0, 0, 0, 1, 1}).Call("room_tile_add_ext", 12).Print();
    k.Text("a").Nums({1, 9, 0, 0, 16, 16, 0, 0, 0, 1, 1}).Call("room_tile_add_ext", 12).Print();
    // A text holding a number is taken as that number: "0" finds room 0, and the copy in the next
    // line becomes room 3.
    k.Text("0").Call("room_exists", 1).Print();
    k.Text("0").Call("room_duplicate", 1).Print();
    // The call is room_instance_add(1, 0, "x", 0), so the text is argument 3, as the report says.
    // This error is fatal, and the expected text ends with its report, so a new call has to go
    // above this line to be seen.
    k.Nums({0}).Text("x").Nums({1, 0}).Call("room_instance_add", 4).Print();
    archive::HeaderDesc h;
    h.majorVersion = 2;
    k.Text("@mark").Print();
    // Reports land in the same output as the printed answers, which is why each block stands in
    // the expected text exactly where its call was made.
    const std::string printed = BetweenMarks(CGameRun().Run(k.Game(h, {}, OneBackground), 30).output, "@mark");
    EXPECT_EQ(printed, "1\nfirst\nfirst\n0\n<undefined>\n<undefined>\n0\n<undefined>\n<undefined>\n1\n__newroom1\n1\n2\n"
              "-1\n__newroom2\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Error assigning a room.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n"
              "\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Error assigning a room.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n"
              "\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n"
              "{ { 1,4,8,320,240 },  }\n0\n3\n0\n{ { 1,4,8,320,240 },  }\n0\n3\n0\n{ { 0,0,0,0,0 },  }\n0\n-1\n"
              "0\n{ { 0,0,0,0,0 },  }\n0\n-1\n0\n{ { 0,0,0,0,0 },  }\n0\n-1\n0\n{ { 0,1,2,3,4 },  }\n100001\n"
              "100002\n-1\n10000001\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Background does not exist.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n"
              "\n-1\n-1\n10000002\n10000003\n10000004\n10000005\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Background does not exist.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n"
              "\n-1\n-1\n0\n0\n100003\n10000006\n0\n0\n0\n0\n0\n0\n0\n3\n0\n-1\n0\n-1\n10000007\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Background does not exist.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n"
              "\n-1\n1\n3\n"
              "ERROR!!! :: ############################################################################################\n"
              "FATAL ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "room_instance_add argument 3 incorrect type (string) expecting a Number (ZuGF)\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n"
              "\n");
}

// The older format's room_set_view sets a whole view; it has no getter, so
// only its answers and reports are seen.
TEST(RoomResourceBuiltinsRun, OlderFormatViewsAnswerAsBefore)
{
    CRoomCalls k;
    k.Text("@mark").Print();
    // View 0 and the out of range view 8 both answer 0.
    for (double v : {0, 8})
        k.Show("room_set_view", {0, v, 1, 0, 0, 320, 240, 0, 0, 640, 480, 32, 32, -1, -1, -1});
    k.Show("room_set_view", {9, 0, 1, 0, 0, 320, 240, 0, 0, 640, 480, 32, 32, -1, -1, -1});
    // Thirteen zeros, the text and two numbers make the sixteen arguments, with the text as
    // argument 3. Room 9 does not exist, so the text goes unreported and the answer is 0; view 8
    // of room 0 in the next line behaves the same.
    k.Nums({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).Text("x").Nums({9, 0}).Call("room_set_view", 16).Print();
    k.Nums({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).Text("x").Nums({0, 8}).Call("room_set_view", 16).Print();
    // Now both the room and the view exist, so argument 3 is read and its wrong kind ends the run.
    // This must stay the last call, after the five that answer 0.
    k.Nums({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).Text("x").Nums({0, 0}).Call("room_set_view", 16).Print();
    k.Text("@mark").Print();
    HeaderDesc h;
    h.majorVersion = 1;
    EXPECT_EQ(BetweenMarks(k.Run(h).output, "@mark"), "0\n0\n0\n0\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "FATAL ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "room_set_view argument 3 incorrect type (string) expecting a Number (ZuGB)\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n"
              "\n");
}

} // namespace RoomResourceBuiltins_e2e_test
