/*
 * Does nothing when called; there is no state to release.
 */
#include "Code/Code_Main.h"

void Code_Main_End() {}
