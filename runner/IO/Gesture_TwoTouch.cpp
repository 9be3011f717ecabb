// Two-touch gestures: a pinch when the touches move towards or away from
// each other, a rotation when the line between them keeps turning one way.
#include <algorithm>
#include <cmath>

#include "DataStructures/DsEntryPoints.h"
#include "Graphics/Window_DeviceMouse.h"
#include "IO/Gesture_Internal.h"

namespace {

// Event kinds for Gesture_CollectTargets and Gesture_MakeEvent. The gesture kinds are separate
// numbers: the 4 and 5 that the two detect functions pass to ForEachPair.
enum : int32_t {
    kPinchStart = 6,
    kPinchIn = 7,
    kPinchOut = 8,
    kPinchEnd = 9,
    kRotateStart = 10,
    kRotating = 11,
    kRotateEnd = 12,
};

struct Point {
    float x = 0, y = 0;
};

const TouchSample* NewestOf(const TouchTrack* t)
{
    if (!t) return nullptr;
    const int32_t slot = t->Newest();
    return slot < 0 ? nullptr : &t->ring[slot];
}

// Falls back to (0, 0) when there is no sample, so an end event can still be built after its track
// is gone.
Point RawOf(const TouchTrack* t)
{
    const TouchSample* s = NewestOf(t);
    return s ? Point{float(s->rawX), float(s->rawY)} : Point{};
}

Point InchesOf(const TouchTrack* t)
{
    const TouchSample* s = NewestOf(t);
    return s ? Point{s->x, s->y} : Point{};
}

// The angle of a line from straight down, 0 to 2π; the cosine is clamped so
// rounding never makes it NaN.
float LineAngle(float vx, float vy, float length)
{
    // acos covers only 0 to π, so the sign of vx picks the half: (-1, 0) gives π/2 from acos and
    // 3π/2 in the end. The length must be above zero, which both callers check first.
    float theta = std::acos(std::clamp(vy / length, -1.0f, 1.0f));
    if (vx / length < 0) theta = kGestureTwoPi - theta;
    return theta;
}

// A turn between two line angles, taken the short way round.
float Turn(float delta)
{
    // Both angles lie in 0 to 2π, so one correction is enough: going from 350° to 10°, the raw
    // -340° becomes 20°.
    if (delta > kGesturePi) delta -= kGestureTwoPi;
    if (delta < -kGesturePi) delta += kGestureTwoPi;
    return delta;
}

// A pair is free for a new gesture of the kind when no gesture of that kind
// holds both tracks and no two-touch gesture holds just one of them.
bool PairFree(int32_t kind, int32_t a, int32_t b)
{
    // A pinch on tracks 1 and 2 leaves that pair free for a rotation, but a pinch on 1 and 3 bars
    // the pair 1 and 2 from both kinds.
    for (const auto& g : Gesture_Live()) {
        const bool ua = g->UsesTrack(a), ub = g->UsesTrack(b);
        if (g->kind == kind && ua && ub) return false;
        if (g->TouchCount() >= 2 && ua != ub) return false;
    }
    return true;
}

// Visits each pair once, as j starts past i. PairFree is asked right before each test, because an
// earlier test in the same pass may have started a gesture.
template <typename Test>
void ForEachPair(int32_t kind, Test test)
{
    const auto& tracks = Gesture_Tracks();
    for (size_t i = 0; i < tracks.size(); ++i) {
        for (size_t j = i + 1; j < tracks.size(); ++j) {
            TouchTrack* a = tracks[i].get();
            TouchTrack* b = tracks[j].get();
            if (a->released || b->released || !PairFree(kind, a->id, b->id)) continue;
            test(a, b);
        }
    }
}

// The gesture keeps track ids and looks them up again on use, so it holds no pointer to a track
// that may go away. State 0 makes the first Process call set it up and send the start event.
template <typename T>
void StartOn(const TouchTrack* a, const TouchTrack* b, int64_t now)
{
    auto g = std::make_unique<T>();
    g->track1 = a->id;
    g->track2 = b->id;
    g->state = 0;
    g->startTime = g->lastUpdate = now;
    Gesture_Append(std::move(g));
}

// Compares each touch's travel from its first position with the line between the newest positions.
// The travel must be long enough, run along that line and, when both touches move, be opposed.
bool PinchStarts(const TouchTrack* a, const TouchTrack* b)
{
    const GestureSettings& cfg = Gesture_Config();
    const TouchSample* na = NewestOf(a);
    const TouchSample* nb = NewestOf(b);
    if (!na || !nb) return false;
    const float dax = na->x - a->first.x, day = na->y - a->first.y;
    const float dbx = nb->x - b->first.x, dby = nb->y - b->first.y;
    const float limit = cfg.pinchDistance * cfg.pinchDistance;
    // One touch beyond pinchDistance is enough, so a pinch against a resting finger counts.
    if (dax * dax + day * day <= limit && dbx * dbx + dby * dby <= limit) return false;
    const float lenA = std::sqrt(dax * dax + day * day), lenB = std::sqrt(dbx * dbx + dby * dby);
    float ux = nb->x - na->x, uy = nb->y - na->y;
    const float ulen = std::sqrt(ux * ux + uy * uy);
    if (ulen > 0) {
        ux /= ulen;
        uy /= ulen;
    } else {
        // Touches on the same spot have no line between them; a zero axis makes pa and pb 0
        // without a division by zero.
        ux = uy = 0;
    }
    // The cosine between a touch's travel and the way to the other touch: 1 is straight towards
    // it, -1 straight away. The axis runs from a to b, hence the minus for pb: b moving by (-1, 0)
    // on the axis (1, 0) gives 1.
    const float pa = lenA > 0 ? (dax / lenA) * ux + (day / lenA) * uy : 0.0f;
    const float pb = lenB > 0 ? -((dbx / lenB) * ux + (dby / lenB) * uy) : 0.0f;
    const float cT = std::cos(cfg.pinchAngleTowards * kGestureDegToRad);
    const float cA = std::cos(cfg.pinchAngleAway * kGestureDegToRad);
    const float cO = std::cos(cfg.pinchOppositionAngle * kGestureDegToRad);
    // With one touch at rest the other decides alone. These two returns also keep zero lengths out
    // of the divisions below.
    if (lenB < 0.001f) return pa > cT || pa < -cA;
    if (lenA < 0.001f) return pb > cT || pb < -cA;
    // Exactly opposite travels give -1. With an opposition angle of 45°, travels 150° apart give
    // -0.87, which is below -0.71 and passes; 120° apart give -0.5 and fail.
    const float opposed = (dax / lenA) * (dbx / lenB) + (day / lenA) * (dby / lenB);
    return opposed < -cO && (pa > cT || pa < -cA || pb > cT || pb < -cA);
}

// Walks both rings back from their newest samples and adds up the turns of the line from a to b.
// Going backwards flips the sign of the sum, so only its size is tested.
bool RotationStarts(const TouchTrack* a, const TouchTrack* b, int64_t now)
{
    const GestureSettings& cfg = Gesture_Config();
    const int64_t window = now - cfg.rotateTime;
    int32_t ia = a->Newest(), ib = b->Newest();
    if (ia < 0 || ib < 0) return false;
    int64_t earliest = now;
    float sum = 0, previous = 0;
    bool first = true;
    for (;;) {
        const TouchSample& sa = a->ring[ia];
        const TouchSample& sb = b->ring[ib];
        earliest = std::min(sa.time, sb.time);
        if (sa.time < window && sb.time < window) break;
        const float vx = sb.x - sa.x, vy = sb.y - sa.y;
        const float len = std::sqrt(vx * vx + vy * vy);
        if (len > 0) {
            const float theta = LineAngle(vx, vy, len);
            if (first) {
                sum = 0;
                first = false;
            } else {
                const float delta = Turn(theta - previous);
                // Breaks when the sum would change sign, not at every small step back: 0.3 with
                // -0.1 goes on at 0.2, while 0.1 with -0.3 stops the walk at 0.1.
                if (sum * (sum + delta) < 0) break;
                sum += delta;
            }
            previous = theta;
        }
        // The track with the newer sample steps back, which keeps the two samples close in time:
        // with a at 100 and 80 and b at 95, the pairs are 100/95, then 80/95.
        if (sa.time == sb.time) {
            ia = a->Previous(ia);
            ib = b->Previous(ib);
        } else if (sa.time > sb.time) {
            ia = a->Previous(ia);
        } else {
            ib = b->Previous(ib);
        }
        if (ia < 0 || ib < 0) break;
    }
    // The turning must reach back over the whole rotateTime. At now 1000 and a time of 160 the
    // window starts at 840, so a walk broken off at 900 is refused whatever its sum.
    return earliest <= window && std::fabs(sum) > cfg.rotateAngle * kGestureDegToRad;
}

void TwoTouchPairs(const TouchTrack* t1, const TouchTrack* t2, int32_t view, std::vector<DsMapPair>& pairs)
{
    const Point p1 = RawOf(t1), p2 = RawOf(t2);
    double r1x, r1y, g1x, g1y, r2x, r2y, g2x, g2y;
    Gesture_ConvertPosition(int32_t(p1.x), int32_t(p1.y), view, r1x, r1y, g1x, g1y);
    Gesture_ConvertPosition(int32_t(p2.x), int32_t(p2.y), view, r2x, r2y, g2x, g2y);
    pairs.push_back({"touch1", double(t1 ? t1->device : -1), nullptr});
    pairs.push_back({"touch2", double(t2 ? t2->device : -1), nullptr});
    pairs.push_back({"posX1", r1x, nullptr});
    pairs.push_back({"posY1", r1y, nullptr});
    pairs.push_back({"rawposX1", p1.x, nullptr});
    pairs.push_back({"rawposY1", p1.y, nullptr});
    pairs.push_back({"guiposX1", g1x, nullptr});
    pairs.push_back({"guiposY1", g1y, nullptr});
    pairs.push_back({"posX2", r2x, nullptr});
    pairs.push_back({"posY2", r2y, nullptr});
    pairs.push_back({"rawposX2", p2.x, nullptr});
    pairs.push_back({"rawposY2", p2.y, nullptr});
    pairs.push_back({"guiposX2", g2x, nullptr});
    pairs.push_back({"guiposY2", g2y, nullptr});
}

// Builds the map for both gestures, which differ only in key names. The pushes below take
// centreKeys by index, so their order must not change.
int32_t TwoTouchMap(const CTwoTouchGesture& g, const char* const centreKeys[6], const char* relKey, double relative,
                    const char* absKey, double absolute)
{
    const TouchTrack* t1 = Gesture_FindTrack(g.track1);
    const TouchTrack* t2 = Gesture_FindTrack(g.track2);
    std::vector<DsMapPair> pairs;
    pairs.push_back({"gesture", double(g.id), nullptr});
    TwoTouchPairs(t1, t2, g.view, pairs);
    double rx, ry, gx, gy;
    // midX, midY and view are set in state 0 and kept, so later events report the starting centre.
    Gesture_ConvertPosition(int32_t(g.midX), int32_t(g.midY), g.view, rx, ry, gx, gy);
    pairs.push_back({centreKeys[0], rx, nullptr});
    pairs.push_back({centreKeys[1], ry, nullptr});
    pairs.push_back({centreKeys[2], g.midX, nullptr});
    pairs.push_back({centreKeys[3], g.midY, nullptr});
    pairs.push_back({centreKeys[4], gx, nullptr});
    pairs.push_back({centreKeys[5], gy, nullptr});
    pairs.push_back({relKey, relative, nullptr});
    pairs.push_back({absKey, absolute, nullptr});
    return DsMap_CreateFromPairs(pairs.data(), int32_t(pairs.size()));
}

const char* const kMidpointKeys[6] = {"midpointX", "midpointY", "rawmidpointX",
                                      "rawmidpointY", "guimidpointX", "guimidpointY"};
const char* const kPivotKeys[6] = {"pivotX", "pivotY", "rawpivotX", "rawpivotY", "guipivotX", "guipivotY"};

// A track that can't be found counts as released. Process asks this before Moved, which uses its
// track without a null check.
bool Ended(const TouchTrack* t1, const TouchTrack* t2)
{
    return !t1 || !t2 || t1->released || t2->released;
}

// Whether a track's newest position differs from the one before it.
bool Moved(const TouchTrack* t)
{
    const int32_t slot = t->Newest();
    const int32_t before = t->Previous(slot);
    if (slot < 0 || before < 0) return false;
    return t->ring[slot].rawX != t->ring[before].rawX || t->ring[slot].rawY != t->ring[before].rawY;
}

} // namespace

