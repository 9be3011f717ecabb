#include "Graphics/Draw_Shapes.h"

void Draw_InitCirclePrecision() {}
