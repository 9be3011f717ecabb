/*
 * Moves an instance one step towards a goal, either straight at it or by trying headings on both
 * sides of a blocked one, and builds whole paths by repeating those steps. The path makers run the
 * real step on the instance itself, record each position it reaches and then put it back.
 * Candidate positions go through MP_IsFree, which places the instance there for a moment. The
 * potential steps read their limits from g_RunLoop.potential, so the settings in force at the call
 * shape the result.
 */
#include "Run/Run_MotionPlanning.h"

#include <cmath>
#include <utility>
#include <vector>

#include "Motion/MotionGrid.h"
#include "Object/Instance.h"
#include "Object/InstanceIterator.h"
#include "Path/MotionPath.h"
#include "Run/RunLoop_State.h"
#include "Run/Run_Placement.h"
#include "Run/Run_Query.h"
#include "Support/Angle_Wrap.h"

namespace {

constexpr float kPi = 3.1415927f;

float Distance(float x1, float y1, float x2, float y2)
{
    return std::sqrt((y1 - y2) * (y1 - y2) + (x1 - x2) * (x1 - x2));
}

// Restore has to be called by hand; there is no destructor that does it. An early return added
// after the saving would leave the instance wherever the last step put it.
struct SavedPlace {
    explicit SavedPlace(CInstance* i) : instance(i), x(i->m_x), y(i->m_y), direction(i->m_direction) {}
    void Restore() const
    {
        instance->SetPosition(x, y);
        instance->SetDirection(direction);
    }
    CInstance* instance;
    float x, y, direction;
};

// Empties the path before any step runs, so its old points are gone even when the goal is not
// reached.
void StartPath(CMotionPath* path)
{
    path->Clear();
    path->SetKind(0);
    path->SetClosed(false);
}

// Per-cell test for the precise grid marking; context is the instance that MP_GridAddInstances
// passes along with its box.
bool TouchesCell(void* context, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return static_cast<CInstance*>(context)->CollideRectangle(float(left), float(top), float(right),
                                                              float(bottom), true);
}

} // namespace

void MP_PotentialSettings(float maxRotation, float rotationStep, float ahead, bool onSpot)
{
    g_RunLoop.potential.maxRotation = maxRotation < 1 ? 1 : maxRotation;
    // With at least 1 degree per try, the search in MP_PotentialStep takes 180 rounds at the most.
    g_RunLoop.potential.rotationStep = rotationStep < 1 ? 1 : rotationStep;
    g_RunLoop.potential.ahead = ahead < 1 ? 1 : ahead;
    g_RunLoop.potential.onSpot = onSpot;
}

const PotentialSettings& MP_GetPotentialSettings()
{
    return g_RunLoop.potential;
}

bool MP_IsFree(CInstance* instance, float x, float y, int32_t obj, bool checkAll)
{
    // For a given object or id, checkAll plays no part: an instance of obj blocks whether it is
    // solid or not.
    if (obj != -3) return Query_InstancePlace(instance, x, y, obj) == nullptr;
    return checkAll ? Place_Empty(instance, x, y) : Place_Free(instance, x, y);
}

float MP_PointDirection(float x1, float y1, float x2, float y2)
{
    const float dx = x2 - x1, dy = y2 - y1;
    if (dx == 0) return dy > 0 ? 270.0f : dy < 0 ? 90.0f : 0.0f;
    const float d = std::atan2(dy, dx) * 180.0f / kPi;
    // y grows down the screen, so the sign is turned around: from (0,0) to (1,-1) atan2 gives -45
    // and the result is 45, while to (1,1) it gives 45 and the result is 315.
    return d <= 0 ? -d : 360.0f - d;
}

bool MP_LinearStep(CInstance* instance, float xg, float yg, float step, int32_t obj, bool checkAll)
{
    const float x = instance->m_x, y = instance->m_y;
    if (x == xg && y == yg) return true;
    const float dist = Distance(x, y, xg, yg);
    const bool arrives = step >= dist;
    // From (0,0) to (30,40) with step 10 the distance is 50, so the move goes to (6,8). When the
    // step covers the distance, the goal itself is used, which avoids both overshoot and rounding.
    const float tx = arrives ? xg : x + (xg - x) * step / dist;
    const float ty = arrives ? yg : y + (yg - y) * step / dist;
    if (MP_IsFree(instance, tx, ty, obj, checkAll)) {
        instance->SetDirection(MP_PointDirection(x, y, tx, ty));
        instance->SetPosition(tx, ty);
    }
    // Tells that the goal was within the step, not that the instance moved: with the goal occupied
    // it stays where it was and true is still returned.
    return arrives;
}

// Tries a single heading and moves only if the turn is small enough, the look-ahead point is free
// and the step itself is free. A failed try changes neither position nor direction.
bool MP_PotentialTry(float direction, CInstance* instance, float step, int32_t obj, bool checkAll)
{
    const float f = Angle_Wrap360(direction);
    const float e = Angle_Wrap360(instance->m_direction);
    float g = std::fabs(e - f);
    // Takes the shorter way round: headings 350 and 10 differ by 340, which counts as a turn of
    // 20.
    if (g > 180) g = 360 - g;
    if (g > g_RunLoop.potential.maxRotation) return false;

    const float r = direction * kPi / 180.0f;
    const float x = instance->m_x, y = instance->m_y;
    const float ahead = g_RunLoop.potential.ahead;
    // Only the one point at ahead times step is tested, not the places in between: ahead 3 and
    // step 4 look 12 pixels away.
    if (!MP_IsFree(instance, x + std::cos(r) * ahead * step, y - std::sin(r) * ahead * step, obj, checkAll))
        return false;
    const float sx = x + std::cos(r) * step, sy = y - std::sin(r) * step;
    if (!MP_IsFree(instance, sx, sy, obj, checkAll)) return false;
    instance->SetDirection(direction);
    instance->SetPosition(sx, sy);
    return true;
}

