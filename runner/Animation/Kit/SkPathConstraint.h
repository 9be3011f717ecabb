// Path constraints: bones placed one after another along the path
// attachment a slot shows, and turned along it.
#pragma once

struct SkPathConstraintData;
struct SkSkeleton;

struct SkPathConstraint {
    const SkPathConstraintData* data = nullptr;
    float position = 0, spacing = 0, rotateMix = 1, translateMix = 1;

    void SetToSetupPose();
};

// Moves and turns the constraint's bones and computes their world values
// (and those of the bones after them) again; nothing while the target slot
// shows no path. The first bone goes to the position (a distance along the
// path, or with the percent mode a fraction of its length); each next one
// follows by the previous bone's length plus the spacing (length mode),
// by the spacing (fixed), or by the spacing times the path's length
// (percent). A closed path wraps round, an open one holds at its ends.
// Tangent mode turns each bone along the path, chain mode toward the
// point one bone length further on; both add the offset rotation. The
// mixes blend from the bones' own positions and rotations.
void SkPath_ApplyConstraint(SkSkeleton& skeleton, const SkPathConstraint& constraint);
