#include "Function/Function_Action.h"

#include "Archive/GameHeader.h"
#include "Code/Value_ToNewText.h"
#include "Platform/MemoryManager.h"
#include "Support/LegacyLineBreaks.h"

std::string Action_Text(const RValue* value)
{
    char* text = Value_ToNewText(value);
    if (!text) return {};
    String_HashToNewline(text, g_NewerFormat);
    std::string out(text);
    MemoryManager_Free(text);
    return out;
}

double Action_Rel(double v, double current)
{
    return actionRelative ? v + current : v;
}

void Action_Answer(RValue* result, bool yes)
{
    RValue_Release(result);
    RValue_SetReal(result, yes ? 1.0 : 0.0);
}
