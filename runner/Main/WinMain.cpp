#include "Main/WinMain.h"

#include <cstdio>

int WinMain(int, char**)
{
    std::fprintf(stderr, "Unable to find game!!: \n");
    return 1;
}
