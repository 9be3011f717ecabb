/*
 * Turns points, lines, rectangles, ellipses, arrows, buttons and health bars into coloured
 * vertices written straight into the vertex batch under the white texture. Public calls take the
 * current draw colour or convert the given colours with the current alpha, then shared helpers lay
 * out the corners at the current depth. Round shapes read the cosine and sine tables in s_circle,
 * so Draw_InitCirclePrecision or Draw_SetCirclePrecision must run before the first of them. Each
 * shape writes every vertex it reserves.
 */
#include "Graphics/Draw_Shapes.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "Graphics/Draw_State.h"
#include "Graphics/TextureList.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/Colour_Pack.h"

namespace {

// These numbers are the kinds VertexBatch_Reserve takes; Draw_Primitive uses the same ones.
enum : int { kPoints = 1, kLines = 2, kLineStrip = 3, kTriangles = 4, kFan = 6 };

// The primitive offset: pixel centres sit half-way, so shapes are moved by
// one pixel and a filled rectangle covers both of its end columns and rows.
constexpr double kOffset = 1.0;

struct V16 {
    float x, y, z;
    uint32_t colour;
};
struct V24 {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
// The reserve helpers pass 16 and 24 as strides, so the structs must keep these sizes.
static_assert(sizeof(V16) == 16 && sizeof(V24) == 24);

// The circle precision and the unit circle's points at it, made again on
// each change of precision.
struct CircleTable {
    int precision = 24;
    // Room for the highest precision, 64, plus one entry that closes the circle, so loops can read
    // i + 1 without wrapping. The tables start as zeros, which would put every rim point on the
    // centre.
    float cos[65] = {};
    float sin[65] = {};
};

CircleTable s_circle;

float Off(float v)
{
    return float(double(v) + kOffset);
}

V16* Reserve16(int kind, uint32_t n)
{
    return static_cast<V16*>(VertexBatch_Reserve(kind, TextureList_GetWhite(), 16, n));
}

V24* Reserve24(int kind, uint32_t n)
{
    return static_cast<V24*>(VertexBatch_Reserve(kind, TextureList_GetWhite(), 24, n));
}

void Put(V16& v, float x, float y, float z, uint32_t c)
{
    v = V16{x, y, z, c};
}

void Put(V24& v, float x, float y, float z, uint32_t c, float u = 0.0f, float w = 0.0f)
{
    v = V24{x, y, z, c, u, w};
}

uint32_t Dev(uint32_t colour)
{
    return Colour_ToD3D(colour, Draw_GetAlphaByte());
}

// A whole number inside the int range gets 0.01 more, so that a right or
// bottom edge on a pixel boundary does not land exactly on a pixel centre.
float Nudge(float v)
{
    const double d = v;
    if (d == std::floor(d) && d >= -2147483648.0 && d <= 2147483647.0) return float(d + 0.01);
    return v;
}

void LineWidth(float X1, float Y1, float X2, float Y2, float width, float length, uint32_t c1, uint32_t c2)
{
    const float h = width * 0.5f;
    // (-tx, ty) is the line's direction turned a quarter and scaled to half the width. From (1, 1)
    // to (11, 1) with width 4 it is (0, 2), giving corners at y 3 and y -1. The length must not be
    // 0, which the callers check.
    const float tx = (Y2 - Y1) * h / length;
    const float ty = (X2 - X1) * h / length;
    const float z = Draw_GetDepth();
    V16* v = Reserve16(kFan, 4);
    Put(v[0], X1 - tx, Y1 + ty, z, c1);
    Put(v[1], X2 - tx, Y2 + ty, z, c2);
    Put(v[2], X2 + tx, Y2 - ty, z, c2);
    Put(v[3], X1 + tx, Y1 - ty, z, c1);
}

void RectangleColourDev(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                        bool outline)
{
    const float X2 = Off(x2), Y2 = Off(y2);
    // The second corner is moved before the ends are compared: x1 10 and x2 20 give l 10 and r
    // 21.01. Colours follow the sorted corners, clockwise from the top left, whichever way the
    // ends were given.
    const float l = x1 < X2 ? x1 : X2, r = Nudge(x1 < X2 ? X2 : x1);
    const float t = y1 < Y2 ? y1 : Y2, b = Nudge(y1 < Y2 ? Y2 : y1);
    const float z = Draw_GetDepth();
    V24* v = Reserve24(outline ? kLineStrip : kFan, 5);
    Put(v[0], l, t, z, c1);
    Put(v[1], r, t, z, c2);
    Put(v[2], r, b, z, c3);
    Put(v[3], l, b, z, c4);
    // Closes the outline; in the fan it only adds a triangle of no area.
    Put(v[4], l, t, z, c1);
}

void TriangleDev(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t c1, uint32_t c2, uint32_t c3,
                 bool outline)
{
    const float z = Draw_GetDepth();
    const float X1 = Off(x1), Y1 = Off(y1), X2 = Off(x2), Y2 = Off(y2), X3 = Off(x3), Y3 = Off(y3);
    V24* v = Reserve24(outline ? kLineStrip : kTriangles, outline ? 4 : 3);
    Put(v[0], X1, Y1, z, c1);
    Put(v[1], X2, Y2, z, c2);
    Put(v[2], X3, Y3, z, c3);
    if (outline) Put(v[3], X1, Y1, z, c1);
}

} // namespace

void Draw_SetCirclePrecision(int precision)
{
    // Kept within 4 to 64 and rounded down to a multiple of 4, since the rounded rectangle gives a
    // quarter of the circle to each corner: 30 becomes 28.
    int p = precision < 4 ? 4 : precision > 64 ? 64 : precision;
    p &= ~3;
    s_circle.precision = p;
    constexpr float kPi = 3.14159274f;
    for (int i = 0; i <= p; ++i) {
        const float angle = float(2.0L * (long double)i * (long double)kPi / (long double)p);
        s_circle.cos[i] = std::cos(angle);
        s_circle.sin[i] = std::sin(angle);
    }
}

int Draw_GetCirclePrecision()
{
    return s_circle.precision;
}

void Draw_InitCirclePrecision()
{
    Draw_SetCirclePrecision(24);
}

void Draw_Point(float x, float y)
{
    V16* v = Reserve16(kPoints, 1);
    Put(v[0], Off(x), Off(y), Draw_GetDepth(), Draw_GetColourD3D());
}

void Draw_PointColour(float x, float y, uint32_t colour)
{
    V16* v = Reserve16(kPoints, 1);
    Put(v[0], Off(x), Off(y), Draw_GetDepth(), Dev(colour));
}

void Draw_Line(float x1, float y1, float x2, float y2)
{
    const uint32_t c = Draw_GetColourD3D();
    const float z = Draw_GetDepth();
    V16* v = Reserve16(kLines, 2);
    Put(v[0], Off(x1), Off(y1), z, c);
    Put(v[1], Off(x2), Off(y2), z, c);
}

void Draw_LineColour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2)
{
    const float z = Draw_GetDepth();
    V16* v = Reserve16(kLines, 2);
    Put(v[0], Off(x1), Off(y1), z, Dev(colour1));
    Put(v[1], Off(x2), Off(y2), z, Dev(colour2));
}

