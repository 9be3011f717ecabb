/*
 * Gathers the vertices of successive reservations into one batch and turns it into a device draw
 * call on flush. A reservation either extends the pending batch or flushes it and opens a new one
 * in the storage of the chosen method: the ring buffer, a pool buffer or a plain memory block. All
 * of this works on the one shared state, so a write pointer holds only until the next reservation
 * or flush. The end of a frame stamps the buffers used in it, and the pool leaves them alone for
 * some frames after that.
 */
#include "Graphics/VertexBatch.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Debug/Profiler.h"
#include "Graphics/Graphics_Report.h"
#include "Graphics/DeviceVertexBuffer.h"
#include "Graphics/GpuState.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/Shader.h"
#include "Graphics/VertexFormat.h"
#include "Option/Switches.h"

namespace {

constexpr size_t InitialRingBytes = 294912;
constexpr size_t InitialUserBytes = 294912;
constexpr uint32_t PoolMinimum = 16384;
constexpr uint32_t IntelPoolMinimum = 4096;
// The batch type of indexed quads; no device primitive type has this code.
constexpr int QuadListType = 0x100;

struct BatchState {
    // -1 means that no batch is pending; Flush and Unreserve test for it.
    int type = -1;
    const PlatformTexture* texture = nullptr;
    uint32_t format = 0;    // as passed to the reservation
    QuadCover cover = QuadCover_Blended;
    uint32_t stride = 0;
    // Start of the locked range, not of the buffer: Continue adds the distance from lockStart to
    // it.
    uint8_t* writeBase = nullptr;
    // While set, the next reservation starts a new batch even if type, texture and format match.
    bool closed = true;
    DeviceVertexBuffer* current = nullptr;
    uint32_t collected = 0; // user-pointer mode
    uint32_t lastReserved = 0; // vertices of the latest reservation
    // The device refused the current buffer's lock: the batch writes into
    // the scratch block and is not drawn.
    bool lockRefused = false;
    bool refusalReported = false;
    std::vector<uint8_t> scratch;
    std::vector<uint8_t> expanded; // quads as triangles, user-pointer mode

