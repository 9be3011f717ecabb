// The contact stack: recording during the sub-steps, the collision events
// after them, and the contact points scripts read inside those events.
#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include "Debug/Console.h"
#include "Physics/PhysicsBody.h"
#include "Physics/PhysicsContactStack.h"
#include "Physics/PhysicsScene.h"
#include "Physics/Physics_Hooks.h"

// Runs inside the world step, called by the contact listener. Repeated reports of one fixture pair
// are merged, so a pair solved in three sub-steps leaves one entry with three manifolds and gets
// its events once.
void CPhysicsScene::RecordContact(b2Contact* contact)
{
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    PhysicsWorldManifold w{{wm.normal.x, wm.normal.y},
                           {{wm.points[0].x, wm.points[0].y}, {wm.points[1].x, wm.points[1].y}}};
    PhysicsContactStack& s = *m_contacts;
    // The key ignores the order of the fixtures, so (A, B) and (B, A) find the same entry.
    auto found = s.index.find(PhysicsFixturePair(fa, fb));
    if (found != s.index.end()) {
        PhysicsContactEntry& e = s.entries[size_t(found->second)];
        // The ninth manifold of a pair is dropped with a warning; the eight already stored stay.
        if (e.manifoldCount >= PHYSICS_MAX_MANIFOLDS) {
            Console_Debug()->Output("WARNING: Too many manifolds in collision\n");
            return;
        }
        // The manifold is copied because Box2D overwrites the contact's own one in later
        // sub-steps.
        e.manifolds[e.manifoldCount] = *contact->GetManifold();
        e.worldManifolds[e.manifoldCount] = w;
        ++e.manifoldCount;
        return;
    }
    // The index must take s.count before Push raises it, since the old count is the slot that Push
    // hands out.
    s.index.emplace(PhysicsFixturePair(fa, fb), s.count);
    PhysicsContactEntry& e = s.Push();
    e.manifoldCount = 1;
    e.fixtureA = fa;
    e.fixtureB = fb;
    e.manifolds[0] = *contact->GetManifold();
    e.worldManifolds[0] = w;
}

int32_t CPhysicsScene::PendingContacts() const
{
    return m_contacts->count;
}

void CPhysicsScene::ForgetFixture(b2Fixture* fixture)
{
    // Nulling the pointer makes DispatchContacts skip the waiting entry. The running entry is a
    // copy already taken off the stack, so it is cleared separately below.
    PhysicsContactStack& s = *m_contacts;
    for (int32_t i = 0; i < s.count; ++i) {
        PhysicsContactEntry& e = s.entries[size_t(i)];
        if (e.fixtureA == fixture) e.fixtureA = nullptr;
        if (e.fixtureB == fixture) e.fixtureB = nullptr;
    }
    if (s.current.fixtureA == fixture) s.current.fixtureA = nullptr;
    if (s.current.fixtureB == fixture) s.current.fixtureB = nullptr;
}

void CPhysicsScene::DispatchContacts()
{
    PhysicsContactStack& s = *m_contacts;
    const PhysicsHooks& hooks = Physics_GetHooks();
    // The pairs are looked up only while recording.
    s.index.clear();
    // Entries are popped from the top, so the pair recorded last gets its events first. Skipped
    // entries are popped too, even when no hook is set, which leaves the stack empty for the next
    // step.
    while (s.count > 0) {
        const PhysicsContactEntry& top = s.entries[size_t(--s.count)];
        if (!top.fixtureA || !top.fixtureB) continue;
        b2Body* ba = top.fixtureA->GetBody();
        b2Body* bb = top.fixtureB->GetBody();
        if (!ba || !bb) continue;
        CPhysicsBody* pa = PhysicsBody_Of(ba);
        CPhysicsBody* pb = PhysicsBody_Of(bb);
        CInstance* a = pa ? pa->m_instance : nullptr;
        CInstance* b = pb ? pb->m_instance : nullptr;
        if (!a || !b || !hooks.collisionEvent) continue;
        // The entry is copied out: events may remove fixtures, which clears
        // them in the entries still waiting and in this one.
        s.current = top;
        const PhysicsContactEntry& entry = s.current;
        // The contact getters work through this pointer, so they find points only while the two
        // events below run; afterwards it is null and they report none.
        m_currentContact = &entry;
        hooks.collisionEvent(a, b);
        // A's event may have removed a fixture of the pair: it is forgotten
        // in the entry, and B's event still runs on its instance, which lives
        // until the phase ends.
        hooks.collisionEvent(b, a);
        m_currentContact = nullptr;
    }
}

namespace {

bool Owns(const PhysicsContactEntry* e, const CInstance* instance)
{
    // A null entry means no event is running. A fixture forgotten during the event no longer
    // counts, so an instance can lose access to the points part way through.
    if (!e || !instance) return false;
    for (b2Fixture* f : {e->fixtureA, e->fixtureB}) {
        if (!f) continue;
        CPhysicsBody* b = PhysicsBody_Of(f->GetBody());
        if (b && b->m_instance == instance) return true;
    }
    return false;
}

// The manifold holding point n and the point's place in it.
bool FindPoint(const PhysicsContactEntry* e, int32_t n, int32_t* manifold, int32_t* point)
{
    // Points are numbered across all the manifolds in turn. With manifolds of 2, 1 and 2 points, n
    // = 3 passes the first two (total 3) and gives manifold 2, point 0; n = 5 fails. The entry
    // must not be null, so callers test Owns first.
    if (n < 0) return false;
    int32_t total = 0;
    for (int32_t i = 0; i < e->manifoldCount; ++i) {
        const int32_t count = e->manifolds[i].pointCount;
        if (total + count > n) {
            *manifold = i;
            *point = n - total;
            return true;
        }
        total += count;
    }
    return false;
}

} // namespace

int32_t CPhysicsScene::GetContactPointCount(const CInstance* instance) const
{
    // An instance that is not part of the running contact gets 0, the same as a contact without
    // points.
    if (!Owns(m_currentContact, instance)) return 0;
    int32_t total = 0;
    for (int32_t i = 0; i < m_currentContact->manifoldCount; ++i) total += m_currentContact->manifolds[i].pointCount;
    return total;
}

bool CPhysicsScene::GetContactPoint(const CInstance* instance, int32_t n, float* x, float* y) const
{
    int32_t m = 0, p = 0;
    // On failure x and y are left as the caller set them. Valid n runs from 0 to
    // GetContactPointCount() - 1.
    if (!Owns(m_currentContact, instance) || !FindPoint(m_currentContact, n, &m, &p)) return false;
    const float inv = InverseRatio();
    *x = m_currentContact->worldManifolds[m].points[p][0] * inv;
    *y = m_currentContact->worldManifolds[m].points[p][1] * inv;
    return true;
}

bool CPhysicsScene::GetContactNormal(const CInstance* instance, int32_t n, float* nx, float* ny) const
{
    int32_t m = 0, p = 0;
    // The normal belongs to the whole manifold, so both of its points give the same one. It is not
    // flipped for the asking instance: both sides of the pair read the same direction, and as a
    // direction it is not scaled by InverseRatio().
    if (!Owns(m_currentContact, instance) || !FindPoint(m_currentContact, n, &m, &p)) return false;
    *nx = m_currentContact->worldManifolds[m].normal[0];
    *ny = m_currentContact->worldManifolds[m].normal[1];
    return true;
}