void Draw_LineWidth(float x1, float y1, float x2, float y2, float width)
{
    const float length = std::hypot(x2 - x1, y2 - y1);
    if (length == 0.0f) return;
    const uint32_t c = Draw_GetColourD3D();
    LineWidth(Off(x1), Off(y1), Off(x2), Off(y2), width, length, c, c);
}

void Draw_LineWidthColour(float x1, float y1, float x2, float y2, float width, uint32_t colour1, uint32_t colour2)
{
    const float X1 = Off(x1), Y1 = Off(y1), X2 = Off(x2), Y2 = Off(y2);
    const float length = std::hypot(X2 - X1, Y2 - Y1);
    // Equal ends have no direction: nothing is drawn, as for the plain form.
    if (length == 0.0f || !std::isfinite(length)) return;
    LineWidth(X1, Y1, X2, Y2, width, length, Dev(colour1), Dev(colour2));
}

void Draw_Triangle(float x1, float y1, float x2, float y2, float x3, float y3, bool outline)
{
    const uint32_t c = Draw_GetColourD3D();
    TriangleDev(x1, y1, x2, y2, x3, y3, c, c, c, outline);
}

void Draw_TriangleColour(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t colour1,
                         uint32_t colour2, uint32_t colour3, bool outline)
{
    TriangleDev(x1, y1, x2, y2, x3, y3, Dev(colour1), Dev(colour2), Dev(colour3), outline);
}

void Draw_Rectangle(float x1, float y1, float x2, float y2, bool outline)
{
    // When filled, only the larger end gets the extra pixel, so the ends are sorted first: 10 to
    // 12 fills 10 to 13, three columns.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const uint32_t c = Draw_GetColourD3D();
    const float z = Draw_GetDepth();
    const float X2 = Off(x2), Y2 = Off(y2);
    if (outline) {
        const float X1 = Off(x1), Y1 = Off(y1);
        V24* v = Reserve24(kLineStrip, 5);
        Put(v[0], X1, Y1, z, c);
        Put(v[1], X2, Y1, z, c);
        Put(v[2], X2, Y2, z, c);
        Put(v[3], X1, Y2, z, c);
        Put(v[4], X1, Y1, z, c);
        // The strip leaves its corner pixels to chance; points light them.
        V24* p = Reserve24(kPoints, 4);
        Put(p[0], X1, Y1, z, c);
        Put(p[1], X2, Y1, z, c);
        Put(p[2], X2, Y2, z, c);
        Put(p[3], X1, Y2, z, c);
        return;
    }
    V24* v = Reserve24(kTriangles, 6);
    Put(v[0], x1, y1, z, c);
    Put(v[1], X2, y1, z, c);
    Put(v[2], X2, Y2, z, c);
    Put(v[3], X2, Y2, z, c);
    Put(v[4], x1, Y2, z, c);
    Put(v[5], x1, y1, z, c);
}

