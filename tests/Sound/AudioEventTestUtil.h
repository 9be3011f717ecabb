// Records the asynchronous events the audio system posts: each event's
// subtype and the async_load map's fields, read while the event is delivered.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "Code/RValue.h"
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DsEntryPoints.h"
#include "IO/AsyncEvent_Delivery.h"
#include "IO/AsyncRequest.h"
#include "Platform/SharedString.h"

struct CAudioEvent {
    int subtype;
    std::map<std::string, std::string> fields; // numbers as "%g"
};

inline std::vector<CAudioEvent>& AudioEvents()
{
    static std::vector<CAudioEvent> s_events;
    return s_events;
}

inline void AudioEvents_Record(int32_t subtype)
{
    CAudioEvent e{subtype, {}};
    CDS_KeyMap* map = DsMap_Get(AsyncLoad_GetMapId());
    for (KeyMapEntry* entry = map ? map->FindFirst() : nullptr; entry; entry = map->FindNext(&entry->key)) {
        if (RValue_Kind(&entry->key) != VALUE_STRING) continue;
        std::string value;
        if (RValue_Kind(&entry->value) == VALUE_STRING) {
            value = entry->value.pStr->Text();
        } else {
            char number[32];
            std::snprintf(number, sizeof number, "%g", entry->value.val);
            value = number;
        }
        e.fields[entry->key.pStr->Text()] = value;
    }
    AudioEvents().push_back(e);
}

// Records for its lifetime.
class CAudioEventRecorder {
public:
    CAudioEventRecorder()
    {
        AudioEvents().clear();
        AsyncEvent_SetDispatcher(AudioEvents_Record);
    }
    ~CAudioEventRecorder()
    {
        AsyncEvent_SetDispatcher(nullptr);
        AudioEvents().clear();
    }
};
