// Cameras that do nothing until the camera module is built: no camera ever
// exists (the manager hands out none), so these are never reached.
#include "Room/Camera.h"

int32_t CViewCamera::GetId() const { return id; }
bool CViewCamera::IsOrthographic() const { return is2D; }
bool CViewCamera::IsDirty() const { return dirty; }
// Copies the stored matrix as it stands, without recomputing it from the view fields even when
// dirty is set; out needs room for 16 floats.
void CViewCamera::GetViewProjMatrix(float out[16]) const { for (int i = 0; i < 16; ++i) out[i] = viewProj[i]; }
void CViewCamera::GetInvViewProjMatrix(float out[16]) const { for (int i = 0; i < 16; ++i) out[i] = invViewProj[i]; }
float CViewCamera::GetViewX() const { return viewX; }
float CViewCamera::GetViewY() const { return viewY; }
float CViewCamera::GetViewWidth() const { return viewW; }
float CViewCamera::GetViewHeight() const { return viewH; }
// This setter and the four after it store the number alone: dirty and both matrices stay as they
// are, so IsDirty and the matrix getters answer as before.
void CViewCamera::SetViewX(float x) { viewX = x; }
void CViewCamera::SetViewY(float y) { viewY = y; }
void CViewCamera::SetViewWidth(float w) { viewW = w; }
void CViewCamera::SetViewHeight(float h) { viewH = h; }
void CViewCamera::SetViewAngle(float degrees) { angle = degrees; }
// Drops the matrix it is given, so viewProj and invViewProj keep their contents.
void CViewCamera::SetViewMat(const float*) {}
void CViewCamera::SetProjMat(const float*) {}
void CViewCamera::BuildOrthoView(float, float) {}
void CViewCamera::BuildPerspectiveView(float, float) {}
void CViewCamera::Update() {}
void CViewCamera::Apply() {}
void CViewCamera::RunBeginScript() {}
void CViewCamera::RunEndScript() {}