void Draw_RectangleColour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2,
                          uint32_t colour3, uint32_t colour4, bool outline)
{
    RectangleColourDev(x1, y1, x2, y2, Dev(colour1), Dev(colour2), Dev(colour3), Dev(colour4), outline);
}

void Draw_EllipseCore(float x1, float y1, float x2, float y2, uint32_t centre, uint32_t edge, bool outline)
{
    const float X1 = Off(x1), Y1 = Off(y1), X2 = Off(x2), Y2 = Off(y2);
    const float cx = (X1 + X2) * 0.5f, cy = (Y1 + Y2) * 0.5f;
    // The absolute value lets the corners come in either order. For x1 40 and x2 60 the shifted
    // ends are 41 and 61, so cx is 51 and rx 10.
    const float rx = std::fabs((X1 - X2) * 0.5f), ry = std::fabs((Y1 - Y2) * 0.5f);
    const float z = Draw_GetDepth();
    const int p = s_circle.precision;
    if (outline) {
        // One vertex more than the precision, so the strip ends where it began.
        V16* v = Reserve16(kLineStrip, uint32_t(p + 1));
        for (int i = 0; i <= p; ++i) Put(v[i], cx + s_circle.cos[i] * rx, cy + s_circle.sin[i] * ry, z, edge);
        return;
    }
    V16* v = Reserve16(kTriangles, uint32_t(3 * p));
    for (int i = 0; i < p; ++i) {
        Put(v[3 * i], cx, cy, z, centre);
        Put(v[3 * i + 1], cx + s_circle.cos[i] * rx, cy + s_circle.sin[i] * ry, z, edge);
        Put(v[3 * i + 2], cx + s_circle.cos[i + 1] * rx, cy + s_circle.sin[i + 1] * ry, z, edge);
    }
}

void Draw_Circle(float x, float y, float radius, bool outline)
{
    const uint32_t c = Draw_GetColourD3D();
    Draw_EllipseCore(x - radius, y - radius, x + radius, y + radius, c, c, outline);
}

void Draw_CircleColour(float x, float y, float radius, uint32_t colour1, uint32_t colour2, bool outline)
{
    Draw_EllipseCore(x - radius, y - radius, x + radius, y + radius, Dev(colour1), Dev(colour2), outline);
}

void Draw_Ellipse(float x1, float y1, float x2, float y2, bool outline)
{
    const uint32_t c = Draw_GetColourD3D();
    Draw_EllipseCore(x1, y1, x2, y2, c, c, outline);
}

void Draw_EllipseColour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2, bool outline)
{
    Draw_EllipseCore(x1, y1, x2, y2, Dev(colour1), Dev(colour2), outline);
}

void Draw_RoundRectCore(float x1, float y1, float x2, float y2, float cornerW, float cornerH, uint32_t centre,
                        uint32_t edge, bool outline)
{
    const float X1 = Off(x1), Y1 = Off(y1), X2 = Off(x2), Y2 = Off(y2);
    const float W = std::fabs(X2 - X1), H = std::fabs(Y2 - Y1);
    // A corner larger than the box would push the arc centres past each other; at the full width
    // and height the shape becomes an ellipse.
    if (cornerW > W) cornerW = W;
    if (cornerH > H) cornerH = H;
    const float cx = (X1 + X2) * 0.5f, cy = (Y1 + Y2) * 0.5f;
    // Arc centres lie this far from the middle: a 100 by 60 box with 20 by 20 corners gives hx 40
    // and hy 20.
    const float hx = W * 0.5f - cornerW * 0.5f, hy = H * 0.5f - cornerH * 0.5f;
    const float rx = cornerW * 0.5f, ry = cornerH * 0.5f;
    const float z = Draw_GetDepth();
    const int p = s_circle.precision, q = p / 4;
    // One centre, four arcs of q + 1 points and one closing point: with p 24 that is 1 + 28 + 1 =
    // 30, or p + 6.
    V24* v = Reserve24(outline ? kLineStrip : kFan, uint32_t(p + 6));
    Put(v[0], cx, cy, z, centre);
    int n = 1;
    // The order matches the table's quarters: in the first, cosine and sine are both positive, so
    // it belongs to the corner with the largest x and y.
    const float ax[4] = {cx + hx, cx - hx, cx - hx, cx + hx};
    const float ay[4] = {cy + hy, cy + hy, cy - hy, cy - hy};
    for (int arc = 0; arc < 4; ++arc)
        for (int i = arc * q; i <= (arc + 1) * q; ++i) Put(v[n++], ax[arc] + s_circle.cos[i] * rx, ay[arc] + s_circle.sin[i] * ry, z, edge);
    v[n] = v[1];
    // A line strip would start with a stroke from the centre, so that slot takes the first rim
    // point instead.
    if (outline) v[0] = v[1];
}

