#include "IAP/Purchase_Events.h"

void Purchase_ProcessEvents() {}
