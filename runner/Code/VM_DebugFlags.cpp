#include "Code/VM_DebugFlags.h"

VMDebugFlags g_VMDebugFlags;
