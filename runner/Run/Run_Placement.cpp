/*
 * Tests whether an instance could stand somewhere, moves it by rules such as snapping, walking,
 * bouncing and wrapping, and measures distances between boxes. A placement test really moves the
 * instance, looks for a hit through the collision tree or the room's active list, and moves it
 * back. The walks, the bounce and the random placement are built on these tests and keep a
 * position only through their own SetPosition calls. Most of the motion functions use the instance
 * without a null check, so callers must pass a real one.
 */
#include "Run/Run_Placement.h"

#include <algorithm>
#include <cmath>

#include "Object/Collision_Tree.h"
#include "Object/Instance.h"
#include "Object/InstanceIterator.h"
#include "Room/GameRoom.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Table.h"
#include "Support/Random.h"

namespace {

// Stands for "no distance". Instance_DistanceToObject starts from it, so no result there is
// larger.
constexpr float kFar = 1000000.0f;

float Radians(float degrees)
{
    return float(double(degrees) * 3.1415927410125732 / 180.0);
}

// Nearest integer, ties to even.
double Nearest(double v)
{
    // Ties matter for the snapping below: 2.5 becomes 2 and 3.5 becomes 4.
    return std::nearbyint(v);
}

struct PlaceSearch {
    CInstance* self;
    bool solidOnly;
    bool found = false;
};

// Returns true to let the search go on and false to stop it at the first hit. Entries of the tree
// that are destroyed, deactivated or the searching instance itself are passed over.
bool PlaceVisit(CInstance* inst, void* context)
{
    auto* c = static_cast<PlaceSearch*>(context);
    if (inst->m_destroyed || inst->m_deactivated || inst->m_id == c->self->m_id) return true;
    if (c->solidOnly && !inst->m_solid) return true;
    if (!c->self->CollideInstance(inst, true)) return true;
    c->found = true;
    return false;
}

bool Placeable(CInstance* self, float x, float y, bool solidOnly)
{
    // No instance counts as not free.
    if (!self) return false;
    const float ox = self->m_x, oy = self->m_y;
    self->SetPosition(x, y);
    PlaceSearch c{self, solidOnly};
    bool searched = false;
    if (Collision_TreeEnabled()) {
        // The instance already stands at the tested place here, and its box is renewed before its
        // rectangle is taken. With the old rectangle the search would look around the place it
        // came from.
        RTree_RefreshBounds();
        self->EnsureBoundingBox();
        if (RTree_InstanceTree()) {
            RTree_InstanceTree()->Search(RTree_InstanceRect(self), &PlaceVisit, &c);
            searched = true;
        }
    }
    // Used when the tree is turned off or does not exist; a finished tree search is not repeated,
    // even if it found nothing.
    if (!searched && Room_Current()) {
        for (CInstance* inst = Room_Current()->activeInstances.head; inst && !c.found; inst = inst->m_roomNext)
            if ((!solidOnly || inst->m_solid) && self->CollideInstance(inst, true)) c.found = true;
    }
    // Reached on both ways through the function; a return added above it would leave the instance
    // at the tested place.
    self->SetPosition(ox, oy);
    return !c.found;
}

bool Free(CInstance* self, float x, float y, bool all)
{
    return all ? Place_Empty(self, x, y) : Place_Free(self, x, y);
}

// The number of unit steps and the unit step of a contact or outside walk.
void Walk(float direction, float maxDistance, int32_t* steps, float* dx, float* dy)
{
    *steps = maxDistance <= 0 ? 1000 : int32_t(Nearest(maxDistance));
    // The y part below is negated because y grows down the screen: direction 90 gives a unit step
    // of (0, -1).
    const float r = Radians(direction);
    *dx = std::cos(r);
    *dy = -std::sin(r);
}

// Wraps one coordinate around [0, size] with the margin.
float WrapCoordinate(float v, float size, float margin)
{
    // In a room 640 wide with margin 10, -15 becomes 645 and 655 becomes -5. Each call shifts by
    // one room length at the most, so a coordinate several rooms away needs several calls.
    if (v < -margin) v = size + v + 2 * margin;
    if (v > size + margin) v = v - size - 2 * margin;
    return v;
}

} // namespace

bool Place_Free(CInstance* instance, float x, float y)
{
    return Placeable(instance, x, y, true);
}

bool Place_Empty(CInstance* instance, float x, float y)
{
    return Placeable(instance, x, y, false);
}

bool Place_Snapped(const CInstance* instance, double hsnap, double vsnap)
{
    const double x = instance->m_x, y = instance->m_y;
    // The tolerance absorbs float error: 31.9995 counts as lying on a grid of 16.
    if (hsnap > 0 && std::fabs(x - Nearest(x / hsnap) * hsnap) >= 0.001) return false;
    if (vsnap > 0 && std::fabs(y - Nearest(y / vsnap) * vsnap) >= 0.001) return false;
    return true;
}

