// The keyboard, mouse, splash, message, menu and high-score builtins as a
// headless game meets them: key and button queries for good and bad codes,
// the key map set, read and unset, posted keys, the clears, the waits a
// headless run cannot make, the splash and message settings, the stubs'
// notices, and the high-score table filled, read and cleared; every answer
// is printed.
#include <string>

#include "e2e/BuiltinCalls.h"

namespace InteractionBuiltins_e2e_test {

using namespace archive;

namespace {

// Call and Print go in pairs here, so every Show adds one answer to the output, in call order. The
// long expected strings below can be matched to the calls one by one, as long as the lines of
// notices and error reports are set aside.
struct CInteractionCalls : CBuiltinCalls {
    CInteractionCalls& Show(const std::string& name, const std::vector<double>& args)
    {
        // The numbers are given in script order, first argument first: after keyboard_set_map with
        // {65, 66} it is code 65 that reads back 66. The count handed to Call has to equal the
        // number of values pushed here.
        Nums(args);
        Call(name, uint16_t(args.size()));
        Print();
        return *this;
    }
};

} // namespace

TEST(InteractionBuiltinsRun, KeysAndButtonsAnswerAsBefore)
{
    CInteractionCalls k;
    // The comparison starts after this mark, which keeps whatever the game prints while starting
    // out of the expected text.
    k.Text("@mark").Print();
    // Six answers per code: 65 gives 0, 0, 0, 0, 65, 0. Code 0 is the odd one, as its first three
    // queries answer 1 while nothing is held. The map query gives an unmapped code back unchanged,
    // even -1, 256 and 1000.
    for (double key : {65, 0, 1, -1, 255, 256, 1000})
        for (const char* name : {"keyboard_check", "keyboard_check_pressed", "keyboard_check_released",
                                 "keyboard_check_direct", "keyboard_get_map", "keyboard_clear"})
            k.Show(name, {key});
    // Button 0 answers 1 to the three checks, like key 0. The codes -1, 4 and 99 answer 0 without
    // any report.
    for (double button : {1, 2, 3, 0, -1, 4, 99})
        for (const char* name : {"mouse_check_button", "mouse_check_button_pressed", "mouse_check_button_released",
                                 "mouse_clear"})
            k.Show(name, {button});
    k.Show("mouse_wheel_up", {}).Show("mouse_wheel_down", {});
    // The mapping is one way: 65 now reads 66, and 66 still reads itself.
    k.Show("keyboard_set_map", {65, 66}).Show("keyboard_get_map", {65}).Show("keyboard_get_map", {66});
    // Codes outside the table leave no trace: mapping 300 to 1 is answered with 0, and 300 still
    // reads back 300.
    k.Show("keyboard_set_map", {-5, 66}).Show("keyboard_set_map", {300, 1}).Show("keyboard_get_map", {300});
    // After the unset, 65 reads 65 again, so the mapping made above is gone.
    k.Show("keyboard_unset_map", {}).Show("keyboard_get_map", {65});
    // A posted key does not show up as held in a headless run: 70 answers 0 to each query, before
    // and after io_handle. The posts of -3 and 999 check that bad codes are taken without a
    // report.
    k.Show("keyboard_key_press", {70}).Show("io_handle", {}).Show("keyboard_check_direct", {70});
    k.Show("keyboard_check", {70}).Show("keyboard_key_release", {70}).Show("io_handle", {});
    k.Show("keyboard_check", {70}).Show("keyboard_key_press", {-3}).Show("keyboard_key_release", {999});
    k.Show("io_clear", {}).Show("keyboard_check", {70});
    k.Show("keyboard_get_numlock", {}).Show("keyboard_set_numlock", {1}).Show("keyboard_set_numlock", {0});
    k.Show("device_mouse_dbclick_enable", {}).Show("device_mouse_dbclick_enable", {1});
    // A wait for input would block a run that has none, so each of the two prints a notice and
    // answers 0 at once. The test can reach its later lines only because of that.
    k.Show("keyboard_wait", {}).Show("mouse_wait", {});
    k.Show("browser_input_capture", {1}).Show("gpio_set", {1, 2}).Show("gpio_clear", {1});
    k.Show("gpio_get", {1}).Show("gpio_set_mode", {1, 2}).Show("F_GPIO_Set_Function", {1, 2});
    // Text that reads as a number is accepted where a number goes: this prints 0, and the run does
    // not end as it does for "x" in the abort flag test.
    k.Text("65").Call("keyboard_check", 1).Print();
    EXPECT_EQ(PrintedBetweenMarks(k), "0\n0\n0\n0\n65\n0\n1\n1\n1\n0\n0\n0\n0\n0\n0\n0\n1\n0\n0\n0\n0\n0\n-1\n0\n0\n0\n0\n0\n255\n0\n"
              "0\n0\n0\n0\n256\n0\n0\n0\n0\n0\n1000\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n1\n1\n1\n0\n0\n0\n"
              "0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n66\n66\n0\n0\n300\n0\n65\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n"
              "0\n0\n0\n0\n0\n0\nkeyboard_wait: no keyboard in a headless run\n0\n"
              "mouse_wait: no mouse in a headless run\n0\n0\n0\n0\n0\n0\n0\n0\n");
}

TEST(InteractionBuiltinsRun, SplashMessagesAndScoresAnswerAsBefore)
{
    CInteractionCalls k;
    k.Text("@mark").Print();
    k.Text("caption").Call("splash_set_caption", 1).Print();
    for (const char* name : {"splash_set_fullscreen", "splash_set_border", "splash_set_adapt", "splash_set_top",
                             "splash_set_color", "splash_set_main", "splash_set_scale", "splash_set_cursor",
                             "splash_set_interrupt", "splash_set_stop_key", "splash_set_stop_mouse"})
        k.Show(name, {1});
    k.Show("splash_set_size", {320, 200});
    // Arguments are pushed last to first, so the file name pushed last is the first argument and
    // the number before it the second.
    k.Num(0).Text("a.png").Call("splash_show_image", 2).Print();
    k.Num(1).Text("a.avi").Call("splash_show_video", 2).Print();
    k.Num(2).Text("a.txt").Call("splash_show_text", 2).Print();
    k.Nums({1, 0}).Text("a.png").Call("show_image", 3).Print();
    k.Nums({0, 1}).Text("a.avi").Call("show_video", 3).Print();
    k.Nums({1, 0, 255}).Text("a.txt").Call("show_text", 4).Print();
    k.Show("show_info", {});
    k.Text("info.txt").Call("load_info", 1).Print();
    // With abort flag 0 the report is headed ERROR, not FATAL ERROR, and the script goes on: the
    // call prints its answer 0 after the report.
    k.Num(0).Text("oops").Call("show_error", 2).Print();

    // In the empty table position 1 answers 0 and <nobody>. Position 0 lies outside the table and
    // answers an empty name, which prints as a blank line.
    k.Show("highscore_value", {1}).Show("highscore_name", {1}).Show("highscore_name", {0});
    // The scores go in as 500, 700, 100 and 300, out of order, so that the listing 700, 500, 300,
    // 100 shows the table sorts them.
    k.Num(500).Text("ann").Call("highscore_add", 2).Print();
    k.Num(700).Text("bob").Call("highscore_add", 2).Print();
    // An empty name is kept as it is: position 4 prints 100 and a blank line, not <nobody>.
    k.Num(100).Text("").Call("highscore_add", 2).Print();
    // A number serves as a name too: 42 is the first argument and is listed as the text 42 beside
    // its score 300.
    k.Nums({42, 300}).Call("highscore_add", 2).Print();
    k.Show("highscore_add_current", {});
    // Positions count from 1. The unused places up to 10 answer 0 and <nobody>, while 0, 11 and -1
    // answer 0 and an empty name, which marks where the table ends.
    for (double position : {0, 1, 2, 3, 4, 5, 6, 10, 11, -1})
        k.Show("highscore_value", {position}).Show("highscore_name", {position});
    k.Show("highscore_show", {1}).Show("highscore_set_background", {3}).Show("highscore_set_border", {1});
    k.Nums({12, 0}).Text("Arial").Call("highscore_set_font", 3).Print();
    k.Nums({5, 12, 0}).Call("highscore_set_font", 3).Print();
    // Pushed in reverse, so "n" is the second argument. It replaces <nobody> as the name of an
    // empty place, which shows only after the clear below.
    k.Text("e").Text("n").Text("c").Call("highscore_set_strings", 3).Print();
    k.Show("highscore_set_colors", {1, 2, 3});
    k.Num(10).Text("Arial").Nums({2, 1, 3, 4}).Num(1).Call("highscore_show_ext", 7).Print();
    k.Show("draw_highscore", {0, 0, 100, 100});
    // Position 1 held 700 and bob. After the clear it prints 0 and "n", so the table is empty and
    // the text set above has outlived the clear.
    k.Show("highscore_clear", {}).Show("highscore_value", {1}).Show("highscore_name", {1});

    // This stub answers 1 after its notice, where the message setters that follow answer 0.
    k.Text("m").Text("a").Text("b").Text("c").Call("show_message_ext", 4).Print();
    for (const char* name : {"message_background", "message_button", "message_alpha", "message_mouse_color",
                             "message_input_color"})
        k.Show(name, {1});
    for (const char* name : {"message_text_font", "message_button_font", "message_input_font"})
        k.Show(name, {1, 2, 3, 4});
    k.Show("message_position", {1, 2}).Show("message_size", {1, 2}).Show("message_caption", {1, 2});
    k.Num(0).Text("a|b").Call("show_menu", 2).Print();
    k.Num(0).Text("a|b").Nums({1, 2}).Call("show_menu_pos", 4).Print();
    k.Show("get_color", {0});
    // The directory stubs answer an empty text, so a blank line follows each notice.
    k.Text("d").Call("get_directory", 1).Print();
    k.Text("r").Text("c").Call("get_directory_alt", 2).Print();
    // The notices are compared letter by letter, spelling included, so tidying a message in the
    // runner breaks this test.
    EXPECT_EQ(PrintedBetweenMarks(k), "0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\nshow_info(str) not supported\n0\n"
              "load_info(str) not supported\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\noops\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "0\n0\n<nobody>\n\n0\n0\n0\n0\n0\n0\n\n700\nbob\n500\nann\n300\n42\n100\n\n0\n<nobody>\n0\n"
              "<nobody>\n0\n<nobody>\n0\n\n0\n\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\nn\n"
              "show_message_ext(str,but1,but2,but3) not impleneted\n1\n"
              "message_background(back) not impleneted\n0\nmessage_button(spr) not impleneted\n0\n"
              "message_alpha(alpha) not impleneted\n0\nmessage_mouse_color(col) not impleneted\n0\n"
              "message_input_color(col) not impleneted\n0\n"
              "message_text_font(name,size,color,style) not impleneted\n0\n"
              "message_button_font(name,size,color,style) not impleneted\n0\n"
              "message_input_font(name,size,color,style) not impleneted\n0\n"
              "message_position(x,y) not impleneted\n0\nmessage_size(w,h)not impleneted\n0\n"
              "message_caption(show,str) not impleneted\n0\nshow_menu(str,default) not implemented.\n0\n"
              "show_menu_pos(X,Y,str,default) not implemented.\n0\nget_color(def) is not implemented\n0\n"
              "get_directory(dname) not implemented.\n\nget_directory_alt(capt,root) not implemented.\n\n");
}

// The legacy joysticks, in an older-format game: a headless run reads no
// stick, so every stick number answers the no-joystick values.
TEST(InteractionBuiltinsRun, LegacyJoysticksAnswerAsBefore)
{
    CInteractionCalls k;
    k.Text("@mark").Print();
    for (double stick : {1, 2, 0, 3, -1}) {
        for (const char* name : {"joystick_exists", "joystick_direction", "joystick_name", "joystick_axes",
                                 "joystick_buttons", "joystick_has_pov", "joystick_xpos", "joystick_ypos",
                                 "joystick_zpos", "joystick_rpos", "joystick_upos", "joystick_vpos", "joystick_pov"})
            k.Show(name, {stick});
        // Button numbers on both sides of the range 1 to 32 answer the same 0.
        for (double button : {1, 0, 32, 33})
            k.Show("joystick_check_button", {stick, button});
    }
    // The script prints the closing mark itself, because this test starts the run directly and
    // cuts the text out with BetweenMarks.
    k.Text("@mark").Print();
    std::string expected;
    // One block per stick of 17 lines: 13 getters and 4 button checks. The direction is 101, the
    // name a blank line and the last getter, joystick_pov, -1.
    for (int stick = 0; stick < 5; ++stick) expected += "0\n101\n\n0\n0\n0\n0\n0\n0\n0\n0\n0\n-1\n0\n0\n0\n0\n";
    EXPECT_EQ(BetweenMarks(k.Run({}).output, "@mark"), expected);
}

// A wrong kind for the abort flag ends the run.
TEST(InteractionBuiltinsRun, TextForTheAbortFlagEndsTheRunAsBefore)
{
    CInteractionCalls k;
    k.Text("@mark").Print();
    // The text pushed first is the second argument, the abort flag; "oops" is the message.
    k.Text("x").Text("oops").Call("show_error", 2).Print();
    // The message "oops" is missing from the report: the wrong flag stops the call before its own
    // error is shown, and no answer is printed after it.
    EXPECT_EQ(PrintedBetweenMarks(k), "ERROR!!! :: ############################################################################################\n"
              "FATAL ERROR in\n"
              "action number 1\n"
              "of Create Event\n"
              "for object <undefined>:\n"
              "\n"
              "\n"
              "show_error argument 2 incorrect type (string) expecting a Number (ZuGB)\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n"
              "\n");
}

} // namespace InteractionBuiltins_e2e_test
