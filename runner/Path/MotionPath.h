// A path: the points an instance follows, with a speed factor at each.
#pragma once

class CMotionPath {
public:
    // The length of the travelled polyline in pixels.
    float GetLength() const;
    // The point at fraction t of the length, with its speed factor.
    void GetPosition(float t, float* x, float* y, float* speed) const;
};
