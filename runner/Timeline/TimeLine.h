// The timeline table.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void TimeLine_FreeAll();