    DeviceVertexBuffer* head = nullptr;
    DeviceVertexBuffer* tail = nullptr;
    // The ring is also a member of the list from head to tail, so it must be unlinked before it is
    // deleted on its own.
    DeviceVertexBuffer* ring = nullptr;
    size_t ringCapacity = InitialRingBytes;
    std::vector<uint8_t> userBlock;
    size_t userCapacity = InitialUserBytes;
    uint32_t poolMinimum = PoolMinimum;
    // Starts above 7 because new buffers are stamped frame - 7, which must not wrap below zero.
    uint64_t frame = 10;
    int method = VertexBufferMethod_Ring;
    bool intel = false;
    int baseStage = 0;
    uint32_t drawCalls = 0;
    bool skipInvisible = true;
    uint64_t skippedQuads = 0;
};

BatchState s;

void Append(DeviceVertexBuffer* b)
{
    b->prev = s.tail;
    b->next = nullptr;
    (s.tail ? s.tail->next : s.head) = b;
    s.tail = b;
}

void Unlink(DeviceVertexBuffer* b)
{
    (b->prev ? b->prev->next : s.head) = b->next;
    (b->next ? b->next->prev : s.tail) = b->prev;
    b->prev = b->next = nullptr;
}

DeviceVertexBuffer* NewPoolBuffer(uint32_t count, uint32_t format)
{
    auto* b = new DeviceVertexBuffer;
    b->Create(format, std::max(count, s.poolMinimum), DeviceVertexBuffer::Dynamic);
    Append(b);
    // Backdated so that the new buffer counts as rested at once: made in frame 10 it is stamped 3,
    // and 3 + 4 < 10 passes the test in FindPoolBuffer.
    b->frameStamp = s.frame - 7;
    return b;
}

DeviceVertexBuffer* FindPoolBuffer(uint32_t count, uint32_t format)
{
    for (DeviceVertexBuffer* b = s.head; b; b = b->next) {
        // The ring buffer counts bytes; it never serves as a pool buffer.
        if (b->flags & DeviceVertexBuffer::ByteAddressed) continue;
        // The stamp changes only at the end of a frame, so several batches of one frame can share
        // a buffer while it has room. A buffer stamped in frame 10 is next taken in frame 15, the
        // first for which 10 + 4 is less.
        if (b->format == format && b->capacity - b->writePosition >= count && b->frameStamp + 4 < s.frame)
            return b;
    }
    return NewPoolBuffer(count, format);
}

// Locks the current buffer; a refused lock leaves scratch room of the same
// size so that the caller's writes land somewhere harmless.
void LockCurrent()
{
    DeviceVertexBuffer* b = s.current;
    if (b->Lock()) {
        s.writeBase = b->data;
        s.lockRefused = false;
        return;
    }
    // The write position counts bytes in the ring and vertices in a pool buffer, so it is scaled
    // before it is compared with the byte size. The scratch block covers the whole rest of the
    // buffer, not just this reservation, because Continue hands out further room up to the
    // capacity without locking again.
    const size_t from = b->writePosition * b->Unit();
    const size_t room = b->ByteSize() > from ? b->ByteSize() - from : 0;
    if (s.scratch.size() < room) s.scratch.resize(room);
    s.writeBase = s.scratch.data();
    s.lockRefused = true;
}

// The collected quads written out as two triangles each, for a device
// call that takes vertices from memory.
const uint8_t* ExpandQuads(uint32_t quads)
{
    static const int corner[6] = {0, 1, 2, 2, 3, 0};
    const size_t stride = s.stride;
    // Four vertices become six: two quads of 24-byte vertices grow from 192 to 288 bytes. The
    // returned pointer holds until the next expansion.
    s.expanded.resize(size_t(quads) * 6 * stride);
    uint8_t* out = s.expanded.data();
    for (uint32_t q = 0; q < quads; ++q) {
        const uint8_t* in = s.userBlock.data() + size_t(q) * 4 * stride;
        for (int k : corner) {
            std::memcpy(out, in + size_t(k) * stride, stride);
            out += stride;
        }
    }
    return s.expanded.data();
}

// False when nothing was drawn; with draw false the buffer is let go of
// as for a draw, and nothing is drawn.
bool SubmitTo(IGpuDevice* device, bool quads, uint32_t primitives, bool draw)
{
    if (s.method == VertexBufferMethod_UserPointer) {
        if (!draw) return false;
        VertexFormat_Apply(VertexFormat_FromSizeCode(s.format));
        // The device does not know QuadListType, so quads in memory go out as type 4, a triangle
        // list, with two primitives for each quad.
        if (quads)
            device->DrawPrimitiveUp(4, primitives * 2, ExpandQuads(primitives), s.stride);
        else
            device->DrawPrimitiveUp(s.type, primitives, s.userBlock.data(), s.stride);
    } else {
        DeviceVertexBuffer* b = s.current;
        if (s.lockRefused) {
            // Reported once, not for each lost batch; FreeAll arms the report again.
            if (!s.refusalReported) {
                s.refusalReported = true;
                Graphics_ReportError("Error: Could not lock vertex buffer; the batch was not drawn");
            }
            return false;
        }
        // The device must have the buffer back before it draws from it. A batch that is left out
        // is unlocked too, so it does not keep the buffer locked.
        b->Unlock();
        if (!draw) return false;
        // The ring holds batches of mixed formats, so format and stride come from the batch, and
        // its lockStart is already in bytes. A pool buffer has one format of its own and counts
        // vertices, so its lockStart is multiplied by the stride.
        if (s.method == VertexBufferMethod_Ring) {
            VertexFormat_Apply(VertexFormat_FromSizeCode(s.format));
            device->SetStreamSource(b->buffer, b->lockStart, s.stride);
        } else {
            VertexFormat_Apply(VertexFormat_FromSizeCode(b->format));
            device->SetStreamSource(b->buffer, b->lockStart * b->stride, b->stride);
        }
        if (quads)
            device->DrawIndexedQuads(0, primitives);
        else
            device->DrawPrimitive(s.type, 0, primitives);
    }
    return true;
}

// The blend factors the device applies now, when the built-in program
// draws and no state waits to be applied (else false): a shader's output is
// not known, and waiting states are not yet the device's.
bool SettledBlend(uint32_t& src, uint32_t& dst)
{
    if (!CGpuState::GetRenderState(GpuRS_Blend) || CGpuState::RenderPending(GpuRS_Blend) ||
        CGpuState::RenderPending(GpuRS_SrcBlend) || CGpuState::RenderPending(GpuRS_DestBlend))
        return false;
    if (Shader_Current() || Shader_Pending()) return false;
    src = CGpuState::GetRenderState(GpuRS_SrcBlend);
    dst = CGpuState::GetRenderState(GpuRS_DestBlend);
    return true;
}

constexpr uint32_t BlendOne = 2, BlendSrcAlpha = 5, BlendInvSrcAlpha = 6;

// Invisible quads: the blend keeps what is under them, and nothing else
// (depth, stencil) is written.
bool Skippable()
{
    uint32_t src = 0, dst = 0;
    // With a source alpha of 0 the blend gives source * 0 + destination * 1, for the inverse
    // factor (1 - 0) as well as for one, so the pixel stays as it was. Other factor pairs are
    // drawn normally.
    if (!SettledBlend(src, dst) || src != BlendSrcAlpha || (dst != BlendInvSrcAlpha && dst != BlendOne)) return false;
    // The vertex colour's alpha must reach the blend.
    if (!D3DTexture_StageModulates()) return false;
    // A waiting state may not match what the device uses now, so the batch is drawn rather than
    // judged by it.
    for (uint32_t state : {GpuRS_DepthTest, GpuRS_DepthWrite, GpuRS_Stencil})
        if (CGpuState::RenderPending(state)) return false;
    // Depth is written only with both the test and the write switched on.
    const bool depthWrites =
        CGpuState::GetRenderState(GpuRS_DepthTest) != 0 && CGpuState::GetRenderState(GpuRS_DepthWrite) != 0;
    return !depthWrites && CGpuState::GetRenderState(GpuRS_Stencil) == 0;
}

void Submit(uint32_t count)
{
    const bool quads = s.type == QuadListType;
    // Left-over vertices are dropped by the division: seven quad vertices make one quad.
    const uint32_t primitives = quads ? count / 4 : GpuPrimitive_Count(s.type, count);
    // Also reached when Unreserve has given everything back. Nothing is unlocked on this path,
    // which is why Reserve unlocks a buffer before locking it.
    if (primitives < 1) return;
    if (quads && s.cover == QuadCover_Invisible && s.skipInvisible && Skippable()) {
        // Lets go of the buffer without a draw; the quads are added to the skipped count and the
        // draw-call count stays as it is.
        SubmitTo(GpuDevice_Get(), quads, primitives, false);
        s.skippedQuads += primitives;
        return;
    }
    D3DTexture_BindWaitingStages();
    if (SubmitTo(GpuDevice_Get(), quads, primitives, true)) ++s.drawCalls;
}

// Returns the write pointer for n more vertices when the pending batch has
// room for them, else null.
uint8_t* Continue(uint32_t n)
{
    const size_t stride = s.stride;
    if (s.method == VertexBufferMethod_UserPointer) {
        // The block is never grown here, since that would move it and lose the vertices collected
        // so far. A null result makes Reserve flush and start over.
        if ((size_t(s.collected) + n) * stride > s.userCapacity) return nullptr;
        uint8_t* p = s.writeBase + stride * s.collected;
        s.collected += n;
        return p;
    }
    DeviceVertexBuffer* b = s.current;
    if (!b) return nullptr;
    if (s.method == VertexBufferMethod_Ring) {
        // Bytes are compared here, while the pool branch below compares vertices, as each kind of
        // buffer counts its own way.
        if (b->writePosition + size_t(n) * stride > b->capacity) return nullptr;
        // With lockStart at 2400 and the write position at 4800, the new vertices go 2400 bytes
        // past writeBase.
        uint8_t* p = s.writeBase + (b->writePosition - b->lockStart);
        b->writePosition += size_t(n) * stride;
        return p;
    }
    if (b->writePosition + n > b->capacity) return nullptr;
    uint8_t* p = s.writeBase + stride * (b->writePosition - b->lockStart);
    b->writePosition += n;
    return p;
}

} // namespace

