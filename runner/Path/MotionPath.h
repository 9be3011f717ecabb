// A path: the control points an instance follows, each with a speed factor,
// and the polyline actually travelled (the points themselves for a straight
// path, a subdivided curve for a smooth one). The polyline and its lengths
// are rebuilt at every change, so queries never rebuild.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class CArchiveReader;

struct PathPoint {
    float x = 0, y = 0;
    float speed = 100;  // percent of the follower's path speed
};

class CMotionPath {
public:
    // Kind, closed flag, precision and points of the archive record at
    // offset; false (the path left empty) when the record does not lie
    // inside the archive.
    bool LoadFromChunk(const CArchiveReader& archive, size_t record);

    // The length of the travelled polyline in pixels.
    float GetLength() const { return m_length; }
    // The polyline's length weighted by the inverse of the speed factors.
    float GetTimeLength() const { return m_timeLength; }
    int32_t GetPointCount() const { return int32_t(m_points.size()); }
    uint32_t GetKind() const { return m_kind; }
    bool GetClosed() const { return m_closed; }
    int32_t GetPrecision() const { return m_precision; }
    int32_t GetInternalCount() const { return int32_t(m_internal.size()); }
    // The point at fraction t of the length, with its speed factor.
    void GetPosition(float t, float* x, float* y, float* speed) const;
    float XAt(float t) const;
    float YAt(float t) const;
    float SpeedAt(float t) const;
    // Control point n; a shared all-zero point for a number outside the path.
    const PathPoint& GetPoint(int32_t n) const;

    // Changes; each rebuilds the travelled polyline.
    // Kinds other than 0 and 1 become 0 (straight).
    void SetKind(int32_t kind);
    void SetClosed(bool closed);
    // Clamped to 0..8.
    void SetPrecision(int32_t precision);
    // Appends a point; its number.
    int32_t AddPoint(float x, float y, float speed);
    // 0 <= n <= count; other numbers change nothing.
    void InsertPoint(int32_t n, float x, float y, float speed);
    // 0 <= n < count; other numbers change nothing.
    void ChangePoint(int32_t n, float x, float y, float speed);
    void DeletePoint(int32_t n);
    void Clear();
    // The control points become these, rebuilt once (planners that make
    // thousands of points at a time).
    void SetPoints(std::vector<PathPoint> points);
    void Reverse();
    // Mirror swaps left and right, Flip top and bottom, both about the centre
    // of the control points' bounding box; Rotate and Rescale turn and scale
    // about that centre too. Positive angles turn counter-clockwise on screen.
    void Mirror();
    void Flip();
    void Rotate(float degrees);
    void Rescale(float xscale, float yscale);
    void Shift(float dx, float dy);
    // Appends the other path's control points; nothing for null or an empty path.
    void Append(const CMotionPath* other);
    // A line strip through the path in the draw colour, moved so that its
    // first point lies on (x, y), or by (x, y) when absolute.
    void Draw(float x, float y, bool absolute) const;

private:
    struct InternalPoint {
        float x, y, speed;
        float length;  // along the polyline from its first point
    };
    void Rebuild();
    void Centre(float* cx, float* cy) const;
    void BuildStraight();
    void BuildSmooth();
    void Subdivide(int depth, const PathPoint& s, const PathPoint& c, const PathPoint& e);
    void Push(const PathPoint& p) { m_internal.push_back({p.x, p.y, p.speed, 0}); }
    void ComputeLengths();

    std::vector<PathPoint> m_points;
    std::vector<InternalPoint> m_internal;
    uint32_t m_kind = 0;  // 0 straight, 1 smooth
    bool m_closed = true;
    int32_t m_precision = 4;
    float m_length = 0;
    float m_timeLength = 0;
};
