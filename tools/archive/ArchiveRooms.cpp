/*
 * Serialises rooms, timelines and paths into the ROOM, TMLN and PATH chunks. Each public function
 * turns its descriptions into record writers, with a null writer for a missing entry, and passes
 * them to ResourceList, which runs them at once. A record writes its fixed header with zero
 * placeholders, then appends its variable parts and points the placeholders at them with RefAt.
 * The offsets become real numbers when the archive is built, so the field order and the +N
 * positions used here must stay in step.
 */
#include "archive/ArchiveRooms.h"

namespace archive {

namespace {

// A list of entries: count, offsets, then the entries written by write.
template <typename T, typename Write>
void EntryList(CChunk& c, const std::vector<T>& entries, Write write)
{
    c.U32(static_cast<uint32_t>(entries.size()));
    // The offset table is reserved in full before any entry, because an entry may have any length.
    // With two entries and the count at 100, the slots are at 104 and 108 and the first entry
    // starts at 112.
    const size_t slots = c.Size();
    for (size_t i = 0; i < entries.size(); ++i) c.U32(0);
    for (size_t i = 0; i < entries.size(); ++i) {
        // Here() has to be taken before write runs, while it still marks the start of the entry.
        c.RefAt(slots + 4 * i, c.Here());
        write(c, entries[i]);
    }
}

void Name(CChunk& c, const std::string& name)
{
    // String would put an empty name in the pool and refer to it; a plain 0 marks the name as
    // absent.
    if (name.empty()) c.U32(0);
    else c.String(name);
}

void WriteLayer(CChunk& c, const RoomLayerDesc& l)
{
    // Positions in the record are counted from here. The common header is nine 4-byte fields, so
    // the part that depends on the type starts at +36.
    const size_t base = c.Size();
    Name(c, l.name);
    c.I32(l.id).I32(l.type).I32(l.depth).F32(l.x).F32(l.y).F32(l.hspeed).F32(l.vspeed).U32(l.visible);
    switch (l.type) {
    case 1:
        c.U32(l.bgVisible).U32(l.bgForeground).I32(l.bgSprite).U32(l.htiled).U32(l.vtiled).U32(l.stretch);
        c.U32(l.bgColour).F32(l.bgImageIndex).F32(l.bgImageSpeed).I32(l.bgSpeedType);
        break;
    case 2:
        c.I32(static_cast<int32_t>(l.instances.size()));
        for (int32_t id : l.instances) c.I32(id);
        break;
    case 3:
        // Placeholders at +36 for tiles and +40 for sprites. An absent list keeps its 0, while a
        // present but empty one gets an offset to a count of 0.
        c.U32(0).U32(0);
        if (l.tiles) {
            c.RefAt(base + 36, c.Here());
            EntryList(c, *l.tiles, [](CChunk& e, const RoomTileDesc& t) {
                e.I32(t.x).I32(t.y).I32(t.background).I32(t.left).I32(t.top).I32(t.width).I32(t.height);
                e.I32(t.depth).I32(t.id).F32(t.xscale).F32(t.yscale).U32(t.colour);
            });
        }
        if (l.sprites) {
            c.RefAt(base + 40, c.Here());
            EntryList(c, *l.sprites, [](CChunk& e, const RoomLayerSpriteDesc& s) {
                Name(e, s.name);
                e.I32(s.sprite).I32(s.x).I32(s.y).F32(s.xscale).F32(s.yscale).U32(s.colour);
                e.F32(s.imageSpeed).I32(s.speedType).F32(s.imageIndex).F32(s.angle);
            });
        }
        break;
    case 4:
        c.I32(l.tileSet).I32(l.width).I32(l.height);
        // No cell count is written, only width and height, so cells must hold exactly width *
        // height values for the record to agree with its header.
        for (uint32_t cell : l.cells) c.U32(cell);
        break;
    default: break;
    }
}

void WriteRoom(CChunk& c, const RoomDesc& d)
{
    // The record rarely starts at position 0 of the chunk, so the list offsets below are patched
    // relative to base.
    const size_t base = c.Size();
    c.String(d.name).String(d.caption).I32(d.width).I32(d.height).I32(d.speed).U32(d.persistent);
    c.U32(d.colour).U32(d.showColour).I32(d.creationCode);
    // Two 16-bit fields share one 4-byte slot at +36, which keeps the list offsets starting at
    // +40.
    c.U16(d.flags).U16(static_cast<uint16_t>(d.format));
    c.U32(0).U32(0).U32(0).U32(0);  // +40 backgrounds, +44 views, +48 instances, +52 tiles
    c.U32(d.physics).U32(0).U32(0).U32(1024).U32(768);
    c.F32(d.gravityX).F32(d.gravityY).F32(d.pixelsToMetres);
    // This slot exists only from format 2 on. In an older format +88 is already the background
    // list, so the RefAt for layers below must keep the same condition.
    if (d.format >= 2) c.U32(0);  // +88 layers

    c.RefAt(base + 40, c.Here());
    EntryList(c, d.backgrounds, [](CChunk& e, const RoomBackgroundDesc& b) {
        e.U32(b.visible).U32(b.foreground).I32(b.index).I32(b.x).I32(b.y).U32(b.htiled).U32(b.vtiled);
        e.I32(b.hspeed).I32(b.vspeed).U32(b.stretch);
    });
    c.RefAt(base + 44, c.Here());
    EntryList(c, d.views, [](CChunk& e, const RoomViewDesc& v) {
        e.U32(v.visible).I32(v.viewX).I32(v.viewY).I32(v.viewW).I32(v.viewH);
        e.I32(v.portX).I32(v.portY).I32(v.portW).I32(v.portH);
        e.I32(v.hborder).I32(v.vborder).I32(v.hspeed).I32(v.vspeed).I32(v.object);
    });
    if (d.instances) {
        c.RefAt(base + 48, c.Here());
        EntryList(c, *d.instances, [](CChunk& e, const RoomInstanceDesc& i) {
            e.I32(i.x).I32(i.y).I32(i.object).I32(i.id).I32(i.creationCode);
            e.F32(i.xscale).F32(i.yscale).U32(i.colour).F32(i.rotation).I32(i.preCreationCode);
        });
    }
    if (d.tiles) {
        c.RefAt(base + 52, c.Here());
        EntryList(c, *d.tiles, [](CChunk& e, const RoomTileDesc& t) {
            e.I32(t.x).I32(t.y).I32(t.background).I32(t.left).I32(t.top).I32(t.width).I32(t.height);
            e.I32(t.depth).I32(t.id).F32(t.xscale).F32(t.yscale).U32(t.colour);
        });
    }
    if (d.format >= 2) {
        c.RefAt(base + 88, c.Here());
        EntryList(c, d.layers, WriteLayer);
    }
}

} // namespace

void WriteRooms(CArchiveWriter& w, const std::vector<std::optional<RoomDesc>>& rooms)
{
    std::vector<CChunk::RecordWriter> records;
    for (auto& r : rooms) {
        if (!r) {
            records.push_back(nullptr);
            continue;
        }
        RoomDesc d = *r;
        // The writer owns a copy of the description, so it does not depend on the caller's vector.
        records.push_back([d](CChunk& c) { WriteRoom(c, d); });
    }
    CChunk& chunk = w.Chunk("ROOM");
    chunk.Data().clear();
    chunk.ResourceList(records);
}

void WriteTimelines(CArchiveWriter& w, const std::vector<std::optional<TimelineDesc>>& timelines)
{
    std::vector<CChunk::RecordWriter> records;
    for (auto& t : timelines) {
        if (!t) {
            records.push_back(nullptr);
            continue;
        }
        TimelineDesc d = *t;
        records.push_back([d](CChunk& c) {
            c.String(d.name).U32(static_cast<uint32_t>(d.moments.size()));
            const size_t slots = c.Size();
            // Each moment takes 8 bytes, the time and then the offset of its body, so the offset
            // of moment i lies at slots + 8 * i + 4.
            for (auto& [time, code] : d.moments) c.I32(time).U32(0);
            for (size_t i = 0; i < d.moments.size(); ++i) {
                // The moment's event body: one action whose code id is at +32.
                c.RefAt(slots + 8 * i + 4, c.Here());
                c.U32(1);
                const size_t actionSlot = c.Size();
                c.U32(0);
                c.RefAt(actionSlot, c.Here());
                // Eight zero words fill +0 to +31 of the action, which puts the code id at +32. In
                // a record starting at 0 with two moments, the first body is at 24, its action at
                // 32 and the code id at 64.
                for (int k = 0; k < 8; ++k) c.U32(0);
                c.I32(d.moments[i].second);
            }
        });
    }
    CChunk& chunk = w.Chunk("TMLN");
    chunk.Data().clear();
    chunk.ResourceList(records);
}

void WritePaths(CArchiveWriter& w, const std::vector<std::optional<PathDesc>>& paths)
{
    std::vector<CChunk::RecordWriter> records;
    for (auto& p : paths) {
        if (!p) {
            records.push_back(nullptr);
            continue;
        }
        PathDesc d = *p;
        records.push_back([d](CChunk& c) {
            c.String(d.name).U32(d.kind).U32(d.closed ? 1 : 0).I32(d.precision);
            c.U32(static_cast<uint32_t>(d.points.size()));
            // Points follow the count directly, 12 bytes each, without the offset table the room
            // lists use.
            for (const PathPointDesc& pt : d.points) c.F32(pt.x).F32(pt.y).F32(pt.speed);
        });
    }
    CChunk& chunk = w.Chunk("PATH");
    chunk.Data().clear();
    chunk.ResourceList(records);
}

} // namespace archive
