// Touch gestures: each pointer device's button-1 state becomes touch tracks,
// and recognisers turn the tracks into tap, double-tap, drag, flick, pinch
// and rotation events with a ds_map of positions and measures.
#pragma once
#include <cstdint>
#include <vector>

struct GestureSettings {
    int64_t dragTime = 160000; // microseconds
    float dragDistance = 0.1f; // inches
    float flickSpeed = 2.0f;   // inches per second
    int64_t doubleTapTime = 100000;
    float doubleTapDistance = 0.1f;
    float pinchDistance = 0.1f;
    float pinchAngleTowards = 45.0f; // degrees
    float pinchAngleAway = 45.0f;
    float pinchOppositionAngle = 45.0f;
    int64_t rotateTime = 160000;
    float rotateAngle = 5.0f;
    bool tapCount = true;
};

const GestureSettings& Gesture_GetSettings();
void Gesture_SetSettings(const GestureSettings& settings);

// Event kinds 0-12 are the subtypes of the gesture event; their global forms
// are 64 higher. Other kinds have no subtype (-1).
constexpr int32_t Gesture_EventType = 13;
constexpr int32_t Gesture_GlobalOffset = 64;
int32_t Gesture_EventSubtype(int32_t kind);

// The instances live above this module, so finding them under a point and
// sending them events are installed at start-up. Until then no instance
// is found and events go nowhere.
// Adds the ids of the instances under a window point whose object handles
// the subtype (each once when appending; the list is emptied first when not).
using Gesture_TargetCollector = void (*)(int32_t subtype, int32_t windowX, int32_t windowY,
                                         std::vector<int32_t>& ids, bool append);
// Sends one event: to the targets that handle it, then its global form.
using Gesture_EventSender = void (*)(int32_t kind, int32_t mapId, const std::vector<int32_t>& targets);
// Null restores the defaults.
void Gesture_SetHooks(Gesture_TargetCollector collect, Gesture_EventSender send);

// One frame of recognition (nothing in games of the older format).
void Gesture_ProcessFrame();
// Deletes every gesture and pending event.
void Gesture_Shutdown();
// Also forgets the tracks and puts the settings back.
void Gesture_ResetAll();

// What is live, for tests and benchmarks.
int32_t Gesture_TrackCount();
int32_t Gesture_LiveCount();
