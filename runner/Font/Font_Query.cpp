/*
 * Each query looks the index up through Font_Get and falls back to a fixed answer when that gives
 * null, as it does for an index out of range or an emptied slot.
 */
#include "Font/Font_Query.h"

#include "Font/CFontBR.h"
#include "Font/Font_Table.h"

const char* Font_GetFontName(int32_t index)
{
    const CFontBR* f = Font_Get(index);
    // A font that exists may still have no m_name, so both are tested.
    return f && f->m_name ? f->m_name : "";
}

int32_t Font_GetSize(int32_t index)
{
    const CFontBR* f = Font_Get(index);
    return f ? f->m_size : 0;
}

bool Font_GetBold(int32_t index)
{
    const CFontBR* f = Font_Get(index);
    return f && f->m_bold;
}

bool Font_GetItalic(int32_t index)
{
    const CFontBR* f = Font_Get(index);
    return f && f->m_italic;
}

int32_t Font_GetFirst(int32_t index)
{
    const CFontBR* f = Font_Get(index);
    return f ? f->m_first : -1;
}

int32_t Font_GetLast(int32_t index)
{
    const CFontBR* f = Font_Get(index);
    return f ? f->m_last : -1;
}
