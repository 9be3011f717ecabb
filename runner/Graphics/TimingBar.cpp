#include "Graphics/TimingBar.h"

void TimingBar_Begin(uint32_t colour, const char* name)
{
    (void)colour; (void)name;
}
void TimingBar_End() {}
