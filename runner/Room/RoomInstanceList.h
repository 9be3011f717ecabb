// A room's list of instances, threaded through each instance's room-list
// links. The active list is kept in ascending depth order.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

class CInstance;

enum : int32_t {
    ROOMLIST_REMOVE_DELETE = 1,  // the instance is deleted
    ROOMLIST_REMOVE_FREE = 2,    // the instance's memory is freed
};

struct RoomInstanceList {
    CInstance* head = nullptr;
    CInstance* tail = nullptr;
    int32_t count = 0;
    // Changes with every change of membership or order; drawn from one
    // counter for all lists, so no two states of any list share a stamp.
    uint64_t stamp = 0;

    // After the last instance whose sort depth is not above the instance's
    // depth (equal depths keep insertion order), else at the front; the sort
    // depth becomes the depth.
    void InsertByDepth(CInstance* instance);
    void Append(CInstance* instance);
    // Takes the instance out when it is in this list.
    void Unlink(CInstance* instance);
    void Remove(CInstance* instance, int32_t mode);
    bool Contains(const CInstance* instance) const;
    // The instances in list order. The array is kept while the list does
    // not change: walking it reads the instances' addresses in advance,
    // where following the links waits for each instance in turn.
    const std::vector<CInstance*>& Members();

private:
    // Rebuilds the index of depths from the list when the list is in depth
    // order with every depth a number; else leaves it unused.
    void IndexDepths();

    std::vector<CInstance*> m_members;
    uint64_t m_membersStamp = 0;
    // While m_depthsIndexed: the last member of each sort depth in the
    // list, so that an insertion finds its place without walking the list
    // (a room of many instances at a few depths would otherwise cost the
    // square of its size to build).
    std::map<float, CInstance*> m_lastOfDepth;
    bool m_depthsIndexed = false;
    // The list was found out of depth order (a member's depth is not a
    // number): insertions walk it until such a member leaves or one is
    // appended.
    bool m_depthsOutOfOrder = false;
};