namespace {

void* Reserve(int type, const PlatformTexture* texture, uint32_t format, uint32_t n, QuadCover cover)
{
    // A waiting state change also ends the batch: its vertices belong to the old state, and Flush
    // draws them before it applies the new one.
    if (type == s.type && texture == s.texture && format == s.format && cover == s.cover && !s.closed &&
        !CGpuState::AnyPending())
        if (uint8_t* p = Continue(n)) {
            s.lastReserved = n;
            return p;
        }

    // Has to run before the fields below are set, because it draws the old batch with the old
    // type, texture, format and stride.
    VertexBatch_Flush();
    s.type = type;
    s.texture = texture;
    s.format = format;
    s.cover = cover;
    const uint32_t converted = VertexFormat_FromSizeCode(format);
    s.stride = VertexFormat_Stride(converted);
    const size_t d = size_t(n) * s.stride;
    uint8_t* result = nullptr;

    if (s.method == VertexBufferMethod_UserPointer) {
        if (s.userCapacity < d) {
            // The old block can be dropped without a copy, as the flush above has already dealt
            // with its vertices.
            s.userBlock = {};
            while (s.userCapacity < d) s.userCapacity *= 2;
        }
        // Allocates on first use, after growth and after FreeAll, which empties the block but
        // keeps the capacity.
        if (s.userBlock.size() < s.userCapacity) s.userBlock.assign(s.userCapacity, 0);
        s.writeBase = s.userBlock.data();
        s.collected = n;
        result = s.writeBase;
    } else {
        if (s.method == VertexBufferMethod_Ring) {
            // The ring is replaced by a larger one rather than resized. From 294912 bytes, a
            // request of 2359296 takes three doublings.
            if (s.ringCapacity < d) {
                if (s.ring) {
                    Unlink(s.ring);
                    delete s.ring;
                    s.ring = nullptr;
                }
                while (s.ringCapacity < d) s.ringCapacity *= 2;
            }
            if (!s.ring) {
                s.ring = new DeviceVertexBuffer;
                s.ring->Create(converted, s.ringCapacity,
                               DeviceVertexBuffer::Dynamic | DeviceVertexBuffer::ByteAddressed);
                Append(s.ring);
                s.ring->frameStamp = s.frame - 7;
            }
            // Starts again at the front when the rest is too short, leaving that rest unused: at
            // position 294000, 2400 more bytes would pass 294912. The request fits at the front,
            // since the capacity was raised to at least d.
            if (s.ring->writePosition + d > s.ring->capacity) s.ring->writePosition = 0;
            s.current = s.ring;
        } else {
            s.current = FindPoolBuffer(n, converted);
        }
        DeviceVertexBuffer* b = s.current;
        // A buffer still locked from an earlier batch of this frame is
        // locked again from its write position.
        b->Unlock();
        LockCurrent();
        result = s.writeBase;
        // Advanced only after locking, because the lock starts at the write position.
        b->writePosition += (s.method == VertexBufferMethod_Ring) ? d : n;
    }
    // These are the line strip, triangle strip and triangle fan. More vertices would join onto the
    // same strip or fan, so each reservation stays a batch of its own.
    s.closed = type == 3 || type == 5 || type == 6;
    s.lastReserved = n;
    return result;
}

} // namespace

