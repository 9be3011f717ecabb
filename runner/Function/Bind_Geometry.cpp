// The geometry builtins, one declaration each: the measures (registered by
// the maths family at their place in its order; angle_difference is a row of
// Bind_Math.cpp) and the point and rectangle tests (registered by the
// instance family).
#include "Function/Bind.h"
#include "Function/Function_Geometry.h"
#include "Support/Geometry.h"
#include "Support/Geometry_Measure.h"

using namespace binding;

void GeometryMeasures_Bind()
{
    Bind<Geometry_PointDistance>("point_distance", 4, 0);
    Bind<Geometry_PointDirection>("point_direction", 4, 0);
    Bind<Geometry_LengthDirX>("lengthdir_x", 2, 0);
    Bind<Geometry_LengthDirY>("lengthdir_y", 2, 0);
    Bind<Geometry_PointDistance3D>("point_distance_3d", 6, 0);
    Bind<Geometry_DotProduct>("dot_product", 4, 0);
    Bind<Geometry_DotProductNormalised>("dot_product_normalised", 4, 0);
    Bind<Geometry_DotProductNormalised>("dot_product_normalized", 4, 0);
    Bind<Geometry_DotProduct3D>("dot_product_3d", 6, 0);
    Bind<Geometry_DotProduct3DNormalised>("dot_product_3d_normalised", 6, 0);
    Bind<Geometry_DotProduct3DNormalised>("dot_product_3d_normalized", 6, 0);
}

void Function_Geometry_RegisterTests()
{
    Bind<Geometry_PointInRectangle>("point_in_rectangle", 6, 1);
    Bind<Geometry_PointInTriangle>("point_in_triangle", 8, 1);
    Bind<Geometry_PointInCircle>("point_in_circle", 5, 1);
    Bind<Geometry_RectangleInRectangle>("rectangle_in_rectangle", 8, 1);
    Bind<Geometry_RectangleInTriangle>("rectangle_in_triangle", 10, 1);
    Bind<Geometry_RectangleInCircle>("rectangle_in_circle", 7, 1);
}
