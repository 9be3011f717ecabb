// The Create of the job icons of both rows.
#include "scripts/job_icons.h"

#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {
const SelfVar host{var::host}, workId{var::workId}, description{var::description};
} // namespace

namespace job_icons {

void Create(Ctx&, int job, int face, int text)
{
    event_inherited();
    host = 0;
    workId = job;
    image_index = face;
    image_speed = 0;
    description = ElementOf(ObjGet(obj_texts, var::gui), text);
}

} // namespace job_icons