void* VertexBatch_Reserve(int type, const PlatformTexture* texture, uint32_t format, uint32_t n)
{
    return Reserve(type, texture, format, n, QuadCover_Blended);
}

void* VertexBatch_ReserveQuads(const PlatformTexture* texture, uint32_t quads, QuadCover cover)
{
    return Reserve(QuadListType, texture, 24, quads * 4, cover);
}

void VertexBatch_Unreserve(uint32_t n)
{
    if (s.type < 0) return;
    // Only the latest reservation can be given back: earlier ones are
    // already part of the batch.
    n = std::min(n, s.lastReserved);
    // Repeated calls share one allowance: after reserving 6, giving back 4 and then 4 again
    // removes only 6 in all.
    s.lastReserved -= n;
    if (s.method == VertexBufferMethod_UserPointer) {
        s.collected -= std::min(n, s.collected);
        return;
    }
    DeviceVertexBuffer* b = s.current;
    if (!b) return;
    // Ring positions are in bytes, so giving back two 24-byte vertices moves the position back by
    // 48; pool positions move by 2.
    const size_t unit = (s.method == VertexBufferMethod_Ring) ? s.stride : 1;
    b->writePosition -= size_t(n) * unit;
}

void VertexBatch_Flush()
{
    if (s.type >= 0) {
        CProfileScope marker(6, 14);  // GraphicsFlush
        D3DTexture_SetStage(s.baseStage, s.texture);
        uint32_t count = 0;
        if (s.method == VertexBufferMethod_UserPointer) {
            count = s.collected;
            s.collected = 0;
        } else if (s.current) {
            // What was written since the lock, in bytes for the ring and in vertices for the pool:
            // 2400 ring bytes at stride 24 are 100 vertices.
            const size_t held = s.current->writePosition - s.current->lockStart;
            if (s.method == VertexBufferMethod_Ring)
                count = s.stride ? uint32_t(held / s.stride) : 0;
            else
                count = uint32_t(held);
        }
        Submit(count);
        // Marks the pool buffer as full, so that FindPoolBuffer passes it over until EndFrame
        // rewinds it; each batch then gets a different buffer within the frame.
        if (s.method == VertexBufferMethod_Pool && s.intel && s.current)
            s.current->writePosition = s.current->capacity;
        // Cleared only after Submit, which still reads the type, format and cover.
        s.type = -1;
        s.closed = true;
        s.texture = nullptr;
        s.format = 0;
        s.cover = QuadCover_Blended;
        s.lastReserved = 0;
    }
    // Runs even when no batch is pending, so a flush also serves to bring waiting state to the
    // device.
    CGpuState::ApplyDirty();
}

