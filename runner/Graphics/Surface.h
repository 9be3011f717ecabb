// The application surface: the surface the game draws into.
#pragma once
#include <cstdint>

constexpr int32_t Surface_None = int32_t(0xFEEEDEAD);

// Id of the application surface; Surface_None while there is none.
extern int32_t Surface_ApplicationId;

// Back to no surface: sizes -1, drawing of the surface on.
void Surface_ResetApplicationState();
