// CRC-32 in the runner's own variant.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void Crc32_InitTable();
