#include "Room/Legacy_Draw.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "Background/Background_Table.h"
#include "Background/CBackdrop.h"
#include "Graphics/Draw_State.h"
#include "Graphics/Graphics3D.h"
#include "Object/Event_Perform.h"
#include "Object/Instance.h"
#include "Object/Instance_Table.h"
#include "Object/ObjectEventCache.h"
#include "Object/ObjectType.h"
#include "Particle/Particle.h"
#include "Platform/WholeNumber.h"
#include "Room/GameRoom.h"
#include "Room/Legacy_Merge.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Draw.h"
#include "Sprite/Sprite_Table.h"

namespace {

bool Drawable(const CInstance* inst)
{
    return inst && !inst->m_destroyed && !inst->m_deactivated && inst->m_visible;
}

// The default drawing of an instance without a Draw handler: its sprite.
void DrawSprite(CInstance* inst, bool truncateFrame)
{
    CSprite* sprite = Sprite_Get(inst->m_spriteIndex);
    if (!sprite) return;
    Sprite_SetDrawingInstance(inst);
    const bool plain = inst->m_imageXScale == 1 && inst->m_imageYScale == 1 && inst->m_imageAngle == 0 &&
                       inst->m_imageBlend == 0xFFFFFF && inst->m_imageAlpha == 1;
    if (plain) {
        const int32_t frame = truncateFrame ? WholeNumber_Int32(inst->m_imageIndex) : WholeNumber_Int32(std::floor(inst->m_imageIndex));
        sprite->Draw(frame, inst->m_x, inst->m_y);
    } else {
        sprite->DrawExt(WholeNumber_Int32(inst->m_imageIndex), inst->m_x, inst->m_y, inst->m_imageXScale,
                        inst->m_imageYScale, inst->m_imageAngle, inst->m_imageBlend, inst->m_imageAlpha);
    }
    Sprite_SetDrawingInstance(nullptr);
}

// The room's instances as they stood when the walk began: a Draw event may
// create, destroy or deactivate instances or change depths, so the walk
// follows its own list, never the live one. Nothing is freed before the
// sweep; should a handler delete instances outright (a game load), each
// held instance is checked in the id map before it is touched.
struct InstanceCursor {
    struct Entry {
        CInstance* inst;
        int32_t id;
        double depth;
    };
    std::vector<Entry>& entries;
    CObjectEventCache& drawHandlers;
    uint64_t freedAt = Instance_FreedCount();
    size_t next = 0;
    // Entries from here on hold only their instance: its id and depth are
    // read when the walk comes to it, which reads what the walk began with
    // while no handler has run; before a handler runs, every entry left is
    // read. A walk without handlers so reads each instance once.
    size_t read = 0;
    bool truncateFrame = false;

    void ReadUpTo(size_t end)
    {
        for (; read < end; ++read) {
            const CInstance* inst = entries[read].inst;
            entries[read].id = inst->m_id;
            entries[read].depth = double(inst->m_depth);
        }
    }
    CInstance* At(size_t i) const { return Instance_StillHeld(entries[i].inst, entries[i].id, freedAt); }
    bool Peek(double& depth)
    {
        while (next < entries.size()) {
            // Ask for a few instances ahead, so that their lines are on the
            // way while this one is drawn.
            if (next + 8 < entries.size()) {
                const CInstance* ahead = entries[next + 8].inst;
                __builtin_prefetch(&ahead->m_visible);
                __builtin_prefetch(&ahead->m_x);
            }
            if (next >= read) ReadUpTo(next + 1);
            if (Drawable(At(next))) {
                depth = entries[next].depth;
                return true;
            }
            ++next;
        }
        return false;
    }
    // Peek found the instance drawable and nothing ran in between.
    void Draw()
    {
        CInstance* inst = entries[next++].inst;
        if (!inst->m_object) return;
        if (drawHandlers.Has(inst->m_object)) {
            ReadUpTo(entries.size());
            Sprite_SetDrawingInstance(inst);
            Event_PerformSelf(inst, inst, 8, 0);
            Sprite_SetDrawingInstance(nullptr);
            drawHandlers.Forget();
        } else {
            DrawSprite(inst, truncateFrame);
        }
    }
};

// The legacy tiles by position in the room's list, read afresh at every
// step since a Draw event may add or delete tiles.
struct TileCursor {
    CGameRoom* room;
    RoomDrawRect rect;
    int32_t next = 0;

