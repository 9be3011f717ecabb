/*
 * Gives the shutdown hook an empty body, so calling it changes nothing.
 */
#include "Code/VM.h"

void VM_End() {}
