// Fills the sprite table from SPRT records written with the archive writer,
// through the chunk reader alone; empties the table again when done.
#pragma once
#include <optional>
#include <vector>

#include "Run/ArchiveReader.h"
#include "Run/GameHeader.h"
#include "Sprite/Sprite_Table.h"
#include "archive/SpriteChunk.h"

class CSpriteTableFixture {
public:
    // The writer may already hold a TPAG chunk the records point at.
    CSpriteTableFixture(archive::CArchiveWriter& w, const std::vector<std::optional<archive::SpriteDesc>>& sprites,
                        bool newerFormat = false)
        : m_savedNewer(g_NewerFormat)
    {
        g_NewerFormat = newerFormat;
        archive::WriteSprites(w, sprites, newerFormat);
        m_bytes = w.Build();
        const size_t at = w.OffsetOf(w.Chunk("SPRT").At(0));
        Archive_SetCurrent(m_bytes.data(), m_bytes.size());
        Sprite_Reset();
        result = Sprite_Load(m_bytes.data() + at, w.Chunk("SPRT").Size(), m_bytes.data());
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
        g_NewerFormat = m_savedNewer;
    }
    CSpriteTableFixture(const CSpriteTableFixture&) = delete;
    CSpriteTableFixture& operator=(const CSpriteTableFixture&) = delete;

    std::vector<uint8_t>& Bytes() { return m_bytes; }
    bool result = false;

private:
    archive::CArchiveWriter m_writer;  // for fixtures without TPAG entries
    std::vector<uint8_t> m_bytes;
    bool m_savedNewer;
};