    bool Peek(double& depth)
    {
        while (next < room->tileCount) {
            if (room->tiles[next].visible) {
                depth = room->tiles[next].depth;
                return true;
            }
            ++next;
        }
        return false;
    }
    void Draw()
    {
        const RoomTile t = room->tiles[next++];
        const float w = float(t.width) * t.xscale, h = float(t.height) * t.yscale;
        const float left = std::fmin(t.x, t.x + w), right = std::fmax(t.x, t.x + w);
        const float top = std::fmin(t.y, t.y + h), bottom = std::fmax(t.y, t.y + h);
        if (float(rect.right) < left || float(rect.bottom) < top || float(rect.left) > right ||
            float(rect.top) > bottom)
            return;
        if (CBackdrop* b = Background_Get(t.background))
            b->DrawPart(float(t.left), float(t.top), float(t.width), float(t.height), t.x, t.y, t.xscale, t.yscale,
                        t.blend, t.alpha);
    }
};

struct NoTiles {
    bool Peek(double&) { return false; }
    void Draw() {}
};

struct ParticleDepths {
    double First() { return ParticleSystem_MaxDrawDepth(); }
    double Next(double depth) { return ParticleSystem_NextDrawDepth(depth); }
    void Draw(double depth) { ParticleSystem_DrawAtDepth(depth); }
};

struct NoParticles {
    double First() { return kLegacyNoParticleDepth; }
    double Next(double) { return kLegacyNoParticleDepth; }
    void Draw(double) {}
};

} // namespace

void Legacy_DrawInstance(CInstance* inst, bool truncateFrame)
{
    if (!Drawable(inst) || !inst->m_object) return;
    if (inst->m_object->FindEvent(8, 0)) {
        Sprite_SetDrawingInstance(inst);
        Event_PerformSelf(inst, inst, 8, 0);
        Sprite_SetDrawingInstance(nullptr);
    } else {
        DrawSprite(inst, truncateFrame);
    }
}

void Legacy_DrawBackgrounds(const RoomDrawRect& rect, bool foregrounds)
{
    CGameRoom* room = Room_Current();
    if (!room || !room->backgrounds) return;
    for (int i = 0; i < ROOM_BACKGROUND_COUNT; ++i) {
        const RoomBackground& b = room->backgrounds[i];
        if (!b.visible || b.foreground != foregrounds) continue;
        CBackdrop* backdrop = Background_Get(b.index);
        if (!backdrop) continue;
        backdrop->DrawTiled(b.x, b.y, b.xscale, b.yscale, b.htiled, b.vtiled, float(rect.left), float(rect.top),
                            float(rect.right - rect.left), float(rect.bottom - rect.top), b.blend, b.alpha);
    }
}

void Legacy_DrawByDepth(const RoomDrawRect& rect)
{
    CGameRoom* room = Room_Current();
    if (!room) return;
    // One snapshot buffer serves every view of every frame; a nested pass
    // (a Draw event that draws the room again) gets its own.
    struct PassState {
        std::vector<InstanceCursor::Entry> entries;
        CObjectEventCache drawHandlers;
    };
    static PassState s_shared;
    static int s_depth = 0;
    std::optional<PassState> nested;
    PassState& pass = s_depth == 0 ? s_shared : nested.emplace();
    ++s_depth;
    std::vector<InstanceCursor::Entry>& entries = pass.entries;
    entries.clear();
    // The active list runs from the shallowest; drawing starts at the
    // deepest. Its kept array gives the instances' addresses in advance.
    const std::vector<CInstance*>& members = room->activeInstances.Members();
    entries.reserve(members.size());
    for (size_t i = members.size(); i-- > 0;) entries.push_back({members[i], 0, 0});
    pass.drawHandlers.Begin(8, 0);

    InstanceCursor instances{entries, pass.drawHandlers};
    ParticleDepths particles;
    if (room->tileCount > 0) {
        TileCursor tiles{room, rect};
        Legacy_MergeByDepth(instances, tiles, particles, [](double d) { Draw_SetDepth(float(d)); });
    } else {
        // Without tiles the depth matters only to 3D drawing.
        auto setDepth = [](double d) {
            if (Graphics_Get3DMode()) Draw_SetDepth(float(d));
        };
        NoTiles tiles;
        if (ParticleSystem_MaxDrawDepth() > kLegacyNoParticleDepth) {
            Legacy_MergeByDepth(instances, tiles, particles, setDepth);
        } else {
            instances.truncateFrame = true;
            NoParticles none;
            Legacy_MergeByDepth(instances, tiles, none, setDepth);
        }
    }
    --s_depth;
}
