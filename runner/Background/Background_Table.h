// The background table: every background by index (a null slot is empty;
// indices never shift) and the table's own copies of the names.
#pragma once
#include <cstdint>

class CBackdrop;
struct HTTP_REQ_CONTEXT;

// What a download remembers until its image arrives.
struct BackgroundDownloadRequest {
    int32_t index;
    int32_t flags;  // 1 transparent, 2 smooth, 4 preload
};

// The index of the first existing background whose name equals the text exactly; -1 when none.
int32_t Background_Find(const char* name);

// Whether the index names a loaded background, and its size in pixels (0
// for none).
bool Background_Exists(int32_t index);
int32_t Background_GetWidth(int32_t index);
int32_t Background_GetHeight(int32_t index);

int32_t Background_GetCount();
// Null out of range or for an empty slot.
CBackdrop* Background_Get(int32_t index);
// "<undefined>" for a bad or empty index.
const char* Background_GetName(int32_t index);

// A new empty background at the end, named "__newbackground<index>".
int32_t Background_Create();
// A file of the save area, else of the bundle area: the new index, or -1
// when the file exists in neither. A file that cannot be decoded still
// gives its (empty) background's index. A URL ("http://", "https://")
// gives a new empty background at once, filled when the download completes.
int32_t Background_Add(const char* name, bool transparent, bool smooth, bool preload);
int32_t Background_AddAlpha(const char* name, bool preload);
// False for a bad index, a missing file or one that cannot be decoded, and
// for a URL, whose download fills the background later (an empty slot gets
// an empty background first).
bool Background_Replace(int32_t index, const char* name, bool transparent, bool smooth, bool preload);
bool Background_ReplaceAlpha(int32_t index, const char* name, bool preload);
bool Background_Delete(int32_t index);
// A copy with pixels of its own (read back from the page); -1 when the
// source does not exist.
int32_t Background_Duplicate(int32_t index);
// False unless the source exists and the destination lies in the table; an
// empty destination slot gets a new background first.
bool Background_Assign(int32_t destination, int32_t source);

// Completion and clean-up of a download (the asynchronous request list's):
// the result map of the Image Loaded event, and the image when a 200 reply
// brought one and the background still exists.
int Background_OnImageDownloaded(HTTP_REQ_CONTEXT* request, void* userData, int* mapId);
void Background_FreeDownloadRequest(HTTP_REQ_CONTEXT* request);
