// The 2D shapes: each writes its vertices straight into the draw batch with
// the white texture, in the current colour unless colours are given.
// Coordinates are floats; colours are engine colours (0x00BBGGRR) and take
// the current alpha; outline flags pick the outlined form.
#pragma once
#include <cstdint>

// Sets the number of edges of circles and ellipses: clamped to 4..64 and
// rounded down to a multiple of 4; rebuilds the cosine and sine tables.
void Draw_SetCirclePrecision(int precision);
int Draw_GetCirclePrecision();
// Precision 24 (start-up).
void Draw_InitCirclePrecision();

void Draw_Point(float x, float y);
void Draw_PointColour(float x, float y, uint32_t colour);
void Draw_Line(float x1, float y1, float x2, float y2);
void Draw_LineColour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2);
// A line of a width as a quad; ends that coincide draw nothing.
void Draw_LineWidth(float x1, float y1, float x2, float y2, float width);
void Draw_LineWidthColour(float x1, float y1, float x2, float y2, float width, uint32_t colour1,
                          uint32_t colour2);
void Draw_Triangle(float x1, float y1, float x2, float y2, float x3, float y3, bool outline);
void Draw_TriangleColour(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t colour1,
                         uint32_t colour2, uint32_t colour3, bool outline);
// Filled, it covers the pixels x1..x2 and y1..y2 inclusive.
void Draw_Rectangle(float x1, float y1, float x2, float y2, bool outline);
// Corner colours top-left, top-right, bottom-right, bottom-left.
void Draw_RectangleColour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2,
                          uint32_t colour3, uint32_t colour4, bool outline);
// The ellipse inscribed in the box, in device colours.
void Draw_EllipseCore(float x1, float y1, float x2, float y2, uint32_t centre, uint32_t edge, bool outline);
void Draw_Circle(float x, float y, float radius, bool outline);
void Draw_CircleColour(float x, float y, float radius, uint32_t colour1, uint32_t colour2, bool outline);
void Draw_Ellipse(float x1, float y1, float x2, float y2, bool outline);
void Draw_EllipseColour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2, bool outline);
// Corner width and height are the full size of the corner ellipse.
void Draw_RoundRectCore(float x1, float y1, float x2, float y2, float cornerW, float cornerH, uint32_t centre,
                        uint32_t edge, bool outline);
void Draw_RoundRect(float x1, float y1, float x2, float y2, float cornerW, float cornerH, bool outline);
void Draw_RoundRectColour(float x1, float y1, float x2, float y2, float cornerW, float cornerH, uint32_t colour1,
                          uint32_t colour2, bool outline);
void Draw_Arrow(float x1, float y1, float x2, float y2, float size);
void Draw_Button(float x1, float y1, float x2, float y2, bool up);
// Direction 0 left to right, 1 right to left, 2 top to bottom, 3 bottom to top.
void Draw_Healthbar(float x1, float y1, float x2, float y2, float amount, uint32_t back, uint32_t minColour,
                    uint32_t midColour, uint32_t maxColour, int direction, bool showBack, bool showBorder);
