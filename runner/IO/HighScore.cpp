#include "IO/HighScore.h"

void HighScore_Clear() {}
void HighScore_SaveIfChanged() {}
