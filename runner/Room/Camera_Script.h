// Cameras as scripts make and change them, each named by its id. The
// getters answer -1 for an id that names no camera; the setters leave a
// missing camera alone.
#pragma once
#include <cstdint>

// A new camera's id.
int32_t Camera_CreateId();
// Destroys the camera, first making no camera active when it was the active one.
void Camera_DestroyId(int32_t id);
void Camera_ApplyId(int32_t id);
// The active camera's id; -1 when none.
int32_t Camera_ActiveId();
// The default camera's id; -1 when it names no camera.
int32_t Camera_DefaultIdIfExists();
// Makes an existing camera the default; an id naming no camera changes nothing.
void Camera_SetDefaultIfExists(int32_t id);

void Camera_SetViewTargetOf(int32_t id, int32_t target);
void Camera_SetUpdateScriptOf(int32_t id, int32_t script);
void Camera_SetBeginScriptOf(int32_t id, int32_t script);
void Camera_SetEndScriptOf(int32_t id, int32_t script);
// Position, size and angle mark the matrices for rebuilding; speed and border do not.
void Camera_SetViewPosOf(int32_t id, float x, float y);
void Camera_SetViewSizeOf(int32_t id, float w, float h);
void Camera_SetViewSpeedOf(int32_t id, float h, float v);
void Camera_SetViewBorderOf(int32_t id, float h, float v);
void Camera_SetViewAngleOf(int32_t id, float degrees);

double Camera_ViewTargetOf(int32_t id);
double Camera_UpdateScriptOf(int32_t id);
double Camera_BeginScriptOf(int32_t id);
double Camera_EndScriptOf(int32_t id);
double Camera_ViewXOf(int32_t id);
double Camera_ViewYOf(int32_t id);
double Camera_ViewWidthOf(int32_t id);
double Camera_ViewHeightOf(int32_t id);
double Camera_ViewSpeedXOf(int32_t id);
double Camera_ViewSpeedYOf(int32_t id);
double Camera_ViewBorderXOf(int32_t id);
double Camera_ViewBorderYOf(int32_t id);
double Camera_ViewAngleOf(int32_t id);
