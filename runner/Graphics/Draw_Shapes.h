// Shape drawing (circles, lines, rectangles).
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void Draw_InitCirclePrecision();
