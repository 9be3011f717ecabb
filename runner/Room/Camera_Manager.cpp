// The camera manager: cameras in ascending id order, the active camera, the
// default camera id and the instance camera scripts run on.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Code/GC.h"
#include "Object/Instance.h"
#include "Room/Camera.h"
#include "Room/RoomParts.h"

namespace {

// Owns the cameras through plain pointers. The active pointer refers to one of them without owning
// it, and lastIndex remembers where FindIndex last succeeded, or -1.
struct CameraTable {
    std::vector<CViewCamera*> cameras;  // ascending ids
    int32_t nextId = 0;
    int32_t lastIndex = -1;
    CViewCamera* active = nullptr;
    int32_t defaultId = -1;
    CInstance* scriptInstance = nullptr;
};

CameraTable& Table()
{
    // Made on the first call and not deleted, so it outlasts the destructors of other static
    // objects at exit.
    static CameraTable* table = new CameraTable();
    return *table;
}

void MarkScriptInstance(uint32_t* bitmap, int32_t bitCount)
{
    // Looks the instance up at each marking, so one registration serves however often the instance
    // is deleted and made again.
    if (CInstance* inst = Table().scriptInstance) inst->GCMark(bitmap, bitCount);
}

// Toward zero; a value an int cannot hold (a matrix set from a script may
// give any) saturates, NaN gives 0.
int32_t Truncated(float v)
{
    if (!(v == v)) return 0;
    // As a float this constant rounds to 2147483648, the first value that does not fit, so
    // everything that passes both tests converts.
    if (v >= 2147483647.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return int32_t(v);
}

// Leaves nextId alone: Clear resets it, while ReplaceAll goes on counting from it. The default id
// also stays as it was.
void FreeAll(CameraTable& t)
{
    for (CViewCamera* c : t.cameras) delete c;
    t.cameras.clear();
    t.active = nullptr;
    t.lastIndex = -1;
}

} // namespace

void CameraManager_Clear()
{
    CCameraManager::Clear();
}

void Camera_CreateDefault()
{
    Table().defaultId = CCameraManager::Create()->id;
}

int32_t Camera_GetDefaultId()
{
    return Table().defaultId;
}

void Camera_SetDefaultId(int32_t id)
{
    Table().defaultId = id;
}

CInstance* Camera_ScriptInstance()
{
    return Table().scriptInstance;
}

CViewCamera* CCameraManager::Create()
{
    CameraTable& t = Table();
    auto* camera = new CViewCamera();
    // Ids only count up here, so appending keeps the table in the ascending order that FindIndex
    // searches by.
    camera->id = t.nextId++;
    t.cameras.push_back(camera);
    return camera;
}

int32_t CCameraManager::CreateFromRoomView(const RoomView& v)
{
    CViewCamera* c = Create();
    c->viewX = v.viewX;
    c->viewY = v.viewY;
    c->viewW = v.viewW;
    c->viewH = v.viewH;
    c->hspeed = float(v.hspeed);
    c->vspeed = float(v.vspeed);
    c->hborder = float(v.hborder);
    c->vborder = float(v.vborder);
    c->angle = 0;
    c->target = v.object;
    // Builds the matrices around the centre: a view of 640 by 480 at (0, 0) is built around (320,
    // 240).
    c->BuildOrthoView(v.viewX + v.viewW / 2, v.viewY + v.viewH / 2);
    return c->id;
}

int32_t CCameraManager::Clone(int32_t id)
{
    // Points at the camera object itself, not into the table, so it stays valid when Create makes
    // the vector grow.
    const CViewCamera* source = GetById(id);
    if (!source) return -1;
    CViewCamera* c = Create();
    c->viewX = source->viewX;
    c->viewY = source->viewY;
    c->viewW = source->viewW;
    c->viewH = source->viewH;
    c->hspeed = source->hspeed;
    c->vspeed = source->vspeed;
    c->hborder = source->hborder;
    c->vborder = source->vborder;
    c->angle = source->angle;
    c->target = source->target;
    c->beginScript = source->beginScript;
    c->endScript = source->endScript;
    c->updateScript = source->updateScript;
    // The setters derive the inverses, the combined matrices and is2D, so copying view and proj is
    // enough.
    c->SetViewMat(source->view);
    c->SetProjMat(source->proj);
    return c->id;
}

int32_t CCameraManager::FindIndex(int32_t id)
{
    CameraTable& t = Table();
    const int32_t count = int32_t(t.cameras.size());
    // The remembered index is only a hint. It is used when it lies in the table and the camera
    // there has the wanted id, which makes repeated lookups of one camera cheap.
    if (t.lastIndex >= 0 && t.lastIndex < count && t.cameras[size_t(t.lastIndex)]->id == id) return t.lastIndex;
    // Ids ascend through the table: binary search instead of a scan.
    auto it = std::lower_bound(t.cameras.begin(), t.cameras.end(), id,
                               [](const CViewCamera* c, int32_t wanted) { return c->id < wanted; });
    // lower_bound gives the first id that is not smaller: among ids 0, 2 and 5, a search for 3
    // stops at 5, which is not a match.
    if (it == t.cameras.end() || (*it)->id != id) return -1;
    t.lastIndex = int32_t(it - t.cameras.begin());
    return t.lastIndex;
}

CViewCamera* CCameraManager::GetById(int32_t id)
{
    const int32_t i = FindIndex(id);
    return i < 0 ? nullptr : Table().cameras[size_t(i)];
}

void CCameraManager::Destroy(int32_t id)
{
    const int32_t i = FindIndex(id);
    if (i < 0) return;
    CameraTable& t = Table();
    CViewCamera* c = t.cameras[size_t(i)];
    // The active pointer is dropped before the camera is freed, or GetActive would return freed
    // memory.
    if (t.active == c) t.active = nullptr;
    t.cameras.erase(t.cameras.begin() + i);
    // Erasing moves the later cameras down by one, so the remembered index is dropped. nextId
    // stays, and the freed id is not handed out by the next Create.
    t.lastIndex = -1;
    delete c;
}

CViewCamera* CCameraManager::GetActive()
{
    return Table().active;
}

void CCameraManager::SetActive(int32_t id)
{
    if (id == -1) {
        Table().active = nullptr;
        return;
    }
    if (CViewCamera* c = GetById(id)) Table().active = c;
}

void CCameraManager::Clear()
{
    CameraTable& t = Table();
    FreeAll(t);
    t.nextId = 0;
}

int32_t CCameraManager::Count()
{
    return int32_t(Table().cameras.size());
}

CViewCamera* CCameraManager::GetByIndex(int32_t index)
{
    const auto& cameras = Table().cameras;
    return index >= 0 && size_t(index) < cameras.size() ? cameras[size_t(index)] : nullptr;
}

void CCameraManager::ReplaceAll(const std::vector<CViewCamera>& loaded)
{
    CameraTable& t = Table();
    // Frees the old cameras and with them the active one, so no camera is active after a load
    // until SetActive names one.
    FreeAll(t);
    for (const CViewCamera& source : loaded) t.cameras.push_back(new CViewCamera(source));
    // The counter moves past every loaded id so that later cameras, and a
    // saved camera of id -1, which takes the next id, never repeat one.
    for (CViewCamera* c : t.cameras)
        if (c->id >= t.nextId) t.nextId = c->id == INT32_MAX ? INT32_MAX : c->id + 1;
    // Runs after the counter has passed every loaded id: with nextId 2 and loaded ids 0, 5 and -1,
    // the counter becomes 6, the last camera takes 6, and the next new one gets 7.
    for (CViewCamera* c : t.cameras)
        if (c->id == -1) c->id = t.nextId++;
    // Loaded cameras may come in any order, and an id just assigned may stand before smaller ones;
    // FindIndex needs them ascending.
    std::stable_sort(t.cameras.begin(), t.cameras.end(),
                     [](const CViewCamera* a, const CViewCamera* b) { return a->id < b->id; });
}

int32_t CCameraManager::NextId()
{
    return Table().nextId;
}

void CCameraManager::CreateScratchInstance()
{
    CameraTable& t = Table();
    // A second call keeps the existing instance and whatever scripts have stored on it.
    if (t.scriptInstance) return;
    // The static initialiser runs once in the whole program, so the marker is not registered again
    // at each room start.
    static const bool marked = [] {
        GC_AddRootMarker(MarkScriptInstance);
        return true;
    }();
    (void)marked;
    t.scriptInstance = new CInstance(0, 0, 0, -1, false);
    t.scriptInstance->m_object = nullptr;
}

void CCameraManager::DeleteScratchInstance()
{
    CameraTable& t = Table();
    delete t.scriptInstance;
    // Cleared so that RunScript finds no instance and returns, and the marker has nothing to mark,
    // until the next CreateScratchInstance.
    t.scriptInstance = nullptr;
}

bool CCameraManager::GetVisibleRect(int32_t id, int32_t rect[4])
{
    // Zeroed first, so the caller gets an empty rectangle along with false.
    rect[0] = rect[1] = rect[2] = rect[3] = 0;
    CViewCamera* c = GetById(id);
    if (!c) return false;
    if (c->IsDirty()) c->Update();
    float m[16];
    c->GetInvViewProjMatrix(m);
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    // Takes the corners of the clip square back into the room and keeps the extremes. A 100 by 100
    // view around (0, 0) turned by 45 degrees reaches about 70.7 each way and gives -70, -70, 70,
    // 70.
    for (const auto& p : corners) {
        const float x = p[0] * m[0] + p[1] * m[4] + m[12], y = p[0] * m[1] + p[1] * m[5] + m[13];
        left = std::fmin(left, x);
        right = std::fmax(right, x);
        top = std::fmin(top, y);
        bottom = std::fmax(bottom, y);
    }
    const float edges[4] = {left, top, right, bottom};
    for (int i = 0; i < 4; ++i) rect[i] = Truncated(edges[i]);
    return true;
}
