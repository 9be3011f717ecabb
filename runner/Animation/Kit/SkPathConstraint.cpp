/*
 * Places bones along a path and turns them to follow it. The path is sampled once per call into a
 * line of short pieces with running distances, so it does not follow bones moved later in the same
 * call. Each bone then takes its point from that line, is moved and turned in its parent's space,
 * and has its world values and those of the bones after it computed again before the next bone is
 * handled. The world transforms must therefore be current before the constraint is applied.
 */
#include "Animation/Kit/SkPathConstraint.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Animation/Kit/SkAttachment.h"
#include "Animation/Kit/SkSkeleton.h"

namespace {

constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;
// Straight pieces per curve when measuring a path.
constexpr int kPiecesPerCurve = 32;

float ShortTurn(float degrees)
{
    // The remainder lies between -360 and 360, so a single correction is enough: 350 becomes -10.
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180) degrees -= 360;
    if (degrees < -180) degrees += 360;
    return degrees;
}

// A path in the world as a line of many short pieces, with the distance
// along it at each point.
struct Polyline {
    // Holds x, y per point while along holds one distance per point, so point k is at xy[2k] and
    // along[k]; Build keeps the two in step.
    std::vector<float> xy;
    std::vector<float> along;
    bool closed = false;
    bool constantSpeed = true;
    int curves = 0;

    float Length() const { return along.empty() ? 0.0f : along.back(); }

    bool Build(const SkAttachment& path, const SkSlot& slot)
    {
        const int vertexCount = path.worldVerticesLength / 2;
        const int knots = vertexCount / 3;
        // A closed path has one curve more, back to its first knot: 9 vertices are 3 knots, giving
        // 2 curves when open and 3 when closed.
        curves = path.closed ? knots : knots - 1;
        if (knots < 1 || curves < 1) return false;
        closed = path.closed;
        constantSpeed = path.constantSpeed;
        std::vector<float> world(size_t(path.worldVerticesLength));
        SkVertices_ComputeWorldVertices(path, slot, world.data());
        // The wrap serves the last curve of a closed path: with 9 vertices it starts at 7 and
        // needs 9 and 10, which become 0 and 1, the first knot's handle and the knot itself.
        auto at = [&](int i, int axis) { return world[2 * size_t(i % vertexCount) + size_t(axis)]; };
        // Vertex 0 is the handle before the first knot, so the line begins at vertex 1.
        xy.assign({at(1, 0), at(1, 1)});
        along.assign({0.0f});
        for (int c = 0; c < curves; ++c) {
            const int i0 = 3 * c + 1;
            for (int j = 1; j <= kPiecesPerCurve; ++j) {
                const float t = float(j) / kPiecesPerCurve, u = 1 - t;
                float p[2];
                for (int axis = 0; axis < 2; ++axis)
                    p[axis] = u * u * u * at(i0, axis) + 3 * u * u * t * at(i0 + 1, axis) +
                              3 * u * t * t * at(i0 + 2, axis) + t * t * t * at(i0 + 3, axis);
                const float dx = p[0] - xy[xy.size() - 2], dy = p[1] - xy.back();
                along.push_back(along.back() + std::hypot(dx, dy));
                xy.push_back(p[0]);
                xy.push_back(p[1]);
            }
        }
        return true;
    }

    // The point at distance d (wrapped or held at the ends) and the
    // direction of the piece it lies on, in degrees.
    void PointAt(float d, float& x, float& y, float& degrees) const
    {
        const float length = Length();
        // A distance that is not finite would spoil the piece index computed below.
        if (!std::isfinite(d)) d = 0;
        if (closed && length > 0) {
            // The remainder keeps the sign of d, so negative distances need one more length: at
            // length 100, 250 becomes 50 and -30 becomes 70.
            d = std::fmod(d, length);
            if (d < 0) d += length;
        } else {
            d = std::clamp(d, 0.0f, length);
        }
        const size_t pieces = along.size() - 1;
        size_t k = 0;
        float f = 0;
        if (constantSpeed || length <= 0) {
            // By distance along the line.
            k = size_t(std::upper_bound(along.begin(), along.end(), d) - along.begin());
            // The search finds the first point beyond d, and the piece starts one before it. At
            // the very end there is no such point and the clamp picks the last piece. With
            // distances {0, 2, 5, 5, 9} and d 5 it picks piece 3, passing over the empty piece 2.
            k = std::clamp<size_t>(k, 1, pieces) - 1;
            const float span = along[k + 1] - along[k];
            f = span > 0 ? (d - along[k]) / span : 0.0f;
        } else {
            // Each curve an equal share, by its own parameter.
            const float at = d / length * float(pieces);
            // At d equal to the length the index would be one too far; the last piece is used with
            // f at 1.
            k = std::min(size_t(at), pieces - 1);
            f = at - float(k);
        }
        f = std::clamp(f, 0.0f, 1.0f);
        x = xy[2 * k] + (xy[2 * k + 2] - xy[2 * k]) * f;
        y = xy[2 * k + 1] + (xy[2 * k + 3] - xy[2 * k + 1]) * f;
        degrees = std::atan2(xy[2 * k + 3] - xy[2 * k + 1], xy[2 * k + 2] - xy[2 * k]) * kRadToDeg;
    }
};

}  // namespace

