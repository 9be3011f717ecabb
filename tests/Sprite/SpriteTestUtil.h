// Fills the sprite table from SPRT records written with the archive writer,
// through the chunk reader alone; empties the table again when done.
#pragma once
#include <optional>
#include <vector>

#include "Archive/ArchiveReader.h"
#include "Archive/GameHeader.h"
#include "Sprite/Sprite_Table.h"
#include "archive/SpriteChunk.h"

class CSpriteTableFixture {
public:
    // The writer may already hold a TPAG chunk the records point at.
    CSpriteTableFixture(archive::CArchiveWriter& w, const std::vector<std::optional<archive::SpriteDesc>>& sprites,
                        bool newerFormat = false)
        : m_savedNewer(Archive_NewerFormat())
    {
        Archive_SetNewerFormat(newerFormat);
        archive::WriteSprites(w, sprites, newerFormat);
        m_bytes = w.Build();
        chunkAt = w.OffsetOf(w.Chunk("SPRT").At(0));
        chunkSize = w.Chunk("SPRT").Size();
        Reload();
    }
    explicit CSpriteTableFixture(const std::vector<std::optional<archive::SpriteDesc>>& sprites,
                                 bool newerFormat = false)
        : CSpriteTableFixture(m_writer, sprites, newerFormat)
    {
    }
    ~CSpriteTableFixture()
    {
        Sprite_Reset();
        Archive_SetCurrent(nullptr, 0);
        Archive_SetNewerFormat(m_savedNewer);
    }
    CSpriteTableFixture(const CSpriteTableFixture&) = delete;
    CSpriteTableFixture& operator=(const CSpriteTableFixture&) = delete;

    // Reads the chunk again (after a test changed the bytes).
    bool Reload()
    {
        Archive_SetCurrent(m_bytes.data(), m_bytes.size());
        Sprite_Reset();
        result = Sprite_Load(m_bytes.data() + chunkAt, chunkSize, m_bytes.data());
        return result;
    }
    std::vector<uint8_t>& Bytes() { return m_bytes; }
    // The archive offset of record i of the chunk.
    uint32_t RecordOffset(uint32_t i) const
    {
        const uint8_t* p = m_bytes.data() + chunkAt + 4 + 4 * size_t(i);
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    void PatchU32(size_t at, uint32_t v)
    {
        for (int k = 0; k < 4; ++k) m_bytes[at + size_t(k)] = uint8_t(v >> (8 * k));
    }

    bool result = false;
    size_t chunkAt = 0;
    size_t chunkSize = 0;

private:
    archive::CArchiveWriter m_writer;  // for fixtures without TPAG entries
    std::vector<uint8_t> m_bytes;
    bool m_savedNewer;
};
