#include "Graphics/Display.h"

void Display_PrintFpsSummary() {}
void Display_ApplyPendingReset() {}
void Display_SetMode(int, int, int, int) {}
void Window_ApplyPendingSize() {}
void Display_ApplyChange() {}
