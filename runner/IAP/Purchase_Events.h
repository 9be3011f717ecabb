// In-app purchase events become asynchronous events in the step.
#pragma once

void Purchase_ProcessEvents();
