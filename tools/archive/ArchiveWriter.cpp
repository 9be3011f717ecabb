/*
 * Collects chunks as byte buffers with pending references and joins them into one FORM archive.
 * While a chunk is filled, each string or label reference leaves a 4-byte zero and a fix-up
 * holding its position. Build then pools the strings, sorts the chunks, assigns their offsets and
 * only then writes the real values over the placeholders in its output. The chunks themselves stay
 * unchanged, so Build can run again after more data is added. It also records the offsets that
 * OffsetOf, StringOffset and StringIndex look up, so those need a Build first.
 */
#include "archive/ArchiveWriter.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>

namespace archive {

namespace {

// The index in this table is the sort key, so only the relative order matters: GEN8 is 2 and STRG
// is 24. Build also looks up STRG here to place the pool it generates.
const char* const kOrder[] = {"GEN7", "GENL", "GEN8", "OPTN", "LANG", "EXTN", "SOND", "AGRP", "SPRT",
                              "BGND", "PATH", "SCPT", "GLOB", "SHDR", "FONT", "TMLN", "OBJT", "ROOM",
                              "DAFL", "EMBI", "TPAG", "CODE", "VARI", "FUNC", "STRG", "TXTR", "AUDO"};

void Put32(std::vector<uint8_t>& data, size_t at, uint32_t v)
{
    // Writes the low byte first whatever the host's byte order; the caller makes sure that four
    // bytes exist at that position.
    for (int i = 0; i < 4; ++i) data[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

} // namespace

int ChunkOrderRank(const std::string& tag)
{
    for (size_t i = 0; i < std::size(kOrder); ++i)
        if (tag == kOrder[i]) return static_cast<int>(i);
    return -1;
}

CChunk& CChunk::U8(uint8_t v)
{
    m_data.push_back(v);
    return *this;
}

CChunk& CChunk::U16(uint16_t v)
{
    m_data.push_back(static_cast<uint8_t>(v));
    m_data.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
}

CChunk& CChunk::U32(uint32_t v)
{
    m_data.resize(m_data.size() + 4);
    Put32(m_data, m_data.size() - 4, v);
    return *this;
}

CChunk& CChunk::F32(float v)
{
    uint32_t bits;
    // Copies the bit pattern instead of converting the value: 1.0f is stored as 0x3F800000, bytes
    // 00 00 80 3F.
    std::memcpy(&bits, &v, 4);
    return U32(bits);
}

CChunk& CChunk::U64(uint64_t v)
{
    // Low word first, which together with Put32 makes all eight bytes little-endian.
    U32(static_cast<uint32_t>(v));
    return U32(static_cast<uint32_t>(v >> 32));
}

CChunk& CChunk::Bytes(const void* data, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    m_data.insert(m_data.end(), p, p + size);
    return *this;
}

// Pads relative to the start of the chunk, not of the archive: 13 bytes aligned to 4 grow to 16.
// The alignment must not be 0.
CChunk& CChunk::Align(size_t alignment)
{
    while (m_data.size() % alignment) m_data.push_back(0);
    return *this;
}

CChunk& CChunk::String(const char* text)
{
    if (!text) return U32(0);
    // The position is taken before U32 appends the placeholder, so the fix-up points at the
    // placeholder itself.
    m_stringFixes.push_back({m_data.size(), text});
    return U32(0);
}

CChunk& CChunk::Ref(const Label& label)
{
    // The label may lie in a chunk that is still growing, since only its chunk and position are
    // kept until Build.
    m_labelFixes.push_back({m_data.size(), label, false, 0});
    return U32(0);
}

CChunk& CChunk::RelativeRef(const Label& label, size_t fromPosition)
{
    m_labelFixes.push_back({m_data.size(), label, true, fromPosition});
    return U32(0);
}

void CChunk::RefAt(size_t position, const Label& label)
{
    // The slot must already be written in full. Its bytes stay as they are here; Build overwrites
    // them in the output.
    if (position + 4 > m_data.size()) throw std::out_of_range("RefAt past the chunk");
    m_labelFixes.push_back({position, label, false, 0});
}

void CChunk::PatchU32(size_t position, uint32_t v)
{
    if (position + 4 > m_data.size()) throw std::out_of_range("PatchU32 past the chunk");
    // Changes the buffer at once, but a string or label fix-up at the same position still replaces
    // the value in Build.
    Put32(m_data, position, v);
}

CChunk& CChunk::ResourceList(const std::vector<RecordWriter>& records)
{
    U32(static_cast<uint32_t>(records.size()));
    const size_t slots = m_data.size();
    for (size_t i = 0; i < records.size(); ++i) U32(0);
    for (size_t i = 0; i < records.size(); ++i) {
        if (!records[i]) continue;
        // Slots are addressed by position, not by pointer, because the records append to the same
        // buffer and may reallocate it.
        RefAt(slots + i * 4, Here());
        records[i](*this);
    }
    return *this;
}

CChunk& CArchiveWriter::Chunk(const std::string& tag)
{
    for (auto& c : m_chunks)
        if (c->Tag() == tag) return *c;
    return AddChunk(tag);
}

CChunk& CArchiveWriter::AddChunk(const std::string& tag)
{
    // Build copies exactly four tag bytes into the chunk header.
    if (tag.size() != 4) throw std::invalid_argument("chunk tags have four letters");
    int rank = ChunkOrderRank(tag);
    // A tag outside the table sorts just behind the chunk added before it: after GENL (1) it gets
    // 1.001 and a further one 1.002, both ahead of GEN8 (2). Added first of all, it gets -0.999
    // and leads the archive.
    double key = rank >= 0 ? rank : (m_orderKeys.empty() ? -1.0 : m_orderKeys.back()) + 0.001;
    // Chunks are held by pointer, so references returned earlier and the chunk pointers inside
    // labels stay valid as the list grows.
    m_chunks.push_back(std::make_unique<CChunk>(tag));
    m_orderKeys.push_back(key);
    return *m_chunks.back();
}

bool CArchiveWriter::HasChunk(const std::string& tag) const
{
    for (auto& c : m_chunks)
        if (c->Tag() == tag) return true;
    return false;
}

void CArchiveWriter::AddString(const std::string& text)
{
    m_extraStrings.push_back(text);
}

std::vector<uint8_t> CArchiveWriter::Build(int32_t sizeAdjust) const
{
    // The string pool, in first-use order.
    std::vector<std::string> strings;
    std::map<std::string, size_t> index;
    auto note = [&](const std::string& s) {
        // emplace succeeds only for a new text, so equal strings share one record and the index
        // matches the position in strings.
        if (index.emplace(s, strings.size()).second) strings.push_back(s);
    };
    for (auto& c : m_chunks)
        for (auto& f : c->StringFixes()) note(f.text);
    // Extra strings come last, so they do not shift the indices of referenced ones.
    for (auto& s : m_extraStrings) note(s);

    // STRG: count, offsets of each record, then {length, bytes, 0} records.
    CChunk strg("STRG");
    const CChunk* userStrg = nullptr;
    for (auto& c : m_chunks)
        if (c->Tag() == "STRG") userStrg = c.get();
    // The caller's own STRG bytes come first and the generated pool is appended behind them.
    if (userStrg) strg.Bytes(userStrg->Data().data(), userStrg->Size());
    std::vector<size_t> stringPositions(strings.size());
    if (!strings.empty()) {
        strg.Align(4);
        strg.U32(static_cast<uint32_t>(strings.size()));
        const size_t slots = strg.Size();
        for (size_t i = 0; i < strings.size(); ++i) strg.U32(0);
        std::vector<size_t> records(strings.size());
        for (size_t i = 0; i < strings.size(); ++i) {
            records[i] = strg.Size();
            strg.U32(static_cast<uint32_t>(strings[i].size()));
            // References point at the first character, 4 bytes past the start of the record, which
            // holds the length.
            stringPositions[i] = strg.Size();
            strg.Bytes(strings[i].data(), strings[i].size()).U8(0).Align(4);
        }
        // These offsets still count from the start of the chunk; they are rewritten below once the
        // chunk's place in the archive is known.
        for (size_t i = 0; i < strings.size(); ++i) strg.PatchU32(slots + 4 * i, static_cast<uint32_t>(records[i]));
    }

    // Chunk order.
    struct Item { const CChunk* chunk; double key; size_t seq; };
    std::vector<Item> items;
    bool strgPlaced = false;
    for (size_t i = 0; i < m_chunks.size(); ++i) {
        const CChunk* c = m_chunks[i].get();
        if (c == userStrg) {
            items.push_back({&strg, m_orderKeys[i], i});
            strgPlaced = true;
        } else {
            items.push_back({c, m_orderKeys[i], i});
        }
    }
    if (!strgPlaced && !strings.empty())
        items.push_back({&strg, double(ChunkOrderRank("STRG")), m_chunks.size()});
    if (!m_customOrder.empty())
        for (Item& it : items) {
            const auto listed = std::find(m_customOrder.begin(), m_customOrder.end(), it.chunk->Tag());
            // Unlisted chunks keep their usual order behind the listed ones: with two tags listed,
            // OPTN (3) gets key 5. Even the lowest key, -0.999, stays above the last listed index.
            it.key = listed != m_customOrder.end() ? double(listed - m_customOrder.begin())
                                                   : double(m_customOrder.size()) + it.key;
        }
    // The sort must be stable so that chunks sharing a tag, and so a key, stay in the order they
    // were added.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });

    m_dataOffsets.clear();
    // The first 8 bytes are FORM and the size word, and each chunk adds an 8-byte header. A first
    // chunk of 20 bytes has its data at 16, and the next chunk's data starts at 44.
    size_t offset = 8;
    for (auto& it : items) {
        m_dataOffsets.push_back({it.chunk, offset + 8});
        offset += 8 + it.chunk->Size();
    }
    std::vector<uint8_t> out(offset);
    std::memcpy(out.data(), "FORM", 4);
    // The size word leaves out the 8 bytes of the FORM header itself.
    Put32(out, 4, static_cast<uint32_t>(int64_t(offset) - 8 + sizeAdjust));

    auto dataOffset = [&](const CChunk* c) -> size_t {
        for (auto& d : m_dataOffsets)
            if (d.first == c) return d.second;
        throw std::logic_error("label in a chunk that is not in the archive");
    };
    m_stringOffsets.clear();
    const size_t strgAt = strings.empty() ? 0 : dataOffset(&strg);
    for (size_t i = 0; i < strings.size(); ++i) m_stringOffsets.push_back({strings[i], strgAt + stringPositions[i]});

    for (size_t i = 0; i < items.size(); ++i) {
        const CChunk* c = items[i].chunk;
        const size_t at = m_dataOffsets[i].second;
        std::memcpy(out.data() + at - 8, c->Tag().data(), 4);
        Put32(out, at - 4, static_cast<uint32_t>(c->Size()));
        if (c->Size()) std::memcpy(out.data() + at, c->Data().data(), c->Size());
        if (c == &strg) {
            // Record offsets of the pool count from the archive start.
            if (!strings.empty()) {
                // Steps back from the first character over its length word, the offset slots and
                // the count, as the pool may not start the chunk. With two strings and no bytes
                // before it, 16 - 4 - 12 gives 0.
                size_t countAt = stringPositions[0] - 4 - 4 * (strings.size() + 1);
                for (size_t k = 0; k < strings.size(); ++k)
                    Put32(out, at + countAt + 4 + 4 * k, static_cast<uint32_t>(strgAt + stringPositions[k] - 4));
            }
            continue;
        }
        for (auto& f : c->StringFixes())
            Put32(out, at + f.position, static_cast<uint32_t>(strgAt + stringPositions[index[f.text]]));
        for (auto& f : c->LabelFixes()) {
            size_t target = dataOffset(f.label.chunk) + f.label.position + f.label.offset;
            // A relative value is negative when the target lies before the base: target 100 with
            // base 140 gives -40, stored as 0xFFFFFFD8.
            uint32_t v = f.relative ? static_cast<uint32_t>(int64_t(target) - int64_t(at + f.from))
                                    : static_cast<uint32_t>(target);
            Put32(out, at + f.position, v);
        }
    }
    return out;
}

size_t CArchiveWriter::OffsetOf(const Label& label) const
{
    // Answers from the last Build; anything appended since then is not reflected.
    for (auto& d : m_dataOffsets)
        if (d.first == label.chunk) return d.second + label.position + label.offset;
    throw std::logic_error("label not built");
}

size_t CArchiveWriter::StringOffset(const std::string& text) const
{
    for (auto& s : m_stringOffsets)
        if (s.first == text) return s.second;
    throw std::logic_error("string not in the pool");
}

size_t CArchiveWriter::StringIndex(const std::string& text) const
{
    for (size_t i = 0; i < m_stringOffsets.size(); ++i)
        if (m_stringOffsets[i].first == text) return i;
    throw std::logic_error("string not in the pool");
}

bool CArchiveWriter::WriteFile(const std::string& path, int32_t sizeAdjust) const
{
    // This is a full Build, so it also refreshes the recorded offsets, and its exceptions reach
    // the caller.
    std::vector<uint8_t> data = Build(sizeAdjust);
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    return bool(f);
}

} // namespace archive
