#include "Graphics/VertexFormat.h"

void VertexFormat_FreeAll() {}
