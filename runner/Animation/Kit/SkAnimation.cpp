#include <algorithm>
#include <cmath>

#include "Animation/Kit/SkSkeleton.h"
#include "Animation/Kit/SkSkeletonData.h"

namespace {

int ValuesPerKey(int kind)
{
    switch (kind) {
    case SK_TIMELINE_ROTATE: return 1;
    case SK_TIMELINE_TRANSLATE:
    case SK_TIMELINE_SCALE:
    case SK_TIMELINE_SHEAR:
    case SK_TIMELINE_IK:
    case SK_TIMELINE_PATH_MIX: return 2;
    case SK_TIMELINE_PATH_POSITION:
    case SK_TIMELINE_PATH_SPACING: return 1;
    case SK_TIMELINE_COLOR: return 4;
    default: return 0;
    }
}

// The index of the last key at or before time; -1 before the first key.
int KeyAt(const std::vector<float>& times, float time)
{
    auto it = std::upper_bound(times.begin(), times.end(), time);
    return int(it - times.begin()) - 1;
}

float Wrap180(float degrees)
{
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180) degrees -= 360;
    if (degrees < -180) degrees += 360;
    return degrees;
}

// How far from key k toward key k + 1 the values are at time, eased by
// the key's curve; -1 when key k's values hold (the last key, stepped).
float KeyFraction(const SkTimeline& timeline, int k, float time)
{
    const int last = int(timeline.times.size()) - 1;
    if (k >= last || timeline.curves[size_t(k)] == SK_CURVE_STEPPED) return -1;
    const float span = timeline.times[size_t(k) + 1] - timeline.times[size_t(k)];
    const float percent = span > 0 ? std::clamp((time - timeline.times[size_t(k)]) / span, 0.0f, 1.0f) : 0.0f;
    if (timeline.curves[size_t(k)] == SK_CURVE_BEZIER &&
        timeline.curveSamples.size() >= (size_t(k) + 1) * SK_CURVE_SAMPLES * 2)
        return SkCurve_Ease(&timeline.curveSamples[size_t(k) * SK_CURVE_SAMPLES * 2], percent);
    return percent;
}

// Deform keys: the slot's offsets move toward the keyed ones by alpha.
void ApplyDeform(const SkTimeline& timeline, SkSlot& slot, int k, float time, float alpha)
{
    if (slot.attachment != timeline.attachment || timeline.stride <= 0) return;
    const size_t n = size_t(timeline.stride);
    if (slot.deformAttachment != timeline.attachment || slot.deform.size() != n) {
        slot.deform.assign(n, 0.0f);
        slot.deformAttachment = timeline.attachment;
    }
    const float* from = &timeline.values[size_t(k) * n];
    const float eased = KeyFraction(timeline, k, time);
    for (size_t i = 0; i < n; ++i) {
        const float target = eased < 0 ? from[i] : from[i] + (from[i + n] - from[i]) * eased;
        slot.deform[i] += (target - slot.deform[i]) * alpha;
    }
}

// Interpolates the values of key k toward key k + 1 at time into out[];
// the rotate timeline turns the short way round.
void Sample(const SkTimeline& timeline, int k, float time, float* out)
{
    const int n = ValuesPerKey(timeline.kind);
    const float* from = &timeline.values[size_t(k) * n];
    const float eased = KeyFraction(timeline, k, time);
    if (eased < 0) {
        for (int i = 0; i < n; ++i) out[i] = from[i];
        return;
    }
    const float* to = from + n;
    for (int i = 0; i < n; ++i) {
        float delta = to[i] - from[i];
        if (timeline.kind == SK_TIMELINE_ROTATE) delta = Wrap180(delta);
        out[i] = from[i] + delta * eased;
    }
}

