// The common shape of a chunk of named records: a list of record offsets,
// each record starting with the offset of its name. The table keeps one
// entry and one name per listed record; a null offset leaves its slot empty.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Archive/ArchiveReader.h"
#include "Debug/Console.h"

// Reads every record of the chunk into items and names (replacing what they
// held): load(reader, record, item) fills a new item and answers false for a
// damaged record, which is reported as "<kind> record N is damaged", left
// empty, and makes the answer false. clear() runs once the list is known to
// be readable, before anything is loaded; an unreadable list changes nothing.
template <typename T, typename Clear, typename Load>
bool Archive_LoadNamedRecords(const uint8_t* chunk, size_t size, const char* kind, std::vector<T*>* items,
                              std::vector<std::string>* names, Clear clear, Load load)
{
    const CArchiveReader& a = Archive_Current();
    CArchiveList list(a, a.OffsetOf(chunk), size);
    if (!list.Valid()) return false;
    clear();
    const uint32_t n = list.Count();
    items->assign(n, nullptr);
    names->assign(n, std::string());
    bool ok = true;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t record = 0, nameAt = 0;
        if (!list.Record(i, &record)) {
            ok = false;
            continue;
        }
        if (record == 0) continue;
        T* item = new T();
        if (!a.U32(record, &nameAt) || !load(a, record, item)) {
            Console_Debug()->Output("%s record %u is damaged\n", kind, i);
            delete item;
            ok = false;
            continue;
        }
        (*items)[i] = item;
        (*names)[i] = a.StringOrEmpty(nameAt);
    }
    return ok;
}
