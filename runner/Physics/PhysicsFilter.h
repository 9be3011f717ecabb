// The 32-bit collision category and mask of a fixture, kept in its user data
// (the library's own filter bits are 16 wide), and the contact filter that
// applies them with the library's group rule.
#pragma once
#include <box2d/b2_fixture.h>
#include <box2d/b2_world_callbacks.h>

#include <cstdint>

inline void PhysicsFilter_Set(b2Fixture* f, uint32_t category, uint32_t mask)
{
    f->GetUserData().pointer = uintptr_t((uint64_t(mask) << 32) | category);
}
inline uint32_t PhysicsFilter_Category(const b2Fixture* f)
{
    return uint32_t(uint64_t(const_cast<b2Fixture*>(f)->GetUserData().pointer) & 0xFFFFFFFFu);
}
inline uint32_t PhysicsFilter_Mask(const b2Fixture* f)
{
    return uint32_t(uint64_t(const_cast<b2Fixture*>(f)->GetUserData().pointer) >> 32);
}
inline bool PhysicsFilter_ShouldCollide(const b2Fixture* a, const b2Fixture* b)
{
    const int16_t ga = a->GetFilterData().groupIndex, gb = b->GetFilterData().groupIndex;
    if (ga == gb && ga != 0) return ga > 0;
    return (PhysicsFilter_Category(a) & PhysicsFilter_Mask(b)) != 0 &&
           (PhysicsFilter_Category(b) & PhysicsFilter_Mask(a)) != 0;
}

class CRunnerContactFilter final : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return PhysicsFilter_ShouldCollide(a, b); }
};
