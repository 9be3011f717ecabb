// Object definitions.
// Start-up and shutdown steps; empty until the module is built.
#pragma once
#include <cstddef>
#include <cstdint>

void Object_FreeAll();
void ObjectClass_End();

// Main-pass reset, the OBJT reader and the prepare step.
void Object_Init();
bool Object_Load(const uint8_t* chunk, size_t size, const uint8_t* archive);
bool Object_Prepare();
