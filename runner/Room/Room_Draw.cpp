#include "Room/Room_Draw.h"

void Room_Draw() {}

void Room_FitWindow() {}
