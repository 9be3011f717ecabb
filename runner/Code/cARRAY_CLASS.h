// Growable array of pointers. Positions below `used` may be null; `Add`
// reuses the first of them.
#pragma once
#include <cstdint>

class cARRAY_CLASS {
public:
    int32_t capacity = 0;
    int32_t used = 0;
    int32_t growStep = 8;
    void** data = nullptr;

    // i must not be negative; a position at or beyond the capacity is ignored.
    void SetAt(int32_t i, void* p);
    // Null when i is not below the capacity (or negative).
    void* GetAt(int32_t i) const;
    // 0 frees the data; any other n resizes to n pointers, keeping the
    // contents and clearing new positions.
    void SetLength(int32_t n);
    // Returns the position p was stored at.
    int32_t Add(void* p);

private:
    // Pointers the data has room for (at least the capacity); positions from
    // the capacity up are kept null, so a resize within the room only moves
    // the capacity. Growth doubles the room: a table filled one Add at a time
    // copies each pointer a bounded number of times.
    int32_t reserved = 0;
    // No position below it is null: Add looks for a free position from here.
    // Writes go through SetAt, SetLength and Add, which keep it.
    int32_t filledBelow = 0;
};
