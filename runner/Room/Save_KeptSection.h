// A part of a saved game that this runner does not use yet (cameras, room
// layers) but must not lose: its fields are recorded as they are read and
// written back unchanged by the next save. 32-bit fields keep their bit
// patterns (floats included); texts keep their bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CSaveReader;
class CSaveWriter;

class CKeptSection {
public:
    // Reads one 32-bit field and records it.
    uint32_t Word(CSaveReader& in);
    // Reads a checked count (as CSaveReader::Count) and records it.
    int32_t Count(CSaveReader& in, const char* what, int32_t minBytes);
    // Reads one text and records it.
    void Text(CSaveReader& in);
    // Reads count fields and records them.
    void Words(CSaveReader& in, int64_t count);

    void Write(CSaveWriter& out) const;
    bool Empty() const { return m_kinds.empty(); }
    void Clear();

private:
    // One entry per field: 0 a word (next of m_words), 1 a text (next of m_texts).
    std::vector<uint8_t> m_kinds;
    std::vector<uint32_t> m_words;
    std::vector<std::string> m_texts;
};
