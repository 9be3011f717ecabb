#include "Function/Function_ArgText.h"

#include "Code/ArgReaders.h"
#include "Platform/MemoryManager.h"

CArgText::CArgText(const RValue* args, int index)
    : m_text(Arg_GetString(args, index)), m_owned(RValue_Kind(&args[index]) != VALUE_STRING)
{
}

CArgText::~CArgText()
{
    // The reader builds a new block for every kind but strings.
    if (m_owned && m_text) MemoryManager_Free(const_cast<char*>(m_text));
}
