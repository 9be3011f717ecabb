// Cameras and the camera manager.
// Start-up and shutdown steps; empty until the module is built.
#pragma once
#include <cstddef>
#include <cstdint>

struct RoomView;

void Camera_RegisterBuiltins();

// Main-pass reset of newer-format games: the camera manager is cleared and
// the default camera made.
void CameraManager_Clear();
void Camera_CreateDefault();

// What rooms of newer-format games ask of the camera manager. Cameras are
// named by id; -1 is no camera.
class CCameraManager {
public:
    // A camera made from a view of a room record; its id.
    static int32_t CreateFromRoomView(const RoomView& view);
    // A new camera copied from another; -1 when that one does not exist.
    static int32_t Clone(int32_t id);
    static void Destroy(int32_t id);
    // The manager's own instance (no object), made at room start and
    // deleted at room end.
    static void CreateScratchInstance();
    static void DeleteScratchInstance();
    // The axis-aligned bounding rectangle of the camera's visible area
    // (left, top, right, bottom); false when there is no such camera.
    static bool GetVisibleRect(int32_t id, int32_t rect[4]);
};
