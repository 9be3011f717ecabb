// Path following of instances: starting a path and the per-step advance
// along it.
#include <cmath>

#include "Object/Instance.h"
#include "Path/MotionPath.h"
#include "Path/Path_Table.h"

namespace {

constexpr float kPi = 3.1415927f;

// The path at that index when it exists and has a length.
CMotionPath* FollowablePath(int32_t index)
{
    CMotionPath* path = Path_Get(index);
    return path && path->GetLength() > 0 ? path : nullptr;
}

PathPoint PointAt(const CMotionPath* path, float t)
{
    PathPoint p{};
    path->GetPosition(t, &p.x, &p.y, &p.speed);
    return p;
}

} // namespace

void CInstance::StartPath(int32_t path, float speed, float scale, float orientation, bool relative,
                          int32_t endAction)
{
    m_pathIndex = path;
    if (path < 0) return;
    CMotionPath* p = Path_Get(path);
    // A missing or empty path is not followed, but its speed, scale and end
    // action are taken all the same.
    if (!p || !(p->GetLength() > 0)) m_pathIndex = -1;
    m_pathSpeed = speed;
    m_pathPosition = m_pathPositionPrevious = speed >= 0 ? 0.0f : 1.0f;
    m_pathScale = scale;
    if (scale < 0) m_pathIndex = -1;
    m_pathOrientation = orientation;
    m_pathEndAction = endAction;
    if (relative) {
        m_pathXStart = m_x;
        m_pathYStart = m_y;
        return;
    }
    // Nothing to take a start point from.
    if (!p) return;
    const PathPoint start = PointAt(p, m_pathPosition);
    SetPosition(start.x, start.y);
    const PathPoint origin = PointAt(p, 0.0f);
    m_pathXStart = origin.x;
    m_pathYStart = origin.y;
}

bool CInstance::StepPath()
{
    if (m_pathIndex < 0) return false;
    CMotionPath* path = FollowablePath(m_pathIndex);
    if (!path) return false;
    const float length = path->GetLength();
    const float o = m_pathOrientation * kPi / 180.0f;
    const float so = std::sin(o), co = std::cos(o);

    const PathPoint here = PointAt(path, m_pathPosition);
    m_pathPosition = m_pathPosition + m_pathSpeed * (here.speed / (m_pathScale * 100.0f)) / length;

    bool reachedEnd = false;
    if (m_pathPosition >= 1 || m_pathPosition <= 0) {
        reachedEnd = m_pathSpeed != 0;
        switch (m_pathEndAction) {
        case 0:
            if (m_pathSpeed < 0) {
                m_pathPosition = 0;
                m_pathIndex = -1;
            } else if (m_pathSpeed > 0) {
                m_pathPosition = 1;
                m_pathIndex = -1;
            }
            break;
        case 1:
            m_pathPosition = m_pathPosition < 0 ? m_pathPosition + 1 : m_pathPosition - 1;
            break;
        case 2: {
            const PathPoint first = PointAt(path, 0.0f), last = PointAt(path, 1.0f);
            const float dx = last.x - first.x, dy = last.y - first.y;
            const float e = (so * dy + co * dx) * m_pathScale;
            const float g = (co * dy - so * dx) * m_pathScale;
            if (m_pathPosition < 0) {
                m_pathXStart -= e;
                m_pathYStart -= g;
                m_pathPosition += 1;
            } else {
                m_pathXStart += e;
                m_pathYStart += g;
                m_pathPosition -= 1;
            }
            break;
        }
        case 3:
            if (m_pathPosition < 0) {
                m_pathPosition = -m_pathPosition;
                m_pathSpeed = std::fabs(m_pathSpeed);
            } else {
                m_pathPosition = 2 - m_pathPosition;
                m_pathSpeed = -std::fabs(m_pathSpeed);
            }
            break;
        default:
            m_pathPosition = 1;
            m_pathIndex = -1;
            break;
        }
    }

    const PathPoint first = PointAt(path, 0.0f), now = PointAt(path, m_pathPosition);
    const float dx = now.x - first.x, dy = now.y - first.y;
    const float nx = (so * dy + co * dx) * m_pathScale + m_pathXStart;
    const float ny = (co * dy - so * dx) * m_pathScale + m_pathYStart;

    // The instance's motion points along the path, but the path alone moves
    // it: the speed is cleared so the normal motion adds nothing.
    SetHSpeed(nx - m_x);
    SetVSpeed(ny - m_y);
    if (m_speed != 0) {
        m_speed = 0;
        UpdateFromPolar();
    }
    SetPosition(nx, ny);
    return reachedEnd;
}
