// Reads back a packed game archive for tests: chunks by tag, resource
// records by index, strings and the fields of records. Every read is
// bounds-checked; a read outside the archive fails the test rather than
// crashing it.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

class CPackedArchive {
public:
    explicit CPackedArchive(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    static std::vector<uint8_t> ReadFile(const std::string& path)
    {
        // In one read of the file's size: the game's archive is megabytes,
        // and the fixture reads it at every start.
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        if (!in) return {};
        const std::streamoff size = in.tellg();
        if (size <= 0) return {};
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        in.seekg(0);
        if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return {};
        return bytes;
    }

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

    uint32_t U32(size_t at) const
    {
        if (at + 4 > m_bytes.size()) {
            ADD_FAILURE() << "read past the archive's end at " << at;
            return 0;
        }
        uint32_t v;
        std::memcpy(&v, &m_bytes[at], 4);
        return v;
    }
    int32_t I32(size_t at) const { return static_cast<int32_t>(U32(at)); }
    uint16_t U16(size_t at) const
    {
        if (at + 2 > m_bytes.size()) {
            ADD_FAILURE() << "read past the archive's end at " << at;
            return 0;
        }
        return uint16_t(m_bytes[at] | (m_bytes[at + 1] << 8));
    }
    float F32(size_t at) const
    {
        const uint32_t v = U32(at);
        float f;
        std::memcpy(&f, &v, 4);
        return f;
    }
    // A string stored as its length, then its bytes; referred to by the
    // offset of its first byte.
    std::string String(size_t at) const
    {
        if (at < 4 || at > m_bytes.size()) return "<bad string offset>";
        const uint32_t length = U32(at - 4);
        if (size_t(length) > m_bytes.size() - at) return "<bad string length>";
        return std::string(reinterpret_cast<const char*>(&m_bytes[at]), length);
    }

    // The tags of the chunks in file order.
    std::vector<std::string> Tags() const
    {
        std::vector<std::string> tags;
        for (size_t at = 8; at + 8 <= m_bytes.size(); at += 8 + size_t(U32(at + 4)))
            tags.emplace_back(reinterpret_cast<const char*>(&m_bytes[at]), 4);
        return tags;
    }
    // Offset of a chunk's data and its size.
    std::optional<std::pair<size_t, size_t>> Chunk(const std::string& tag) const
    {
        for (size_t at = 8; at + 8 <= m_bytes.size(); at += 8 + size_t(U32(at + 4)))
            if (std::memcmp(&m_bytes[at], tag.data(), 4) == 0) return std::make_pair(at + 8, size_t(U32(at + 4)));
        return std::nullopt;
    }
    // Record offsets of a resource chunk (0 for an empty slot).
    std::vector<uint32_t> Records(const std::string& tag) const
    {
        std::vector<uint32_t> records;
        auto chunk = Chunk(tag);
        if (!chunk) return records;
        const uint32_t count = U32(chunk->first);
        if (size_t(count) > chunk->second / 4) return records;
        for (uint32_t i = 0; i < count; ++i) records.push_back(U32(chunk->first + 4 + 4 * size_t(i)));
        return records;
    }
    // Offset of the record of that name (its first word names it), or 0.
    uint32_t Named(const std::string& tag, const std::string& name, int* index = nullptr) const
    {
        const std::vector<uint32_t> records = Records(tag);
        for (size_t i = 0; i < records.size(); ++i)
            if (records[i] != 0 && String(U32(records[i])) == name) {
                if (index) *index = int(i);
                return records[i];
            }
        return 0;
    }

private:
    std::vector<uint8_t> m_bytes;
};
