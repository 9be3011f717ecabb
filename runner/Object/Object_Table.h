// Object definitions.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void Object_FreeAll();
void ObjectClass_End();
