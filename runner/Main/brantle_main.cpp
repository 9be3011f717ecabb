// The runner alone: runs "data.win" beside the executable or "-game FILE".
#include "Main/WinMain.h"

int main(int argc, char** argv)
{
    return WinMain(argc, argv);
}
