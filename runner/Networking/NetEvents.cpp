/*
 * Builds the networking events and runs them at once through the installed dispatcher. Each post
 * function empties the shared map, fills in its keys and fires, so the keys hold only until the
 * next post. Scripts run inside these calls, and a caller must expect its own objects to have
 * changed when one returns.
 */
#include "Networking/NetEvents.h"

#include "DataStructures/DsEntryPoints.h"
#include "IO/AsyncRequest.h"

namespace {

// The map cleared (or made on first use) for the next event.
int32_t ResetEventMap()
{
    // The remembered id may name a map that no longer exists, so the map itself is looked up too
    // before it is reused.
    int32_t id = DsMap_NetworkEventMapId();
    if (id < 0 || !DsMap_Get(id)) DsMap_SetNetworkEventMapId(id = DsMap_CreateSized(8));
    else DsMap_Clear(id);
    return id;
}

NetEventDispatcher s_dispatch = nullptr;

// The event runs at once, with async_load naming the map only meanwhile.
void Fire(int32_t map)
{
    if (!s_dispatch) return;
    // The former id is put back afterwards, so an event fired while another asynchronous event
    // runs returns async_load to that one.
    const int previous = AsyncLoad_SetMapId(map);
    s_dispatch();
    AsyncLoad_SetMapId(previous);
}

} // namespace

void Network_SetEventDispatcher(NetEventDispatcher dispatch)
{
    s_dispatch = dispatch;
}

void Network_PostConnectEvent(int32_t serverSlot, int32_t socketSlot, int32_t port, uint32_t otherPort,
                              const char* ip, bool connected)
{
    const int32_t map = ResetEventMap();
    // Here "id" is the server's slot and "socket" the client's; the connect result below has one
    // socket only and gives its slot under both keys.
    DsMap_AddRealUnchecked(map, "type", connected ? NET_EVENT_CONNECT : NET_EVENT_DISCONNECT);
    DsMap_AddRealUnchecked(map, "id", serverSlot);
    DsMap_AddRealUnchecked(map, "socket", socketSlot);
    DsMap_AddRealUnchecked(map, "port", port);
    DsMap_AddRealUnchecked(map, "other_port", double(otherPort));
    DsMap_AddStringUnchecked(map, "ip", ip ? ip : "");
    Fire(map);
}

void Network_PostDataEvent(int32_t slot, int32_t bufferId, int32_t size, const char* ip, int32_t port)
{
    const int32_t map = ResetEventMap();
    DsMap_AddRealUnchecked(map, "type", NET_EVENT_DATA);
    DsMap_AddRealUnchecked(map, "id", slot);
    DsMap_AddRealUnchecked(map, "buffer", bufferId);
    DsMap_AddRealUnchecked(map, "size", size);
    DsMap_AddStringUnchecked(map, "ip", ip ? ip : "");
    DsMap_AddRealUnchecked(map, "port", port);
    Fire(map);
}

void Network_PostConnectResult(int32_t slot, bool succeeded, const char* ip, int32_t port)
{
    const int32_t map = ResetEventMap();
    DsMap_AddRealUnchecked(map, "type", NET_EVENT_CONNECT_RESULT);
    DsMap_AddRealUnchecked(map, "socket", slot);
    DsMap_AddRealUnchecked(map, "id", slot);
    DsMap_AddRealUnchecked(map, "succeeded", succeeded ? 1.0 : 0.0);
    DsMap_AddStringUnchecked(map, "ip", ip ? ip : "");
    DsMap_AddRealUnchecked(map, "port", port);
    Fire(map);
}
