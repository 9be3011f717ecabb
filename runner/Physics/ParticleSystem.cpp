/*
 * Holds the particles as parallel arrays that share one index, and advances them one time step at
 * a time. Destroying a particle only marks it; the step removes marked particles first and
 * renumbers the rest, carrying bonds and group runs along. The step then adds gravity, finds
 * touching pairs and sums their weights, and the solver passes turn these into velocity changes
 * before positions move. The fixture pass comes near the end because it predicts each particle's
 * path from the velocity the earlier passes leave. Groups are entries addressed by handle, and the
 * group queries rely on a group's particles lying in one contiguous run.
 */
#include "Physics/ParticleSystem.h"

#include <box2d/b2_body.h>
#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "Physics/PhysicsParticleGroupDef.h"

namespace {

// Spacing of particles that fill a shape, in diameters.
constexpr float kStride = 0.75f;
// Pressure per unit of weight above kMinWeight, as a fraction of the critical pressure in
// SolvePressure. With the cap there of 0.25, pressure stops growing at an excess of 0.25 / 0.05 =
// 5, a weight of 6.
constexpr float kPressureStrength = 0.05f;
constexpr float kViscousStrength = 0.25f;
constexpr float kMinWeight = 1.0f;
// World-space gap left between a stopped particle and the surface its path hit, so that its next
// sweep starts off the surface.
constexpr float kSlop = 0.005f;

// Takes the point in the group's own frame, before rotation and translation. The polygon test
// suits convex outlines of either winding; in an L shape, a point in one arm can fall on the wrong
// side of an edge at the inner corner and be left out.
bool InsideGroupShape(const PhysicsParticleGroupDef& def, float x, float y)
{
    if (def.shape == GROUP_SHAPE_CIRCLE) return x * x + y * y <= def.radius * def.radius;
    if (def.shape != GROUP_SHAPE_POLYGON) return false;
    const size_t n = def.vertices.size() / 2;
    if (n < 3) return false;
    // Convex hull order is not assumed: the point is inside when it lies on
    // one side of every edge.
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        const float ex = def.vertices[2 * j] - def.vertices[2 * i], ey = def.vertices[2 * j + 1] - def.vertices[2 * i + 1];
        const float c = ex * (y - def.vertices[2 * i + 1]) - ey * (x - def.vertices[2 * i]);
        const int s = c > 0 ? 1 : (c < 0 ? -1 : 0);
        // A point on an edge's line, or an edge of zero length, gives no side and must not decide
        // the result. Points on the outline therefore count as inside.
        if (s == 0) continue;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    return true;
}

// Distance from p to segment a-b, with the closest point.
float SegmentDistance(b2Vec2 p, b2Vec2 a, b2Vec2 b, b2Vec2* closest)
{
    const b2Vec2 e = b - a;
    const float len2 = e.LengthSquared();
    // A segment whose ends coincide would divide by zero; t = 0 makes the result the distance to
    // a.
    float t = len2 > 0 ? b2Dot(p - a, e) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    *closest = a + t * e;
    return (p - *closest).Length();
}

// Signed distance from a world point to a fixture child's surface (negative
// inside) and the outward normal there.
bool SurfaceDistance(const b2Fixture* f, int32_t child, b2Vec2 p, float* distance, b2Vec2* normal)
{
    const b2Transform& xf = f->GetBody()->GetTransform();
    // The shape's geometry is stored in body coordinates, so the point is brought there and only
    // the normal is turned back at the end. The distance needs no conversion because the transform
    // has no scale.
    const b2Vec2 lp = b2MulT(xf, p);
    const b2Shape* s = f->GetShape();
    b2Vec2 ln(0, -1);
    float d = 0;
    switch (s->GetType()) {
    case b2Shape::e_circle: {
        const auto* c = static_cast<const b2CircleShape*>(s);
        b2Vec2 r = lp - c->m_p;
        const float len = r.Length();
        // At the centre there is no direction to normalise, so the default normal (0, -1) stays
        // and the particle can still be pushed out.
        if (len > b2_epsilon) ln = (1.0f / len) * r;
        d = len - c->m_radius;
        break;
    }
    case b2Shape::e_polygon: {
        const auto* poly = static_cast<const b2PolygonShape*>(s);
        float maxSep = -b2_maxFloat;
        int32_t best = 0;
        for (int32_t i = 0; i < poly->m_count; ++i) {
            const float sep = b2Dot(poly->m_normals[i], lp - poly->m_vertices[i]);
            if (sep > maxSep) {
                maxSep = sep;
                best = i;
            }
        }
        // Inside, the largest separation belongs to the nearest face, which is the shortest way
        // out. Outside, the face planes are not enough near a corner: for a square reaching from
        // -1 to 1, the point (2, 2) is 1 from the face planes but about 1.41 from the corner,
        // hence the search over segments.
        if (maxSep <= 0) {
            d = maxSep;
            ln = poly->m_normals[best];
        } else {
            float bestDist = b2_maxFloat;
            for (int32_t i = 0; i < poly->m_count; ++i) {
                b2Vec2 q;
                const float dist = SegmentDistance(lp, poly->m_vertices[i], poly->m_vertices[(i + 1) % poly->m_count], &q);
                if (dist < bestDist) {
                    bestDist = dist;
                    ln = dist > b2_epsilon ? (1.0f / dist) * (lp - q) : poly->m_normals[i];
                }
            }
            d = bestDist;
        }
        d -= poly->m_radius;
        break;
    }
    case b2Shape::e_edge:
    case b2Shape::e_chain: {
        b2EdgeShape edge;
        // A chain is tested one edge at a time; child selects the edge. The other shapes have a
        // single child and ignore it.
        if (s->GetType() == b2Shape::e_chain) static_cast<const b2ChainShape*>(s)->GetChildEdge(&edge, child);
        else edge = *static_cast<const b2EdgeShape*>(s);
        b2Vec2 q;
        const float dist = SegmentDistance(lp, edge.m_vertex1, edge.m_vertex2, &q);
        // The normal points from the line towards the particle, so an edge pushes out on whichever
        // side the particle is. Only a particle on the line itself needs the fixed perpendicular
        // below.
        if (dist > b2_epsilon) ln = (1.0f / dist) * (lp - q);
        else {
            const b2Vec2 e = edge.m_vertex2 - edge.m_vertex1;
            ln = b2Vec2(e.y, -e.x);
            ln.Normalize();
        }
        d = dist - edge.m_radius;
        break;
    }
    default: return false;
    }
    *distance = d;
    *normal = b2Mul(xf.q, ln);
    return true;
}

// Gathers the solid fixtures of one box query. The list is not cleared here, so SolveFixtures
// empties it before each query.
class FixtureCollector final : public b2QueryCallback {
public:
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override
    {
        if (!f->IsSensor()) found.push_back(f);
        // Returning true keeps the query going; false would end it at the first fixture.
        return true;
    }
};

} // namespace

