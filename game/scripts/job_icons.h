// The Create of the job icons of the work and learn rows: the job, the
// face of the job sprite and the tooltip.
#pragma once
#include "kit/Kit.h"

namespace job_icons {

// face 0 for the work row, 1 for the learn row; text is the entry of the
// interface text table.
void Create(kit::Ctx& c, int job, int face, int text);

} // namespace job_icons
