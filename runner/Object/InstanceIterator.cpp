/*
 * Walks the candidates for a target as a small state machine. The constructor picks the starting
 * state, and Next moves that state's cursor. For object targets Settle then stops at the next
 * match or passes on to the following source: object list, change queue, activation queue and, on
 * request, the room's deactivated list. The cursors point into live lists, so the current node or
 * instance must stay linked until Next has read its successor.
 */
#include "Object/InstanceIterator.h"

#include "Object/Instance.h"
#include "Object/Instance_Queues.h"
#include "Object/Instance_Table.h"
#include "Object/ObjectType.h"
#include "Object/Object_Table.h"
#include "Room/GameRoom.h"

CInstanceIterator::CInstanceIterator(int32_t target, CInstance* self, CInstance* other, bool includeDeactivated)
    : m_target(target), m_includeDeactivated(includeDeactivated)
{
    if (target == -1 || target == -2 || target > 99999) {
        m_single = target == -1 ? self : target == -2 ? other : Instance_Find(target);
        m_state = STATE_SINGLE;
        m_current = m_single;
        if (!m_current) m_state = STATE_DONE;
    } else if (target == -3) {
        m_state = STATE_ROOM;
        m_current = m_roomCursor = Room_Current() ? Room_Current()->activeInstances.head : nullptr;
        if (!m_current) m_state = STATE_DONE;
    } else if (target >= 0) {
        m_object = ObjectType_Find(target);
        // The state is still its default, STATE_DONE, so an unknown object yields no candidates,
        // as does a target below -3.
        if (!m_object) return;
        m_node = m_object->m_instancesRecursive.first;
        m_state = m_node && m_node->value ? STATE_OBJECT_LIST : STATE_CHANGE_QUEUE;
        Settle();
    }
}

// Stops on the present position if it matches, so callers advance the cursor first or it would
// return the same candidate again.
void CInstanceIterator::Settle()
{
    m_current = nullptr;
    for (;;) {
        switch (m_state) {
        case STATE_OBJECT_LIST:
            if (m_node) {
                m_current = m_node->value;
                return;
            }
            m_state = STATE_CHANGE_QUEUE;
            m_queuePosition = 0;
            break;
        case STATE_CHANGE_QUEUE:
        case STATE_ACTIVATION_QUEUE: {
            const PointerList& queue = m_state == STATE_CHANGE_QUEUE ? Queue_ObjectChange() : Queue_Activation();
            while (m_queuePosition < queue.count) {
                CInstance* inst = Queue_At(queue, m_queuePosition);
                // The queues match the exact object index, whereas the deactivated walk also
                // accepts descendants. If object 7 descends from 3, target 3 passes over a queued
                // instance of 7 but finds a deactivated one.
                if (inst->m_objectIndex == m_target) {
                    m_current = inst;
                    return;
                }
                ++m_queuePosition;
            }
            // Both queues share this position, so it has to restart at 0 before the second is
            // searched.
            m_queuePosition = 0;
            if (m_state == STATE_CHANGE_QUEUE) {
                m_state = STATE_ACTIVATION_QUEUE;
            } else if (m_includeDeactivated) {
                m_state = STATE_DEACTIVATED;
                m_deactivatedCursor = Room_Current() ? Room_Current()->deactivatedInstances.head : nullptr;
            } else {
                m_state = STATE_DONE;
            }
            break;
        }
        case STATE_DEACTIVATED:
            while (m_deactivatedCursor) {
                CInstance* inst = m_deactivatedCursor;
                if (inst->m_objectIndex == m_target || (inst->m_object && inst->m_object->IsDescendantOf(m_target))) {
                    m_current = inst;
                    return;
                }
                m_deactivatedCursor = inst->m_roomNext;
            }
            m_state = STATE_DONE;
            break;
        default:
            return;
        }
    }
}

// Single and room targets need no filtering and finish here; the other states advance one step and
// let Settle look for a match. Calling it after the end keeps Current null.
void CInstanceIterator::Next()
{
    switch (m_state) {
    case STATE_SINGLE:
        m_state = STATE_DONE;
        m_current = nullptr;
        return;
    case STATE_ROOM:
        // Reads the link at the time of the call, so instances linked in behind the cursor's
        // position during the walk are still visited.
        m_current = m_roomCursor = m_roomCursor ? m_roomCursor->m_roomNext : nullptr;
        if (!m_current) m_state = STATE_DONE;
        return;
    case STATE_OBJECT_LIST:
        m_node = m_node ? m_node->next : nullptr;
        break;
    case STATE_CHANGE_QUEUE:
    case STATE_ACTIVATION_QUEUE:
        ++m_queuePosition;
        break;
    case STATE_DEACTIVATED:
        if (m_deactivatedCursor) m_deactivatedCursor = m_deactivatedCursor->m_roomNext;
        break;
    default:
        m_current = nullptr;
        return;
    }
    Settle();
}
