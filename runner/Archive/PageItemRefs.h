// Texture page entries named by the archive's records. Sprites, backgrounds
// and fonts are read before the texture page list, so each entry they name
// is noted as they are read and checked against the list once every chunk is
// read: an entry the list does not hold means a damaged or missing TPAG
// chunk, which would draw from bytes that are no texture page entry.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class CArchiveReader;

// Notes the entry at that archive offset, named by a record of the kind
// ("SPRT", "BGND", "FONT").
void Archive_NotePageItem(uint32_t offset, const char* kind);
// Empty when every noted entry is listed by the texture page list at
// listOffset (listSize bytes; 0: the archive has none), else why not.
std::string Archive_CheckPageItems(const CArchiveReader& archive, size_t listOffset, size_t listSize);
// Forgets the noted entries (a new load).
void Archive_ClearPageItems();
