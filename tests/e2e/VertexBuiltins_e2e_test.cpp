// The vertex format and vertex buffer builtins as a game meets them: a
// written game builds formats, fills buffers with every kind of element,
// reads their bytes back as base64, draws them into a surface, freezes and
// deletes them, in checked and in release mode; each misuse that ends the
// game is a run of its own. Every answer is printed between two marks.
#include "e2e/BuiltinCalls.h"

#include <string>
#include <vector>

namespace VertexBuiltins_e2e_test {

using namespace archive;

namespace {

// Printed through the real builtin and searched for by Printed as the text "424242", so the two
// must change together. No answer a test prints may contain the same digits, or the text would be
// cut at the wrong place.
constexpr double kMark = 424242;
// The primitive type the drawing calls pass to vertex_submit. The misuse test passes 0 and 7 in
// its place, and both end the game with a primitive type error.
constexpr double kTriangles = 4;
// The ids of the first, second and third formats a game ends.
constexpr double kFormat0 = 16777216, kFormat1 = kFormat0 + 1, kFormat2 = kFormat0 + 2;

// Adds calls to the code of the written game; nothing runs until Printed builds that game and
// starts it. The methods return CVertexCalls rather than the base type, so a chain can go on with
// Do, Show and the helpers below.
struct CVertexCalls : CBuiltinCalls {
    // A call whose answer is of no interest: the result is dropped and leaves no line in the
    // output. An error report the call raises is still printed, so a failing Do shows up in the
    // compared text all the same.
    CVertexCalls& Do(const std::string& name, const std::vector<double>& args)
    {
        // The argument count comes from the length of the list, so a test makes a call with too
        // few or too many arguments just by the list it gives, such as {0, 1} for vertex_position.
        Nums(args).Call(name, uint16_t(args.size())).Drop();
        return *this;
    }
    // The same call as Do, but its answer is printed on a line of its own. The expected texts
    // depend on the order of these calls: adding, removing or moving one shifts the lines after
    // it.
    CVertexCalls& Show(const std::string& name, const std::vector<double>& args)
    {
        Nums(args).Call(name, uint16_t(args.size())).Print();
        return *this;
    }
    // A game needs one mark before the calls under test and one after them. When a call ends the
    // game in between, the second is not reached, and the misuse test expects the text from the
    // first mark on.
    CVertexCalls& Mark() { return Show("real", {kMark}); }
    // Vertex buffer b copied into script buffer id, its size and its bytes
    // as base64 (size: what the copy holds).
    CVertexCalls& Bytes(double b, double id, double size)
    {
        // Prints three lines: the id of the new script buffer, its size and its bytes. The id is
        // not taken from the create call but foretold by the caller, who has to count the script
        // buffers made so far; a wrong one would read some other buffer.
        Show("buffer_create_from_vertex_buffer", {b, 0, 1}).Show("buffer_get_size", {id});
        // The length is the caller's too: vertices times bytes a vertex, for example 3 * 88 = 264
        // for the first buffer of the buffers test.
        return Show("buffer_base64_encode", {id, 0, size});
    }
    // Format 2D position and colour; a square of two triangles from (x0, y0)
    // to (x1, y1) into buffer b.
    CVertexCalls& Square(double b, double x0, double y0, double x1, double y1, double colour)
    {
        // Six vertices, not four: a triangle list shares none, so the corners (x0, y0) and (x1,
        // y1) on the diagonal come once for each triangle. At 8 bytes of position and 4 of colour
        // the square takes 6 * 12 = 72 bytes.
        for (const auto& [x, y] : std::vector<std::pair<double, double>>{
                 {x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}}) {
            // Both elements of the format are written for each corner, which completes one vertex.
            // The caller has to have called vertex_begin on the buffer with that format, and calls
            // vertex_end itself afterwards.
            Do("vertex_position", {b, x, y}).Do("vertex_colour", {b, colour, 1});
        }
        return *this;
    }
};

// Writes the recorded calls out as a game, runs it once and gives back what it printed between the
// marks, followed by a line with the exit code. One string comparison thus covers the answers, the
// error reports and the way the game ended.
std::string Printed(CVertexCalls& c)
{
    HeaderDesc h;
    h.majorVersion = 2;
    h.windowWidth = 64;
    h.windowHeight = 48;
    CGameRun run;
    const CGameRun::Result r = run.Run(c.Game(h), 30);
    // The mark is spelled out as text here because the output holds the printed number; it has to
    // match kMark as the game prints it.
    return BetweenMarks(r.output, "424242") + "exit " + std::to_string(r.exitCode) + "\n";
}

} // namespace

// Formats: every add builtin, the misuse messages, too many elements, ends
// without a begin, and deletes.
TEST(VertexBuiltinsRun, FormatsAreBuiltAndMisuseIsReported)
{
    CVertexCalls c;
    // Output the game writes before this, such as its loading messages, stays out of the compared
    // text.
    c.Mark();
    // No format has been begun yet: both adds report that and answer 0, and the end below reports
    // it and answers -1. None of these errors stops the game, so one run can go through them all.
    c.Show("vertex_format_add_position", {}).Show("vertex_format_add_custom", {1, 1});
    c.Show("vertex_format_end", {});
    // The first begin answers -1 and opens a format. The second is refused because that one is
    // still open, and the third because of its argument. All three answer -1, so only the reports
    // tell them apart, and the open format survives both refusals, as the adds below show.
    c.Show("vertex_format_begin", {}).Show("vertex_format_begin", {}).Show("vertex_format_begin", {1});
    for (const char* add : {"vertex_format_add_position", "vertex_format_add_position_3d", "vertex_format_add_normal",
                            "vertex_format_add_colour", "vertex_format_add_color", "vertex_format_add_textcoord",
                            "vertex_format_add_texcoord"})
        c.Show(add, {});
    // Both sides of each end of the type range: 0 and 7 are refused, 1 and 6 are taken. A refused
    // add answers 0 just as an accepted one does, so the report is the only sign.
    for (double type : {0, 1, 6, 7}) c.Show("vertex_format_add_custom", {type, 5});
    // The usage has its own bounds, tried with a valid type so that the type check cannot answer
    // first: 0 and 15 are refused, 14 is taken.
    for (double usage : {0, 14, 15}) c.Show("vertex_format_add_custom", {2, usage});
    // The refused adds have not spoiled the open format: it ends normally and gets the first id,
    // 16777216.
    c.Show("vertex_format_end", {});
    // Ending closed the format, so a second end is refused in the same way as one with no begin at
    // all.
    c.Show("vertex_format_end", {});
    c.Do("vertex_format_begin", {});
    // Exactly fills a format: these 32 adds print no report, and the three that follow are refused
    // as too many.
    for (int i = 0; i < 32; ++i) c.Do("vertex_format_add_custom", {1, 5});
    // The American spelling is refused under the name vertex_format_add_colour, so the expected
    // report differs from the name called here.
    c.Show("vertex_format_add_position", {}).Show("vertex_format_add_color", {}).Show("vertex_format_add_custom", {1, 5});
    // A full format can still be ended after refused adds, and takes the next id, 16777217.
    c.Show("vertex_format_end", {});
    // Deleting answers 0 without a report whether the format exists, is already gone or never
    // could have existed.
    c.Show("vertex_format_delete", {kFormat0}).Show("vertex_format_delete", {kFormat0}).Show("vertex_format_delete", {-1});
    // An id too large for 32 bits is answered like the other unknown ones.
    c.Show("vertex_format_delete", {5000000000.0});
    // A format with no elements is accepted. Its id is 16777218, not the 16777216 deleted above: a
    // freed format id is not handed out again here.
    c.Do("vertex_format_begin", {}).Show("vertex_format_end", {});
    c.Mark();
    // A report is followed by the answer of the call that raised it. These say "ERROR in" and the
    // run closes with exit 0; the misuses that end a game say "FATAL ERROR in" and close with exit
    // 1.
    EXPECT_EQ(Printed(c),
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "vertex_format_add_position(): haven't started a new format.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "vertex_format_add_custom(): haven't started a new format.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "vertex_format_end(): Can't end format, you haven't started one yet.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n-1\n"
              "-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "vertex_format_begin(): Can't start a new format, still creating another one.\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "vertex_format_begin(): Illegal argument count\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n-1\n"
              "0\n0\n0\n0\n0\n0\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "vertex_format_add_custom(): illegal types\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "0\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "vertex_format_add_custom(): illegal types\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "vertex_format_add_custom(): illegal usage\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "vertex_format_add_custom(): illegal usage\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "16777216\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "vertex_format_end(): Can't end format, you haven't started one yet.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "vertex_format_add_position(): Too many elements\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "vertex_format_add_colour(): Too many elements\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "vertex_format_add_custom(): Too many elements\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "16777217\n0\n0\n0\n0\n16777218\nexit 0\n");
}

// Buffers: every writer into a format holding every element, the bytes read
// back, sizes and counts, buffers from script buffers, a drawn square in
// checked and in release mode, frozen buffers and deletes.
TEST(VertexBuiltinsRun, BuffersAreFilledDrawnFrozenAndDeleted)
{
    CVertexCalls c;
    c.Mark();
    c.Do("vertex_format_begin", {});
    // These five take 8, 12, 4, 8 and 12 bytes, 44 in all.
    for (const char* add : {"vertex_format_add_position", "vertex_format_add_position_3d", "vertex_format_add_colour",
                            "vertex_format_add_texcoord", "vertex_format_add_normal"})
        c.Do(add, {});
    // Custom types 1 to 4 are one to four floats, written with vertex_float1 to vertex_float4, and
    // type 6 is written with vertex_ubyte4. They add 4 + 8 + 12 + 16 + 4 = 44 bytes, which brings
    // a vertex to 88.
    c.Do("vertex_format_add_custom", {1, 5}).Do("vertex_format_add_custom", {2, 5}).Do("vertex_format_add_custom", {3, 5});
    c.Do("vertex_format_add_custom", {4, 5}).Do("vertex_format_add_custom", {6, 5});
    c.Show("vertex_format_end", {});  // 0: 88 bytes a vertex
    // Vertex buffers are numbered from 0, so these are 0, 1 and 2, and the calls further down name
    // them by those numbers.
    c.Show("vertex_create_buffer", {}).Show("vertex_create_buffer_ext", {100}).Show("vertex_create_buffer_ext", {4096});
    // Prints 32768, 256 and 4096: the default size, then a request for 100 bytes that was raised
    // to 256, then one that was kept as asked.
    c.Show("vertex_get_buffer_size", {0}).Show("vertex_get_buffer_size", {1}).Show("vertex_get_buffer_size", {2});
    c.Show("vertex_get_number", {0});
    c.Do("vertex_begin", {0, kFormat0});
    // The ten writes from here to vertex_ubyte4 give each of the ten elements one value. That
    // makes one whole vertex, which the count after them confirms.
    c.Show("vertex_position", {0, 1.5, -2}).Show("vertex_position_3d", {0, 3, 4, 5});
    c.Show("vertex_colour", {0, 0x123456, 0.5}).Show("vertex_texcoord", {0, 0.25, 0.75});
    c.Show("vertex_normal", {0, 0, 1, 0}).Show("vertex_float1", {0, 7}).Show("vertex_float2", {0, 8, 9});
    c.Show("vertex_float3", {0, 10, 11, 12}).Show("vertex_float4", {0, 13, 14, 15, 16});
    // 300 and -1 do not fit a byte. The call answers 0 all the same, and the base64 read back
    // later holds what was stored for them.
    c.Show("vertex_ubyte4", {0, 1, 2, 300, -1});
    // Answers 1 although vertex_end has not been called: a vertex counts as soon as its elements
    // are complete.
    c.Show("vertex_get_number", {0});
    // The elements in another order, the colour by its alias and its alpha out of range.
    c.Show("vertex_ubyte4", {0, 4, 3, 2, 1}).Show("vertex_float1", {0, -7}).Show("vertex_color", {0, 0xFF, 2});
    c.Show("vertex_position", {0, 1, 1}).Show("vertex_position_3d", {0, 1, 1, 1}).Show("vertex_texcoord", {0, 0, 0});
    c.Show("vertex_normal", {0, 1, 0, 0}).Show("vertex_float2", {0, 1, 2}).Show("vertex_float3", {0, 1, 2, 3});
    c.Show("vertex_float4", {0, 1, 2, 3, 4});
    // The colour as one ARGB number.
    c.Show("vertex_position", {0, 2, 2}).Show("vertex_position_3d", {0, 2, 2, 2}).Show("vertex_argb", {0, double(0x80FF0000u)});
    // vertex_argb has filled the colour element, so no vertex_colour call belongs in this vertex.
    c.Show("vertex_texcoord", {0, 1, 1}).Show("vertex_normal", {0, 0, 0, 1}).Show("vertex_float1", {0, 0});
    c.Show("vertex_float2", {0, 0, 0}).Show("vertex_float3", {0, 0, 0, 0}).Show("vertex_float4", {0, 0, 0, 0, 0});
    c.Show("vertex_ubyte4", {0, 0, 0, 0, 0});
    // Three vertices are counted, while the size stays 32768: it is the room the buffer has, not
    // the 264 bytes in use.
    c.Show("vertex_end", {0}).Show("vertex_get_number", {0}).Show("vertex_get_buffer_size", {0});
    // The first script buffer of the game, so its id is 0. The one created next is 1, and the
    // later copies are 2 and 3.
    c.Bytes(0, 0, 264);
    // Script buffers as vertex data: whole, and from an offset with a count.
    c.Show("buffer_create", {24, 0, 1});
    // Fills all 24 bytes with one value, so the copies below read the same whatever offset they
    // start from.
    c.Show("buffer_fill", {1, 0, 1, 7, 24});
    // Position only, 8 bytes a vertex, so the 24 bytes of script buffer 1 make three vertices.
    c.Do("vertex_format_begin", {}).Do("vertex_format_add_position", {}).Show("vertex_format_end", {});  // 1
    c.Show("vertex_create_buffer_from_buffer", {1, kFormat1});
    c.Show("vertex_get_number", {3}).Bytes(3, 2, 24);
    // Two vertices from byte 4 on, which is bytes 4 to 19 of the source: the offset need not be a
    // multiple of the vertex size.
    c.Show("vertex_create_buffer_from_buffer_ext", {1, kFormat1, 4, 2});
    c.Show("vertex_get_number", {4}).Bytes(4, 3, 16);
    // Three vertices from byte 20 would need bytes up to 44, and the source has 24. The call still
    // answers with a new buffer, and its count is the 3 asked for.
    c.Show("vertex_create_buffer_from_buffer_ext", {1, kFormat1, 20, 3});
    c.Show("vertex_get_number", {5});
    // A square of each mode into a surface.
    c.Do("vertex_format_begin", {}).Do("vertex_format_add_position", {}).Do("vertex_format_add_colour", {});
    c.Show("vertex_format_end", {});  // 2
    // The surface has to be the target before the first submit, and it is cleared to 0 so that
    // pixels no square covers have a known colour.
    c.Do("surface_create", {16, 16}).Do("surface_set_target", {0}).Do("draw_clear", {0});
    // Reuses the buffer made with a request for 100 bytes; the 72 bytes of the square fit its 256.
    c.Do("vertex_begin", {1, kFormat2}).Square(1, 0, 0, 8, 8, 0x0000FF).Do("vertex_end", {1});
    c.Show("vertex_submit", {1, kTriangles, -1});
    // Freezing keeps the count of 6 and the size of 256, and the buffer can be submitted again
    // afterwards.
    c.Show("vertex_freeze", {1}).Show("vertex_get_number", {1}).Show("vertex_get_buffer_size", {1});
    c.Show("vertex_submit", {1, kTriangles, -1});
    // From here to the call with 1, the misuses tried are answered and the game goes on, where the
    // same kind of call ends the game in the misuse test.
    c.Show("brl_release_mode", {0});
    c.Do("vertex_begin", {2, kFormat2});
    c.Square(2, 8, 8, 16, 16, 0x00FF00);
    c.Show("vertex_end", {2}).Show("vertex_get_number", {2});
    // Both submits answer -1, the good one and the one of a buffer that does not exist, so the
    // answer proves nothing about drawing; the pixels read below do.
    c.Show("vertex_submit", {2, kTriangles, -1}).Show("vertex_submit", {99, kTriangles, -1});
    // A second freeze of the same buffer and a freeze of an unknown one answer -1, like the first.
    c.Show("vertex_freeze", {2}).Show("vertex_freeze", {2}).Show("vertex_freeze", {99});
    // An unknown buffer, then a frozen buffer with a coordinate missing: both answer 0 and print
    // no report.
    c.Show("vertex_position", {99, 1, 1}).Show("vertex_position", {2, 1});
    c.Show("brl_release_mode", {1});
    c.Do("surface_reset_target", {});
    // Two points in each square, then the two corners neither covers. The squares end at 8 and 16,
    // so 7 and 15 are the last pixels inside. Expected are 255 twice for 0x0000FF, 65280 twice for
    // 0x00FF00, and 0 twice.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{1, 1}, {7, 7}, {9, 9}, {15, 15}, {1, 14}, {14, 1}})
        c.Show("surface_getpixel", {0, double(x), double(y)});
    c.Show("vertex_delete_buffer", {2});
    // Answers 2 again: unlike a format id, the id of a deleted vertex buffer is given to the next
    // one created.
    c.Show("vertex_create_buffer", {});
    c.Mark();
    // The base64 lines can be checked by length: 264 bytes give 352 characters, 24 bytes give 32,
    // and 16 bytes give 24 with two padding signs.
    EXPECT_EQ(Printed(c),
              "16777216\n0\n1\n2\n32768\n256\n4096\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n"
              "0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n3\n32768\n0\n264\n"
              "AADAPwAAAMAAAEBAAACAQAAAoEASNFZ/AACAPgAAQD8AAAAAAACAPwAAAAAAAOBAAAAAQQAAEEEAACBBAAAwQQAAQEEAAFBBAABgQQAAcEEAAIBBAQIs/wAAgD8AAIA/AACAPwAAgD8AAIA/AAD//wAAAAAAAAAAAACAPwAAAAAAAAAAAADgwAAAgD8AAABAAACAPwAAAEAAAEBAAACAPwAAAEAAAEBAAACAQAQDAgEAAABAAAAAQAAAAEAAAABAAAAAQAAA/4AAAIA/AACAPwAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\n"
              "1\n0\n16777217\n3\n3\n2\n24\nBwcHBwcHBwcHBwcHBwcHBwcHBwcHBwcH\n4\n2\n3\n16\n"
              "BwcHBwcHBwcHBwcHBwcHBw==\n5\n3\n16777218\n-1\n-1\n6\n256\n-1\n0\n0\n6\n-1\n-1\n-1\n-1\n-1\n0\n0\n0\n"
              "255\n255\n65280\n65280\n0\n0\n-1\n2\nexit 0\n");
}

// Each misuse that ends the game, in a run of its own after a checked
// buffer 0 of a position format and a script buffer 0: the game stops at
// the call with its message.
TEST(VertexBuiltinsRun, MisuseEndsTheGameWithItsMessage)
{
    // One call that has to end the game, with the state buffer 0 is brought into beforehand.
    struct Case {
        const char* name;
        std::vector<double> args;
        // begun opens buffer 0 with vertex_begin; ended also writes one vertex and closes it.
        // ended needs begun as well, because a write to a buffer that was not begun would end the
        // game before the call under test.
        bool begun, ended;
        // Only the part that belongs to the call; the loop adds the frame of the report and the
        // script position. Line breaks at the end of a message are part of it, as in the
        // vertex_colour case.
        const char* message;
    };
    // Id 9 stands for a buffer that was never made, since only vertex buffer 0 and script buffer 0
    // exist. Unknown formats are tried twice: 9 lies below the first format id, and kFormat0 + 9
    // above it but was never ended. The size 4294967295 is the largest 32-bit number, and the
    // message must show it in full, not as -1.
    const Case cases[] = {
        {"vertex_create_buffer", {1}, false, false,
         "vertex_create_buffer: Illegal argument count"},
        {"vertex_create_buffer_ext", {4294967295.0}, false, false,
         "vertex_create_buffer_ext: could not create vertex buffer of 4294967295 bytes"},
        {"vertex_delete_buffer", {}, false, false,
         "vertex_delete_buffer: Illegal argument count"},
        {"vertex_delete_buffer", {9}, false, false,
         "vertex_delete_buffer: Invalid vertex buffer specified"},
        {"vertex_position", {0, 1, 1}, false, false,
         "VERTEX BUILDER: Must use vertex_begin() before writing to buffer"},
        {"vertex_position", {9, 1, 1}, true, false,
         "VERTEX BUILDER: Illegal vertex buffer specified."},
        {"vertex_position", {0, 1}, true, false,
         "VERTEX BUILDER: Illegal argument count"},
        {"vertex_position", {0, 1, 1, 1}, true, false,
         "VERTEX BUILDER: Illegal argument count"},
        {"vertex_colour", {0, 255, 1}, true, false,
         "VERTEX BUILDER: Vertex format does not contain selected type.\n\n"},
        {"vertex_submit", {0, kTriangles}, true, true,
         "vertex_submit: Illegal argument count"},
        {"vertex_submit", {9, kTriangles, -1}, true, true,
         "vertex_submit: Illegal vertex buffer specified."},
        {"vertex_submit", {0, kTriangles, -1}, false, false,
         "vertex_submit: Must finish with vertex_end() before submitting."},
        {"vertex_submit", {0, 0, -1}, true, true,
         "vertex_submit: Primitive type error."},
        {"vertex_submit", {0, 7, -1}, true, true,
         "vertex_submit: Primitive type error."},
        {"vertex_freeze", {}, true, true,
         "vertex_freeze: Illegal argument count"},
        {"vertex_freeze", {9}, true, true,
         "vertex_freeze: Illegal vertex buffer specified."},
        {"vertex_freeze", {0}, true, false,
         "vertex_freeze: must end the vertex builder first"},
        {"vertex_get_number", {}, false, false,
         "vertex_get_number: Illegal argument count"},
        {"vertex_get_number", {9}, false, false,
         "vertex_get_number: specified vertex buffer doesn't exists"},
        {"vertex_get_buffer_size", {9}, false, false,
         "Vertex Buffer index is out of range"},
        {"vertex_create_buffer_from_buffer", {0}, false, false,
         "vertex_create_buffer_from_buffer: Illegal argument count"},
        {"vertex_create_buffer_from_buffer", {9, kFormat0}, false, false,
         "vertex_create_buffer_from_buffer: specified buffer doesn't exists"},
        {"vertex_create_buffer_from_buffer", {0, 9}, false, false,
         "vertex_create_buffer_from_buffer: specified vertex format doesn't exist"},
        {"vertex_create_buffer_from_buffer", {0, kFormat0 + 9}, false, false,
         "vertex_create_buffer_from_buffer: specified vertex format doesn't exist"},
        {"vertex_create_buffer_from_buffer_ext", {0, 0, 0}, false, false,
         "vertex_create_buffer_from_buffer_ext: Illegal argument count"},
        {"vertex_create_buffer_from_buffer_ext", {0, kFormat0, 0, 0}, false, false,
         "vertex_create_buffer_from_buffer_ext: could not create vertex buffer"},
        {"vertex_create_buffer_from_buffer_ext", {0, kFormat0, 0, -1}, false, false,
         "vertex_create_buffer_from_buffer_ext: could not create vertex buffer"},
        {"vertex_create_buffer_from_buffer_ext", {9, kFormat0, 0, 1}, false, false,
         "vertex_create_buffer_from_buffer_ext: specified buffer doesn't exists"},
        {"vertex_create_buffer_from_buffer_ext", {0, 9, 0, 1}, false, false,
         "vertex_create_buffer_from_buffer_ext: specified vertex format doesn't exist"},
    };
    // A game for each case, because the first misuse ends the run and nothing after it could be
    // tried.
    for (const Case& k : cases) {
        CVertexCalls c;
        c.Do("vertex_format_begin", {}).Do("vertex_format_add_position", {}).Do("vertex_format_end", {});
        // Sixteen bytes are two vertices of the position format, so the cases that create from
        // script buffer 0 fail for the reason they name and not for want of data.
        c.Do("vertex_create_buffer", {}).Do("buffer_create", {16, 0, 1});
        if (k.begun) c.Do("vertex_begin", {0, kFormat0});
        if (k.ended) c.Do("vertex_position", {0, 1, 1}).Do("vertex_end", {0});
        // The text would be printed only if the call returned. The comparison below is exact and
        // does not contain it, which proves that the game stopped at the call.
        c.Mark().Show(k.name, k.args).Text("went on").Print();
        c.Mark();
        // The frame is the one of the first test with "FATAL" before it, its rules 92 signs wide,
        // and the exit code is 1.
        EXPECT_EQ(Printed(c), std::string("ERROR!!! :: ") + std::string(92, '#') +
                                  "\nFATAL ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n" +
                                  k.message + "\nat brl_RoomCC_first_Create\n" + std::string(92, '#') + "\n" +
                                  std::string(92, '-') + "\n\nexit 1\n")
            << k.name;
    }
}

} // namespace VertexBuiltins_e2e_test
