// A room's list of instances, threaded through each instance's room-list
// links. The active list is kept in ascending depth order.
#pragma once
#include <cstdint>

class CInstance;

enum : int32_t {
    ROOMLIST_REMOVE_DELETE = 1,  // the instance is deleted
    ROOMLIST_REMOVE_FREE = 2,    // the instance's memory is freed
};

struct RoomInstanceList {
    CInstance* head = nullptr;
    CInstance* tail = nullptr;
    int32_t count = 0;

    // After the last instance whose sort depth is not above the instance's
    // depth (equal depths keep insertion order), else at the front; the sort
    // depth becomes the depth.
    void InsertByDepth(CInstance* instance);
    void Append(CInstance* instance);
    // Takes the instance out when it is in this list.
    void Unlink(CInstance* instance);
    void Remove(CInstance* instance, int32_t mode);
    bool Contains(const CInstance* instance) const;
};