bool MP_PotentialStep(CInstance* instance, float xg, float yg, float step, int32_t obj, bool checkAll)
{
    const float x = instance->m_x, y = instance->m_y;
    if (x == xg && y == yg) return true;
    if (step >= Distance(x, y, xg, yg)) {
        if (MP_IsFree(instance, xg, yg, obj, checkAll)) {
            instance->SetDirection(MP_PointDirection(x, y, xg, yg));
            instance->SetPosition(xg, yg);
        }
        return true;
    }
    const float l = MP_PointDirection(x, y, xg, yg);
    // A rotation step below 1 cannot be stored; the loop always ends.
    for (float m = 0; m < 180; m += g_RunLoop.potential.rotationStep) {
        // Headings fan out from the goal direction, the smaller angle first at each offset: for a
        // goal at 90 and a rotation step of 10 the order is 90, 80, 100, 70, 110.
        if (MP_PotentialTry(l - m, instance, step, obj, checkAll)) return false;
        if (MP_PotentialTry(l + m, instance, step, obj, checkAll)) return false;
    }
    // Turning on the spot brings other headings within the maximum rotation, so the next call may
    // find a way that this one could not.
    if (g_RunLoop.potential.onSpot) instance->SetDirection(instance->m_direction + g_RunLoop.potential.maxRotation);
    return false;
}

namespace {

// The points of a path being made, handed to the path once at the end so
// that a long path is not rebuilt at every point. Its length is kept as a
// straight open path would measure it.
struct PathBuilder {
    explicit PathBuilder(CMotionPath* p) : path(p) { StartPath(p); }
    void Add(float x, float y)
    {
        if (!points.empty()) length += Distance(points.back().x, points.back().y, x, y);
        points.push_back({x, y, 100});
    }
    // Gives the points away, so call it once, after the last Add.
    void Finish() { path->SetPoints(std::move(points)); }
    CMotionPath* path;
    std::vector<PathPoint> points;
    float length = 0;
};

} // namespace

bool MP_LinearPath(CInstance* instance, CMotionPath* path, float xg, float yg, float step, int32_t obj,
                   bool checkAll)
{
    // Refused before the builder exists, so the path keeps its old points in this case.
    if (!path || step <= 0) return false;
    const SavedPlace saved(instance);
    PathBuilder out(path);
    bool arrived = false;
    for (;;) {
        out.Add(instance->m_x, instance->m_y);
        const float x = instance->m_x, y = instance->m_y;
        if (MP_LinearStep(instance, xg, yg, step, obj, checkAll)) {
            out.Add(xg, yg);
            arrived = true;
            break;
        }
        // A step that did not move would repeat the same blocked move for ever. The points made so
        // far still go into the path.
        if (instance->m_x == x && instance->m_y == y) break;
    }
    out.Finish();
    saved.Restore();
    return arrived;
}

bool MP_PotentialPath(CInstance* instance, CMotionPath* path, float xg, float yg, float step, float factor,
                      int32_t obj, bool checkAll)
{
    if (!path || factor < 1 || step <= 0) return false;
    const SavedPlace saved(instance);
    PathBuilder out(path);
    out.Add(instance->m_x, instance->m_y);
    // The longest path accepted: a goal 200 away with factor 4 gives up once the path is longer
    // than 800.
    const float limit = Distance(instance->m_x, instance->m_y, xg, yg) * factor;
    float previous = -1;
    int32_t unchanged = 0;
    bool arrived = true;
    while (!MP_PotentialStep(instance, xg, yg, step, obj, checkAll)) {
        out.Add(instance->m_x, instance->m_y);
        if (out.length > limit) {
            arrived = false;
            break;
        }
        // An unchanged length means the instance stood still, perhaps turning on the spot. It may
        // do so for a while, but more than 100 such rounds in a row end the search.
        unchanged = out.length == previous ? unchanged + 1 : 0;
        previous = out.length;
        if (unchanged > 100) {
            arrived = false;
            break;
        }
    }
    // The step that arrives ends the loop before its position is recorded, so the goal is added
    // here.
    if (arrived) out.Add(xg, yg);
    out.Finish();
    saved.Restore();
    return arrived;
}

void MP_GridAddInstances(CGrid* grid, int32_t obj, bool precise, CInstance* self, CInstance* other)
{
    for (CInstanceIterator it(obj, self, other, false); CInstance* inst = it.Current(); it.Next()) {
        if (!inst->IsLive()) continue;
        // The box fields read below may be out of date until this call.
        inst->EnsureBoundingBox();
        grid->AddBox(inst->m_bboxLeft, inst->m_bboxTop, inst->m_bboxRight, inst->m_bboxBottom,
                     precise ? &TouchesCell : nullptr, inst);
    }
}
