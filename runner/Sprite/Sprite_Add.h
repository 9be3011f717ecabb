// Sprites made and changed while the game runs.
#pragma once
#include <cstdint>

#include "IO/AsyncRequest.h"

// The asynchronous event subtype of a finished image download.
constexpr int kAsyncEventImageLoaded = 60;

// What a download remembers until its image arrives.
struct SpriteDownloadRequest {
    int32_t index;
    int32_t frames;
    int32_t xOrigin;
    int32_t yOrigin;
    int32_t flags;  // 1 precise, 2 transparent, 4 smooth, 8 preload
};

// A file of the save area, else of the bundle area, or a URL ("http://",
// "https://": the sprite exists at once and fills in when the download
// completes). The new index, or -1.
int32_t Sprite_Add(const char* name, int32_t frames, bool precise, bool transparent, bool smooth, bool preload,
                   int32_t xOrigin, int32_t yOrigin);
// True when a file was loaded; false for a URL or on failure.
bool Sprite_Replace(int32_t index, const char* name, int32_t frames, bool precise, bool transparent, bool smooth,
                    bool preload, int32_t xOrigin, int32_t yOrigin);
// The image's own alpha stays.
int32_t Sprite_AddAlpha(const char* name, int32_t frames, bool precise, bool preload, int32_t xOrigin,
                        int32_t yOrigin);
bool Sprite_ReplaceAlpha(int32_t index, const char* name, int32_t frames, bool precise, bool preload,
                         int32_t xOrigin, int32_t yOrigin);
int32_t Sprite_CreateEmpty();
// A copy; archive frames are read back from their pages. -1 when the
// sprite does not exist.
int32_t Sprite_Duplicate(int32_t index);
// Assigning a sprite to itself changes nothing.
bool Sprite_Assign(int32_t destination, int32_t source);

// Completion and clean-up of a download (the asynchronous request list's).
int Sprite_OnImageDownloaded(HTTP_REQ_CONTEXT* request, void* userData, int* mapId);
void Sprite_FreeDownloadRequest(HTTP_REQ_CONTEXT* request);

// Marks every instance drawing or colliding with the sprite for a box
// refresh (installed by the layer that owns instances).
void Sprite_SetInstancesDirtyHook(void (*hook)(int32_t spriteIndex));
void Sprite_MarkInstancesDirty(int32_t index);
