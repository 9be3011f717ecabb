/*
 * Turns a shape number into a 64 x 64 image by evaluating a formula for the shape rather than
 * reading stored pixels. Several points in each pixel are measured from the image centre, and
 * their average coverage becomes the alpha. The colour stays white except for shape 7, which is
 * shaded like a lit ball. The corner and segment tables of the star and snowflake are built on
 * first use and only read afterwards.
 */
#include "Graphics/BuiltinImage_Shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;
constexpr int N = BuiltinShape_Size;
constexpr double Centre = N / 2.0;

double Clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

// A fixed lattice of pseudo-random values, smoothly interpolated, so the
// billowy shapes look the same in every run.
double Lattice(int x, int y)
{
    // Unsigned arithmetic wraps by definition, for negative coordinates too, so a lattice point
    // hashes to the same value in every run. The low 16 bits are scaled to 0..1.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return double((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

double Noise(double x, double y, double cell)
{
    const double gx = x / cell, gy = y / cell;
    const int ix = int(std::floor(gx)), iy = int(std::floor(gy));
    double fx = gx - ix, fy = gy - iy;
    // This weight has zero slope at both cell borders, so no creases show along the lattice lines;
    // a fraction of 0.25 becomes 0.15625.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const double top = Lattice(ix, iy) * (1 - fx) + Lattice(ix + 1, iy) * fx;
    const double bottom = Lattice(ix, iy + 1) * (1 - fx) + Lattice(ix + 1, iy + 1) * fx;
    return top * (1 - fy) + bottom * fy;
}

// Distance from (px, py) to the segment from the centre to (ex, ey).
double ArmDistance(double px, double py, double ex, double ey)
{
    const double len2 = ex * ex + ey * ey;
    // Clamping t measures points beyond either end to that end, which rounds the tips. The segment
    // must have a length, or len2 is zero.
    const double t = std::clamp((px * ex + py * ey) / len2, 0.0, 1.0);
    return std::hypot(px - t * ex, py - t * ey);
}

struct StarCorners {
    double xs[10], ys[10];
    // Ten corners alternating between the outer and inner radius, first
    // point straight up.
    StarCorners()
    {
        for (int i = 0; i < 10; ++i) {
            // Rows run downwards, so -Pi / 2 points up: corner 0 is (0, -31), and corner 1 lies 36
            // degrees further on at radius 12.5.
            const double r = i % 2 == 0 ? 31.0 : 12.5, a = -Pi / 2 + i * Pi / 5;
            xs[i] = r * std::cos(a);
            ys[i] = r * std::sin(a);
        }
    }
};

bool InStar(double dx, double dy)
{
    static const StarCorners star;
    const double* xs = star.xs;
    const double* ys = star.ys;
    bool inside = false;
    // Even-odd test: each edge crossed to the right of the point flips the answer. The first
    // comparison passes only edges that straddle dy, so the division never meets a zero height.
    for (int i = 0, j = 9; i < 10; j = i++)
        if ((ys[i] > dy) != (ys[j] > dy) && dx < (xs[j] - xs[i]) * (dy - ys[i]) / (ys[j] - ys[i]) + xs[i])
            inside = !inside;
    return inside;
}

// Six arms, each with two short branches: the segments as start point and
// offset to the end.
struct SnowSegments {
    double x[18], y[18], ex[18], ey[18];
    SnowSegments()
    {
        for (int k = 0; k < 6; ++k) {
            const double a = k * Pi / 3, c = std::cos(a), s = std::sin(a);
            x[3 * k] = 0, y[3 * k] = 0, ex[3 * k] = 28 * c, ey[3 * k] = 28 * s;
            for (int side = 0; side < 2; ++side) {
                // Branches leave the arm 16 out from the centre, 45 degrees to either side.
                const double b = a + (side ? Pi / 4 : -Pi / 4);
                const int i = 3 * k + 1 + side;
                x[i] = 16 * c, y[i] = 16 * s, ex[i] = 9 * std::cos(b), ey[i] = 9 * std::sin(b);
            }
        }
    }
};

double Snowflake(double dx, double dy)
{
    static const SnowSegments snow;
    double d = 1e9;
    for (int i = 0; i < 18; ++i) d = std::min(d, ArmDistance(dx - snow.x[i], dy - snow.y[i], snow.ex[i], snow.ey[i]));
    // Full coverage up to 1 from the nearest segment, fading to nothing at 2.
    return Clamp01(2.0 - d);
}

// Coverage of one sample point at offset (dx, dy) from the centre.
double Coverage(int shape, double dx, double dy)
{
    const double r = std::hypot(dx, dy);
    switch (shape) {
    case 0: return std::fabs(dx) < 2 && std::fabs(dy) < 2 ? 1 : 0;
    case 1: return r < 31.5 ? 1 : 0;
    case 2: return 1;
    case 3: return std::fabs(dy) < 2 ? 1 : 0;
    case 4: return InStar(dx, dy) ? 1 : 0;
    case 5: return std::fabs(r - 29.5) < 2 ? 1 : 0;
    // A soft ring, brightest at radius 24; the cut at 32 comes where it has already fallen to
    // about 0.08.
    case 6: return r < 32 ? std::exp(-std::pow((r - 24) / 5, 2)) : 0;
    case 7: return r < 31.5 ? 1 : 0;
    case 8: {
        const double core = std::exp(-std::pow(r / 6, 2));
        const double rays = std::max(std::exp(-std::pow(dy / 1.5, 2)) * Clamp01(1 - std::fabs(dx) / 32),
                                     std::exp(-std::pow(dx / 1.5, 2)) * Clamp01(1 - std::fabs(dy) / 32));
        // Without the inner clamp, squaring would turn the negative values beyond radius 32
        // positive and light up the corners.
        const double halo = 0.5 * std::pow(Clamp01(1 - r / 32), 2);
        return Clamp01(std::max({core, rays, halo}));
    }
    case 9: {
        const double along = std::max(std::exp(-std::fabs(dy)) * std::pow(Clamp01(1 - std::fabs(dx) / 32), 2),
                                      std::exp(-std::fabs(dx)) * std::pow(Clamp01(1 - std::fabs(dy) / 32), 2));
        // u and v are the axes turned by 45 degrees, so the same arm formula gives shorter,
        // fainter diagonals.
        const double u = (dx + dy) / std::numbers::sqrt2, v = (dx - dy) / std::numbers::sqrt2;
        const double diagonal = 0.6 * std::max(std::exp(-std::fabs(v)) * std::pow(Clamp01(1 - std::fabs(u) / 20), 2),
                                               std::exp(-std::fabs(u)) * std::pow(Clamp01(1 - std::fabs(v) / 20), 2));
        return Clamp01(std::max(along, diagonal));
    }
    case 10: return Clamp01((1 - r / 30) * (0.5 + Noise(dx + 100, dy + 100, 6)));
    // The inner clamp also keeps pow from a negative base, which with the exponent 0.8 would give
    // NaN.
    case 11: return Clamp01(std::pow(Clamp01(1 - r / 32), 0.8) * (0.3 + 0.9 * Noise(dx + 300, dy + 300, 12)));
    case 12: return Clamp01(std::pow(Clamp01(1 - r / 32), 2) * (0.6 + 0.8 * Noise(dx + 500, dy + 500, 9)));
    case 13: return Snowflake(dx, dy);
    default: return 0;
    }
}

// The sphere is lit from the upper left.
double Shade(double dx, double dy)
{
    // Outside the ball the root would be of a negative number; max holds nz at 0 there.
    const double nx = dx / 32, ny = dy / 32, nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
    const double l = (-nx * 0.45 - ny * 0.45 + nz * 0.77);
    return Clamp01(0.25 + 0.75 * l);
}

} // namespace

void BuiltinImage_ShapePixels(int shape, uint32_t* pixels)
{
    constexpr int Sub = 2;  // 2 x 2 samples a pixel: smooth edges, a cheap start-up
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            double a = 0;
            for (int sy = 0; sy < Sub; ++sy)
                for (int sx = 0; sx < Sub; ++sx)
                    a += Coverage(shape, x + (sx + 0.5) / Sub - Centre, y + (sy + 0.5) / Sub - Centre);
            // Three of four samples inside give 0.75, stored as alpha 191.
            a /= Sub * Sub;
            const double grey = shape == 7 ? Shade(x + 0.5 - Centre, y + 0.5 - Centre) : 1.0;
            const auto g = uint32_t(std::lround(grey * 255));
            const auto alpha = uint32_t(std::lround(a * 255));
            pixels[y * N + x] = alpha << 24 | g << 16 | g << 8 | g;
        }
}
