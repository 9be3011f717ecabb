// The modal message box.
#include "Graphics/Display.h"
#include "Graphics/Window.h"
#include "Graphics/Window_MessageBox.h"
#include "Host/Host_Dialog.h"

int Runner_ShowMessage(const char* text)
{
    // A box over a hidden window would be lost behind it.
    Display_ApplyPendingReset();
    return int(Host_ShowMessageBox(Window_GetCaption(), text ? text : ""));
}