CParticleSystem::CParticleSystem(b2World* world) : m_world(world) {}

// Mass of one lattice cell, not of a disc, so a filled shape weighs about its area times the
// density. With radius 1 and density 1 the stride is 1.5 and the mass 2.25.
float CParticleSystem::ParticleMass() const
{
    const float stride = kStride * 2 * m_radius;
    return m_density * stride * stride;
}

// Appends to every per-particle array, which must stay equal in length because Count() reads only
// m_flags. The particle starts without a group and with a zero rest place; CreateGroup overwrites
// both. The returned index holds only until a Reorder moves particles.
int32_t CParticleSystem::CreateParticle(uint32_t flags, float x, float y, float vx, float vy, const uint8_t colour[4],
                                        int32_t userData)
{
    // Marked particles still count here until the next step removes them.
    if (m_maxCount > 0 && Count() >= m_maxCount) return -1;
    m_flags.push_back(flags);
    m_pos.insert(m_pos.end(), {x, y});
    m_vel.insert(m_vel.end(), {vx, vy});
    m_colour.insert(m_colour.end(), colour, colour + 4);
    m_userData.push_back(userData);
    m_group.push_back(-1);
    m_rest.insert(m_rest.end(), {0.0f, 0.0f});
    return Count() - 1;
}

void CParticleSystem::DestroyParticle(int32_t index)
{
    // An index out of range is ignored. Marking leaves all indices as they are, so a caller can
    // destroy several particles in a row by index.
    if (index >= 0 && index < Count()) m_flags[size_t(index)] |= PARTICLE_ZOMBIE;
}

void CParticleSystem::DestroyWhere(const std::function<bool(float, float)>& inside)
{
    for (int32_t i = 0; i < Count(); ++i)
        if (inside(X(i), Y(i))) m_flags[size_t(i)] |= PARTICLE_ZOMBIE;
}

