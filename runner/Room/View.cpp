#include "Room/View.h"

int View_Current = 0;