void Motion_Snap(CInstance* instance, float hsnap, float vsnap)
{
    float x = instance->m_x, y = instance->m_y;
    // On a grid of 16, 40 lies halfway and goes to 32, while 56 goes to 64. The new place is not
    // tested for collisions.
    if (hsnap > 0) x = float(Nearest(x / hsnap)) * hsnap;
    if (vsnap > 0) y = float(Nearest(y / vsnap)) * vsnap;
    instance->SetPosition(x, y);
}

void Motion_Random(CInstance* instance, int32_t hsnap, int32_t vsnap, int32_t attempts)
{
    if (!Room_Current()) return;
    int32_t xlow = 0, ylow = 0, xhigh = Room_Current()->width, yhigh = Room_Current()->height;
    if (instance->GetMaskSprite()) {
        instance->EnsureBoundingBox();
        const float x = instance->m_x, y = instance->m_y;
        // Narrows the range so that the box, not just the origin, fits in the room: with a box
        // from x - 16 to x + 15 and a room 640 wide, x is drawn between 16 and 625.
        xlow = int32_t(Nearest(x - float(instance->m_bboxLeft)));
        xhigh = int32_t(Nearest(float(Room_Current()->width) + x - float(instance->m_bboxRight)));
        ylow = int32_t(Nearest(y - float(instance->m_bboxTop)));
        yhigh = int32_t(Nearest(float(Room_Current()->height) + y - float(instance->m_bboxBottom)));
    }
    for (int32_t i = 0; i < attempts; ++i) {
        // An empty range draws 0: the low end is the only candidate.
        int32_t x = xlow + int32_t(Random_Int(xhigh - xlow));
        int32_t y = ylow + int32_t(Random_Int(yhigh - ylow));
        // Snaps down to the grid, unlike Motion_Snap: 47 on a grid of 16 becomes 32.
        if (hsnap > 0) x = int32_t(hsnap * std::floor(double(x) / hsnap));
        if (vsnap > 0) y = int32_t(vsnap * std::floor(double(y) / vsnap));
        // The snapped position is the one tested, and only solid instances block it. If every
        // attempt fails, the instance stays where it was.
        if (Place_Free(instance, float(x), float(y))) {
            instance->SetPosition(float(x), float(y));
            return;
        }
    }
}

void Motion_TowardsPoint(CInstance* instance, float x, float y, float speed)
{
    instance->SetHSpeed(x - instance->m_x);
    instance->SetVSpeed(y - instance->m_y);
    // Has to come last: the two parts set above give the direction, but their length is the
    // distance to the point, not the wanted speed.
    instance->SetSpeed(speed);
}

void Motion_Contact(CInstance* instance, float direction, float maxDistance, bool all)
{
    int32_t steps;
    float dx, dy;
    // A maxDistance of 0.4 is positive and rounds to 0 steps, so nothing moves, while 0 itself
    // means 1000 steps.
    Walk(direction, maxDistance, &steps, &dx, &dy);
    // An instance that already overlaps something is not walked at all; getting out is the task of
    // Motion_Outside.
    if (!Free(instance, instance->m_x, instance->m_y, all)) return;
    for (int32_t i = 0; i < steps; ++i) {
        const float nx = instance->m_x + dx, ny = instance->m_y + dy;
        // The next place is tested before moving there, so the walk ends on the last free
        // position.
        if (!Free(instance, nx, ny, all)) return;
        instance->SetPosition(nx, ny);
    }
}

void Motion_Outside(CInstance* instance, float direction, float maxDistance, bool all)
{
    int32_t steps;
    float dx, dy;
    Walk(direction, maxDistance, &steps, &dx, &dy);
    // If the steps run out first, the instance keeps the place it has reached, free or not.
    for (int32_t i = 0; i < steps && !Free(instance, instance->m_x, instance->m_y, all); ++i)
        instance->SetPosition(instance->m_x + dx, instance->m_y + dy);
}

void Motion_ContactOrOutside(CInstance* instance, float direction)
{
    if (Place_Free(instance, instance->m_x, instance->m_y))
        Motion_Contact(instance, direction, -1, false);
    else
        Motion_Outside(instance, direction, -1, false);
}

void Motion_Bounce(CInstance* instance, bool advanced, bool all)
{
    bool collided = false;
    if (!Free(instance, instance->m_x, instance->m_y, all)) {
        // The probes below must start from a place before the overlap, so the instance goes back
        // to its previous position and stays there.
        instance->SetPosition(instance->m_xprevious, instance->m_yprevious);
        collided = true;
    }
    const float x = instance->m_x, y = instance->m_y;
    if (!advanced) {
        const float hs = instance->m_hspeed, vs = instance->m_vspeed;
        // Probes the next move sideways, up or down, and diagonally. With speed (4, 3) and a wall
        // to the right, only the vertical probe is free and the speed becomes (-4, 3).
        const bool h = Free(instance, x + hs, y, all);
        const bool v = Free(instance, x, y + vs, all);
        const bool d = Free(instance, x + hs, y + vs, all);
        if (!h) {
            instance->SetHSpeed(-hs);
            if (!v) instance->SetVSpeed(-vs);
        } else if (v && !d) {
            instance->SetHSpeed(-hs);
            instance->SetVSpeed(-vs);
        } else if (!v) {
            instance->SetVSpeed(-vs);
        }
        return;
    }
    const float speed = instance->m_speed;
    // The search works in steps of 10 degrees from a rounded heading: 44 is treated as 40.
    const float base = float(Nearest(instance->m_direction / 10.0f)) * 10.0f;
    auto freeAt = [&](float angle) {
        const float r = Radians(angle);
        return Free(instance, x + speed * std::cos(r), y - speed * std::sin(r), all);
    };
    // Kept when none of the 35 headings on this side is free.
    float a = base - 350.0f;
    for (int32_t k = 1; k <= 35; ++k) {
        if (freeAt(base - 10.0f * k)) {
            a = base - 10.0f * k;
            break;
        }
        collided = true;
    }
    float b = base + 350.0f;
    for (int32_t k = 1; k <= 35; ++k) {
        if (freeAt(base + 10.0f * k)) {
            // No overlap at the start and the first heading on the other side was free: the
            // direction is left as it is.
            if (!collided) return;
            b = base + 10.0f * k;
            break;
        }
    }
    // Mirrors the heading between the first free headings on both sides. Moving at 40 into a wall
    // on the right, with a = -90 and b = 90, gives 140.
    instance->SetDirection(a + b + 180.0f - base);
}

