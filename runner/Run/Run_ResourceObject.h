// The "resource" object of a game with the object model: every resource's
// name with its index.
#pragma once

// Builds the object and stores it on the global object as "resource".
void JS_CreateResourceObject();