// Registers the group, fills its shape with particles and then bonds them if their flags ask for
// it. The handle is the position in m_groups; destroying a group clears its alive mark instead of
// erasing the entry, so other handles keep their meaning. A shape that yields no particles still
// gives a live group with count 0.
int32_t CParticleSystem::CreateGroup(const PhysicsParticleGroupDef& def)
{
    ParticleGroup g;
    g.alive = true;
    g.flags = def.groupFlags;
    g.userData = def.userData;
    g.x = def.x;
    g.y = def.y;
    g.angle = def.angle;
    g.strength = def.strength;
    const int32_t handle = int32_t(m_groups.size());
    m_groups.push_back(g);
    // The entry was already copied into m_groups, so this sets only the local g; first and count
    // are stored once the particles exist.
    g.first = Count();
    // Fill the shape's bounds on a lattice of the stride, in the group's frame.
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    // Bounds left at zero, as for a polygon with fewer than three vertices, make the loops below
    // run no times.
    if (def.shape == GROUP_SHAPE_CIRCLE) {
        minX = minY = -def.radius;
        maxX = maxY = def.radius;
    } else if (def.shape == GROUP_SHAPE_POLYGON && def.vertices.size() >= 6) {
        minX = maxX = def.vertices[0];
        minY = maxY = def.vertices[1];
        for (size_t i = 0; i + 1 < def.vertices.size(); i += 2) {
            minX = std::min(minX, def.vertices[i]);
            maxX = std::max(maxX, def.vertices[i]);
            minY = std::min(minY, def.vertices[i + 1]);
            maxY = std::max(maxY, def.vertices[i + 1]);
        }
    }
    const float stride = kStride * 2 * m_radius;
    const float c = std::cos(def.angle), s = std::sin(def.angle);
    if (stride > 0 && def.shape != GROUP_SHAPE_NONE) {
        // Rounding down to a multiple of the stride ties the lattice to the group's origin rather
        // than to the edge of the shape. With a stride of 1.5 and minX = -2, the columns begin at
        // -3, and InsideGroupShape drops the points outside.
        for (float y = std::floor(minY / stride) * stride; y < maxY; y += stride) {
            for (float x = std::floor(minX / stride) * stride; x < maxX; x += stride) {
                if (!InsideGroupShape(def, x, y)) continue;
                const float wx = def.x + c * x - s * y, wy = def.y + s * x + c * y;
                // The offset from the group's origin is taken after rotation, so the spin adds a
                // velocity at right angles to it in world space.
                const float vx = def.vx - def.angularVelocity * (wy - def.y);
                const float vy = def.vy + def.angularVelocity * (wx - def.x);
                // When the maximum count is reached this ends the row, and later rows end at their
                // first inside point, so the group keeps the particles that fitted.
                if (CreateParticle(def.flags, wx, wy, vx, vy, def.colour, def.userData) < 0) break;
                // CreateParticle has just appended this particle, so the last entries of m_group
                // and m_rest are its own. The rest place is kept in the group's frame, unrotated.
                m_group.back() = handle;
                m_rest[m_rest.size() - 2] = x;
                m_rest.back() = y;
            }
        }
    }
    m_groups[size_t(handle)].first = g.first;
    m_groups[size_t(handle)].count = Count() - g.first;
    // Needs first and the group handles set above, since the bonds take their strength from the
    // group. The null side allows bonds between any two particles of the run.
    if (def.flags & (PARTICLE_SPRING | PARTICLE_BARRIER)) MakePairs(g.first, Count(), nullptr);
    return handle;
}

const ParticleGroup* CParticleSystem::Group(int32_t group) const
{
    // The common check for handles: a negative, unknown or destroyed one gives null, and the other
    // group methods build on that.
    if (group < 0 || group >= int32_t(m_groups.size()) || !m_groups[size_t(group)].alive) return nullptr;
    return &m_groups[size_t(group)];
}

void CParticleSystem::SetGroupFlags(int32_t group, uint32_t flags)
{
    if (Group(group)) m_groups[size_t(group)].flags = flags;
}

void CParticleSystem::DestroyGroup(int32_t group)
{
    if (!Group(group)) return;
    for (int32_t i = 0; i < Count(); ++i) {
        if (m_group[size_t(i)] != group) continue;
        // The particles stay in the arrays until the next step, but leave the group at once.
        // Otherwise a RebuildGroupRuns before then would count them into the dead group again.
        m_flags[size_t(i)] |= PARTICLE_ZOMBIE;
        m_group[size_t(i)] = -1;
    }
    m_groups[size_t(group)].alive = false;
    m_groups[size_t(group)].count = 0;
}

