#include "Room/View.h"

int View_Current = 0;

void View_SetCurrent(int view)
{
    View_Current = view;
}
