// The buffer table.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void Buffer_FreeAll();
// The queued group files and group options dropped, then every buffer
// deleted: the table empty, ids counting from 0 again.
void Buffer_Reset();
