// The Create of the job icons of both rows.
#include "scripts/job_icons.h"

using namespace kit;

namespace job_icons {

void Create(Ctx& c, int job, int face, int text)
{
    c.Inherited();
    c.Set(var::host, Val(0).v);
    c.Set(var::workId, Val(job).v);
    c.SetB(bvar::image_index, Val(face).v);
    c.SetB(bvar::image_speed, Val(0).v);
    c.Set(var::description, ElementOf(ObjGet(obj_texts, var::gui).v, text).v);
}

} // namespace job_icons
