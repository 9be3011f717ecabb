// Varnholt: the runner linked with the compiled game. Until the game's code
// and archive are linked in, it behaves as the runner alone.
#include "Main/WinMain.h"

int main(int argc, char** argv)
{
    return WinMain(argc, argv);
}
