// Until the collision module computes boxes from sprites and masks, a dirty
// box keeps its last bounds and is taken as current.
#include "Object/Instance.h"

void CInstance::ComputeBoundingBox()
{
    m_bboxDirty = 0;
}