// The 4 must be the kind CGesturePinch carries, since PairFree compares it with g->kind; otherwise
// a pair already pinching could start another pinch.
void Gesture_DetectPinch(int64_t now)
{
    ForEachPair(4, [now](TouchTrack* a, TouchTrack* b) {
        if (PinchStarts(a, b)) StartOn<CGesturePinch>(a, b, now);
    });
}

void Gesture_DetectRotate(int64_t now)
{
    ForEachPair(5, [now](TouchTrack* a, TouchTrack* b) {
        if (RotationStarts(a, b, now)) StartOn<CGestureRotate>(a, b, now);
    });
}

void CGesturePinch::Event(int32_t eventKind, double relative, double absolute)
{
    Gesture_MakeEvent(*this, eventKind,
                      TwoTouchMap(*this, kMidpointKeys, "relativescale", relative, "absolutescale", absolute));
}

// The state goes from 0 (set up and send the start) to 1 (follow the touches) to -1 (ended,
// nothing more is sent).
void CGesturePinch::Process(int64_t)
{
    const TouchTrack* t1 = Gesture_FindTrack(track1);
    const TouchTrack* t2 = Gesture_FindTrack(track2);
    const Point p1 = RawOf(t1), p2 = RawOf(t2);
    if (state == 0) {
        midX = (p1.x + p2.x) / 2;
        midY = (p1.y + p2.y) / 2;
        Gesture_CollectTargets(kPinchIn, int32_t(midX), int32_t(midY), targets, false);
        for (int32_t sub : {kPinchOut, kPinchStart, kPinchEnd})
            Gesture_CollectTargets(sub, int32_t(midX), int32_t(midY), targets, true);
        startDistance = previousDistance = Gesture_DistanceInches(p2.x - p1.x, p2.y - p1.y);
        view = Window_FindViewAtPoint(int32_t(midX), int32_t(midY));
        // Sent after midX, midY and view are set, because TwoTouchMap reads them.
        Event(kPinchStart, 1, 1);
        state = 1;
        return;
    }
    if (state != 1) return;
    if (Ended(t1, t2)) {
        Event(kPinchEnd, 1, 1);
        state = -1;
        return;
    }
    if (!Moved(t1) && !Moved(t2)) return;
    const float d = Gesture_DistanceInches(p2.x - p1.x, p2.y - p1.y);
    const float absolute = startDistance > 0 ? d / startDistance : 1.0f;
    if (!(previousDistance > 0)) return;
    // Relative is against the last measured distance, absolute against the first: start 2,
    // previous 3 and now 4.5 give 1.5 and 2.25.
    const float relative = d / previousDistance;
    previousDistance = d;
    // Touches moving in parallel keep their distance; a ratio of exactly 1 sends nothing.
    if (relative > 1) Event(kPinchOut, relative, absolute);
    if (relative < 1) Event(kPinchIn, relative, absolute);
}