void SkPathConstraint::SetToSetupPose()
{
    position = data->position;
    spacing = data->spacing;
    rotateMix = data->rotateMix;
    translateMix = data->translateMix;
}

void SkPath_ApplyConstraint(SkSkeleton& s, const SkPathConstraint& constraint)
{
    const SkPathConstraintData& d = *constraint.data;
    const float rotateMix = std::clamp(constraint.rotateMix, 0.0f, 1.0f);
    const float translateMix = std::clamp(constraint.translateMix, 0.0f, 1.0f);
    // Also returns when the mixes are not numbers, before the path is measured.
    if (!(rotateMix > 0) && !(translateMix > 0)) return;
    // The reader checked the slot and bone indices.
    const SkSlot& slot = *s.slots[size_t(d.target)];
    const SkAttachment* path = slot.attachment;
    if (!path || path->kind != SK_ATTACHMENT_PATH) return;
    Polyline line;
    if (!line.Build(*path, slot)) return;
    const float length = line.Length();
    float distance = d.positionMode == SK_POSITION_PERCENT ? constraint.position * length : constraint.position;
    // The order of the list matters, since the distance adds up from bone to bone. It is not
    // wrapped here; PointAt does that for each lookup.
    for (size_t i = 0; i < d.bones.size(); ++i) {
        SkBone& bone = *s.bones[size_t(d.bones[i])];
        if (i > 0) {
            const SkBone& previous = *s.bones[size_t(d.bones[i - 1])];
            // The previous bone's length is the one in its data, not scaled by its pose. In length
            // mode a position of 10, a length of 40 and a spacing of 5 put the second bone at 55.
            distance += d.spacingMode == SK_SPACING_LENGTH    ? previous.data->length + constraint.spacing
                        : d.spacingMode == SK_SPACING_PERCENT ? constraint.spacing * length
                                                              : constraint.spacing;
        }
        float px = 0, py = 0, along = 0;
        line.PointAt(distance, px, py, along);
        if (translateMix > 0) {
            float lx = 0, ly = 0;
            // Applied positions are relative to the parent, so the world point is converted before
            // it is mixed in.
            SkBone_ToParentSpace(s, bone, px, py, lx, ly);
            bone.appliedX += (lx - bone.appliedX) * translateMix;
            bone.appliedY += (ly - bone.appliedY) * translateMix;
            // Needed before the rotation step, where chain mode aims from the bone's new world
            // position.
            s.UpdateBoneWorld(bone);
        }
        if (rotateMix > 0) {
            float wx = std::cos(along / kRadToDeg), wy = std::sin(along / kRadToDeg);
            if (d.rotateMode == SK_ROTATE_CHAIN) {
                float nx = 0, ny = 0, ignored = 0;
                line.PointAt(distance + bone.data->length, nx, ny, ignored);
                // When the point ahead coincides with the bone there is no direction to it, and
                // the path's own direction is kept.
                if (nx != bone.worldX || ny != bone.worldY) {
                    wx = nx - bone.worldX;
                    wy = ny - bone.worldY;
                }
            }
            float lx = 0, ly = 0;
            SkBone_DirectionToParentSpace(s, bone, wx, wy, lx, ly);
            if (lx != 0 || ly != 0) {
                // The shear is taken off because it turns the bone's x axis on top of the
                // rotation.
                float solved = std::atan2(ly, lx) * kRadToDeg - bone.shearX + d.offsetRotation;
                // A negative scaleX makes the x axis point backwards; half a turn brings it round
                // to face along the path.
                if (bone.scaleX < 0) solved += 180;
                // Mixing the short way avoids a spin past the half turn: from 170 to -170 with a
                // mix of 0.5 gives 180, not 0.
                bone.appliedRotation += ShortTurn(solved - bone.appliedRotation) * rotateMix;
            }
        }
        // The bones after it (its children among them) follow.
        for (size_t b = size_t(bone.data->index); b < s.bones.size(); ++b) s.UpdateBoneWorld(*s.bones[b]);
    }
}
