// Tiled drawing covers the room only through a flat view: it asks whether
// the camera in use has a perspective.
#include "Graphics/PageQuad.h"
#include "Main/Runner.h"
#include "Room/Camera.h"

namespace {

bool PerspectiveCameraInUse()
{
    const CViewCamera* camera = CCameraManager::GetActive();
    return camera && !camera->IsOrthographic();
}

} // namespace

void Runner_InstallTilingHooks()
{
    PageQuad_SetPerspectiveCameraQuery(&PerspectiveCameraInUse);
}
