#include "IO/File_Legacy.h"

void File_CloseAllLegacy() {}
