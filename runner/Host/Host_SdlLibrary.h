#pragma once

// Whether SDL2 has been loaded into the process. It is loaded by the first
// call that needs it (opening a window, an audio device, a pad...), never at
// start-up.
bool Host_SdlLibraryLoaded();
