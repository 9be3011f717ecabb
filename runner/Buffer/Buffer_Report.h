// Non-fatal runtime errors of the buffer builtins: the message is recorded as
// the last runtime message and reported; the game goes on.
#pragma once

void Buffer_Report(const char* message);
