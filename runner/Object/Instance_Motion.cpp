// Motion setters of instances and the per-step friction and gravity.
#include <cmath>

#include "Animation/SkeletonInstance.h"
#include "Object/Instance.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Table.h"
#include "Support/Angle_Wrap.h"

namespace {

constexpr float kPi = 3.1415927f;

float Radians(float degrees)
{
    return degrees * kPi / 180.0f;
}

// Values within 0.0001 of an integer become that integer.
float Snap(float v)
{
    const float r = std::nearbyint(v);
    return std::fabs(v - r) < 0.0001f ? r : v;
}

} // namespace

void CInstance::SetPosition(float x, float y)
{
    if (x == m_x && y == m_y) return;
    m_x = x;
    m_y = y;
    MarkBoundsDirty();
}

void CInstance::SetHSpeed(float v)
{
    if (v == m_hspeed) return;
    m_hspeed = v;
    UpdateFromComponents();
}

void CInstance::SetVSpeed(float v)
{
    if (v == m_vspeed) return;
    m_vspeed = v;
    UpdateFromComponents();
}

void CInstance::SetSpeed(float v)
{
    if (v == m_speed) return;
    m_speed = v;
    UpdateFromPolar();
}

void CInstance::SetDirection(float d)
{
    // Wrapped before use, so a negative or large angle is stored in its wrapped form. There is no
    // early return here: the components are rebuilt even for an unchanged direction.
    m_direction = Angle_Wrap360(d);
    UpdateFromPolar();
}

// Rebuilds direction and speed after hspeed or vspeed changed. The speed comes out as a length, so
// it is zero or positive here.
void CInstance::UpdateFromComponents()
{
    if (m_hspeed != 0) {
        const float a = float(std::atan2(double(m_vspeed), double(m_hspeed))) * 180.0f / kPi;
        // Angles turn counterclockwise while y grows downwards, hence the flipped sign: hspeed 3
        // and vspeed 4 give a = 53.13, so direction 306.87 and speed 5.
        m_direction = a <= 0 ? -a : 360.0f - a;
    } else {
        // Standing still resets the direction to 0, whereas SetSpeed(0) keeps it.
        m_direction = m_vspeed > 0 ? 270.0f : (m_vspeed < 0 ? 90.0f : 0.0f);
    }
    // Snapping can lift a value just below 360 to 360 itself; the fmod turns that into 0.
    m_direction = std::fmod(Snap(m_direction), 360.0f);
    m_speed = Snap(std::sqrt(m_hspeed * m_hspeed + m_vspeed * m_vspeed));
    MarkBoundsDirty();
}

// Leaves m_speed and m_direction untouched, so a negative speed keeps its sign.
void CInstance::UpdateFromPolar()
{
    const float r = Radians(m_direction);
    m_hspeed = Snap(m_speed * std::cos(r));
    m_vspeed = Snap(-m_speed * std::sin(r));
    MarkBoundsDirty();
}

void CInstance::AddMotion(float direction, float amount)
{
    const float r = Radians(direction);
    m_hspeed = m_hspeed + std::cos(r) * amount;
    m_vspeed = m_vspeed - amount * std::sin(r);
    UpdateFromComponents();
}

void CInstance::ApplyFrictionAndGravity()
{
    if (m_friction != 0) {
        // Friction pulls towards zero from either side. Speed 3 with friction 0.5 becomes 2.5;
        // speed 0.3 would become -0.2, and that change of sign stops the instance instead.
        const float n = m_speed > 0 ? m_speed - m_friction : m_speed + m_friction;
        if ((m_speed > 0 && n < 0) || (m_speed < 0 && n > 0)) {
            m_speed = 0;
            UpdateFromPolar();
        } else if (m_speed != 0 && m_speed != n) {
            m_speed = n;
            UpdateFromPolar();
        }
    }
    // Added after friction, so this step's gravity is not slowed until the next call.
    if (m_gravity != 0) AddMotion(m_gravityDirection, m_gravity);
}

int32_t CInstance::GetImageNumber() const
{
    const CSprite* s = Sprite_Get(m_spriteIndex);
    if (!s) return 0;
    if (s->m_kind != SpriteKind_Skeleton) return Sprite_GetFrameCount(m_spriteIndex);
    // The record is made on first need, also from a const query.
    CSkeletonInstance* r = const_cast<CInstance*>(this)->GetSkeleton();
    return r ? r->GetFrameCount(0) : 0;
}

int32_t CInstance::GetAlarm(int32_t i) const
{
    return i >= 0 && i < 12 ? m_alarm[i] : -1;
}

void CInstance::SetAlarm(int32_t i, int32_t value)
{
    if (i >= 0 && i < 12) m_alarm[i] = value;
}
