// Cameras and the camera manager.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct RoomView;
class CInstance;
class CSaveReader;
class CSaveWriter;

// Main-pass reset of newer-format games: the camera manager is cleared and
// the default camera made.
void CameraManager_Clear();
void Camera_CreateDefault();
// The default camera id (the camera made at load, or the one a script chose);
// the id may name a camera that no longer exists.
int32_t Camera_GetDefaultId();
void Camera_SetDefaultId(int32_t id);
// The instance camera scripts run on (null outside a room); a collection root.
CInstance* Camera_ScriptInstance();

// A view of the room turned into view and projection matrices (row-major,
// row vectors), following a target inside borders at limited speeds.
class CViewCamera {
public:
    CViewCamera();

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
    // Rebuilds both matrices around (cx, cy) in the camera's current kind:
    // perspective when the projection has a perspective term.
    void Rebuild(float cx, float cy);
    bool IsPerspective() const { return proj[11] != 0; }
    // Once per frame for the camera of each visible view: the update script,
    // or following the target, or rebuilding a dirty camera.
    void Update();
    // The room rectangle and angle the camera shows (x, y, width, height,
    // degrees), as Apply hands them to the drawing code.
    void GetViewBounds(float bounds[5]) const;
    // View bounds to the drawing code, matrices to the device.
    void Apply();
    void RunBeginScript();
    void RunEndScript();
    void RunUpdateScript();

    // One camera of the game-save section, without its presence flag.
    void Serialise(CSaveWriter& out) const;
    void Deserialise(CSaveReader& in);

    // Fields are the manager's and the camera builtins'.
    int32_t id = -1;
    float proj[16], view[16], viewProj[16], invProj[16], invView[16], invViewProj[16];
    float viewX = 0, viewY = 0, viewW = 0, viewH = 0;
    float hspeed = -1, vspeed = -1, hborder = 0, vborder = 0, angle = 0;
    int32_t target = -1, beginScript = -1, endScript = -1, updateScript = -1;
    bool is2D = true, dirty = false;

private:
    void RecomputeIs2D();
    void RunScript(int32_t script) const;
};

// The one camera manager: every camera by ascending id and the camera
// applied for drawing. Cameras are named by id; -1 is no camera.
class CCameraManager {
public:
    // A new camera with the next id, appended; never null.
    static CViewCamera* Create();
    // A camera made from a view of a room record; its id.
    static int32_t CreateFromRoomView(const RoomView& view);
    // A new camera copied from another; -1 when that one does not exist.
    static int32_t Clone(int32_t id);
    static void Destroy(int32_t id);
    // The table index of the camera, -1 when there is none.
    static int32_t FindIndex(int32_t id);
    // The camera or null.
    static CViewCamera* GetById(int32_t id);
    // The camera applied for drawing, or null.
    static CViewCamera* GetActive();
    // -1 makes no camera active; an unknown id leaves the active camera.
    static void SetActive(int32_t id);
    // Every camera freed; ids start again at 0; no camera active.
    static void Clear();
    static int32_t Count();
    // The camera at that table index, null outside the table.
    static CViewCamera* GetByIndex(int32_t index);
    static int32_t NextId();
    // The manager's own instance (no object), made at room start and
    // deleted at room end.
    static void CreateScratchInstance();
    static void DeleteScratchInstance();
    // The axis-aligned bounding rectangle of the camera's visible area
    // (left, top, right, bottom); false when there is no such camera.
    static bool GetVisibleRect(int32_t id, int32_t rect[4]);

    // The game-save section: every camera in table order.
    static void Serialise(CSaveWriter& out);
    // Reads the section into cameras without touching the manager; the
    // reader's failure says why a bad section is refused.
    static void Deserialise(CSaveReader& in, std::vector<CViewCamera>& cameras);
    // Replaces every camera by the loaded ones, kept in id order; a loaded id
    // of -1 takes the next id, and the next id moves past every loaded id.
    static void ReplaceAll(const std::vector<CViewCamera>& cameras);
};
