#include "Code/CompiledGameLink.h"

void CompiledGameLink_Fill(CompiledGameLink* link)
{
    (void)link;
}
