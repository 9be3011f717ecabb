// The device side of a texture: the device texture with the pixel copy and
// the source data that go with it. Textures are made from encoded images,
// from "RAW " pixel blocks, from 32-bit pixels and as render targets. In
// on-demand mode creation only records size and source; the device texture
// is made when the texture is first bound, drawn into or read, and can be
// dropped again and remade from what was kept.
#pragma once
#include <cstddef>
#include <cstdint>

#include "Graphics_API/GpuDevice.h"

struct PlatformTexture {
    int format = 6;            // format code: 6 ARGB8, 7/8 depth, 9/10 float, 11 ARGB4
    int width = 0, height = 0; // of the device texture
    uint32_t flags = 0;        // PlatformTexture_Stale | pool bits
    GpuTexture texture = 0;    // 0 until made, after an unload or a failed creation
    int levels = 1;
    bool renderTarget = false;
    uint8_t* pixels = nullptr; // the pixel copy (width × height × bytes per pixel)
    size_t pixelBytes = 0;
    const uint8_t* source = nullptr;  // encoded image or "RAW " block kept on demand
    size_t sourceSize = 0;
    bool ownsSource = false;
    int page = -1;                    // the game archive's texture page it is, -1 for none
    uint32_t useMark = 0;             // the use span in which it was last bound
    PlatformTexture* prev = nullptr;  // the global list, newest first
    PlatformTexture* next = nullptr;
};

enum : uint32_t {
    PlatformTexture_Stale = 1,            // drawn into since it was last brought up to date
    PlatformTexture_Deferred = 4,         // pixel copy and device texture not made yet
    PlatformTexture_DefaultPool = 0x10000,
    PlatformTexture_ManagedPool = 0x20000,
};
enum : uint32_t { PlatformTexture_RenderTargetFlag = 2 };  // D3DTexture_Create flags bit 1

// What a creation from data reports: the image's width and height, bits per
// pixel and format code.
struct PlatformImageInfo {
    int width = 0, height = 0, bits = 0, format = 0;
};

PlatformTexture* D3DTexture_Create(int width, int height, int levels, uint32_t flags, int format);
// A texture whose size is settled but whose pixel copy and device texture are
// made, cleared to zero, only when D3DTexture_Allocate is called or it is
// first bound: one that may never be written costs no memory until then.
PlatformTexture* D3DTexture_CreateDeferred(int width, int height, int format);
// Makes the pixel copy and device texture of a deferred texture; false when
// they cannot be made (the texture stays deferred). True for any other
// texture with a pixel copy.
bool D3DTexture_Allocate(PlatformTexture* texture);
// Format code 6 holding the pixels; info gets the device texture's size.
PlatformTexture* D3DTexture_CreateFromPixels(const uint32_t* pixels, int width, int height,
                                             PlatformImageInfo* info);
// From a "RAW " block or an encoded image (PNG, JPEG, GIF, DDS).
PlatformTexture* D3DTexture_CreateFromData(const void* data, size_t size, PlatformImageInfo* info,
                                           int format);
bool SetupD3DTexture(PlatformTexture* texture);
void D3DTexture_EnsureCreated(PlatformTexture* texture);
void D3DTexture_Prefetch(PlatformTexture* texture);
bool D3DTexture_Upload(PlatformTexture* texture, int level, int width, int height, const void* pixels);
bool D3DTexture_UpdateRect(PlatformTexture* texture, int x, int y, int width, int height);
// Binds a texture (null: none) to a sampler stage 0-8 of the device.
void D3DTexture_SetStage(int stage, const PlatformTexture* texture);
// The same for a binding a script asks for: an on-demand texture not made
// yet is made and bound by the next draw instead, so a shader's sampler bound
// for a draw the script then skips (a weather layer at no opacity) costs no
// decoding and no texture memory.
void D3DTexture_SetStageForDraw(int stage, const PlatformTexture* texture);
// Makes and binds the textures waiting for a draw; every draw calls it first.
void D3DTexture_BindWaitingStages();
void D3DTexture_SetStageCombine(bool modulate);
// Whether stage 0 takes the texture times the vertex colour (as it starts),
// not the texture alone.
bool D3DTexture_StageModulates();
void D3DTexture_Resolve(PlatformTexture* texture);
void D3DTexture_Unload(PlatformTexture* texture);
void D3DTexture_Free(PlatformTexture* texture);
int D3DTexture_MaxSize();

// Texture changes counted by D3DTexture_SetStage (the debug overlay's).
int D3DTexture_ChangeCount();
void D3DTexture_ResetChangeCount();
// The newest texture of the global list (walk with next).
PlatformTexture* D3DTexture_First();

// Use spans: every binding marks the texture with the current span. In
// on-demand mode, D3DTexture_UnloadUnused drops the device texture of every
// texture made from a kept source that was not bound since the span began
// (it is remade from that source when next bound), and answers the bytes of
// device memory so given back. Render targets and textures without a kept
// source are never touched.
void D3DTexture_BeginUseSpan();
size_t D3DTexture_UnloadUnused();

// On-demand mode (the options file's). Compression is never asked for:
// "-compresstextures" is accepted and textures stay uncompressed.
void D3DTexture_SetOnDemand(bool onDemand);
bool D3DTexture_IsOnDemand();

bool RenderTarget_Push();
bool RenderTarget_Pop();
void RenderTarget_PopAll();
bool RenderTarget_Set(int slot, PlatformTexture* texture);
int RenderTarget_Depth();
// The texture bound to a slot (null: the frame).
PlatformTexture* RenderTarget_Current(int slot);
// True when a level of the stack holds the texture.
bool RenderTarget_IsSaved(const PlatformTexture* texture);
// Drops the texture from the stack's levels and the current slots.
void RenderTarget_Forget(const PlatformTexture* texture);

// Back to the start state (no textures are freed): tests and device switches.
void PlatformTexture_ResetState();
