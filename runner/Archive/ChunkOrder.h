// The order of a game archive's chunks. Each known chunk appears at most
// once and in one order, header first and pictures and sounds last; the
// readers rely on it (the options decide how the sounds are read, the
// texture pages are known before the textures patch them). A chunk out of
// its place, or a second chunk of a tag, is a renamed or damaged chunk: it is
// not read, and the load fails.
#pragma once
#include <cstdint>
#include <string>

class CArchiveChunkOrder {
public:
    // True when the chunk may be read here (tags outside the order, known
    // or not, always may); else false with the reason in *why.
    bool Accept(uint32_t tag, std::string* why);

private:
    int m_last = -1;
    uint32_t m_lastTag = 0;
};