void CParticleSystem::JoinGroups(int32_t a, int32_t b)
{
    // Joining a group to itself must stop here, as the code below would mark it dead.
    if (!Group(a) || !Group(b) || a == b) return;
    // Remembers who came from b before the handles are overwritten; afterwards the two sides could
    // not be told apart for bonding.
    std::vector<uint8_t> fromB(static_cast<size_t>(Count()), 0);
    for (int32_t i = 0; i < Count(); ++i) {
        int32_t& g = m_group[size_t(i)];
        if (g != b) continue;
        g = a;
        fromB[size_t(i)] = 1;
    }
    m_groups[size_t(b)].alive = false;
    m_groups[size_t(b)].count = 0;
    // Bring a's particles into one run where its first particle stood.
    std::vector<int32_t> key(static_cast<size_t>(Count()));
    const int32_t firstA = m_groups[size_t(a)].first;
    // Every member of a gets the same key and the others keep their index, so the stable sort
    // gathers the group and leaves the rest in order. With b at 0 and 1, a loose particle at 2 and
    // a at 3 and 4, the keys are 3, 3, 2, 3, 3 and the new order is 2, 0, 1, 3, 4.
    for (int32_t i = 0; i < Count(); ++i) key[size_t(i)] = m_group[size_t(i)] == a ? firstA : i;
    std::vector<int32_t> order(static_cast<size_t>(Count()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int32_t x, int32_t y) { return key[size_t(x)] < key[size_t(y)]; });
    Reorder(order);
    // The joined group's shape is the one it has now; touching particles of
    // the two former groups bond as a new group's would.
    std::vector<uint8_t> side(order.size());
    // fromB uses the old indices while MakePairs works with the new ones, so the marks go through
    // the same order. With them, only pairs that cross the former border bond, and bonds within
    // either group are not made twice.
    for (size_t k = 0; k < order.size(); ++k) side[k] = fromB[size_t(order[k])];
    SetRestShape(a);
    const ParticleGroup& g = m_groups[size_t(a)];
    MakePairs(g.first, g.first + g.count, &side);
}

// Rebuilds the particle arrays so that new index k holds old particle order[k]; old indices absent
// from order are dropped. It serves both removal and joining. A new per-particle array that lasts
// between steps must be carried over here too, or its values end up with the wrong particles.
void CParticleSystem::Reorder(const std::vector<int32_t>& order)
{
    const size_t n = order.size();
    std::vector<uint32_t> flags(n);
    std::vector<float> pos(2 * n), vel(2 * n);
    std::vector<uint8_t> colour(4 * n);
    std::vector<int32_t> user(n), group(n);
    std::vector<float> rest(2 * n);
    // Maps old index to new, with -1 for a particle that was dropped. The bonds below are
    // translated through it.
    std::vector<int32_t> moved(m_flags.size(), -1);
    for (size_t k = 0; k < n; ++k) {
        const size_t i = size_t(order[k]);
        moved[i] = int32_t(k);
        flags[k] = m_flags[i];
        pos[2 * k] = m_pos[2 * i];
        pos[2 * k + 1] = m_pos[2 * i + 1];
        vel[2 * k] = m_vel[2 * i];
        vel[2 * k + 1] = m_vel[2 * i + 1];
        rest[2 * k] = m_rest[2 * i];
        rest[2 * k + 1] = m_rest[2 * i + 1];
        std::copy_n(&m_colour[4 * i], 4, &colour[4 * k]);
        user[k] = m_userData[i];
        group[k] = m_group[i];
    }
    m_flags.swap(flags);
    m_pos.swap(pos);
    m_vel.swap(vel);
    m_colour.swap(colour);
    m_userData.swap(user);
    m_group.swap(group);
    m_rest.swap(rest);
    // Bonds follow their particles; a bond to a removed particle goes.
    size_t kept = 0;
    for (const Pair& p : m_pairs) {
        const int32_t a = moved[size_t(p.a)], b = moved[size_t(p.b)];
        if (a < 0 || b < 0) continue;
        // kept never passes the bond being read, so the list can be compacted in place.
        m_pairs[kept++] = {a, b, p.flags, p.strength, p.distance};
    }
    m_pairs.resize(kept);
    RebuildGroupRuns();
}

