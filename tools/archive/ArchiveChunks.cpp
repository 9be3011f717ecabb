/*
 * Turns plain description structs into the chunks of an archive, appending words, string
 * references and labels to a CArchiveWriter. List chunks with possible gaps first collect one
 * closure per record, a null one standing for a hole, and hand them to ResourceList; others
 * reserve zero slots and patch them once the target's position is known. WriteCode has to run
 * before WriteVariables and WriteFunctions: its labels locate the instructions, and the shared
 * Chain helper rewrites operand words already in the code chunk. MinimalArchive gives a base of
 * header, options and empty lists to build on.
 */
#include "archive/ArchiveChunks.h"

#include <cstring>
#include <stdexcept>

namespace archive {

// The returned offset also decides which header fields exist, since WriteHeader stops there. For
// instance 0x64 is 25 words, so version 9 ends just before the display name at word 25, while 0x68
// for version 10 admits it.
size_t HeaderRoomOrderOffset(uint8_t v)
{
    if (v < 8) return 0x24;
    if (v <= 9) return 0x64;
    if (v == 10) return 0x68;
    if (v == 11) return 0x70;
    if (v == 12) return 0x78;
    if (v == 13) return 0x7C;
    return 0x80;
}

void WriteHeader(CArchiveWriter& w, const HeaderDesc& h, const char* tag)
{
    // Offsets are measured from the chunk's size at entry, so the layout holds relative to that
    // point.
    CChunk& c = w.Chunk(tag);
    const size_t start = c.Size();
    const size_t roomOrderAt = HeaderRoomOrderOffset(h.version);
    // Words up to the room order; fields of later versions only where the
    // version has room for them.
    while (c.Size() < start + roomOrderAt) {
        // The case number is the word index, worked out again from the bytes written so far. A
        // 64-bit field moves it by two, so after case 6 comes case 8, and 7, 9, 27 and 29 need no
        // case. Words without a field fall to the default and become zero, which keeps later
        // fields in place.
        switch ((c.Size() - start) / 4) {
        // The low byte is the debugger flag and the version sits above it: the defaults 1 and 16
        // give 0x1001.
        case 0: c.U32(uint32_t(h.debuggerDisabled) | (uint32_t(h.version) << 8)); break;
        case 1: c.String(""); break;
        case 2: c.String(h.configName); break;
        case 3: c.U32(h.lastInstanceId); break;
        case 4: c.U32(h.lastTileId); break;
        case 5: c.U32(h.gameId); break;
        case 6: c.U64(h.value6); break;
        // Below version 8 the room order starts at byte 36, which leaves a single word here.
        // Writing all 64 bits would push the room count to byte 40, so only the low half goes out.
        case 8: if (roomOrderAt >= 40) c.U64(h.value8); else c.U32(uint32_t(h.value8)); break;
        case 10: c.String(h.projectName); break;
        case 11: c.U32(h.majorVersion); break;
        case 15: c.U32(h.windowWidth); break;
        case 16: c.U32(h.windowHeight); break;
        case 17: c.U32(h.infoFlags); break;
        case 25: c.String(h.displayName); break;
        case 26: c.U64(h.value26); break;
        case 28: c.U64(h.featureMask); break;
        case 30: c.U32(h.steamAppId); break;
        case 31: c.U32(h.word31); break;
        default: c.U32(0); break;
        }
    }
    // The room count lands exactly at HeaderRoomOrderOffset, with the room ids after it.
    c.U32(static_cast<uint32_t>(h.roomOrder.size()));
    for (uint32_t r : h.roomOrder) c.U32(r);
    if (h.version >= 14) {
        for (int i = 0; i < 10; ++i) c.U32(0);
        c.F32(h.gameSpeed);
    }
}

void WriteOptions(CArchiveWriter& w, const OptionsDesc& o)
{
    CChunk& c = w.Chunk("OPTN");
    // Both layouts end in the same constants table: a count, then name and value as two string
    // references per pair.
    auto constants = [&] {
        c.U32(static_cast<uint32_t>(o.constants.size()));
        for (auto& [name, value] : o.constants) c.String(name).String(value);
    };
    // The newer layout leads with -1 as its marker and keeps the flags together in one 64-bit
    // value; the older one spreads them over separate words.
    if (o.newerLayout) {
        c.I32(-1).U32(o.layoutVersion).U64(o.flags);
        c.U32(o.valueA).U32(o.windowColour).U32(o.colourDepth).U32(o.resolution).U32(o.frequency);
        c.U32(o.valueB).U32(o.valueC).U32(0).U32(0).U32(0).U32(o.valueD);
        constants();
        return;
    }
    // Each flag bit becomes a whole word of 0 or 1, so the order of these calls is the layout.
    // With the default flags 0x210, the word at +16 (bit 0x10) and the one at +60 (bit 0x200) are
    // 1 and the other flag words are 0.
    auto flag = [&](uint64_t bit) { c.U32((o.flags & bit) ? 1 : 0); };
    flag(0x1); flag(0x2); flag(0x4); flag(0x8); flag(0x10);
    c.U32(o.valueA);
    flag(0x20); flag(0x40);
    c.U32(o.windowColour);
    flag(0x80);
    c.U32(o.colourDepth).U32(o.resolution).U32(o.frequency);
    flag(0x100);
    c.U32(o.valueB);
    flag(0x200); flag(0x400); flag(0x800); flag(0x1000); flag(0x2000); flag(0x4000);
    c.U32(o.valueC);
    flag(0x8000); flag(0x10000);
    c.U32(0).U32(0).U32(0);  // +96, +100 not read; +104 archive offset
    flag(0x20000);
    c.U32(o.valueD);
    flag(0x40000);
    // A constant zero fills +120; bit 0x80000 has no word in this layout.
    c.U32(0);
    flag(0x100000); flag(0x200000); flag(0x400000); flag(0x800000);
    constants();
}

void WriteScripts(CArchiveWriter& w, const std::vector<std::optional<ScriptDesc>>& scripts)
{
    std::vector<CChunk::RecordWriter> records;
    for (auto& s : scripts) {
        if (!s) {
            records.push_back(nullptr);
            continue;
        }
        ScriptDesc d = *s;
        records.push_back([d](CChunk& c) { c.String(d.name).U32(d.codeId); });
    }
    w.Chunk("SCPT").ResourceList(records);
}

void WriteLanguages(CArchiveWriter& w, const LanguagesDesc& table)
{
    CChunk& c = w.Chunk("LANG");
    c.U32(table.first);
    c.U32(static_cast<uint32_t>(table.languages.size()));
    c.U32(static_cast<uint32_t>(table.entries.size()));
    for (const std::string& e : table.entries) c.String(e);
    for (const LanguageDesc& l : table.languages) {
        c.String(l.name);
        c.String(l.region);
        // Every language gets exactly one word per entry, whatever the length of its text list:
        // missing texts become 0 and surplus ones are ignored. With three entries and two texts
        // the third word is 0. A text that is present but empty still goes through String.
        for (size_t i = 0; i < table.entries.size(); ++i) {
            if (i < l.texts.size() && l.texts[i]) c.String(*l.texts[i]);
            else c.U32(0);
        }
    }
}

void WriteGlobalScripts(CArchiveWriter& w, const std::vector<uint32_t>& codeIds)
{
    CChunk& c = w.Chunk("GLOB");
    c.U32(static_cast<uint32_t>(codeIds.size()));
    for (uint32_t id : codeIds) c.U32(id);
}

void WriteObjects(CArchiveWriter& w, const std::vector<std::optional<ObjectDesc>>& objects, uint8_t version)
{
    std::vector<CChunk::RecordWriter> records;
    for (auto& o : objects) {
        if (!o) {
            records.push_back(nullptr);
            continue;
        }
        ObjectDesc d = *o;
        records.push_back([d, version](CChunk& c) {
            c.String(d.name).I32(d.sprite).U32(d.visible).U32(d.solid).I32(d.depth).U32(d.persistent);
            c.I32(d.parent).I32(d.mask);
            // The point count belongs to the block for versions above 5, but the points themselves
            // come after the version 9 fields, so the two must stay apart.
            if (version > 5) {
                c.U32(d.physics).U32(d.sensor).U32(d.shape).F32(d.density).F32(d.restitution).I32(d.group);
                c.F32(d.linearDamping).F32(d.angularDamping).U32(static_cast<uint32_t>(d.points.size()));
                if (version >= 9) c.F32(d.friction).U32(d.awake).U32(d.kinematic);
                for (auto& [x, y] : d.points) c.F32(x).F32(y);
            }
            // Event lists, then their entries, then one action record each
            // (the code id at +32 of the action).
            c.U32(d.eventTypes);
            // Slot positions are chunk offsets, taken before the zeros go in, so RefAt can fill
            // them later. A type without events keeps its zero slot.
            const size_t listSlots = c.Size();
            for (uint32_t t = 0; t < d.eventTypes; ++t) c.U32(0);
            // Events are grouped by type and keep their given order within it. Events of type 0, 3
            // and 3 give list 0 one entry and list 3 two. An event whose type is not below
            // eventTypes matches no pass and is not written.
            for (uint32_t t = 0; t < d.eventTypes; ++t) {
                std::vector<ObjectEventDesc> of;
                for (auto& e : d.events)
                    if (e.type == t) of.push_back(e);
                if (of.empty()) continue;
                c.RefAt(listSlots + 4 * t, c.Here());
                c.U32(static_cast<uint32_t>(of.size()));
                const size_t entrySlots = c.Size();
                for (size_t i = 0; i < of.size(); ++i) c.U32(0);
                for (size_t i = 0; i < of.size(); ++i) {
                    c.RefAt(entrySlots + 4 * i, c.Here());
                    // The 1 is the number of actions. An entry is three words, followed directly
                    // by its nine-word action, so each event takes 48 bytes besides its slot.
                    c.U32(of[i].subtype).U32(1);
                    const size_t actionSlot = c.Size();
                    c.U32(0);
                    c.RefAt(actionSlot, c.Here());
                    for (int k = 0; k < 8; ++k) c.U32(0);
                    c.I32(of[i].codeId);
                }
            }
        });
    }
    w.Chunk("OBJT").ResourceList(records);
}

std::vector<Label> WriteTexturePages(CArchiveWriter& w, const std::vector<PageItemDesc>& items)
{
    std::vector<Label> labels;
    std::vector<CChunk::RecordWriter> records;
    for (auto& it : items) {
        PageItemDesc d = it;
        // The labels vector is captured by reference and returned right after ResourceList, so the
        // closures must run inside that call. There are no holes here, which makes labels[i]
        // belong to items[i].
        records.push_back([d, &labels](CChunk& c) {
            labels.push_back(c.Here());
            // Signed values keep their bit pattern, so -1 is stored as 0xFFFF.
            for (int16_t v : {d.x, d.y, d.w, d.h, d.xo, d.yo, d.cw, d.ch, d.uw, d.uh, d.page})
                c.U16(static_cast<uint16_t>(v));
        });
    }
    w.Chunk("TPAG").ResourceList(records);
    return labels;
}

void WriteTextures(CArchiveWriter& w, const std::vector<TextureDesc>& textures, bool newerFormat)
{
    CChunk& c = w.Chunk("TXTR");
    c.U32(static_cast<uint32_t>(textures.size()));
    const size_t slots = c.Size();
    for (size_t i = 0; i < textures.size(); ++i) c.U32(0);
    // Image data follows after all the records, so the position of each image word is remembered
    // here and filled in the second pass.
    std::vector<size_t> imageRefs;
    for (size_t i = 0; i < textures.size(); ++i) {
        c.RefAt(slots + 4 * i, c.Here());
        c.U32(textures[i].flags);
        if (newerFormat) c.U32(textures[i].value);
        imageRefs.push_back(c.Size());
        c.U32(0);
    }
    for (size_t i = 0; i < textures.size(); ++i) {
        c.RefAt(imageRefs[i], c.Here());
        c.Bytes(textures[i].image.data(), textures[i].image.size()).Align(4);
    }
}

// The older layout puts each entry's bytecode right behind its name and byte length. The newer one
// writes all the 20-byte records first and the bytecode after them. In both, the returned labels
// run parallel to entries, ready for building variable and function references.
std::vector<Label> WriteCode(CArchiveWriter& w, const std::vector<CodeDesc>& entries, bool newerLayout)
{
    CChunk& c = w.Chunk("CODE");
    std::vector<Label> starts;
    c.U32(static_cast<uint32_t>(entries.size()));
    const size_t slots = c.Size();
    for (size_t i = 0; i < entries.size(); ++i) c.U32(0);
    if (!newerLayout) {
        for (size_t i = 0; i < entries.size(); ++i) {
            c.RefAt(slots + 4 * i, c.Here());
            c.String(entries[i].name).U32(static_cast<uint32_t>(entries[i].bytecode.size() * 4));
            starts.push_back(c.Here());
            for (uint32_t word : entries[i].bytecode) c.U32(word);
        }
        return starts;
    }
    std::vector<size_t> relAt;
    for (size_t i = 0; i < entries.size(); ++i) {
        c.RefAt(slots + 4 * i, c.Here());
        c.String(entries[i].name).U32(static_cast<uint32_t>(entries[i].bytecode.size() * 4));
        c.U16(entries[i].locals).U16(entries[i].arguments);
        relAt.push_back(c.Size());
        c.I32(0).U32(0);  // relative bytecode offset, offset inside the blob
    }
    // Each entry's bytecode is a blob of its own (offset 0 inside it).
    for (size_t i = 0; i < entries.size(); ++i) {
        starts.push_back(c.Here());
        // The distance counts from the offset field itself, not from the record's start. In an
        // empty chunk with entries of 2 and 3 words, the fields sit at 24 and 44 and the bytecode
        // at 52 and 60, giving 28 and 16.
        c.PatchU32(relAt[i], static_cast<uint32_t>(int64_t(c.Size()) - int64_t(relAt[i])));
        for (uint32_t word : entries[i].bytecode) c.U32(word);
    }
    return starts;
}

namespace {

// Chains the references: each operand word (after the instruction) holds the
// distance to the next reference, in the bits the layout gives.
void Chain(const std::vector<Label>& refs, uint32_t mask, uint32_t topBits)
{
    for (size_t i = 0; i < refs.size(); ++i) {
        // Labels point to a const chunk, but the operands to patch live in that chunk, not in the
        // one being written by the caller.
        auto* chunk = const_cast<CChunk*>(refs[i].chunk);
        const size_t at = refs[i].position + refs[i].offset;
        int64_t distance = 0;
        if (i + 1 < refs.size()) {
            // A link is a byte distance within one chunk's data, so it can't lead into another
            // chunk. References before the offending pair have been patched by the time this
            // throws.
            if (refs[i + 1].chunk != refs[i].chunk) throw std::invalid_argument("references span chunks");
            distance = int64_t(refs[i + 1].position + refs[i + 1].offset) - int64_t(at);
        }
        // Bits above the link are the instruction's own (scope and index
        // flags of a variable reference): they stay, with topBits added.
        uint32_t word = 0;
        if (at + 8 <= chunk->Size()) std::memcpy(&word, chunk->Data().data() + at + 4, 4);
        // With mask 0x0FFFFFFF, an operand of 0xA0000005, topBits 0x10000000 and distance 12 give
        // 0xB000000C: the old low bits are replaced and the top ones merged.
        chunk->PatchU32(at + 4, (static_cast<uint32_t>(distance) & mask) | ((word | topBits) & ~mask));
    }
}

} // namespace

// Neither layout stores a record count. The newer one starts with three counts supplied by the
// caller, which are not checked against vars.
void WriteVariables(CArchiveWriter& w, const std::vector<VariableDesc>& vars, bool newerLayout,
                    VariableCounts counts)
{
    CChunk& c = w.Chunk("VARI");
    if (newerLayout) c.U32(counts.globals).U32(counts.instances).U32(counts.locals);
    for (auto& v : vars) {
        c.String(v.name);
        if (newerLayout) c.I32(v.scope).I32(v.slot);
        c.U32(static_cast<uint32_t>(v.references.size()));
        if (v.references.empty()) c.U32(0);
        else c.Ref(v.references[0]);
        // The older link takes 29 bits, one more than the newer, so the lowest bit of topBits
        // falls under the mask there and has no effect.
        Chain(v.references, newerLayout ? 0x0FFFFFFFu : 0x1FFFFFFFu, v.topBits << 28);
    }
}

void WriteFunctions(CArchiveWriter& w, const std::vector<FunctionDesc>& functions, bool newerLayout,
                    const std::vector<LocalNamesDesc>& locals)
{
    CChunk& c = w.Chunk("FUNC");
    if (newerLayout) c.U32(static_cast<uint32_t>(functions.size()));
    for (auto& f : functions) {
        c.String(f.name).U32(static_cast<uint32_t>(f.references.size()));
        if (f.references.empty()) c.U32(0);
        else c.Ref(f.references[0]);
        // The full mask leaves no bits of the old operand: the link takes the whole word.
        Chain(f.references, 0xFFFFFFFFu, 0);
    }
    if (!newerLayout) return;
    c.U32(static_cast<uint32_t>(locals.size()));
    for (auto& l : locals) {
        c.U32(static_cast<uint32_t>(l.names.size())).String(l.codeName);
        // Each name is stored with its index, so the order of names sets the slot numbers.
        for (size_t k = 0; k < l.names.size(); ++k) c.U32(static_cast<uint32_t>(k)).String(l.names[k]);
    }
}

void WriteSounds(CArchiveWriter& w, const std::vector<std::optional<SoundDesc>>& sounds)
{
    std::vector<CChunk::RecordWriter> records;
    for (auto& s : sounds) {
        if (!s) {
            records.push_back(nullptr);
            continue;
        }
        SoundDesc d = *s;
        records.push_back([d](CChunk& c) {
            c.String(d.name).U32(d.kind).String(d.extension).String(d.fileName).U32(d.effects);
            c.F32(d.volume).F32(d.pan).U32(d.group).I32(d.audoIndex);
        });
    }
    CChunk& c = w.Chunk("SOND");
    // Whatever the chunk holds already, such as the zero count from MinimalArchive, is dropped so
    // that the new list begins at its start.
    c.Data().clear();
    c.ResourceList(records);
}

void WriteAudio(CArchiveWriter& w, const std::vector<std::optional<std::vector<uint8_t>>>& files)
{
    std::vector<CChunk::RecordWriter> records;
    for (auto& f : files) {
        if (!f) {
            records.push_back(nullptr);
            continue;
        }
        std::vector<uint8_t> bytes = *f;
        records.push_back([bytes](CChunk& c) {
            // The length is that of the file itself; the padding behind it is not counted.
            c.U32(static_cast<uint32_t>(bytes.size())).Bytes(bytes.data(), bytes.size()).Align(4);
        });
    }
    CChunk& c = w.Chunk("AUDO");
    c.Data().clear();
    c.ResourceList(records);
}

std::vector<uint8_t> BuildAudioGroupFile(const std::vector<std::optional<std::vector<uint8_t>>>& files)
{
    CArchiveWriter w;
    WriteAudio(w, files);
    return w.Build();
}

void WriteAudioGroups(CArchiveWriter& w, const std::vector<std::optional<std::string>>& names)
{
    std::vector<CChunk::RecordWriter> records;
    for (auto& n : names) {
        if (!n) {
            records.push_back(nullptr);
            continue;
        }
        std::string name = *n;
        records.push_back([name](CChunk& c) { c.String(name); });
    }
    CChunk& c = w.Chunk("AGRP");
    c.Data().clear();
    c.ResourceList(records);
}

// With no holes this is a lone zero count; with 3 holes it is the count 3 and three zero offsets.
void WriteEmptyResourceList(CArchiveWriter& w, const std::string& tag, uint32_t holes)
{
    CChunk& c = w.Chunk(tag);
    c.U32(holes);
    for (uint32_t i = 0; i < holes; ++i) c.U32(0);
}

CArchiveWriter MinimalArchive(const HeaderDesc& header, const OptionsDesc& options)
{
    CArchiveWriter w;
    WriteHeader(w, header, header.tag.c_str());
    WriteOptions(w, options);
    // Chunks outside this list, such as CODE, VARI and TXTR, are left for the caller to add.
    for (const char* tag : {"SOND", "SPRT", "BGND", "PATH", "SCPT", "FONT", "TMLN", "OBJT", "ROOM", "TPAG"})
        WriteEmptyResourceList(w, tag);
    w.AddString(header.projectName);
    return w;
}

void WriteShaders(CArchiveWriter& w, const std::vector<std::optional<ShaderDesc>>& shaders)
{
    std::vector<CChunk::RecordWriter> records;
    for (auto& s : shaders) {
        if (!s) {
            records.push_back(nullptr);
            continue;
        }
        ShaderDesc d = *s;
        records.push_back([d](CChunk& c) {
            c.String(d.name).U32(d.typeWord);
            for (const std::string& t : d.texts) {
                if (t.empty())
                    c.U32(0);
                else
                    c.String(t);
            }
            c.U32(static_cast<uint32_t>(d.attributes.size()));
            for (const std::string& a : d.attributes) c.String(a);
            // The top bit of the type word marks the extended form; without it the record ends
            // after the attribute names.
            if (!(d.typeWord & 0x80000000u)) return;
            c.I32(d.version);
            // The tail's size depends on its version: version 2 writes 13 words with the version
            // word, version 1 writes 9, and version 0 the version word alone.
            const int blobWords = d.version >= 2 ? 12 : d.version >= 1 ? 8 : 0;
            for (int i = 0; i < blobWords; ++i) c.U32(0);
        });
    }
    w.Chunk("SHDR").ResourceList(records);
}

} // namespace archive
