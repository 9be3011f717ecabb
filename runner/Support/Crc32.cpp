#include "Support/Crc32.h"

void Crc32_InitTable() {}
