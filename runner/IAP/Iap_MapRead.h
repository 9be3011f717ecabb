// Reading the entries of a map by text key, for the store's request and
// event maps and the product data a script hands over.
#pragma once
#include <cstdint>

class CDS_KeyMap;
struct KeyMapEntry;

KeyMapEntry* IapMap_Find(const CDS_KeyMap* map, const char* key);
// The text of a string entry, else null.
const char* IapMap_Text(const CDS_KeyMap* map, const char* key);
// Whether the entry is a number (real, int32, int64, bool), and its value.
bool IapMap_Number(const CDS_KeyMap* map, const char* key, double* out);
// Replaces or adds an entry: a text when text is not null, else the real.
void IapMap_Put(CDS_KeyMap* map, const char* key, double real, const char* text);
void IapMap_Remove(CDS_KeyMap* map, const char* key);
