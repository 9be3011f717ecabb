#include "Graphics/Surface.h"

int32_t Surface_ApplicationId = Surface_None;

namespace {
int s_width = -1, s_height = -1;
int s_pendingWidth = -1, s_pendingHeight = -1, s_pendingSize = -1;
bool s_drawEnabled = true;
bool s_flag = false;
void* s_surface = nullptr;
} // namespace

void Surface_ResetApplicationState()
{
    Surface_ApplicationId = Surface_None;
    s_width = s_height = -1;
    s_pendingWidth = s_pendingHeight = s_pendingSize = -1;
    s_drawEnabled = true;
    s_flag = false;
    s_surface = nullptr;
}
