// The timeline table.
// Start-up and shutdown steps; empty until the module is built.
#pragma once
#include <cstddef>
#include <cstdint>

void TimeLine_FreeAll();

// Main-pass reset, the TMLN reader and the prepare step.
void TimeLine_Init();
bool TimeLine_Load(const uint8_t* chunk, size_t size, const uint8_t* archive);
bool TimeLine_Prepare();
