// Turns a target value into candidate instances: -1 self, -2 other, -3 every
// instance of the room, 0 .. 99999 an object with its descendants (then the
// instances waiting in the object-change and activation queues, and on
// request the deactivated ones), above 99999 one instance id. Candidates may
// repeat and may be destroyed or deactivated: users skip those.
#pragma once
#include <cstdint>

#include "Platform/SLinkedList.h"

class CInstance;
class CObjectType;

class CInstanceIterator {
public:
    CInstanceIterator(int32_t target, CInstance* self, CInstance* other, bool includeDeactivated);

    CInstance* Current() const { return m_current; }
    void Next();

private:
    enum : int32_t {
        STATE_SINGLE = -1,
        STATE_ROOM = -2,
        STATE_OBJECT_LIST = 0,
        STATE_CHANGE_QUEUE = 1,
        STATE_ACTIVATION_QUEUE = 2,
        STATE_DEACTIVATED = 3,
        STATE_DONE = 4,
    };
    // From the current state and position, the next candidate (or done).
    void Settle();

    SLinkedList<CInstance>::Node* m_node = nullptr;
    CInstance* m_roomCursor = nullptr;
    CInstance* m_deactivatedCursor = nullptr;
    CObjectType* m_object = nullptr;
    CInstance* m_single = nullptr;
    int32_t m_target;
    int32_t m_state = STATE_DONE;
    int32_t m_queuePosition = 0;
    bool m_includeDeactivated;
    CInstance* m_current = nullptr;
};
