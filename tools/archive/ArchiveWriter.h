// Writes a complete "FORM" archive in memory from C++ descriptions.
//
// A chunk is a byte buffer with fix-ups: references to strings (resolved to
// the string pool in STRG) and to labels (positions inside any chunk,
// resolved to offsets from the archive start). Chunks come out in the usual
// order (GEN8 first, OPTN before the audio chunks, TPAG before TXTR, whose
// reader patches the page list) unless SetChunkOrder gives another. Chunks
// with other tags stay right after the chunk added before them, so a test
// can put a stray chunk between two others.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace archive {

class CChunk;

// A position inside a chunk; its value in the archive is the offset from the
// archive start.
struct Label {
    const CChunk* chunk = nullptr;
    size_t position = 0;
    size_t offset = 0;  // added to the position (e.g. into a record)
    Label operator+(size_t delta) const { return Label{chunk, position, offset + delta}; }
};

class CChunk {
public:
    explicit CChunk(std::string tag) : m_tag(std::move(tag)) {}

    const std::string& Tag() const { return m_tag; }
    size_t Size() const { return m_data.size(); }
    std::vector<uint8_t>& Data() { return m_data; }
    const std::vector<uint8_t>& Data() const { return m_data; }

    CChunk& U8(uint8_t v);
    CChunk& U16(uint16_t v);
    CChunk& U32(uint32_t v);
    CChunk& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
    CChunk& F32(float v);
    CChunk& U64(uint64_t v);
    CChunk& Bytes(const void* data, size_t size);
    CChunk& Align(size_t alignment);
    // A u32 string reference (0 for a null text).
    CChunk& String(const char* text);
    CChunk& String(const std::string& text) { return String(text.c_str()); }
    // A u32 offset of a label (resolved when the archive is built).
    CChunk& Ref(const Label& label);
    // A u32 offset of a label relative to the given position of this chunk
    // (label offset - that position's offset), as signed 32 bits.
    CChunk& RelativeRef(const Label& label, size_t fromPosition);

    Label Here() const { return Label{this, m_data.size(), 0}; }
    Label At(size_t position) const { return Label{this, position, 0}; }

    // Makes the u32 already written at position a reference to a label.
    void RefAt(size_t position, const Label& label);
    // Overwrites a u32 already written.
    void PatchU32(size_t position, uint32_t v);

    // A resource list: count, then one offset per record (0 for a hole);
    // the records follow, each written by its function.
    using RecordWriter = std::function<void(CChunk&)>;
    CChunk& ResourceList(const std::vector<RecordWriter>& records);

    struct StringFix { size_t position; std::string text; };
    struct LabelFix { size_t position; Label label; bool relative; size_t from; };
    const std::vector<StringFix>& StringFixes() const { return m_stringFixes; }
    const std::vector<LabelFix>& LabelFixes() const { return m_labelFixes; }

private:
    std::string m_tag;
    std::vector<uint8_t> m_data;
    std::vector<StringFix> m_stringFixes;
    std::vector<LabelFix> m_labelFixes;
};

class CArchiveWriter {
public:
    // The chunk of that tag, made on first use.
    CChunk& Chunk(const std::string& tag);
    // A new chunk even when one of that tag exists (for stray or doubled chunks).
    CChunk& AddChunk(const std::string& tag);
    bool HasChunk(const std::string& tag) const;

    // Adds a string to the pool without referring to it.
    void AddString(const std::string& text);

    // Writes the chunks of these tags first, in this order (the others
    // follow in the usual order): an archive laid out as another tool may
    // lay it out.
    void SetChunkOrder(std::vector<std::string> tags) { m_customOrder = std::move(tags); }

    // The whole archive. sizeAdjust is added to the size word (tests of a
    // wrong size word).
    std::vector<uint8_t> Build(int32_t sizeAdjust = 0) const;
    // Offset of a label in the built archive (valid after Build).
    size_t OffsetOf(const Label& label) const;
    // Offset of a pooled string's first character (valid after Build).
    size_t StringOffset(const std::string& text) const;
    // Position of a pooled string in the string chunk's table (the index
    // bytecode pushes it by; valid after Build, without a STRG chunk of the
    // caller's own).
    size_t StringIndex(const std::string& text) const;
    // Writes Build() to a file; false when it cannot be written.
    bool WriteFile(const std::string& path, int32_t sizeAdjust = 0) const;

private:
    std::vector<std::unique_ptr<CChunk>> m_chunks;
    std::vector<double> m_orderKeys;
    std::vector<std::string> m_extraStrings;
    std::vector<std::string> m_customOrder;
    mutable std::vector<std::pair<const CChunk*, size_t>> m_dataOffsets;
    mutable std::vector<std::pair<std::string, size_t>> m_stringOffsets;
};

// Rank of a tag in the archive order; -1 for tags outside it.
int ChunkOrderRank(const std::string& tag);

} // namespace archive