void Draw_RoundRect(float x1, float y1, float x2, float y2, float cornerW, float cornerH, bool outline)
{
    // Sorted here so that Nudge falls on the right and bottom edges; the core itself takes either
    // order.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const uint32_t c = Draw_GetColourD3D();
    Draw_RoundRectCore(x1, y1, Nudge(x2), Nudge(y2), cornerW, cornerH, c, c, outline);
}

void Draw_RoundRectColour(float x1, float y1, float x2, float y2, float cornerW, float cornerH, uint32_t colour1,
                          uint32_t colour2, bool outline)
{
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    Draw_RoundRectCore(x1, y1, Nudge(x2), Nudge(y2), cornerW, cornerH, Dev(colour1), Dev(colour2), outline);
}

void Draw_Arrow(float x1, float y1, float x2, float y2, float size)
{
    const float length = std::hypot(x2 - x1, y2 - y1);
    if (length == 0.0f) return;
    if (size > length) size = length;
    const uint32_t c = Draw_GetColourD3D();
    const float z = Draw_GetDepth();
    V16* l = Reserve16(kLines, 2);
    Put(l[0], Off(x1), Off(y1), z, c);
    Put(l[1], Off(x2), Off(y2), z, c);
    // From (0, 0) to (30, 0) with size 9, dx is 9 and dy 0: before the offset the head has its tip
    // at (30, 0) and its base at (21, 3) and (21, -3).
    const float dx = size * (x2 - x1) / length, dy = size * (y2 - y1) / length;
    V24* t = Reserve24(kTriangles, 3);
    Put(t[0], Off(x2 - dx - dy / 3), Off(y2 - dy + dx / 3), z, c);
    Put(t[1], Off(x2), Off(y2), z, c);
    Put(t[2], Off(x2 - dx + dy / 3), Off(y2 - dy - dx / 3), z, c);
}

void Draw_Button(float x1, float y1, float x2, float y2, bool up)
{
    const uint32_t light = 0xFFFFFF, dark = 0x808080;
    const uint32_t topLeft = up ? light : dark, bottomRight = up ? dark : light;
    Draw_TriangleColour(x1, y1, x2, y1, x1, y2, topLeft, topLeft, topLeft, false);
    Draw_TriangleColour(x1, y2, x2, y1, x2, y2, bottomRight, bottomRight, bottomRight, false);
    // The face takes the current draw colour and is inset by 2 on each side, leaving the two
    // triangles visible as a bevel.
    Draw_Rectangle(x1 + 2, y1 + 2, x2 - 2, y2 - 2, false);
}

void Draw_Healthbar(float x1, float y1, float x2, float y2, float amount, uint32_t back, uint32_t minColour,
                    uint32_t midColour, uint32_t maxColour, int direction, bool showBack, bool showBorder)
{
    if (showBack) {
        Draw_RectangleColour(x1, y1, x2, y2, back, back, back, back, false);
        if (showBorder) Draw_RectangleColour(x1, y1, x2, y2, 0, 0, 0, 0, true);
    }
    // An empty bar leaves only the background, if that was drawn.
    if (!(amount > 0.0f)) return;  // not a number counts as 0
    if (amount > 100.0f) amount = 100.0f;
    const float f = amount / 100.0f;
    // The bar keeps one end fixed: the right for 1, the top for 2, the bottom for 3, otherwise the
    // left. From 0 to 200 at amount 25 it spans 0 to 50, or 150 to 200 for direction 1.
    switch (direction) {
    case 1: x1 = x2 - (x2 - x1) * f; break;
    case 2: y2 = y1 + (y2 - y1) * f; break;
    case 3: y1 = y2 - (y2 - y1) * f; break;
    default: x2 = x1 + (x2 - x1) * f; break;
    }
    // The colour runs in two halves that meet at midColour: 25 is half way from minColour to
    // midColour, 75 half way from midColour to maxColour.
    const uint32_t c = amount > 50.0f ? Colour_Lerp(midColour, maxColour, double((amount - 50.0f) / 50.0f))
                                      : Colour_Lerp(minColour, midColour, double(amount / 50.0f));
    Draw_RectangleColour(x1, y1, x2, y2, c, c, c, c, false);
    // This border goes round the filled part, not the whole bar.
    if (showBorder) Draw_RectangleColour(x1, y1, x2, y2, 0, 0, 0, 0, true);
}
