// Geometry and vector builtins: distances, directions, vector components,
// dot products, angle differences, and point and rectangle tests.
#pragma once
#include "Function/Function_Builtin.h"

FUNCTION_BUILTIN(F_PointDistance);
FUNCTION_BUILTIN(F_PointDistance3D);
FUNCTION_BUILTIN(F_PointDirection);
FUNCTION_BUILTIN(F_LengthDirX);
FUNCTION_BUILTIN(F_LengthDirY);
FUNCTION_BUILTIN(F_DotProduct);
FUNCTION_BUILTIN(F_DotProduct3D);
FUNCTION_BUILTIN(F_DotProductNormalised);
FUNCTION_BUILTIN(F_DotProduct3DNormalised);
FUNCTION_BUILTIN(F_AngleDifference);
FUNCTION_BUILTIN(F_PointInRectangle);
FUNCTION_BUILTIN(F_PointInTriangle);
FUNCTION_BUILTIN(F_PointInCircle);
FUNCTION_BUILTIN(F_RectangleInRectangle);
FUNCTION_BUILTIN(F_RectangleInTriangle);
FUNCTION_BUILTIN(F_RectangleInCircle);

// Registers the six point and rectangle tests (point_in_rectangle,
// point_in_triangle, point_in_circle, rectangle_in_rectangle,
// rectangle_in_triangle, rectangle_in_circle; flag 1). They belong to the
// instance family's table order: Function_Instance_Register calls this.
void Function_Geometry_RegisterTests();
