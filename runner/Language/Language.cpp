#include "Language/Language.h"

bool Language_Load(const uint8_t*)
{
    return true;
}
