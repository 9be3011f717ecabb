// Room templates, run-time rooms and the room order.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void Room_Free();