void VertexBatch_ForgetTexture(const PlatformTexture* texture)
{
    // Flush hands this pointer to the texture stage, so it must not outlive the texture. The
    // vertices stay in the batch, which is then drawn with a null texture.
    if (texture && s.texture == texture) s.texture = nullptr;
}

void VertexBatch_EndFrame()
{
    for (DeviceVertexBuffer* b = s.head; b; b = b->next) {
        if ((b->flags & DeviceVertexBuffer::Locked) && b->data) b->Unlock();
        // Marks a buffer used in this frame. A pool buffer is rewound for its next turn after the
        // rest, while the ring keeps its position and wraps in Reserve.
        if (b->flags & DeviceVertexBuffer::FirstLocked) {
            if (!(b->flags & DeviceVertexBuffer::ByteAddressed)) b->writePosition = 0;
            b->frameStamp = s.frame;
            b->flags &= ~uint32_t(DeviceVertexBuffer::FirstLocked);
        }
    }
    ++s.frame;
    s.current = nullptr;
    // Drops a batch that is still pending without drawing it, so the last flush of a frame has to
    // come before this call.
    s.type = -1;
    s.closed = true;
    s.lockRefused = false;
    if (s.intel) s.poolMinimum = IntelPoolMinimum;
}

void VertexBatch_FreeAll()
{
    while (DeviceVertexBuffer* b = s.head) {
        Unlink(b);
        delete b;
    }
    // The loop above has already deleted the ring as a member of the list; only the pointer is
    // left to clear.
    s.ring = nullptr;
    s.current = nullptr;
    s.userBlock = {};
    s.scratch = {};
    s.expanded = {};
    s.type = -1;
    s.closed = true;
    s.texture = nullptr;
    s.format = 0;
    s.collected = 0;
    s.lockRefused = false;
    s.refusalReported = false;
}

void VertexBatch_ResetSizes()
{
    VertexBatch_FreeAll();
    s.ringCapacity = InitialRingBytes;
    s.userCapacity = InitialUserBytes;
    s.skipInvisible = true;
}

void VertexBatch_ChooseMethod()
{
    const CommandLineSwitches& sw = Switches_Get();
    int method = VertexBufferMethod_Ring;
    // The switch for no vertex buffer wins over the one for a single buffer; with neither set, the
    // pool is used.
    if (sw.noVertexBuffer)
        method = VertexBufferMethod_UserPointer;
    else if (!sw.singleVertexBuffer)
        method = VertexBufferMethod_Pool;
    VertexBatch_SetMethod(method);
}

void VertexBatch_SetMethod(int method)
{
    // Must run under the old method, since that decides where the pending vertices lie and how
    // they are counted.
    VertexBatch_Flush();
    if (method < VertexBufferMethod_Ring || method > VertexBufferMethod_UserPointer) method = VertexBufferMethod_Ring;
    if (method != s.method) {
        // Whatever the old method left locked is let go; its buffers stay listed.
        for (DeviceVertexBuffer* b = s.head; b; b = b->next) b->Unlock();
        s.current = nullptr;
    }
    s.method = method;
}

int VertexBatch_GetMethod()
{
    return s.method;
}

void VertexBatch_SetIntelWorkaround(bool on)
{
    s.intel = on;
    // The larger pool buffers belong to the workaround; a device started
    // without it goes back to the normal size.
    if (!on) s.poolMinimum = PoolMinimum;
}

int VertexBatch_BaseTextureStage()
{
    return s.baseStage;
}

void VertexBatch_SetBaseTextureStage(int stage)
{
    // Read at flush, not at reservation, so a batch already pending is bound to the new stage.
    s.baseStage = stage;
}

void VertexBatch_SetSkipInvisible(bool on)
{
    s.skipInvisible = on;
}

uint64_t VertexBatch_SkippedQuads()
{
    return s.skippedQuads;
}

uint32_t VertexBatch_DrawCalls()
{
    return s.drawCalls;
}

void VertexBatch_ResetDrawCalls()
{
    s.drawCalls = 0;
}

void VertexBatch_CountDrawCall()
{
    // Submit counts its own draws, so a batch must not be counted here again.
    ++s.drawCalls;
}

size_t VertexBatch_RingCapacity()
{
    return s.ringCapacity;
}

const DeviceVertexBuffer* VertexBatch_RingBuffer()
{
    return s.ring;
}

const DeviceVertexBuffer* VertexBatch_FirstBuffer()
{
    return s.head;
}

uint64_t VertexBatch_Frame()
{
    return s.frame;
}
