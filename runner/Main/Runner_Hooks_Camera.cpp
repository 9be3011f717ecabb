// Drawing and the pointer mapping sit below the room's cameras: they ask
// about cameras through these hooks.
#include <cstring>

#include "Graphics/Window_ViewPorts.h"
#include "Main/Runner.h"
#include "Room/Camera.h"
#include "Sprite/Sprite_Draw.h"

namespace {

bool CameraMatrix(int camera, bool inverse, float out[16])
{
    const CViewCamera* c = CCameraManager::GetById(camera);
    if (!c) return false;
    if (inverse) c->GetInvViewProjMatrix(out);
    else c->GetViewProjMatrix(out);
    return true;
}

// Culling by the view rectangle means nothing through a camera that is not
// orthographic.
bool LooksThroughPerspective()
{
    const CViewCamera* active = CCameraManager::GetActive();
    return active && !active->IsOrthographic();
}

} // namespace

void Runner_InstallCameraHooks()
{
    ViewPort_SetCameraMatrixSource(&CameraMatrix);
    Sprite_SetPerspectiveCameraTest(&LooksThroughPerspective);
}