void CParticleSystem::RebuildGroupRuns()
{
    // Derives each run from m_group alone: first is the lowest index of the group and count its
    // number of members. The pair describes the group only if its members are adjacent, which the
    // orders passed to Reorder preserve or establish. An empty group gets first = Count() and
    // count 0.
    for (ParticleGroup& g : m_groups) {
        g.first = Count();
        g.count = 0;
    }
    for (int32_t i = 0; i < Count(); ++i) {
        const int32_t h = m_group[size_t(i)];
        if (h < 0) continue;
        ParticleGroup& g = m_groups[size_t(h)];
        if (g.count == 0) g.first = i;
        ++g.count;
    }
}

void CParticleSystem::RemoveZombies()
{
    // Survivors keep their relative order, so group runs stay contiguous. If particle 1 of 0 to 3
    // goes, 2 becomes 1 and 3 becomes 2, and indices held by callers shift likewise.
    std::vector<int32_t> keep;
    keep.reserve(static_cast<size_t>(Count()));
    for (int32_t i = 0; i < Count(); ++i)
        if (!(m_flags[size_t(i)] & PARTICLE_ZOMBIE)) keep.push_back(i);
    // Reorder copies every array, so it is skipped when nothing was marked.
    if (int32_t(keep.size()) != Count()) Reorder(keep);
}

float CParticleSystem::GroupMass(int32_t group) const
{
    const ParticleGroup* g = Group(group);
    return g ? ParticleMass() * float(g->count) : 0;
}

void CParticleSystem::GroupCentre(int32_t group, float* x, float* y) const
{
    *x = *y = 0;
    const ParticleGroup* g = Group(group);
    if (!g || g->count == 0) return;
    // All particles weigh the same, so the plain mean is the centre of mass. The sums are doubles
    // to limit rounding over large groups.
    double sx = 0, sy = 0;
    for (int32_t i = g->first; i < g->first + g->count; ++i) {
        sx += X(i);
        sy += Y(i);
    }
    *x = float(sx / g->count);
    *y = float(sy / g->count);
}

void CParticleSystem::GroupVelocity(int32_t group, float* vx, float* vy) const
{
    *vx = *vy = 0;
    const ParticleGroup* g = Group(group);
    if (!g || g->count == 0) return;
    double sx = 0, sy = 0;
    for (int32_t i = g->first; i < g->first + g->count; ++i) {
        sx += VX(i);
        sy += VY(i);
    }
    *vx = float(sx / g->count);
    *vy = float(sy / g->count);
}

// Treats particles as point masses about the group's centre. With radius 1 and density 1, two
// particles 1.5 apart are each 0.75 from the centre, giving 2.25 * (0.5625 + 0.5625), about 2.53.
float CParticleSystem::GroupInertia(int32_t group) const
{
    const ParticleGroup* g = Group(group);
    if (!g) return 0;
    float cx = 0, cy = 0;
    GroupCentre(group, &cx, &cy);
    double sum = 0;
    for (int32_t i = g->first; i < g->first + g->count; ++i) {
        const double dx = X(i) - cx, dy = Y(i) - cy;
        sum += dx * dx + dy * dy;
    }
    return float(sum * ParticleMass());
}

// Angular momentum about the centre divided by inertia, with the group's mean velocity taken out
// first. The particle mass would appear in both, so it is left out.
float CParticleSystem::GroupAngularVelocity(int32_t group) const
{
    const ParticleGroup* g = Group(group);
    if (!g) return 0;
    float cx = 0, cy = 0, vx = 0, vy = 0;
    GroupCentre(group, &cx, &cy);
    GroupVelocity(group, &vx, &vy);
    double l = 0, inertia = 0;
    for (int32_t i = g->first; i < g->first + g->count; ++i) {
        const double dx = X(i) - cx, dy = Y(i) - cy;
        l += dx * (VY(i) - vy) - dy * (VX(i) - vx);
        inertia += dx * dx + dy * dy;
    }
    // A single particle, or several at one point, has no inertia and so reports no spin.
    return inertia > 0 ? float(l / inertia) : 0;
}

