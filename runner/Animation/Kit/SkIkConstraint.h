// Inverse kinematics: a constraint turns one bone, or a parent bone and its
// child, so that the chain's end reaches toward a target bone.
#pragma once

struct SkIkConstraintData;
struct SkSkeleton;

struct SkIkConstraint {
    const SkIkConstraintData* data = nullptr;
    float mix = 1;          // 0 leaves the bones alone, 1 turns them fully
    int bendDirection = 1;  // 1 or -1, see SkIkConstraintData

    void SetToSetupPose();
};

// Sets the applied rotations of the constraint's bones from the current
// world transform (the target's and the bones' own); returns the index of
// the first bone turned, whose world transform and that of the bones after
// it must be computed again, or -1 when nothing was turned.
int SkIk_Apply(SkSkeleton& skeleton, const SkIkConstraint& constraint);
