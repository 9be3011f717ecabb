/*
 * Finds, reads, replaces and removes map entries by a plain text key, which is wrapped in a
 * temporary RValue for the length of one map call. A null map or key is accepted: lookups find
 * nothing and changes do nothing.
 */
#include "IAP/Iap_MapRead.h"

#include "Code/ValueConvert.h"
#include "DataStructures/DS_KeyMap.h"

namespace {

// Releases the key on each way out of a function. Copying is deleted because two holders would
// release the same value twice.
struct TextKey {
    RValue value;
    explicit TextKey(const char* text)
    {
        RValue_SetUndefined(&value);
        RValue_InitString(&value, text);
    }
    ~TextKey() { RValue_Release(&value); }
    TextKey(const TextKey&) = delete;
    TextKey& operator=(const TextKey&) = delete;
};

} // namespace

KeyMapEntry* IapMap_Find(const CDS_KeyMap* map, const char* key)
{
    if (!map || !key) return nullptr;
    TextKey k(key);
    return map->Find(&k.value);
}

const char* IapMap_Text(const CDS_KeyMap* map, const char* key)
{
    KeyMapEntry* e = IapMap_Find(map, key);
    return e ? RValue_GetText(&e->value) : nullptr;
}

// On failure the output is left alone, so callers set their default before the call.
bool IapMap_Number(const CDS_KeyMap* map, const char* key, double* out)
{
    KeyMapEntry* e = IapMap_Find(map, key);
    if (!e) return false;
    switch (RValue_Kind(&e->value)) {
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL: *out = RValue_ToReal(&e->value); return true;
    default: return false;
    }
}

void IapMap_Put(CDS_KeyMap* map, const char* key, double real, const char* text)
{
    if (!map || !key) return;
    TextKey k(key);
    RValue v;
    RValue_SetUndefined(&v);
    if (text) RValue_InitString(&v, text);
    else RValue_SetReal(&v, real);
    map->Replace(&k.value, &v); // adds the key when missing
    RValue_Release(&v);
}

void IapMap_Remove(CDS_KeyMap* map, const char* key)
{
    if (!map || !key) return;
    TextKey k(key);
    map->Delete(&k.value);
}
