// Resetting a surface target inside a view drawn through a camera goes back
// to that camera.
#include "Archive/GameHeader.h"
#include "Graphics/SurfaceStack.h"
#include "Main/Runner.h"
#include "Room/Camera.h"
#include "Room/View.h"

namespace {

// Gives -1 when no camera is active, and in older-format games without asking the camera manager.
int ActiveCamera()
{
    const CViewCamera* camera = Archive_NewerFormat() ? CCameraManager::GetActive() : nullptr;
    return camera ? camera->GetId() : -1;
}

bool ApplyCamera(int id)
{
    CViewCamera* camera = CCameraManager::GetById(id);
    // Checked before the switch, so an id that names no camera leaves the active one as it was.
    if (!camera) return false;
    CCameraManager::SetActive(id);
    camera->Apply();
    return true;
}

// False means that nothing was applied and the caller has to set the view itself. The default
// camera only has to exist; the rectangle and angle come from the arguments.
bool ShowThroughDefaultCamera(float x, float y, float w, float h, float angle)
{
    if (!Archive_NewerFormat() || !CCameraManager::GetById(Camera_GetDefaultId())) return false;
    View_ApplyCamera(x, y, w, h, angle);
    return true;
}

} // namespace

void Runner_InstallSurfaceHooks()
{
    SurfaceStack_SetCameraHooks({&ActiveCamera, &ApplyCamera, &ShowThroughDefaultCamera});
}
