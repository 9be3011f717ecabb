// The networking asynchronous event: one map reused for every event, filled
// with the event's keys, named by async_load while the event runs.
#pragma once
#include <cstdint>

constexpr int kAsyncEventNetworking = 68;

enum : int32_t { NET_EVENT_CONNECT = 1, NET_EVENT_DISCONNECT = 2, NET_EVENT_DATA = 3, NET_EVENT_CONNECT_RESULT = 4 };

// Runs the networking event on the instances; installed at start-up (the
// instances live above this module). Null drops events.
using NetEventDispatcher = void (*)();
void Network_SetEventDispatcher(NetEventDispatcher dispatch);

void Network_PostConnectEvent(int32_t serverSlot, int32_t socketSlot, int32_t port, uint32_t otherPort,
                              const char* ip, bool connected);
// The buffer is the receiver's to delete once the event has run.
void Network_PostDataEvent(int32_t slot, int32_t bufferId, int32_t size, const char* ip, int32_t port);
void Network_PostConnectResult(int32_t slot, bool succeeded, const char* ip, int32_t port);
