// Cameras and the camera manager.
#pragma once
#include <cstddef>
#include <cstdint>

struct RoomView;

void Camera_RegisterBuiltins();

// Main-pass reset of newer-format games: the camera manager is cleared and
// the default camera made.
void CameraManager_Clear();
void Camera_CreateDefault();

// A view of the room turned into view and projection matrices (row-major,
// row vectors), following a target inside borders at limited speeds.
class CViewCamera {
public:
    int32_t GetId() const;
    // False once a perspective or tilted matrix is set; sprite and
    // background culling is skipped for such cameras.
    bool IsOrthographic() const;
    bool IsDirty() const;
    void GetViewProjMatrix(float out[16]) const;
    void GetInvViewProjMatrix(float out[16]) const;
    float GetViewX() const;
    float GetViewY() const;
    float GetViewWidth() const;
    float GetViewHeight() const;
    void SetViewX(float x);
    void SetViewY(float y);
    void SetViewWidth(float w);
    void SetViewHeight(float h);
    void SetViewAngle(float degrees);
    void SetViewMat(const float m[16]);
    void SetProjMat(const float m[16]);
    void BuildOrthoView(float cx, float cy);
    void BuildPerspectiveView(float cx, float cy);
    // Once per frame for the camera of each visible view: the update script,
    // or following the target, or rebuilding a dirty camera.
    void Update();
    // View bounds to the drawing code, matrices to the device.
    void Apply();
    void RunBeginScript();
    void RunEndScript();

    // Fields are the manager's and the camera builtins'.
    int32_t id = -1;
    float proj[16], view[16], viewProj[16], invProj[16], invView[16], invViewProj[16];
    float viewX = 0, viewY = 0, viewW = 0, viewH = 0;
    float hspeed = -1, vspeed = -1, hborder = 0, vborder = 0, angle = 0;
    int32_t target = -1, beginScript = -1, endScript = -1, updateScript = -1;
    bool is2D = true, dirty = false;
};

// The one camera manager: every camera by ascending id and the camera
// applied for drawing. Cameras are named by id; -1 is no camera.
class CCameraManager {
public:
    // A camera made from a view of a room record; its id.
    static int32_t CreateFromRoomView(const RoomView& view);
    // A new camera copied from another; -1 when that one does not exist.
    static int32_t Clone(int32_t id);
    static void Destroy(int32_t id);
    // The camera or null.
    static CViewCamera* GetById(int32_t id);
    // The camera applied for drawing, or null.
    static CViewCamera* GetActive();
    // -1 makes no camera active; an unknown id leaves the active camera.
    static void SetActive(int32_t id);
    // The manager's own instance (no object), made at room start and
    // deleted at room end.
    static void CreateScratchInstance();
    static void DeleteScratchInstance();
    // The axis-aligned bounding rectangle of the camera's visible area
    // (left, top, right, bottom); false when there is no such camera.
    static bool GetVisibleRect(int32_t id, int32_t rect[4]);
};
