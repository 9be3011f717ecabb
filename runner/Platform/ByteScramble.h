// The byte permutation that hides stored script texts in the game archive.
// The archive writer scrambles with the table, the loader unscrambles with
// its inverse; both rebuild it from the same seed.
#pragma once
#include <cstdint>

// table[b] is the scrambled image of byte b.
void ByteScramble_BuildTable(uint32_t seed, uint8_t table[256]);
// inverse[table[b]] == b.
void ByteScramble_BuildInverse(uint32_t seed, uint8_t inverse[256]);
