// The overlay's state and the user's screenshot requests.
#pragma once

void Steam_Friends_Init();
void Steam_Friends_Shutdown();
void Steam_Screenshots_Init();
void Steam_Screenshots_Shutdown();

// True while the overlay is shown.
bool Steam_OverlayActive();
// True once per pending screenshot request (cleared when read).
bool Steam_TakeScreenshotRequest();