void ApplyTimeline(const SkTimeline& timeline, SkSkeleton& skeleton, float time, float alpha)
{
    const int k = KeyAt(timeline.times, time);
    if (k < 0) return;  // before the first key the pose is left alone
    // An animation of other data than the skeleton's may name more bones or
    // slots than it has.
    const bool onBone = timeline.kind == SK_TIMELINE_ROTATE || timeline.kind == SK_TIMELINE_TRANSLATE ||
                        timeline.kind == SK_TIMELINE_SCALE || timeline.kind == SK_TIMELINE_SHEAR;
    const bool onPath = timeline.kind == SK_TIMELINE_PATH_POSITION || timeline.kind == SK_TIMELINE_PATH_SPACING ||
                        timeline.kind == SK_TIMELINE_PATH_MIX;
    const size_t targets = onBone                            ? skeleton.bones.size()
                           : timeline.kind == SK_TIMELINE_IK ? skeleton.ikConstraints.size()
                           : onPath                          ? skeleton.pathConstraints.size()
                                                             : skeleton.slots.size();
    if (timeline.kind != SK_TIMELINE_EVENT && timeline.kind != SK_TIMELINE_DRAW_ORDER &&
        size_t(timeline.target) >= targets)
        return;
    float v[4];
    switch (timeline.kind) {
    case SK_TIMELINE_ROTATE: {
        SkBone& bone = *skeleton.bones[size_t(timeline.target)];
        Sample(timeline, k, time, v);
        const float target = bone.data->rotation + v[0];
        bone.rotation += Wrap180(target - bone.rotation) * alpha;
        break;
    }
    case SK_TIMELINE_TRANSLATE: {
        SkBone& bone = *skeleton.bones[size_t(timeline.target)];
        Sample(timeline, k, time, v);
        bone.x += (bone.data->x + v[0] - bone.x) * alpha;
        bone.y += (bone.data->y + v[1] - bone.y) * alpha;
        break;
    }
    case SK_TIMELINE_SCALE: {
        SkBone& bone = *skeleton.bones[size_t(timeline.target)];
        Sample(timeline, k, time, v);
        bone.scaleX += (bone.data->scaleX * v[0] - bone.scaleX) * alpha;
        bone.scaleY += (bone.data->scaleY * v[1] - bone.scaleY) * alpha;
        break;
    }
    case SK_TIMELINE_SHEAR: {
        SkBone& bone = *skeleton.bones[size_t(timeline.target)];
        Sample(timeline, k, time, v);
        bone.shearX += (bone.data->shearX + v[0] - bone.shearX) * alpha;
        bone.shearY += (bone.data->shearY + v[1] - bone.shearY) * alpha;
        break;
    }
    case SK_TIMELINE_IK: {
        SkIkConstraint& constraint = skeleton.ikConstraints[size_t(timeline.target)];
        Sample(timeline, k, time, v);
        constraint.mix += (v[0] - constraint.mix) * alpha;
        // The bend holds from key to key.
        constraint.bendDirection = timeline.values[size_t(k) * 2 + 1] < 0 ? -1 : 1;
        break;
    }
    case SK_TIMELINE_PATH_POSITION:
    case SK_TIMELINE_PATH_SPACING:
    case SK_TIMELINE_PATH_MIX: {
        SkPathConstraint& constraint = skeleton.pathConstraints[size_t(timeline.target)];
        Sample(timeline, k, time, v);
        if (timeline.kind == SK_TIMELINE_PATH_POSITION) {
            constraint.position += (v[0] - constraint.position) * alpha;
        } else if (timeline.kind == SK_TIMELINE_PATH_SPACING) {
            constraint.spacing += (v[0] - constraint.spacing) * alpha;
        } else {
            constraint.rotateMix += (v[0] - constraint.rotateMix) * alpha;
            constraint.translateMix += (v[1] - constraint.translateMix) * alpha;
        }
        break;
    }
    case SK_TIMELINE_COLOR: {
        SkSlot& slot = *skeleton.slots[size_t(timeline.target)];
        Sample(timeline, k, time, v);
        slot.r += (v[0] - slot.r) * alpha;
        slot.g += (v[1] - slot.g) * alpha;
        slot.b += (v[2] - slot.b) * alpha;
        slot.a += (v[3] - slot.a) * alpha;
        break;
    }
    case SK_TIMELINE_DEFORM:
        ApplyDeform(timeline, *skeleton.slots[size_t(timeline.target)], k, time, alpha);
        break;
    case SK_TIMELINE_DRAW_ORDER: {
        const std::vector<int>& order = timeline.drawOrders[size_t(k)];
        // An order read for other data than the skeleton's is not its own.
        if (!order.empty() && order.size() != skeleton.slots.size()) break;
        skeleton.drawOrder.clear();
        for (size_t i = 0; i < skeleton.slots.size(); ++i)
            skeleton.drawOrder.push_back(skeleton.slots[order.empty() ? i : size_t(order[i])].get());
        break;
    }
    case SK_TIMELINE_ATTACHMENT: {
        SkSlot& slot = *skeleton.slots[size_t(timeline.target)];
        slot.attachment = timeline.hasName[size_t(k)]
                              ? skeleton.GetAttachment(timeline.target, timeline.names[size_t(k)])
                              : nullptr;
        break;
    }
    default: break;
    }
}

