// Geometry and vector builtins: distances, directions, vector components,
// dot products, and point and rectangle tests (rows of Bind_Geometry.cpp over
// Support/Geometry.h and Support/Geometry_Measure.h).
#pragma once

// Registers point_distance to dot_product_3d_normalized; the maths family
// calls it at their place in its order.
void GeometryMeasures_Bind();

// Registers the six point and rectangle tests (point_in_rectangle,
// point_in_triangle, point_in_circle, rectangle_in_rectangle,
// rectangle_in_triangle, rectangle_in_circle; flag 1). They belong to the
// instance family's table order: Function_Instance_Register calls this.
void Function_Geometry_RegisterTests();
