// Builtins of the main window's handles, the program's priority and title,
// and the clipboard: each group registers at its place among the
// miscellaneous builtins.
#pragma once

void Function_WindowHandles_Register();     // window_handle, window_device
void Function_ProgramSettings_Register();   // set_program_priority, set_application_title
void Function_Clipboard_Register();         // clipboard_has_text, clipboard_set_text, clipboard_get_text
