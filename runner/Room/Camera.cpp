#include "Room/Camera.h"

void Camera_RegisterBuiltins() {}

void CameraManager_Clear()
{
}

void Camera_CreateDefault()
{
}

int32_t CCameraManager::CreateFromRoomView(const RoomView&)
{
    return -1;
}

int32_t CCameraManager::Clone(int32_t)
{
    return -1;
}

void CCameraManager::Destroy(int32_t) {}

void CCameraManager::CreateScratchInstance() {}

void CCameraManager::DeleteScratchInstance() {}

bool CCameraManager::GetVisibleRect(int32_t, int32_t rect[4])
{
    rect[0] = rect[1] = rect[2] = rect[3] = 0;
    return false;
}

CViewCamera* CCameraManager::GetById(int32_t)
{
    return nullptr;
}

CViewCamera* CCameraManager::GetActive()
{
    return nullptr;
}

void CCameraManager::SetActive(int32_t) {}