// Adds the keys whose times lie in the window [lo, hi] of one pass, minus
// an open end, ascending or descending.
void AddKeys(const SkTimeline& timeline, float offset, float lo, float hi, bool openLo,
             bool openHi, bool descending, std::vector<SkEvent>& out)
{
    const auto& times = timeline.times;
    auto first = openLo ? std::upper_bound(times.begin(), times.end(), lo - offset)
                        : std::lower_bound(times.begin(), times.end(), lo - offset);
    auto last = openHi ? std::lower_bound(times.begin(), times.end(), hi - offset)
                       : std::upper_bound(times.begin(), times.end(), hi - offset);
    if (first >= last) return;
    const size_t a = size_t(first - times.begin()), b = size_t(last - times.begin());
    if (descending) {
        for (size_t i = b; i-- > a;) out.push_back(timeline.events[i]);
    } else {
        for (size_t i = a; i < b; ++i) out.push_back(timeline.events[i]);
    }
}

}  // namespace

void SkCurve_Sample(float cx1, float cy1, float cx2, float cy2, float* out)
{
    cx1 = std::clamp(cx1, 0.0f, 1.0f);
    cx2 = std::clamp(cx2, 0.0f, 1.0f);
    for (int i = 0; i < SK_CURVE_SAMPLES; ++i) {
        const float t = float(i + 1) / float(SK_CURVE_SAMPLES + 1);
        const float u = 1 - t;
        // Cubic from (0,0) through the controls to (1,1).
        out[2 * i] = 3 * u * u * t * cx1 + 3 * u * t * t * cx2 + t * t * t;
        out[2 * i + 1] = 3 * u * u * t * cy1 + 3 * u * t * t * cy2 + t * t * t;
    }
}

float SkCurve_Ease(const float* samples, float percent)
{
    float x0 = 0, y0 = 0;
    for (int i = 0; i <= SK_CURVE_SAMPLES; ++i) {
        const bool end = i == SK_CURVE_SAMPLES;
        const float x1 = end ? 1.0f : samples[2 * i], y1 = end ? 1.0f : samples[2 * i + 1];
        if (percent <= x1) {
            const float span = x1 - x0;
            return span > 0 ? y0 + (y1 - y0) * (percent - x0) / span : y1;
        }
        x0 = x1;
        y0 = y1;
    }
    return 1;
}

// Events of the keys crossed going from lastTime to time (unwrapped times):
// forward, the keys in (lastTime, time]; backward, those in [time, lastTime).
// A looping animation repeats its keys every duration; a step longer than
// one pass fires each key once.
void SkAnimation_CollectEvents(const SkAnimation& animation, float lastTime, float time,
                               bool loop, bool fromStart, std::vector<SkEvent>& out)
{
    const float duration = animation.duration;
    for (const SkTimeline& timeline : animation.timelines) {
        if (timeline.kind != SK_TIMELINE_EVENT || timeline.times.empty()) continue;
        if (time == lastTime && !fromStart) continue;
        const bool backward = time < lastTime;
        const float lo = backward ? time : lastTime, hi = backward ? lastTime : time;
        // The end the play starts from is open, except on an entry's first
        // apply, so a key at the start time fires once.
        const bool openLo = !backward && !fromStart;
        const bool openHi = backward && !fromStart;
        if (!loop || !(duration > 0)) {
            AddKeys(timeline, 0, lo, hi, openLo, openHi, backward, out);
            continue;
        }
        if (hi - lo >= duration) {
            AddKeys(timeline, 0, 0, duration, false, false, backward, out);
            continue;
        }
        // At most two passes are touched.
        const float passLo = std::floor(lo / duration), passHi = std::floor(hi / duration);
        if (!backward) {
            for (float pass = passLo; pass <= passHi; pass += 1)
                AddKeys(timeline, pass * duration, lo, hi, openLo, openHi, false, out);
        } else {
            for (float pass = passHi; pass >= passLo; pass -= 1)
                AddKeys(timeline, pass * duration, lo, hi, openLo, openHi, true, out);
        }
    }
}

// The pose time: wrapped into the animation when looping, else held at
// its ends.
float SkAnimation_PoseTime(const SkAnimation& animation, float time, bool loop)
{
    const float duration = animation.duration;
    if (!(duration > 0)) return 0;
    if (loop) {
        float t = std::fmod(time, duration);
        if (t < 0) t += duration;
        return t;
    }
    return std::clamp(time, 0.0f, duration);
}

void SkAnimation_Apply(const SkAnimation& animation, SkSkeleton& skeleton, float lastTime,
                       float time, bool loop, std::vector<SkEvent>* events, float alpha)
{
    if (events) SkAnimation_CollectEvents(animation, lastTime, time, loop, false, *events);
    const float poseTime = SkAnimation_PoseTime(animation, time, loop);
    for (const SkTimeline& timeline : animation.timelines)
        ApplyTimeline(timeline, skeleton, poseTime, alpha);
}
