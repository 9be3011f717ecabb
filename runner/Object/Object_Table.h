// The object definitions, by index.
#pragma once
#include <cstddef>
#include <cstdint>

// The index of the first object (table order) whose name equals the text exactly; -1 when none.
int32_t Object_FindByName(const char* name);

// Start-up and shutdown steps; empty until the module is built.
void Object_FreeAll();
void ObjectClass_End();

// Main-pass reset, the OBJT reader and the prepare step.
void Object_Init();
bool Object_Load(const uint8_t* chunk, size_t size, const uint8_t* archive);
bool Object_Prepare();