// Neighbours closer than a diameter, found through cells of a diameter
// sorted by key: n log n for n particles.
void CParticleSystem::FindContacts()
{
    // Cleared before the early return, so that too few particles or a zero radius leave no
    // contacts from an earlier call. MakePairs calls this too and replaces the list.
    m_contacts.clear();
    const int32_t n = Count();
    const float d = 2 * m_radius;
    if (n < 2 || !(d > 0)) return;
    const float inv = 1.0f / d;
    // Packs the row above the column in one key. Flipping the sign bit makes unsigned order match
    // signed order: -1 becomes 0x7fffffff and 0 becomes 0x80000000.
    auto cellKey = [](int32_t cx, int32_t cy) {
        return (uint64_t(uint32_t(cy) ^ 0x80000000u) << 32) | uint64_t(uint32_t(cx) ^ 0x80000000u);
    };
    m_keys.resize(size_t(n));
    m_sorted.resize(size_t(n));
    std::iota(m_sorted.begin(), m_sorted.end(), 0);
    std::vector<int32_t> cx(static_cast<size_t>(n)), cy(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        // Rounding down, not towards zero, keeps every cell one diameter wide: half a diameter
        // left of the origin is cell -1, not 0.
        cx[size_t(i)] = int32_t(std::floor(X(i) * inv));
        cy[size_t(i)] = int32_t(std::floor(Y(i) * inv));
        m_keys[size_t(i)] = cellKey(cx[size_t(i)], cy[size_t(i)]);
    }
    std::sort(m_sorted.begin(), m_sorted.end(), [&](int32_t a, int32_t b) { return m_keys[size_t(a)] < m_keys[size_t(b)]; });
    std::vector<uint64_t> sortedKeys(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) sortedKeys[size_t(k)] = m_keys[size_t(m_sorted[size_t(k)])];
    const float d2 = d * d;
    auto consider = [&](int32_t a, int32_t b) {
        const float dx = X(b) - X(a), dy = Y(b) - Y(a);
        const float dist2 = dx * dx + dy * dy;
        if (dist2 >= d2) return;
        const float dist = std::sqrt(dist2);
        // Particles at the same spot have no direction between them; this fixed normal lets
        // pressure still part them.
        float nx = 0, ny = 1;
        if (dist > 1e-9f) {
            nx = dx / dist;
            ny = dy / dist;
        }
        // The weight falls from 1 at the same place to 0 at one diameter; at 0.75 diameters it is
        // 0.25. The normal points from a to b, which the signs in the solver passes depend on.
        m_contacts.push_back({a, b, 1 - dist * inv, nx, ny});
    };
    for (int32_t k = 0; k < n; ++k) {
        const int32_t a = m_sorted[size_t(k)];
        // Later particles of the same cell.
        for (int32_t j = k + 1; j < n && sortedKeys[size_t(j)] == sortedKeys[size_t(k)]; ++j)
            consider(a, m_sorted[size_t(j)]);
        // The cells right, and the three below: each pair of cells once.
        const int32_t ox[4] = {1, -1, 0, 1}, oy[4] = {0, 1, 1, 1};
        // Only four of the eight surrounding cells are searched. The other four find this cell
        // when their own particles are visited, so searching all eight would list each pair twice.
        for (int c = 0; c < 4; ++c) {
            const uint64_t key = cellKey(cx[size_t(a)] + ox[c], cy[size_t(a)] + oy[c]);
            auto it = std::lower_bound(sortedKeys.begin(), sortedKeys.end(), key);
            for (; it != sortedKeys.end() && *it == key; ++it) consider(a, m_sorted[size_t(it - sortedKeys.begin())]);
        }
    }
}

void CParticleSystem::Step(float dt, float gx, float gy)
{
    // Must precede everything that stores indices, the contacts above all. It also runs before the
    // check on dt, so marked particles go even in a step of no length.
    RemoveZombies();
    const int32_t n = Count();
    // The passes divide by dt, so a zero, negative or NaN step ends here.
    if (n == 0 || !(dt > 0)) return;
    // Gravity.
    for (int32_t i = 0; i < n; ++i) {
        if (m_flags[size_t(i)] & PARTICLE_WALL) continue;
        m_vel[2 * size_t(i)] += dt * m_gravityScale * gx;
        m_vel[2 * size_t(i) + 1] += dt * m_gravityScale * gy;
    }
    FindContacts();
    // Bonds reactive particles from the contacts just found, before the spring and barrier passes,
    // so that new bonds already act in this step.
    if (AnyFlag(PARTICLE_REACTIVE)) MakeReactivePairs();
    // Each contact adds its weight to both ends. The sum measures how crowded a particle is and
    // drives SolvePressure.
    m_weight.assign(size_t(n), 0);
    for (const Contact& c : m_contacts) {
        m_weight[size_t(c.a)] += c.w;
        m_weight[size_t(c.b)] += c.w;
    }
    if (AnyFlag(PARTICLE_STATIC_PRESSURE)) SolveStaticPressure(dt);
    else m_staticPressure.clear();
    SolvePressure(dt);
    SolveDampingAndViscosity();
    if (AnyFlag(PARTICLE_POWDER)) SolvePowder(dt);
    if (AnyFlag(PARTICLE_TENSILE)) SolveTension(dt);
    if (AnyFlag(PARTICLE_REPULSIVE)) SolveRepulsive(dt);
    SolveSolid(dt);
    if (AnyFlag(PARTICLE_ELASTIC)) SolveElastic(dt);
    SolveSprings(dt);
    SolveBarriers(dt);
    if (AnyFlag(PARTICLE_COLOUR_MIXING)) MixColours();
    SolveFixtures(dt);
    SolveRigid(dt);
    // Positions move with the velocities just solved. A wall stays put even if it was created with
    // a velocity.
    for (int32_t i = 0; i < n; ++i) {
        if (m_flags[size_t(i)] & PARTICLE_WALL) continue;
        m_pos[2 * size_t(i)] += dt * m_vel[2 * size_t(i)];
        m_pos[2 * size_t(i) + 1] += dt * m_vel[2 * size_t(i) + 1];
    }
}

