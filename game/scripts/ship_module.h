// What the three wrecked ship modules share: their Create and their Draw,
// in which a repaired module lifts off and fades away.
#pragma once
#include "scripts/facility.h"

namespace ship {

void ModuleCreate(kit::Ctx& c, double repairPoints, int descriptionIndex);
void ModuleDraw(kit::Ctx& c, int backgroundSprite, int lightSprite, double lightX, double lightY);

} // namespace ship
