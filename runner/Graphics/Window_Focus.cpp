/*
 * Reports the main window as active, whatever the focus.
 */
#include "Graphics/Window.h"

bool Window_IsActive()
{
    return true;
}
