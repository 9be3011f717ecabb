// The per-event object lists.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void ObjectLists_Free();
void ObjectLists_FreeSpare();
void ObjectLists_End();
