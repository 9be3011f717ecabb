// How many global, instance and local variables the loaded game's bytecode
// names, as its newer variable chunk gives them (all 0 for older archives).
// A frame's locals have at least the locals count.
#pragma once
#include <cstdint>

struct VariableCounts { int32_t globals, instances, locals; };

VariableCounts VARI_Counts();
// Set by the linker of the variable chunk.
void VARI_SetCounts(VariableCounts counts);
