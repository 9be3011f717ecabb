// The chunks of a game archive as they come. Each known chunk appears at
// most once, in any order but one: the texture pages come before the
// textures, which patch them as they are read. A second chunk of a tag, or
// texture pages after the textures, is a renamed or damaged chunk: it is not
// read, and the load fails.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// True for the tags of the chunks a game archive may hold.
bool Archive_IsKnownChunk(uint32_t tag);
// How many tags that is (a chain of known chunks, each once, is no longer).
size_t Archive_KnownChunkCount();

class CArchiveChunkOrder {
public:
    // True when the chunk may be read here (tags outside the known ones
    // always may); else false with the reason in *why.
    bool Accept(uint32_t tag, std::string* why);

private:
    uint32_t m_seen = 0;  // one bit per known tag
};
