// The gesture recognisers' shared pieces: tracks, the gesture classes, the
// live lists and event making.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "IO/Gesture.h"

// One reading of a pointer, in window pixels and in inches; time is in microseconds and -1 until
// filled.
struct TouchSample {
    int64_t time = -1;
    int32_t rawX = 0, rawY = 0;
    float x = 0, y = 0; // inches
};

class TouchTrack {
public:
    // One slot is kept free to tell a full ring from an empty one.
    static constexpr int kRing = 64;
    int32_t device = -1;
    int32_t id = -1;
    TouchSample first;
    TouchSample ring[kRing];
    // head is the slot the next sample goes to, tail the oldest sample; when equal, the ring is
    // empty.
    int32_t head = 0, tail = 0;
    bool released = false;
    int64_t releaseTime = -1;

    // Keeps the newest 63 samples.
    void PushSample(int64_t time, int32_t rawX, int32_t rawY);
    // Ring slots; -1 for none.
    int32_t Newest() const;
    int32_t Previous(int32_t slot) const;
};

// Base of the recognisers. The live list owns each one and calls Process once a frame. A gesture
// never removes itself: it sets state to -1 and is erased after the walk.
class CGesture {
public:
    CGesture();
    virtual ~CGesture() = default;
    virtual void Process(int64_t now) = 0;
    virtual bool UsesDevice(int32_t device) const = 0;
    virtual bool UsesTrack(int32_t trackId) const = 0;
    virtual int TouchCount() const = 0;

    int32_t id = 0;
    int32_t kind = -1;
    std::vector<int32_t> targets;
    // -2 until set up, 0 when begun, -1 when finished; higher values are steps private to the
    // class.
    int32_t state = -2;
    int64_t startTime = -1;
    int64_t lastUpdate = 0;
};

// A gesture that follows one device by its current position and button rather than by a track,
// which is why UsesTrack is false for it.
class CSingleFingerGesture : public CGesture {
public:
    bool UsesDevice(int32_t d) const override { return d == device; }
    bool UsesTrack(int32_t) const override { return false; }
    int TouchCount() const override { return 1; }
    void UpdatePosition(int64_t now);
    int32_t MakeEventMap(int32_t x, int32_t y, int32_t px, int32_t py) const;
    // Places a follower made by this gesture: its device, state 0, times now.
    void Start(CSingleFingerGesture& next, int64_t now, int32_t x, int32_t y) const;

    int32_t device = -1;
    // Found at the first update with the device held, then kept, so one gesture's positions are
    // all converted through the same view.
    int32_t view = -1;
    // These keep their last held values after release, since a lifted device is no longer read.
    int32_t curX = 0, curY = 0, prevX = 0, prevY = 0, startX = 0, startY = 0;
    // The move between the last two held updates, not the distance from the start.
    int32_t moveX = 0, moveY = 0;
};

class CGestureUnknown final : public CSingleFingerGesture {
public:
    CGestureUnknown() { kind = 0; }
    void Process(int64_t now) override;
};

// Behaves in two ways, by the tapCount setting: counting taps as they come, or holding a single
// tap back until a double tap is ruled out.
class CGestureTap : public CSingleFingerGesture {
public:
    CGestureTap() { kind = 1; }
    void Process(int64_t now) override;
    // Taps so far in this series; it stays 0 when taps are not counted.
    int32_t tapCount = 0;

private:
    void ProcessCounting(int64_t now);
    void ProcessSingle(int64_t now);
};

// Takes only the data of a tap; its Process replaces the tap's entirely.
class CGestureDoubleTap final : public CGestureTap {
public:
    CGestureDoubleTap() { kind = 2; }
    void Process(int64_t now) override;
};

class CGestureDrag final : public CSingleFingerGesture {
public:
    CGestureDrag() { kind = 3; }
    void Process(int64_t now) override;
};

// Refers to its fingers by track id, not by pointer, because tracks are erased after release; look
// them up with Gesture_FindTrack each time and expect null. Real ids start at 0, so -1 matches no
// track.
class CTwoTouchGesture : public CGesture {
public:
    bool UsesDevice(int32_t device) const override;
    bool UsesTrack(int32_t trackId) const override { return trackId == track1 || trackId == track2; }
    int TouchCount() const override { return 2; }
    int32_t track1 = -1, track2 = -1;
    float midX = 0, midY = 0;
    int32_t view = -1;
};

class CGesturePinch final : public CTwoTouchGesture {
public:
    CGesturePinch() { kind = 4; }
    void Process(int64_t now) override;
    float startDistance = 0, previousDistance = 0;

private:
    void Event(int32_t eventKind, double relative, double absolute);
};

class CGestureRotate final : public CTwoTouchGesture {
public:
    CGestureRotate() { kind = 5; }
    void Process(int64_t now) override;
    float startAngle = 0, previousAngle = 0, total = 0;

private:
    void Event(int32_t eventKind, double relative, double absolute);
};

constexpr float kGesturePi = 3.1415927410125732f;
constexpr float kGestureTwoPi = 6.2831854820251465f;
// The settings hold angles in degrees: 45 times this is about 0.785 radians.
constexpr float kGestureDegToRad = 0.01745329238474369f;
constexpr float kGestureRadToDeg = 57.2957763671875f;

const GestureSettings& Gesture_Config();
// Pixels to inches at the display's DPI.
float Gesture_DistanceInches(float dx, float dy);
void Gesture_Dpi(float& x, float& y);
bool Gesture_DeviceHeld(int32_t device);
// Takes ownership. A gesture appended from within Process is itself processed later in the same
// frame.
void Gesture_Append(std::unique_ptr<CGesture> gesture);
const std::vector<std::unique_ptr<TouchTrack>>& Gesture_Tracks();
const std::vector<std::unique_ptr<CGesture>>& Gesture_Live();
TouchTrack* Gesture_FindTrack(int32_t trackId);
// Replaces (or, appending, adds to) the gesture's targets.
void Gesture_CollectTargets(int32_t subtype, int32_t x, int32_t y, std::vector<int32_t>& ids, bool append);
// A pending event of the kind with the map and the gesture's targets now.
void Gesture_MakeEvent(const CGesture& gesture, int32_t kind, int32_t mapId);
// Room and GUI positions of a raw window point (view -1: every view).
void Gesture_ConvertPosition(int32_t rawX, int32_t rawY, int32_t view, double& roomX, double& roomY, double& guiX,
                             double& guiY);

// Both detectors run after finished gestures are dropped, so what they append is first processed
// in the next frame.
void Gesture_DetectPinch(int64_t now);
void Gesture_DetectRotate(int64_t now);
