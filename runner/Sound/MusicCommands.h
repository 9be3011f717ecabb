// The music commands of the multimedia command strings, served by the
// runner itself: a file opened under an alias is decoded whole and played
// through the mixer on a source of its own. Commands about other devices
// (the audio CD among them) go on to the host's own service.
#pragma once

class IMciHost;

IMciHost* MusicCommands_Host();
// Closes every alias (their sources and buffers go with the AL context).
void MusicCommands_Reset();
