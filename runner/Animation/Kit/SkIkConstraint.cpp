#include "Animation/Kit/SkIkConstraint.h"

#include <algorithm>
#include <cmath>

#include "Animation/Kit/SkSkeleton.h"

namespace {

constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

float ShortTurn(float degrees)
{
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180) degrees -= 360;
    if (degrees < -180) degrees += 360;
    return degrees;
}

// The rotation mixed from the bone's own toward the solved one, the short
// way round.
float Mixed(float own, float solved, float mix) { return own + ShortTurn(solved - own) * mix; }

}  // namespace

void SkIkConstraint::SetToSetupPose()
{
    mix = data->mix;
    bendDirection = data->bendDirection;
}

int SkIk_Apply(SkSkeleton& s, const SkIkConstraint& constraint)
{
    const SkIkConstraintData& d = *constraint.data;
    // The reader checked every index and that a child follows its parent.
    const SkBone& target = *s.bones[size_t(d.target)];
    const float mix = std::clamp(constraint.mix, 0.0f, 1.0f);
    if (!(mix > 0)) return -1;
    if (d.bones.size() == 1) {
        SkBone& bone = *s.bones[size_t(d.bones[0])];
        float tx = 0, ty = 0;
        SkBone_ToParentSpace(s, bone, target.worldX, target.worldY, tx, ty);
        if (tx == bone.appliedX && ty == bone.appliedY) return -1;  // no direction to point in
        float solved = std::atan2(ty - bone.appliedY, tx - bone.appliedX) * kRadToDeg - bone.shearX;
        if (bone.scaleX < 0) solved += 180;
        bone.appliedRotation = Mixed(bone.rotation, solved, mix);
        return bone.data->index;
    }
    SkBone& parent = *s.bones[size_t(d.bones[0])];
    SkBone& child = *s.bones[size_t(d.bones[1])];
    // Everything in the parent's parent space: the parent's origin p, the
    // child's origin c, the child's end e and the target t.
    const float px = parent.appliedX, py = parent.appliedY;
    const float length = child.data->length;
    float cx = 0, cy = 0, ex = 0, ey = 0, tx = 0, ty = 0;
    SkBone_ToParentSpace(s, parent, child.worldX, child.worldY, cx, cy);
    SkBone_ToParentSpace(s, parent, child.a * length + child.worldX, child.c * length + child.worldY, ex, ey);
    SkBone_ToParentSpace(s, parent, target.worldX, target.worldY, tx, ty);
    const float l1 = std::hypot(cx - px, cy - py), l2 = std::hypot(ex - cx, ey - cy);
    const float dx = tx - px, dy = ty - py;
    if (l1 <= 0 || (dx == 0 && dy == 0)) return -1;
    const float toChild = std::atan2(cy - py, cx - px);
    // The direction the parent-to-child line takes (a1) and the turn from
    // it to the child's own direction (a2), by the law of cosines; a chain
    // too short to reach stretches straight at the target.
    float a1 = std::atan2(dy, dx), a2 = 0;
    if (l2 > 0) {
        const float cosine = std::clamp((dx * dx + dy * dy - l1 * l1 - l2 * l2) / (2 * l1 * l2), -1.0f, 1.0f);
        a2 = std::acos(cosine) * float(constraint.bendDirection < 0 ? -1 : 1);
        a1 -= std::atan2(l2 * std::sin(a2), l1 + l2 * std::cos(a2));
    }
    const float parentTurn = (a1 - toChild) * kRadToDeg;
    parent.appliedRotation = Mixed(parent.rotation, parent.appliedRotation + parentTurn, mix);
    if (l2 > 0) {
        // A parent mirrored by its scales turns its child the other way.
        const float sense = parent.scaleX * parent.scaleY < 0 ? -1.0f : 1.0f;
        const float toEnd = std::atan2(ey - cy, ex - cx);
        const float childTurn = sense * ShortTurn((a2 - (toEnd - toChild)) * kRadToDeg);
        child.appliedRotation = Mixed(child.rotation, child.appliedRotation + childTurn, mix);
    }
    return parent.data->index;
}
