// Read-only snapshots of the audio engine for the overlay's debug views: the
// playing sources of the current context, and the sync group picked for
// debugging. Each snapshot is taken under the lock that guards what it reads,
// so the drawing afterwards needs no lock of its own.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct AudioDebugSource {
    uint32_t id = 0;
    int32_t currentBuffer = -1; // -1 when the source has no current buffer
    int32_t processed = 0;
    int32_t queued = 0;
    float gain = 0;
    std::string bufferName;     // empty without a current buffer
    int32_t playPosition = 0;   // sample frames into the current buffer
    int32_t currentFrames = 0;  // frame count of the current buffer
    std::vector<uint32_t> queue; // ids of the queued buffers, in queue order
};

// Shows the playing-sources view of the debug overlay when on is above 0,
// in place of every other view; 0 or below hides the overlay.
void Audio_SetDebugView(int32_t on);

// False when no context is current; else the playing sources in the
// context's order.
bool Audio_DebugPlayingSources(std::vector<AudioDebugSource>& out);

struct AudioDebugSyncTrack {
    std::string soundName;  // empty when the track has no sound
    int64_t totalFrames = 0;
    int32_t channels = 0;
    int32_t rate = 0;
    int64_t syncLength = 0;
    int64_t syncPhase = 0;  // next frame modulo the sync length
};

struct AudioDebugSyncGroup {
    int32_t groupCount = 0;
    int32_t index = -1;     // -1: no valid group picked
    int32_t trackCount = 0;
    int32_t restarts = 0;
    int32_t queuedBuffers = 0;
    int32_t sampleOffset = 0;
    int32_t firstBufferFrames = 0;
    std::vector<AudioDebugSyncTrack> tracks;
};

void Audio_DebugSyncGroupState(AudioDebugSyncGroup& out);
