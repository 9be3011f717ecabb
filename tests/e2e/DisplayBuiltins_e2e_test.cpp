// The display, window and draw switch builtins as a headless game meets
// them: a written game sets and reads each setting (ordinary values, values
// out of range, a wrong-kind argument) and prints every answer.
#include "e2e/BuiltinCalls.h"

namespace DisplayBuiltins_e2e_test {

using namespace archive;

namespace {

// Show prints what a setter answers too, so setters also take a line in the expected text; most
// lines of 0 come from them.
struct CDisplayCalls : CBuiltinCalls {
    CDisplayCalls& Show(const std::string& name, const std::vector<double>& args = {})
    {
        // Without arguments nothing is pushed and the count is 0, which is the form the queries
        // use.
        Nums(args);
        Call(name, uint16_t(args.size()));
        Print();
        return *this;
    }
};

} // namespace

TEST(DisplayBuiltinsRun, SettingsAndQueriesAnswerAsBefore)
{
    CDisplayCalls k;
    k.Text("@mark").Print();
    // The headless display is 1920 by 1080, 32 bits deep at 60 Hz; the window_center answers
    // further down rest on this size.
    for (const char* name : {"display_get_width", "display_get_height", "display_get_colordepth",
                             "display_get_frequency", "display_get_orientation", "display_mouse_get_x",
                             "display_mouse_get_y"})
        k.Show(name);
    k.Show("display_set_size", {800, 600}).Show("display_set_colordepth", {32}).Show("display_set_frequency", {60});
    k.Show("display_set_all", {800, 600, 60, 32}).Show("display_test_all", {800, 600, 60, 32});
    k.Show("display_test_all", {-1, -1, -1, -1});
    k.Show("display_reset", {0x104, 1}).Show("display_mouse_set", {10, 20}).Show("draw_enable_drawevent", {1});
    k.Show("display_get_windows_vertex_buffer_method");
    k.Show("display_set_windows_vertex_buffer_method", {2}).Show("display_get_windows_vertex_buffer_method");
    // 7 is refused without an error: the method still reads 2, as set just before.
    k.Show("display_set_windows_vertex_buffer_method", {7}).Show("display_get_windows_vertex_buffer_method");
    k.Show("display_set_windows_vertex_buffer_method", {0}).Show("display_get_windows_vertex_buffer_method");
    k.Show("display_get_windows_alternate_sync").Show("display_set_windows_alternate_sync", {1});
    k.Show("display_get_windows_alternate_sync").Show("display_set_windows_alternate_sync", {0});
    k.Show("display_set_ui_visibility", {1});
    // Setting the timing method to 1 does not show: it reads 0 before and after.
    k.Show("display_get_timing_method").Show("display_set_timing_method", {1}).Show("display_get_timing_method");
    k.Show("display_set_timing_method", {0});
    // The margin starts at 1 and is read back as an unsigned 32-bit number, so -3 becomes
    // 4294967296 - 3 = 4294967293.
    k.Show("display_get_sleep_margin").Show("display_set_sleep_margin", {-3}).Show("display_get_sleep_margin");
    k.Show("display_set_sleep_margin", {10}).Show("display_get_sleep_margin");
    k.Show("draw_enable_swf_aa", {1}).Show("draw_set_swf_aa_level", {0.25}).Show("draw_get_swf_aa_level");
    for (const char* name : {"window_set_visible", "window_set_showborder", "window_set_showicons",
                             "window_set_stayontop", "window_set_sizeable"})
        k.Show(name, {0});
    k.Show("window_default");
    // Visible still reads 1 although it was set to 0 above; the other five read 0.
    for (const char* name : {"window_get_visible", "window_get_showborder", "window_get_showicons",
                             "window_get_stayontop", "window_get_sizeable", "window_get_fullscreen"})
        k.Show(name);
    // Unlike visibility, fullscreen is remembered: it reads 1 until it is set back to 0.
    k.Show("window_set_fullscreen", {1}).Show("window_get_fullscreen").Show("window_set_fullscreen", {0});
    // Show takes numbers only, so a text argument is pushed by hand.
    k.Text("Hold the line").Call("window_set_caption", 1).Print();
    k.Show("window_get_caption");
    // A number is accepted as a caption and turned into text with two decimals, "12.50".
    k.Show("window_set_caption", {12.5}).Show("window_get_caption");
    for (const char* name : {"window_set_min_width", "window_set_max_width", "window_set_min_height",
                             "window_set_max_height"})
        k.Show(name, {300});
    k.Show("window_set_cursor", {-2}).Show("window_get_cursor");
    // Only the low 24 bits of a colour are kept: -1 reads back as 16777215 (0xFFFFFF). Both
    // spellings reach the same setting.
    k.Show("window_set_color", {-1}).Show("window_get_color").Show("window_set_colour", {0x123456});
    k.Show("window_get_colour");
    k.Show("window_set_position", {10, 20}).Show("window_set_size", {400, 300});
    // Centring must follow the rectangle, since it replaces the position 1, 2: (1920 - 640) / 2 =
    // 640 and (1080 - 480) / 2 = 300 are the x and y read next.
    k.Show("window_set_rectangle", {1, 2, 640, 480}).Show("window_center");
    for (const char* name : {"window_get_x", "window_get_y", "window_get_width", "window_get_height",
                             "window_mouse_get_x", "window_mouse_get_y", "window_views_mouse_get_x",
                             "window_views_mouse_get_y"})
        k.Show(name);
    k.Show("window_mouse_set", {5, 6}).Show("window_view_mouse_get_x", {0}).Show("window_view_mouse_get_y", {0});
    // View 9 answers 0, just as view 0 does.
    k.Show("window_view_mouse_get_x", {9}).Show("window_view_mouse_set", {0, 1, 2});
    k.Show("window_views_mouse_set", {1, 2});
    // The array itself is not printed, only its length, 8.
    k.Nums({0, 0, 100, 100}).Call("window_get_visible_rects", 4).Call("array_length_1d", 1).Print();
    // A wrong kind: the reader reports it and the call goes on with its fallback.
    k.Text("wide").Num(600).Call("display_set_size", 2).Print();
    k.Text("x").Call("window_set_cursor", 1).Print();
    // The cursor was -2; it now reads 0, the fallback taken for "x".
    k.Show("window_get_cursor");
    EXPECT_EQ(PrintedBetweenMarks(k),
              "1920\n1080\n32\n60\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n2\n0\n2\n0\n0\n0\n0\n1\n0\n0\n0\n"
              "0\n0\n0\n1\n0\n4294967293\n0\n10\n0\n0\n0.25\n0\n0\n0\n0\n0\n0\n1\n0\n0\n0\n0\n0\n0\n1\n0\n0\n"
              "Hold the line\n0\n12.50\n0\n0\n0\n0\n0\n-2\n0\n16777215\n0\n1193046\n0\n0\n0\n0\n640\n300\n640\n"
              "480\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n8\n0\n0\n0\n");
}

// The window's handles, the program's priority and title, and the clipboard
// (the headless host has no clipboard: it keeps no text).
TEST(DisplayBuiltinsRun, HandlesTitleAndClipboardAnswerAsBefore)
{
    // A new writer means a game of its own, so no caption or size from the test above carries
    // over.
    CDisplayCalls k;
    k.Text("@mark").Print();
    // Only the kind of the handle is printed, as its value is not fixed from run to run.
    k.Call("window_handle", 0).Call("typeof", 1).Print();
    k.Call("window_device", 0).Call("is_ptr", 1).Print();
    // These setters answer undefined, not 0, and priority 99 gets the same answer as 0.
    k.Show("set_program_priority", {0}).Show("set_program_priority", {99});
    k.Text("Camp").Call("set_application_title", 1).Print();
    // The title is read through window_get_caption, which shows that both share one text; the
    // whole number 7 becomes "7" without decimals.
    k.Show("window_get_caption").Show("set_application_title", {7}).Show("window_get_caption");
    k.Show("clipboard_has_text");
    k.Text("north gate").Call("clipboard_set_text", 1).Print();
    k.Show("clipboard_has_text").Show("clipboard_get_text");
    // The empty lines in the expected text are the two clipboard_get_text answers.
    k.Show("clipboard_set_text", {2.5}).Show("clipboard_get_text");
    EXPECT_EQ(PrintedBetweenMarks(k), "ptr\n1\nundefined\nundefined\nundefined\nCamp\nundefined\n7\n0\nundefined\n0\n\nundefined\n\n");
}

} // namespace DisplayBuiltins_e2e_test
