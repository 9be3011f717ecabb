// The platform services' work of every step.
#pragma once

void Platform_Step();