bool CParticleSystem::AnyFlag(uint32_t flag) const
{
    for (uint32_t f : m_flags)
        if (f & flag) return true;
    return false;
}

// Pressure from the weight of the neighbours (and the static pressure of a
// liquid's depth); powder has none.
void CParticleSystem::SolvePressure(float dt)
{
    const int32_t n = Count();
    const float d = 2 * m_radius;
    // The square of the speed that covers one diameter in one step. Scaling pressure by it makes
    // the push a fraction of a diameter per step, whatever dt is: a diameter of 2 and dt = 0.02
    // give 100 * 100 = 10000.
    const float critical = (d / dt) * (d / dt);
    const float pressurePerWeight = kPressureStrength * critical;
    const float maxPressure = 0.25f * critical;
    m_pressure.resize(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        // A weight below kMinWeight gives zero rather than negative pressure, so this pass does
        // not pull sparse particles together. The static pressure is added after the cap and is
        // not limited by it.
        float h = std::clamp(pressurePerWeight * (m_weight[size_t(i)] - kMinWeight), 0.0f, maxPressure);
        if (!m_staticPressure.empty()) h += m_staticPressure[size_t(i)];
        if (m_flags[size_t(i)] & PARTICLE_POWDER) h = 0;
        m_pressure[size_t(i)] = h;
    }
    const float velocityPerPressure = dt / d;
    for (const Contact& c : m_contacts) {
        const float h = m_pressure[size_t(c.a)] + m_pressure[size_t(c.b)];
        // With both particles at the cap and a weight of 1, h is half the critical pressure and f
        // is a quarter of a diameter per step for each.
        const float f = velocityPerPressure * c.w * h * 0.5f;
        ApplyPairImpulse(c.a, c.b, f * c.nx, f * c.ny);
    }
}

void CParticleSystem::SolveDampingAndViscosity()
{
    for (const Contact& c : m_contacts) {
        const float* va = &m_vel[2 * size_t(c.a)];
        const float* vb = &m_vel[2 * size_t(c.b)];
        const float rvx = vb[0] - va[0], rvy = vb[1] - va[1];
        const float vn = rvx * c.nx + rvy * c.ny;
        float ix = 0, iy = 0;
        // Only pairs that approach each other are damped; separating ones keep their speed.
        if (vn < 0) {
            // Each particle takes this share of the approach speed, so at 0.5 the two shares
            // cancel it exactly. A larger share would make the pair bounce apart.
            const float k = std::min(m_damping * c.w, 0.5f) * vn;
            ix += k * c.nx;
            iy += k * c.ny;
        }
        if ((m_flags[size_t(c.a)] | m_flags[size_t(c.b)]) & PARTICLE_VISCOUS) {
            // Acts on the whole relative velocity, sliding included. Halved for each side, it
            // removes 0.25 * w of the difference: about 6 percent at a weight of 0.25.
            ix += kViscousStrength * c.w * rvx * 0.5f;
            iy += kViscousStrength * c.w * rvy * 0.5f;
        }
        ApplyPairImpulse(c.a, c.b, -ix, -iy);
    }
}

