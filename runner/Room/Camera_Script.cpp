/*
 * Puts an id-based layer over CCameraManager, so callers hold a camera's number and not a pointer.
 * Each call looks the id up again, which means an id kept after its camera is gone finds nothing
 * instead of reaching freed memory. The setters go through a lookup and a pointer to member, and
 * those that change the view's rectangle or angle also mark the camera dirty. The getters share
 * one template that turns the field into a double.
 */
#include "Room/Camera_Script.h"

#include "Room/Camera.h"

namespace {

// Integers and floats both fit a double exactly, so nothing is rounded. The -1 for a missing
// camera can also be a real value: a view at x = -1 reads the same, so callers can't use it as
// proof that the camera is gone.
template <typename T>
double Field(int32_t id, T CViewCamera::* field)
{
    const CViewCamera* c = CCameraManager::GetById(id);
    return c ? double(c->*field) : -1.0;
}

void SetInt(int32_t id, int32_t CViewCamera::* field, int32_t value)
{
    if (CViewCamera* c = CCameraManager::GetById(id)) c->*field = value;
}

// With dirty false the flag is left as it was, not cleared. A position change followed by a speed
// change therefore still leaves the camera marked.
void SetPair(int32_t id, float CViewCamera::* a, float CViewCamera::* b, float va, float vb, bool dirty)
{
    CViewCamera* c = CCameraManager::GetById(id);
    if (!c) return;
    c->*a = va;
    c->*b = vb;
    if (dirty) c->dirty = true;
}

} // namespace

int32_t Camera_CreateId()
{
    return CCameraManager::Create()->GetId();
}

void Camera_DestroyId(int32_t id)
{
    // The active camera has to be compared while it still exists, so this comes before Destroy.
    CViewCamera* active = CCameraManager::GetActive();
    if (active && active->GetId() == id) CCameraManager::SetActive(-1);
    CCameraManager::Destroy(id);
}

void Camera_ApplyId(int32_t id)
{
    if (CViewCamera* c = CCameraManager::GetById(id)) c->Apply();
}

int32_t Camera_ActiveId()
{
    const CViewCamera* c = CCameraManager::GetActive();
    return c ? c->GetId() : -1;
}

int32_t Camera_DefaultIdIfExists()
{
    // The default is stored as a bare id and Camera_DestroyId doesn't reset it, so it is looked up
    // before it is handed out.
    const int32_t id = Camera_GetDefaultId();
    return CCameraManager::GetById(id) ? id : -1;
}

void Camera_SetDefaultIfExists(int32_t id)
{
    if (CCameraManager::GetById(id)) Camera_SetDefaultId(id);
}

void Camera_SetViewTargetOf(int32_t id, int32_t target) { SetInt(id, &CViewCamera::target, target); }
void Camera_SetUpdateScriptOf(int32_t id, int32_t script) { SetInt(id, &CViewCamera::updateScript, script); }
void Camera_SetBeginScriptOf(int32_t id, int32_t script) { SetInt(id, &CViewCamera::beginScript, script); }
void Camera_SetEndScriptOf(int32_t id, int32_t script) { SetInt(id, &CViewCamera::endScript, script); }
void Camera_SetViewPosOf(int32_t id, float x, float y) { SetPair(id, &CViewCamera::viewX, &CViewCamera::viewY, x, y, true); }
void Camera_SetViewSizeOf(int32_t id, float w, float h) { SetPair(id, &CViewCamera::viewW, &CViewCamera::viewH, w, h, true); }
void Camera_SetViewSpeedOf(int32_t id, float h, float v)
{
    SetPair(id, &CViewCamera::hspeed, &CViewCamera::vspeed, h, v, false);
}
void Camera_SetViewBorderOf(int32_t id, float h, float v)
{
    SetPair(id, &CViewCamera::hborder, &CViewCamera::vborder, h, v, false);
}
void Camera_SetViewAngleOf(int32_t id, float degrees)
{
    // Does for one float what SetPair does for two with dirty set.
    if (CViewCamera* c = CCameraManager::GetById(id)) {
        c->angle = degrees;
        c->dirty = true;
    }
}

double Camera_ViewTargetOf(int32_t id) { return Field(id, &CViewCamera::target); }
double Camera_UpdateScriptOf(int32_t id) { return Field(id, &CViewCamera::updateScript); }
double Camera_BeginScriptOf(int32_t id) { return Field(id, &CViewCamera::beginScript); }
double Camera_EndScriptOf(int32_t id) { return Field(id, &CViewCamera::endScript); }
double Camera_ViewXOf(int32_t id) { return Field(id, &CViewCamera::viewX); }
double Camera_ViewYOf(int32_t id) { return Field(id, &CViewCamera::viewY); }
double Camera_ViewWidthOf(int32_t id) { return Field(id, &CViewCamera::viewW); }
double Camera_ViewHeightOf(int32_t id) { return Field(id, &CViewCamera::viewH); }
double Camera_ViewSpeedXOf(int32_t id) { return Field(id, &CViewCamera::hspeed); }
double Camera_ViewSpeedYOf(int32_t id) { return Field(id, &CViewCamera::vspeed); }
double Camera_ViewBorderXOf(int32_t id) { return Field(id, &CViewCamera::hborder); }
double Camera_ViewBorderYOf(int32_t id) { return Field(id, &CViewCamera::vborder); }
double Camera_ViewAngleOf(int32_t id) { return Field(id, &CViewCamera::angle); }