void CGestureRotate::Event(int32_t eventKind, double relative, double absolute)
{
    Gesture_MakeEvent(*this, eventKind,
                      TwoTouchMap(*this, kPivotKeys, "relativeangle", relative, "absoluteangle", absolute));
}

void CGestureRotate::Process(int64_t)
{
    const TouchTrack* t1 = Gesture_FindTrack(track1);
    const TouchTrack* t2 = Gesture_FindTrack(track2);
    const Point a = InchesOf(t1), b = InchesOf(t2);
    const float vx = b.x - a.x, vy = b.y - a.y;
    const float len = std::sqrt(vx * vx + vy * vy);
    if (state == 0) {
        const Point p1 = RawOf(t1), p2 = RawOf(t2);
        midX = (p1.x + p2.x) / 2;
        midY = (p1.y + p2.y) / 2;
        Gesture_CollectTargets(kRotating, int32_t(midX), int32_t(midY), targets, false);
        for (int32_t sub : {kRotateStart, kRotateEnd})
            Gesture_CollectTargets(sub, int32_t(midX), int32_t(midY), targets, true);
        if (len > 0) startAngle = previousAngle = LineAngle(vx, vy, len);
        total = 0;
        view = Window_FindViewAtPoint(int32_t(midX), int32_t(midY));
        Event(kRotateStart, 0, 0);
        state = 1;
        return;
    }
    if (state != 1) return;
    if (Ended(t1, t2)) {
        Event(kRotateEnd, 0, double(total * kGestureRadToDeg));
        state = -1;
        return;
    }
    // Touches that coincide give no angle. previousAngle stays, so the next event covers the whole
    // turn since it was taken.
    if (!(len > 0)) return;
    const float theta = LineAngle(vx, vy, len);
    if (theta == previousAngle) return;
    const float delta = Turn(theta - previousAngle);
    // Summing short turns lets the total pass a full circle: after 350°, a step of 20° makes it
    // 370° although the angle itself wraps to 10°.
    total += delta;
    previousAngle = theta;
    Event(kRotating, double(delta * kGestureRadToDeg), double(total * kGestureRadToDeg));
}
