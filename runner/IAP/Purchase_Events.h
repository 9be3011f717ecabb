// In-app purchase events become asynchronous events in the step.
#pragma once

// Runs the in-app purchase event on the instances that have it.
using Purchase_Deliver = void (*)();

// Once per step: every queued store event, in order, is folded into the
// tables and delivered with iap_data naming its map, then destroyed.
void Purchase_ProcessEvents(Purchase_Deliver deliver);

// The tables, queues and store state as at start-up, and the absent store
// (tests).
void Purchase_Reset();