// Changes the velocities of a pair by -(fx, fy) for a and +(fx, fy) for b;
// a wall does not move, and its partner takes the whole change.
void CParticleSystem::ApplyPairImpulse(int32_t a, int32_t b, float fx, float fy)
{
    const bool wa = (m_flags[size_t(a)] & PARTICLE_WALL) != 0, wb = (m_flags[size_t(b)] & PARTICLE_WALL) != 0;
    if (wa && wb) return;
    // Doubling the free particle's share keeps the change in relative velocity at twice (fx, fy),
    // the same as for two free particles.
    const float sa = wb ? 2.0f : 1.0f, sb = wa ? 2.0f : 1.0f;
    if (!wa) {
        m_vel[2 * size_t(a)] -= sa * fx;
        m_vel[2 * size_t(a) + 1] -= sa * fy;
    }
    if (!wb) {
        m_vel[2 * size_t(b)] += sb * fx;
        m_vel[2 * size_t(b) + 1] += sb * fy;
    }
}

// Particles meet the world's fixtures: a particle never crosses a surface in
// one step, a particle closer than its radius is pushed out, and the push is
// passed to a dynamic body as an impulse.
void CParticleSystem::SolveFixtures(float dt)
{
    const int32_t n = Count();
    const float r = m_radius;
    const float mass = ParticleMass();
    FixtureCollector q;
    for (int32_t i = 0; i < n; ++i) {
        if (m_flags[size_t(i)] & PARTICLE_WALL) continue;
        b2Vec2 p(X(i), Y(i));
        b2Vec2 v(VX(i), VY(i));
        b2Vec2 next = p + dt * v;
        b2AABB box;
        // The box covers the whole path of the step plus the radius, so fixtures between start and
        // end are found too.
        box.lowerBound.Set(std::min(p.x, next.x) - r, std::min(p.y, next.y) - r);
        box.upperBound.Set(std::max(p.x, next.x) + r, std::max(p.y, next.y) + r);
        q.found.clear();
        // The query compares bounding boxes, so what it finds are only candidates; the ray and
        // distance tests below decide.
        m_world->QueryAABB(&q, box);
        if (q.found.empty()) continue;
        for (b2Fixture* f : q.found) {
            b2Body* body = f->GetBody();
            const int32_t children = f->GetShape()->GetChildCount();
            for (int32_t child = 0; child < children; ++child) {
                // Sweep along the motion: stop at the surface.
                b2RayCastInput in{p, next, 1.0f};
                b2RayCastOutput out;
                // A ray of no length has no direction, so a resting particle skips the sweep. A
                // ray that starts inside a circle or polygon reports no hit; the distance test
                // below deals with that particle.
                if ((next - p).LengthSquared() > 0 && f->RayCast(&out, in, child)) {
                    const b2Vec2 hit = p + out.fraction * (next - p) + kSlop * out.normal;
                    // The velocity that ends the step exactly at hit. Moving from 0 to 10 with a
                    // wall at 4 gives hit = 3.995, and with dt = 0.02 the speed drops from 500 to
                    // 199.75.
                    const b2Vec2 vNew = (1.0f / dt) * (hit - p);
                    const b2Vec2 dv = vNew - v;
                    // The body receives the opposite of the particle's change in momentum, which
                    // keeps the total. Static and kinematic bodies do not respond to impulses.
                    if (body->GetType() == b2_dynamicBody) body->ApplyLinearImpulse(-mass * dv, hit, true);
                    v = vNew;
                    next = hit;
                }
                // Closer than the radius once moved: push out, stop moving in.
                float dist = 0;
                b2Vec2 normal;
                if (!SurfaceDistance(f, child, next, &dist, &normal) || dist >= r) continue;
                // Includes the body's rotation at this point, so the approach is judged against
                // the moving surface.
                const b2Vec2 bodyV = body->GetLinearVelocityFromWorldPoint(next);
                const float vn = b2Dot(v - bodyV, normal);
                // Half of the overlap is corrected per step: with a radius of 1 and a distance of
                // 0.4, this part moves the particle 0.3 outward. The approach speed is then
                // removed along the normal only, so sliding along the surface is not slowed.
                b2Vec2 dv = (r - dist) / dt * 0.5f * normal;
                if (vn < 0) dv -= vn * normal;
                if (body->GetType() == b2_dynamicBody) body->ApplyLinearImpulse(-mass * dv, next, true);
                v += dv;
                // Later children and fixtures test the corrected path, not the one first
                // predicted.
                next = p + dt * v;
            }
        }
        // Only the velocity is stored; Step moves the position afterwards.
        m_vel[2 * size_t(i)] = v.x;
        m_vel[2 * size_t(i) + 1] = v.y;
    }
}