void Motion_Wrap(CInstance* instance, bool horizontal, bool vertical, float margin)
{
    if (!Room_Current()) return;
    if (horizontal)
        instance->SetPosition(WrapCoordinate(instance->m_x, float(Room_Current()->width), margin), instance->m_y);
    if (vertical)
        instance->SetPosition(instance->m_x, WrapCoordinate(instance->m_y, float(Room_Current()->height), margin));
}

void Motion_WrapBySprite(CInstance* instance, bool horizontal, bool vertical)
{
    if (!Room_Current()) return;
    float w = 0, h = 0;
    // Without a sprite the size stays 0 and the wrap is by the room's size alone.
    if (CSprite* sprite = Sprite_Get(instance->m_spriteIndex)) {
        w = float(sprite->m_width) * instance->m_imageXScale;
        h = float(sprite->m_height) * instance->m_imageYScale;
    }
    const float rw = float(Room_Current()->width), rh = float(Room_Current()->height);
    if (horizontal) {
        float x = instance->m_x;
        // In a room 640 wide with a sprite 32 wide, -5 moving left becomes 667 and 645 moving
        // right becomes -27. With no horizontal speed nothing is wrapped.
        if (instance->m_hspeed < 0 && x < 0) x = rw + x + w;
        if (instance->m_hspeed > 0 && x >= rw) x = x - rw - w;
        instance->SetPosition(x, instance->m_y);
    }
    if (vertical) {
        float y = instance->m_y;
        if (instance->m_vspeed < 0 && y < 0) y = rh + y + h;
        if (instance->m_vspeed > 0 && y >= rh) y = y - rh - h;
        instance->SetPosition(instance->m_x, y);
    }
}

float Instance_BoxDistance(CInstance* a, CInstance* b)
{
    if (!a || !b || a == b || !a->IsLive() || !b->IsLive()) return kFar;
    a->EnsureBoundingBox();
    b->EnsureBoundingBox();
    // 64 bits, because the difference of two 32-bit edges may not fit in 32.
    int64_t dx = 0, dy = 0;
    if (a->m_bboxRight < b->m_bboxLeft)
        dx = int64_t(a->m_bboxRight) - b->m_bboxLeft;
    else if (b->m_bboxRight < a->m_bboxLeft)
        dx = int64_t(a->m_bboxLeft) - b->m_bboxRight;
    if (a->m_bboxBottom < b->m_bboxTop)
        dy = int64_t(a->m_bboxBottom) - b->m_bboxTop;
    else if (b->m_bboxBottom < a->m_bboxTop)
        dy = int64_t(a->m_bboxTop) - b->m_bboxBottom;
    // Gaps may be negative, but squaring drops the sign: boxes 4 apart across and 3 apart down
    // give 5.
    return float(std::sqrt(double(dx) * double(dx) + double(dy) * double(dy)));
}

double Instance_PointDistance(CInstance* instance, double x, double y)
{
    instance->EnsureBoundingBox();
    // A coordinate within the box's span adds nothing, so beside the box only the straight gap to
    // the nearest edge counts.
    double dx = 0, dy = 0;
    if (x < instance->m_bboxLeft)
        dx = x - instance->m_bboxLeft;
    else if (x > instance->m_bboxRight)
        dx = x - instance->m_bboxRight;
    if (y < instance->m_bboxTop)
        dy = y - instance->m_bboxTop;
    else if (y > instance->m_bboxBottom)
        dy = y - instance->m_bboxBottom;
    return std::sqrt(dx * dx + dy * dy);
}

double Instance_DistanceToObject(CInstance* self, CInstance* other, int32_t target)
{
    float best = kFar;
    for (CInstanceIterator it(target, self, other, false); CInstance* inst = it.Current(); it.Next()) {
        if (!inst->IsLive()) continue;
        // If the target includes self, the distance to itself is the far value and cannot win.
        best = std::min(best, Instance_BoxDistance(self, inst));
    }
    return best;
}
