// Floor of a single-precision value.
#pragma once

float FloorF(float x);
