// The pointer, virtual key and GUI space builtins as a headless game meets
// them: every device's buttons and position under each of its names, virtual
// keys added, shown, hidden and deleted (and a key or handle out of range),
// the GUI size set and reset, pointers mapped into it for good and bad
// devices, and the application surface's switches; every answer is printed.
#include "e2e/BuiltinCalls.h"

namespace PointerBuiltins_e2e_test {

using namespace archive;

namespace {

// Builder for calls that take only numbers. Its methods append to the game's code and return the
// object so calls can chain; the game is run when PrintedBetweenMarks asks for its output.
struct CPointerCalls : CBuiltinCalls {
    // Appends one call and the printing of its answer. The argument count given to Call has to
    // match what was pushed, so both come from args.
    CPointerCalls& Show(const std::string& name, const std::vector<double>& args)
    {
        Nums(args);
        Call(name, uint16_t(args.size()));
        Print();
        return *this;
    }
    // Adds ten answers: width, height, then x and y for four devices. At the first use they read
    // 1024, 768 and eight zeros.
    CPointerCalls& Gui()
    {
        Show("display_get_gui_width", {}).Show("display_get_gui_height", {});
        for (double device : {0, 9, 10, -1}) Show("device_mouse_x_to_gui", {device}).Show("device_mouse_y_to_gui", {device});
        return *this;
    }
};

} // namespace

TEST(PointerBuiltinsRun, PointersKeysAndGuiAnswerAsBefore)
{
    CPointerCalls k;
    k.Text("@mark").Print();
    // Each device gives 4 positions plus 4 buttons under 6 names, 28 answers, so the expected text
    // opens with 4 * 28 = 112 zeros. An odd device or button answers the same 0 as a plain one.
    for (double device : {0, 4, 10, -1}) {
        for (const char* name : {"device_mouse_x", "Zunder_MouseX", "device_mouse_y", "Zunder_MouseY"})
            k.Show(name, {device});
        for (double button : {1, 2, -1, 5})
            for (const char* name : {"device_mouse_check_button", "Zunder_MouseCheckButton",
                                     "device_mouse_check_button_pressed", "Zunder_MouseCheckButtonPressed",
                                     "device_mouse_check_button_released", "Zunder_MouseCheckButtonReleased"})
                k.Show(name, {device, button});
    }
    // Handles count up from 1, so these print 1 and 2; key code 255 is still accepted.
    k.Show("virtual_key_add", {10, 20, 30, 40, 65}).Show("Zunder_AddVirtualKey", {0, 0, 8, 8, 255});
    // Codes 256 and -1 are refused with -1 and use up no handle: the next successful add answers
    // 3.
    k.Show("virtual_key_add", {0, 0, 8, 8, 256}).Show("virtual_key_add", {0, 0, 8, 8, -1});
    k.Show("virtual_key_show", {1}).Show("Zunder_ShowVirtualKey", {2}).Show("virtual_key_hide", {1});
    // Handle 1 is shown again after its deletion, which answers 0 without an error.
    k.Show("Zunder_HideVirtualKey", {2}).Show("virtual_key_delete", {1}).Show("virtual_key_show", {1});
    // Handles 0 and -1 each print the illegal handle box, yet still answer 0 and let the run go
    // on. 99, which was not handed out, answers 0 with no box.
    k.Show("virtual_key_hide", {0}).Show("Zunder_DeleteVirtualKey", {99}).Show("virtual_key_delete", {-1});
    // Handle 1 has been deleted by now, but the new key gets 3, so the freed number is not reused.
    k.Show("virtual_key_add", {1, 1, 1, 1, 32}).Show("Zunder_DeleteVirtualKey", {2});
    k.Show("virtual_key_delete", {2});

    k.Gui();
    // The 0 printed before 320 and 240 is the setter's own answer.
    k.Show("display_set_gui_size", {320, 240}).Gui();
    // Without arguments the size goes back from 320 by 240 to 1024 by 768.
    k.Show("display_set_gui_maximise", {}).Gui();
    // Two, four and even five arguments are accepted, and the size reads 1024 by 768 after each.
    k.Show("display_set_gui_maximise", {2, 3}).Gui();
    k.Show("display_set_gui_maximise", {2, 3, 10, -5}).Gui();
    k.Show("display_set_gui_maximise", {1, 1, 0, 0, 7}).Gui();
    // The pair -1, -1 is not kept as a size: width and height still read 1024 and 768.
    k.Show("display_set_gui_size", {-1, -1}).Gui();

    k.Show("application_surface_is_enabled", {});
    k.Show("application_surface_enable", {0}).Show("application_surface_is_enabled", {});
    // The switch is off before 0.6 and on before 0.5, so both calls change it: 0.6 reads back as
    // 1, 0.5 as 0. Swapping them would hide the second change.
    k.Show("application_surface_enable", {0.6}).Show("application_surface_is_enabled", {});
    k.Show("application_surface_enable", {0.5}).Show("application_surface_is_enabled", {});
    // Show takes numbers only, so the text is pushed by hand. "1" turns the switch on again after
    // 0.5 left it off.
    k.Text("1").Call("application_surface_enable", 1).Print();
    k.Show("application_surface_is_enabled", {});
    k.Show("application_surface_draw_enable", {0}).Show("application_surface_draw_enable", {1});
    k.Show("application_get_position", {});
    // One string holds the answers in call order, so adding, removing or moving a call above means
    // changing it at the same place.
    EXPECT_EQ(PrintedBetweenMarks(k), "0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n"
              "0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n"
              "0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n"
              "0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n1\n2\n-1\n-1\n0\n0\n0\n0\n0\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Illegal virtual key handle\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Illegal virtual key handle\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "3\n0\n0\n1024\n768\n0\n0\n0\n0\n0\n0\n0\n0\n0\n320\n240\n0\n0\n0\n0\n0\n0\n0\n0\n0\n1024\n768\n0\n"
              "0\n0\n0\n0\n0\n0\n0\n0\n1024\n768\n0\n0\n0\n0\n0\n0\n0\n0\n0\n1024\n768\n0\n0\n0\n0\n0\n0\n0\n0\n0\n"
              "1024\n768\n0\n0\n0\n0\n0\n0\n0\n0\n0\n1024\n768\n0\n0\n0\n0\n0\n0\n0\n0\n1\n0\n0\n0\n1\n0\n0\n0\n1\n"
              "0\n0\n{ { 0,0,1024,768 },  }\n");
}

// Text for a scale ends the run.
TEST(PointerBuiltinsRun, TextForAScaleEndsTheRunAsBefore)
{
    CPointerCalls k;
    k.Text("@mark").Print();
    // Arguments are pushed last first: "x" is argument 2, the one the error names, and 100 is
    // argument 1.
    k.Text("x").Num(100).Call("display_set_gui_maximise", 2).Print();
    // This error is fatal, so no answer follows the box, unlike the illegal handle errors, which
    // are followed by 0.
    EXPECT_EQ(PrintedBetweenMarks(k), "ERROR!!! :: ############################################################################################\n"
              "FATAL ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "display_set_gui_maximise argument 2 incorrect type (string) expecting a Number (ZuGF)\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n");
}

} // namespace PointerBuiltins_e2e_test
