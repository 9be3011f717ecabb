#include "Main/Runner_ShowMessage.h"

#include "Host/Host_Dialog.h"

// Without a main window there is no caption to show.
int Runner_ShowMessage(const char* text)
{
    return static_cast<int>(Host_ShowMessageBox("", text ? text : ""));
}
