// The text of a value as a new block that the caller owns and frees with
// MemoryManager_Free (the text form of RValue_AppendText).
#pragma once
#include "Code/RValue.h"

char* Value_ToNewText(const RValue* value);
