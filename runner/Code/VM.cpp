#include "Code/VM.h"

VMExtensionCall g_VMExtensionCall = nullptr;

void VM_End() {}
