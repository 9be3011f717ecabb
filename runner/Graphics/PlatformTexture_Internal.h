// Shared by the platform texture sources; not for other modules.
#pragma once
#include <cstddef>
#include <cstdint>

struct PlatformTexture;

// The pixels of a "RAW " block as the device takes them, in a new
// memory-manager block; null for a block that is not whole or of an unknown kind.
uint8_t* PlatformTexture_ConvertRaw(const uint8_t* data, size_t size, int* width, int* height, int* format);
void PlatformTexture_Unlink(PlatformTexture* texture);
// Frees the pixel copy, an owned source and the record (device objects already released).
void PlatformTexture_FreeRecord(PlatformTexture* texture);
// Drops a texture about to be freed from the stages waiting for a draw.
void PlatformTexture_ForgetStages(const PlatformTexture* texture);
// Forgets the last texture bound, the change count and the waiting stages.
void PlatformTexture_ResetSetStage();
// Marks a texture as used in the current use span.
void PlatformTexture_MarkUsed(PlatformTexture* texture);
